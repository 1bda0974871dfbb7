/*
 * Keeps the pool of voices that the mixer plays. AXInit fills the pool and makes Host_AXRender the
 * sink's source; AXQuit takes the source away again. An owner acquires a voice, sets its data,
 * addresses and ratio through the setters, and frees it at the end. All of this works on one
 * shared static state, and a setter given a pointer from outside the pool does nothing.
 */
#include "Host/AX/ax.h"

#include <algorithm>

#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/Host_AudioSink.h"
#include "Host/OS/Host_Arena.h"
#include "Host/OS/OSAddress.h"

namespace
{
constexpr f32 kfMostRatio = 64.0f;

struct AX
{
	bool m_bInitialised = false;
	u32 m_uMode = AX_MODE_STEREO;
	u32 m_uCompressor = 1;
	AXUserCallback m_pfnCallback = nullptr;
	AXVPB m_axVoices[AX_MAX_VOICES];
};
AX s_xAX;

// Puts everything back to zero, which also frees and stops the voice, but keeps its index, since
// IsVoice finds the voice by it. The ratio becomes 0x10000, that is 1.0: one source sample for
// each output sample.
void ClearVoice(AXVPB& rxVoice)
{
	const u32 uIndex = rxVoice.index;
	rxVoice = AXVPB();
	rxVoice.index = uIndex;
	rxVoice.srcRatio = 0x10000;
}

void ClearVoices()
{
	for (u32 i = 0; i < AX_MAX_VOICES; ++i)
	{
		s_xAX.m_axVoices[i].index = i;
		ClearVoice(s_xAX.m_axVoices[i]);
	}
}

// The index is checked before it is used to look into the pool; a copy of a voice fails, as its
// address differs.
bool IsVoice(const AXVPB* pxVoice) { return pxVoice && pxVoice->index < AX_MAX_VOICES && pxVoice == &s_xAX.m_axVoices[pxVoice->index]; }

// The lowest nibble address the voice may read: its current address, or its loop address when that
// is lower and the voice loops.
u32 LowestAddress(const AXPBADDR& rxAddr)
{
	return rxAddr.loopFlag ? std::min(rxAddr.loopAddress, rxAddr.currentAddress) : rxAddr.currentAddress;
}

// Finds the memory of the voice's addresses; all of them must lie in one bank, or the voice has none.
void FindData(AXVPB& rxVoice)
{
	// Works in nibbles from the lowest byte the voice may read. With a loop address of 0x102 and a
	// current one of 0x110, the data starts at byte 0x81 and the current address lies 14 nibbles
	// in.
	const AXPBADDR& rxAddr = rxVoice.addr;
	rxVoice.pucData = nullptr;
	const u32 uStart = LowestAddress(rxAddr) / 2;
	const u8* pucStart = static_cast<const u8*>(OSPhysicalToCached(uStart));
	const u8* pucBankEnd = nullptr;
	if (!pucStart || !Host_MemoryBankEnd(pucStart, &pucBankEnd))
		return;
	const u64 uNibbles = u64(pucBankEnd - pucStart) * 2;
	const u64 uHighest = std::max(rxAddr.endAddress, rxAddr.loopFlag ? rxAddr.loopAddress : 0u);
	// An end address below the start wraps to a huge value here and is turned down by the same
	// test.
	if (uHighest - uStart * 2u >= uNibbles || rxAddr.currentAddress - uStart * 2u >= uNibbles)
		return;
	rxVoice.pucData = pucStart;
	rxVoice.uDataStart = uStart;
	rxVoice.uDataNibbles = u32(std::min<u64>(uNibbles, 0xFFFFFFFFu));
}
} // namespace

void AXInit()
{
	s_xAX = AX();
	// A fresh AX has index 0 in all its voices, so IsVoice would accept only the first until this
	// numbers them.
	ClearVoices();
	s_xAX.m_bInitialised = true;
	Host_AXMixerReset();
	Host_AudioSetSource(Host_AXRender);
}

void AXQuit()
{
	if (!s_xAX.m_bInitialised)
		return;
	Host_AudioSetSource(nullptr);
	s_xAX = AX();
	ClearVoices();
}

bool AXIsInitialised() { return s_xAX.m_bInitialised; }
void AXSetMode(u32 uMode) { s_xAX.m_uMode = uMode; }
u32 AXGetMode() { return s_xAX.m_uMode; }
void AXSetCompressor(u32 uCompressor) { s_xAX.m_uCompressor = uCompressor; }
u32 Host_AXGetCompressor() { return s_xAX.m_uCompressor; }

AXUserCallback AXRegisterCallback(AXUserCallback pfnCallback)
{
	const AXUserCallback pfnOld = s_xAX.m_pfnCallback;
	s_xAX.m_pfnCallback = pfnCallback;
	return pfnOld;
}

AXVPB* AXAcquireVoice(u32 uPriority, AXVoiceCallback pfnCallback, u32 uUserContext)
{
	// Priority 0 marks a free voice, so nobody may ask for it.
	if (!s_xAX.m_bInitialised || uPriority == 0)
		return nullptr;
	AXVPB* pxChosen = nullptr;
	for (AXVPB& rxVoice : s_xAX.m_axVoices)
		if (rxVoice.priority == 0)
		{
			pxChosen = &rxVoice;
			break;
		}
	if (!pxChosen)
	{
		// Only a strictly lower priority gives way, and the first voice wins a tie: with 5, 3 and
		// 3 in use, a request at 4 takes the second voice, one at 3 gets null.
		for (AXVPB& rxVoice : s_xAX.m_axVoices)
			if (rxVoice.priority < uPriority && (!pxChosen || rxVoice.priority < pxChosen->priority))
				pxChosen = &rxVoice;
		if (!pxChosen)
			return nullptr;
		// The owner is told before the voice is cleared, so it still sees its own settings.
		if (pxChosen->callback)
			pxChosen->callback(pxChosen);
	}
	ClearVoice(*pxChosen);
	pxChosen->priority = uPriority;
	pxChosen->callback = pfnCallback;
	pxChosen->userContext = uUserContext;
	return pxChosen;
}

void AXFreeVoice(AXVPB* pxVoice)
{
	if (IsVoice(pxVoice))
		ClearVoice(*pxVoice);
}

void AXSetVoiceAdpcm(AXVPB* pxVoice, const AXPBADPCM* pxAdpcm)
{
	if (IsVoice(pxVoice) && pxAdpcm)
		pxVoice->adpcm = *pxAdpcm;
}

void AXSetVoiceAdpcmLoop(AXVPB* pxVoice, const AXPBADPCMLOOP* pxLoop)
{
	if (IsVoice(pxVoice) && pxLoop)
		pxVoice->adpcmLoop = *pxLoop;
}

void AXSetVoiceType(AXVPB* pxVoice, u16 uType)
{
	if (IsVoice(pxVoice))
		pxVoice->type = uType;
}

void AXSetVoiceSrcType(AXVPB* pxVoice, u32 uType)
{
	if (IsVoice(pxVoice))
		pxVoice->srcType = uType;
}

void AXSetVoiceSrcRatio(AXVPB* pxVoice, f32 fRatio)
{
	// Clamped before the conversion, so a negative ratio becomes 0; 0.5 becomes 0x8000.
	if (IsVoice(pxVoice))
		pxVoice->srcRatio = u32(std::clamp(fRatio, 0.0f, kfMostRatio) * 65536.0f);
}

void AXSetVoiceState(AXVPB* pxVoice, u16 uState)
{
	if (IsVoice(pxVoice))
		pxVoice->state = uState;
}

void AXSetVoiceAddr(AXVPB* pxVoice, const AXPBADDR* pxAddr)
{
	if (!IsVoice(pxVoice) || !pxAddr)
		return;
	pxVoice->addr = *pxAddr;
	// What was decoded from the old addresses must not be played, so the converter starts
	// unprimed. The history in adpcm stays as it was last set.
	pxVoice->bPrimed = pxVoice->bDecoderEnded = pxVoice->bNextPastEnd = false;
	pxVoice->uPhase = 0;
	FindData(*pxVoice);
}

AXVPB* Host_AXGetVoice(u32 uIndex) { return uIndex < AX_MAX_VOICES ? &s_xAX.m_axVoices[uIndex] : nullptr; }
AXUserCallback Host_AXGetCallback() { return s_xAX.m_pfnCallback; }
