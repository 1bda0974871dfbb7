#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Input.h"

namespace
{
struct ButtonKey
{
	u32 m_uKey;
	u32 m_uBit;
};

const ButtonKey s_axButtonKeys[] = {
	{KELVO_WII_KEY_A, WPAD_BUTTON_A},		  {KELVO_WII_KEY_B, WPAD_BUTTON_B},
	{KELVO_WII_KEY_C, WPAD_BUTTON_C},		  {KELVO_WII_KEY_Z, WPAD_BUTTON_Z},
	{KELVO_WII_KEY_UP, WPAD_BUTTON_UP},		  {KELVO_WII_KEY_DOWN, WPAD_BUTTON_DOWN},
	{KELVO_WII_KEY_LEFT, WPAD_BUTTON_LEFT},	  {KELVO_WII_KEY_RIGHT, WPAD_BUTTON_RIGHT},
	{KELVO_WII_KEY_PLUS, WPAD_BUTTON_PLUS},	  {KELVO_WII_KEY_MINUS, WPAD_BUTTON_MINUS},
	{KELVO_WII_KEY_1, WPAD_BUTTON_1},		  {KELVO_WII_KEY_2, WPAD_BUTTON_2},
	{KELVO_WII_KEY_HOME, WPAD_BUTTON_HOME},
};

// The nunchuk's detectors have fixed thresholds; the remote's come from the tuning variables.
constexpr f32 kfNunchuckFlickThreshold = 2.0f;
constexpr f32 kfNunchuckShakeThreshold = 1.0f;
// Seconds a shake waits for its next spike, and a sequence gesture for its next step.
constexpr f32 kfShakeSpikeWindow = 0.5f;
constexpr f32 kfSequenceSpikeWindow = 0.5f;
constexpr f32 kfDeadZone = 0.1f;

const KELVO_WII_SPIKES s_aeRemoteInOutIDs[] = {KELVO_WII_SPIKE_Z_POS, KELVO_WII_SPIKE_Z_NEG};
const KELVO_WII_SPIKES s_aeNunchuckInOutIDs[] = {KELVO_WII_SPIKE_Z_POS, KELVO_WII_SPIKE_Z_NEG};
const KELVO_WII_SPIKES s_aeRemoteUpDownIDs[] = {KELVO_WII_SPIKE_Y_POS, KELVO_WII_SPIKE_Y_NEG};
const KELVO_WII_SPIKES s_aeNunchuckUpDownIDs[] = {KELVO_WII_SPIKE_Y_POS, KELVO_WII_SPIKE_Y_NEG};
const KELVO_WII_SPIKES s_aeRemoteLeftRightIDs[] = {KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_X_NEG};
const KELVO_WII_SPIKES s_aeNunchuckLeftRightIDs[] = {KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_X_NEG};
const KELVO_WII_SPIKES s_aeRemoteClockwiseCircleIDs[] = {
	KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_Y_POS, KELVO_WII_SPIKE_X_NEG, KELVO_WII_SPIKE_Y_NEG};
const KELVO_WII_SPIKES s_aeRemoteAntiClockwiseCircleIDs[] = {
	KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_Y_NEG, KELVO_WII_SPIKE_X_NEG, KELVO_WII_SPIKE_Y_POS};
const KELVO_WII_SPIKES s_aeNunchuckClockwiseCircleIDs[] = {
	KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_Y_POS, KELVO_WII_SPIKE_X_NEG, KELVO_WII_SPIKE_Y_NEG};
const KELVO_WII_SPIKES s_aeNunchuckAntiClockwiseCircleIDs[] = {
	KELVO_WII_SPIKE_X_POS, KELVO_WII_SPIKE_Y_NEG, KELVO_WII_SPIKE_X_NEG, KELVO_WII_SPIKE_Y_POS};

f32& Axis(Kelvo_Vector_3& rxVector, u32 uAxis) { return uAxis == 0 ? rxVector.x : uAxis == 1 ? rxVector.y : rxVector.z; }

// One detector on one axis: arms when the gradient exceeds the threshold, remembering its sign, and
// returns that sign in the update in which the gradient turns against it (else 0). A gradient of
// exactly 0 neither arms nor fires it.
s32 DetectSpike(f32& rfState, f32 fGradient, f32 fThreshold)
{
	if (rfState != 0.0f)
	{
		if (rfState * fGradient >= 0.0f)
			return 0;
		const s32 iSpike = rfState > 0.0f ? 1 : -1;
		rfState = 0.0f;
		return iSpike;
	}
	if (__builtin_fabsf(fGradient) > fThreshold)
		rfState = fGradient > 0.0f ? 1.0f : -1.0f;
	return 0;
}

// sign(v) x max(|v| - 0.1, 0) / 0.9, then doubled and clamped to [-1, 1].
f32 Tilt(f32 fValue)
{
	f32 fMagnitude = __builtin_fabsf(fValue) - kfDeadZone;
	fMagnitude = (fMagnitude > 0.0f ? fMagnitude : 0.0f) / (1.0f - kfDeadZone);
	const f32 fTilt = 2.0f * (fValue > 0.0f ? fMagnitude : fValue < 0.0f ? -fMagnitude : 0.0f);
	return fTilt > 1.0f ? 1.0f : fTilt < -1.0f ? -1.0f : fTilt;
}

Kelvo_Vector_3 Average(const Kelvo_Vector_3* axRing)
{
	return (axRing[0] + axRing[1] + axRing[2] + axRing[3]) * 0.25f;
}

f32 ReduceTimer(f32 fTimer)
{
	const f32 fReduced = fTimer - Kelvo_Timers::s_fFrameTime;
	return fReduced > 0.0f ? fReduced : 0.0f;
}
} // namespace

#define KELVO_WII_SEQUENCE(Name, Hand, Required, Threshold)                                                          \
	{&Kelvo_Wii_Controller::m_x##Name##SpikeDetection, &Kelvo_Wii_Controller::m_uCurrent##Name##Spike,                 \
		&Kelvo_Wii_Controller::m_uNum##Name##Spikes, &Kelvo_Wii_Controller::m_fLast##Name##SpikeTime, s_ae##Name##IDs, \
		sizeof(s_ae##Name##IDs) / sizeof(s_ae##Name##IDs[0]), Required, Threshold, Hand}

// In key order, 30 to 39.
const Kelvo_Wii_Controller::SequenceGesture Kelvo_Wii_Controller::s_axSequenceGestures[NUM_SEQUENCE_GESTURES] = {
	KELVO_WII_SEQUENCE(RemoteInOut, false, 3, 0.2f),
	KELVO_WII_SEQUENCE(NunchuckInOut, true, 3, 0.2f),
	KELVO_WII_SEQUENCE(RemoteUpDown, false, 4, 0.4f),
	KELVO_WII_SEQUENCE(NunchuckUpDown, true, 4, 0.4f),
	KELVO_WII_SEQUENCE(RemoteLeftRight, false, 3, 0.4f),
	KELVO_WII_SEQUENCE(NunchuckLeftRight, true, 3, 0.4f),
	KELVO_WII_SEQUENCE(RemoteClockwiseCircle, false, 5, 0.2f),
	KELVO_WII_SEQUENCE(RemoteAntiClockwiseCircle, false, 5, 0.2f),
	KELVO_WII_SEQUENCE(NunchuckClockwiseCircle, true, 5, 0.2f),
	KELVO_WII_SEQUENCE(NunchuckAntiClockwiseCircle, true, 5, 0.2f),
};

Kelvo_Wii_Controller::Kelvo_Wii_Controller(u32 uChannel) : Kelvo_Controller(uChannel, KELVO_WII_NUM_KEYS) {}

void Kelvo_Wii_Controller::Platform_Update()
{
	for (u32 i = 0; i < m_uNumKeys; ++i)
		m_pfCurrentKeys[i] = 0.0f;
	const s32 iNumSamples = KPADRead(static_cast<s32>(m_uControllerIndex), m_axKpadStatus, KPAD_MAX_READ_BUFS);
	if (Kelvo_Wii_HomeButtonMenu::IsActive() || iNumSamples <= 0)
		return;
	ReadButtonsAndStick(m_axKpadStatus[0]);
	const KPADVec3& rxRemote = m_axKpadStatus[0].acc;
	const KPADVec3& rxNunchuck = m_axKpadStatus[0].ex_status.fs.acc;
	m_axRemoteAccSamples[m_uCurrentSample] = Kelvo_Vector_3(rxRemote.x, rxRemote.y, rxRemote.z);
	m_axNunchuckAccSamples[m_uCurrentSample] = Kelvo_Vector_3(rxNunchuck.x, rxNunchuck.y, rxNunchuck.z);
	ReadTilts();
	SequenceFlags abFlags = {};
	DetectSpikes(abFlags);
	ReportShakes();
	for (u32 i = 0; i < NUM_SEQUENCE_GESTURES; ++i)
		ReportSequence(i, abFlags[i], Kelvo_Timers::s_fLocalUnscaledTime);
	m_uCurrentSample = (m_uCurrentSample + 1) % NUM_RING_SAMPLES;
}

// A half-axis pair: a value of at least 0 goes to the first key, a negative one negated to the second.
void Kelvo_Wii_Controller::SetPair(u32 uKey, f32 fValue)
{
	if (fValue >= 0.0f)
		m_pfCurrentKeys[uKey] = fValue;
	else
		m_pfCurrentKeys[uKey + 1] = -fValue;
}

void Kelvo_Wii_Controller::ReadButtonsAndStick(const KPADStatus& rxSample)
{
	for (const ButtonKey& rxButton : s_axButtonKeys)
		m_pfCurrentKeys[rxButton.m_uKey] = (rxSample.hold & rxButton.m_uBit) ? 1.0f : 0.0f;
	SetPair(KELVO_WII_KEY_STICK_Y_POS, rxSample.ex_status.fs.stick.y);
	SetPair(KELVO_WII_KEY_STICK_X_POS, rxSample.ex_status.fs.stick.x);
}

// From the four-sample averages; the y component is not used.
void Kelvo_Wii_Controller::ReadTilts()
{
	const Kelvo_Vector_3 xRemote = Average(m_axRemoteAccSamples);
	const Kelvo_Vector_3 xNunchuck = Average(m_axNunchuckAccSamples);
	SetPair(KELVO_WII_KEY_REMOTE_TILT_Z_POS, Tilt(xRemote.z));
	SetPair(KELVO_WII_KEY_REMOTE_TILT_X_POS, -Tilt(xRemote.x));
	SetPair(KELVO_WII_KEY_NUNCHUCK_TILT_Z_POS, Tilt(xNunchuck.z));
	SetPair(KELVO_WII_KEY_NUNCHUCK_TILT_X_POS, -Tilt(xNunchuck.x));
}

// Every detector on the gradients (newest sample minus the one before), axis by axis: flicks set
// their keys at once, shakes count, the sequence gestures collect this update's spike flags.
void Kelvo_Wii_Controller::DetectSpikes(SequenceFlags& rabFlags)
{
	const u32 uPrevious = (m_uCurrentSample + NUM_RING_SAMPLES - 1) % NUM_RING_SAMPLES;
	Kelvo_Vector_3 xRemoteGradient = m_axRemoteAccSamples[m_uCurrentSample] - m_axRemoteAccSamples[uPrevious];
	Kelvo_Vector_3 xNunchuckGradient = m_axNunchuckAccSamples[m_uCurrentSample] - m_axNunchuckAccSamples[uPrevious];
	for (u32 a = 0; a < 3; ++a)
	{
		const f32 fRemote = Axis(xRemoteGradient, a);
		const f32 fNunchuck = Axis(xNunchuckGradient, a);
		const s32 iRemoteFlick =
			DetectSpike(Axis(m_xRemoteIndividualFlickSpikeDetection, a), fRemote, Kelvo_Wii_Input::s_fRemoteFlickThreshold);
		if (iRemoteFlick)
			m_pfCurrentKeys[KELVO_WII_KEY_REMOTE_FLICK_X_POS + 2 * a + (iRemoteFlick < 0)] = 1.0f;
		const s32 iNunchuckFlick = DetectSpike(
			Axis(m_xNunchuckIndividualFlickSpikeDetection, a), fNunchuck, Kelvo_Wii_Input::s_fNunchuckFlickThreshold);
		if (iNunchuckFlick)
			m_pfCurrentKeys[KELVO_WII_KEY_NUNCHUCK_FLICK_X_POS + 2 * a + (iNunchuckFlick < 0)] = 1.0f;
		if (DetectSpike(Axis(m_xRemoteFlickSpikeDetection, a), fRemote, Kelvo_Wii_Input::s_fFlicks))
			m_pfCurrentKeys[KELVO_WII_KEY_REMOTE_FLICK] = 1.0f;
		if (DetectSpike(Axis(m_xNunchuckFlickSpikeDetection, a), fNunchuck, kfNunchuckFlickThreshold))
			m_pfCurrentKeys[KELVO_WII_KEY_NUNCHUCK_FLICK] = 1.0f;
		DetectShake(Axis(m_xRemoteShakeSpikeDetection, a), fRemote, Kelvo_Wii_Input::s_fShakes, m_uNumberOfRemoteSpikes,
			m_fRemoteShakeTimer);
		DetectShake(Axis(m_xNunchuckShakeSpikeDetection, a), fNunchuck, kfNunchuckShakeThreshold,
			m_uNumberOfNunchuckSpikes, m_fNunchuckShakeTimer);
		for (u32 i = 0; i < NUM_SEQUENCE_GESTURES; ++i)
		{
			const SequenceGesture& rxGesture = s_axSequenceGestures[i];
			const s32 iSpike = DetectSpike(Axis(this->*rxGesture.m_pxDetector, a),
				rxGesture.m_bNunchuck ? fNunchuck : fRemote, rxGesture.m_fThreshold);
			if (iSpike)
				rabFlags[i][2 * a + (iSpike < 0)] = true;
		}
	}
}

// A shake's spikes must follow each other while its timer runs (0.5 s from the last one). The timer
// drains by one frame time on every axis without a spike, so up to three times an update; once it
// is empty the next axis clears the count instead of looking for a spike.
void Kelvo_Wii_Controller::DetectShake(f32& rfState, f32 fGradient, f32 fThreshold, u32& ruCount, f32& rfTimer)
{
	if (ruCount > 0 && rfTimer > 0.0f)
	{
		if (DetectSpike(rfState, fGradient, fThreshold))
		{
			rfTimer = kfShakeSpikeWindow;
			++ruCount;
		}
		else
			rfTimer = ReduceTimer(rfTimer);
	}
	else if (rfTimer == 0.0f && ruCount > 0)
		ruCount = 0;
	else if (DetectSpike(rfState, fGradient, fThreshold))
	{
		rfTimer = kfShakeSpikeWindow;
		++ruCount;
	}
}

// A shake of both hands first, then each hand's own; none while the toggle timer runs after a
// shake of both.
void Kelvo_Wii_Controller::ReportShakes()
{
	if (m_fToggleTimer > 0.0f)
		m_fToggleTimer = ReduceTimer(m_fToggleTimer);
	else if (m_uNumberOfRemoteSpikes >= Kelvo_Wii_Input::s_uMinBothShakes &&
			 m_uNumberOfNunchuckSpikes >= Kelvo_Wii_Input::s_uMinBothShakes)
	{
		m_pfCurrentKeys[KELVO_WII_KEY_BOTH_SHAKE] = 1.0f;
		m_uNumberOfRemoteSpikes = 0;
		m_uNumberOfNunchuckSpikes = 0;
		m_fToggleTimer = Kelvo_Wii_Input::s_fTimerBetweenToggle;
	}
	if (m_uNumberOfRemoteSpikes >= Kelvo_Wii_Input::s_uMinRemoteShakes && m_fToggleTimer == 0.0f)
	{
		m_pfCurrentKeys[KELVO_WII_KEY_REMOTE_SHAKE] = 1.0f;
		m_uNumberOfRemoteSpikes = 0;
	}
	if (m_uNumberOfNunchuckSpikes >= Kelvo_Wii_Input::s_uMinNunchuckShakes && m_fToggleTimer == 0.0f)
	{
		m_pfCurrentKeys[KELVO_WII_KEY_NUNCHUCK_SHAKE] = 1.0f;
		m_uNumberOfNunchuckSpikes = 0;
	}
}

// A started gesture waits for the spike of its table's next step (other spikes are ignored) and
// gives up 0.5 s after its last accepted one; an idle gesture starts at any step whose spike came
// (a later step wins). Enough steps in a row set the gesture's key.
void Kelvo_Wii_Controller::ReportSequence(u32 uGesture, const bool* pbFlags, f32 fNow)
{
	const SequenceGesture& rxGesture = s_axSequenceGestures[uGesture];
	u32& ruCurrent = this->*rxGesture.m_puCurrentSpike;
	u32& ruCount = this->*rxGesture.m_puNumSpikes;
	f32& rfLastTime = this->*rxGesture.m_pfLastSpikeTime;
	if (ruCount > 0)
	{
		const u32 uNext = (ruCurrent + 1) % rxGesture.m_uNumSteps;
		if (pbFlags[rxGesture.m_peSteps[uNext]])
		{
			ruCurrent = uNext;
			rfLastTime = fNow;
			++ruCount;
		}
		else if (fNow > rfLastTime + kfSequenceSpikeWindow)
			ruCount = 0;
	}
	const bool bIdle = ruCount == 0;
	for (u32 uStep = 0; uStep < rxGesture.m_uNumSteps && bIdle; ++uStep)
	{
		if (!pbFlags[rxGesture.m_peSteps[uStep]])
			continue;
		ruCurrent = uStep;
		rfLastTime = fNow;
		ruCount = 1;
	}
	if (ruCount >= rxGesture.m_uRequiredSpikes)
	{
		m_pfCurrentKeys[KELVO_WII_KEY_REMOTE_IN_OUT + uGesture] = 1.0f;
		ruCount = 0;
	}
}
