/*
 * Turns the current state of each remote into KPADStatus samples and keeps the per-channel
 * settings. KPADRead takes one snapshot from the WPAD side, Fill converts it, and the buttons held
 * are remembered in s_auPreviousHold so that the next read can tell presses and releases. KPADInit
 * must come first: reads return 0 until it has run, and it undoes settings made earlier.
 */
#include "Host/KPAD/kpad.h"

#include <cstring>

#include "Host/KPAD/Host_KPAD.h"
#include "Host/WPAD/Host_WPAD.h"

namespace
{
constexpr Host_KPADParams kxDefaultParams = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};

bool s_bInitialised = false;
Host_KPADParams s_axParams[WPAD_MAX_CONTROLLERS];
u32 s_auPreviousHold[WPAD_MAX_CONTROLLERS];
bool s_abDPDEnabled[WPAD_MAX_CONTROLLERS] = {true, true, true, true};

bool IsChannel(s32 iChan) { return iChan >= 0 && iChan < WPAD_MAX_CONTROLLERS; }

void SetParam(s32 iChan, f32 (Host_KPADParams::*pafPair)[2], f32 fFirst, f32 fSecond)
{
	if (!IsChannel(iChan))
		return;
	(s_axParams[iChan].*pafPair)[0] = fFirst;
	(s_axParams[iChan].*pafPair)[1] = fSecond;
}

// A remote alone has no C or Z button.
u32 Hold(const Host_RemoteState& rxState)
{
	// Masked before the edges are worked out, so unplugging the Nunchuk with C held reports C as
	// released.
	return rxState.m_bNunchuk ? rxState.m_uHold : rxState.m_uHold & ~(WPAD_BUTTON_C | WPAD_BUTTON_Z);
}

void Fill(KPADStatus& rxSample, const Host_RemoteState& rxState, u32 uPreviousHold)
{
	// Zeroed first, so the extension fields stay zero for a remote alone.
	std::memset(&rxSample, 0, sizeof(rxSample));
	rxSample.hold = Hold(rxState);
	// With 0110 held before and 0011 now, trig is 0001 and release is 0100.
	rxSample.trig = rxSample.hold & ~uPreviousHold;
	rxSample.release = uPreviousHold & ~rxSample.hold;
	rxSample.acc = {rxState.m_afAcc[0], rxState.m_afAcc[1], rxState.m_afAcc[2]};
	rxSample.pos = {rxState.m_afPointer[0], rxState.m_afPointer[1]};
	rxSample.dev_type = static_cast<u8>(rxState.m_bNunchuk ? WPAD_DEV_FREESTYLE : WPAD_DEV_CORE);
	rxSample.wpad_err = static_cast<s8>(WPAD_ERR_NONE);
	if (!rxState.m_bNunchuk)
		return;
	rxSample.ex_status.fs.stick = {rxState.m_afStick[0], rxState.m_afStick[1]};
	rxSample.ex_status.fs.acc = {rxState.m_afNunchukAcc[0], rxState.m_afNunchukAcc[1], rxState.m_afNunchukAcc[2]};
}
} // namespace

void KPADInit()
{
	WPADInit();
	for (Host_KPADParams& rxParams : s_axParams)
		rxParams = kxDefaultParams;
	for (bool& rbEnabled : s_abDPDEnabled)
		rbEnabled = true;
	s_bInitialised = true;
	KPADReset();
}

void KPADReset()
{
	// Buttons still down at the next read then count as newly pressed.
	for (u32& ruHold : s_auPreviousHold)
		ruHold = 0;
}

void KPADSetPosParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity)
{
	SetParam(iChan, &Host_KPADParams::m_afPos, fPlayRadius, fSensitivity);
}
void KPADSetHoriParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity)
{
	SetParam(iChan, &Host_KPADParams::m_afHori, fPlayRadius, fSensitivity);
}
void KPADSetDistParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity)
{
	SetParam(iChan, &Host_KPADParams::m_afDist, fPlayRadius, fSensitivity);
}
void KPADSetAccParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity)
{
	SetParam(iChan, &Host_KPADParams::m_afAcc, fPlayRadius, fSensitivity);
}
void KPADSetBtnRepeat(s32 iChan, f32 fDelay, f32 fPulse)
{
	SetParam(iChan, &Host_KPADParams::m_afBtnRepeat, fDelay, fPulse);
}

void KPADEnableDPD(s32 iChan)
{
	if (IsChannel(iChan))
		s_abDPDEnabled[iChan] = true;
}

void KPADDisableDPD(s32 iChan)
{
	if (IsChannel(iChan))
		s_abDPDEnabled[iChan] = false;
}

s32 KPADRead(s32 iChan, KPADStatus* axSamples, u32 uLength)
{
	if (!s_bInitialised || !IsChannel(iChan) || !axSamples || uLength == 0)
		return 0;
	const Host_RemoteState xState = Host_WPADGetRemoteState(iChan);
	if (!xState.m_bConnected)
	{
		// Buttons held when the remote drops out give no release, and those down when it returns
		// count as pressed afresh.
		s_auPreviousHold[iChan] = 0;
		return 0;
	}
	Fill(axSamples[0], xState, s_auPreviousHold[iChan]);
	// Edges are relative to the previous read, so a second reader of the channel would miss those
	// the first one took.
	s_auPreviousHold[iChan] = axSamples[0].hold;
	return 1;
}

// A channel out of range gets channel 0's parameters, so the reference is valid.
const Host_KPADParams& Host_KPADGetParams(s32 iChan) { return s_axParams[IsChannel(iChan) ? iChan : 0]; }
bool Host_KPADIsInitialised() { return s_bInitialised; }
bool Host_KPADIsDPDEnabled(s32 iChan) { return IsChannel(iChan) && s_abDPDEnabled[iChan]; }
