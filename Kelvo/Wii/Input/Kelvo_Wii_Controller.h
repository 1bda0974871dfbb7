#pragma once
// The Wii remote with its nunchuk as a controller: each update reads the newest sample of its
// channel and turns it into 52 keys (KELVO_WII_KEY): the buttons, the nunchuk stick as four
// half-axes, four tilt half-axes for each hand and 28 motion gestures: flicks in one direction or any,
// shakes of either hand or both, in-out, up-down and left-right pumping, and circles both ways.
//
// Gestures come from spikes: for each hand and axis, the change of acceleration between two updates
// (the gradient) is watched by spike detectors. A detector arms when the gradient exceeds its
// threshold and reports the spike, with the sign of the exceeding gradient, in the update in which
// the gradient turns against it. Flicks are single spikes, shakes count spikes close in time, and
// the pumping and circle gestures follow a table of spike directions.
//
// While the HOME-button menu is active, or while the channel gives no sample (no remote), every key
// reads 0.0 and the gesture state stands still.
#include "Host/KPAD/kpad.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Input/Kelvo_Controller.h"

enum KELVO_WII_KEY : u32
{
	KELVO_WII_KEY_A = 0,
	KELVO_WII_KEY_B = 1,
	KELVO_WII_KEY_C = 2,
	KELVO_WII_KEY_Z = 3,
	KELVO_WII_KEY_UP = 4,
	KELVO_WII_KEY_DOWN = 5,
	KELVO_WII_KEY_LEFT = 6,
	KELVO_WII_KEY_RIGHT = 7,
	KELVO_WII_KEY_PLUS = 8,
	KELVO_WII_KEY_MINUS = 9,
	KELVO_WII_KEY_1 = 10,
	KELVO_WII_KEY_2 = 11,
	KELVO_WII_KEY_REMOTE_FLICK_X_POS = 12, // 12 + 2 x axis for +, 13 + 2 x axis for -
	KELVO_WII_KEY_NUNCHUCK_FLICK_X_POS = 18,
	KELVO_WII_KEY_HOME = 24,
	KELVO_WII_KEY_REMOTE_FLICK = 25,
	KELVO_WII_KEY_NUNCHUCK_FLICK = 26,
	KELVO_WII_KEY_REMOTE_SHAKE = 27,
	KELVO_WII_KEY_NUNCHUCK_SHAKE = 28,
	KELVO_WII_KEY_BOTH_SHAKE = 29,
	KELVO_WII_KEY_REMOTE_IN_OUT = 30, // 30 to 39: the sequence gestures in table order
	KELVO_WII_KEY_STICK_Y_POS = 40,	  // each half-axis pair: the value when at least 0, then minus
	KELVO_WII_KEY_STICK_Y_NEG = 41,	  // the value when negative
	KELVO_WII_KEY_STICK_X_POS = 42,
	KELVO_WII_KEY_STICK_X_NEG = 43,
	KELVO_WII_KEY_REMOTE_TILT_Z_POS = 44,
	KELVO_WII_KEY_REMOTE_TILT_Z_NEG = 45,
	KELVO_WII_KEY_REMOTE_TILT_X_POS = 46, // from minus the x component
	KELVO_WII_KEY_REMOTE_TILT_X_NEG = 47,
	KELVO_WII_KEY_NUNCHUCK_TILT_Z_POS = 48,
	KELVO_WII_KEY_NUNCHUCK_TILT_Z_NEG = 49,
	KELVO_WII_KEY_NUNCHUCK_TILT_X_POS = 50,
	KELVO_WII_KEY_NUNCHUCK_TILT_X_NEG = 51,
	KELVO_WII_NUM_KEYS = 52,
};

// A spike's direction, also the index into a sequence gesture's flags of one update.
enum KELVO_WII_SPIKES : u32
{
	KELVO_WII_SPIKE_X_POS = 0,
	KELVO_WII_SPIKE_X_NEG = 1,
	KELVO_WII_SPIKE_Y_POS = 2,
	KELVO_WII_SPIKE_Y_NEG = 3,
	KELVO_WII_SPIKE_Z_POS = 4,
	KELVO_WII_SPIKE_Z_NEG = 5,
	KELVO_WII_NUM_SPIKES = 6,
};

class Kelvo_Wii_Controller : public Kelvo_Controller
{
public:
	static constexpr u32 NUM_RING_SAMPLES = 4;
	static constexpr u32 NUM_SEQUENCE_GESTURES = 10;

	explicit Kelvo_Wii_Controller(u32 uChannel);
	void Platform_Update() override;

	// The newest sample read (the HOME-button menu feeds it and its pointer to the menu library).
	const KPADStatus& GetNewestSample() const { return m_axKpadStatus[0]; }

	// Ring of the last four accelerations of each hand, in units of gravity.
	Kelvo_Vector_3 m_axRemoteAccSamples[NUM_RING_SAMPLES] = {};
	Kelvo_Vector_3 m_axNunchuckAccSamples[NUM_RING_SAMPLES] = {};
	// Spike detectors: one state per axis, -1, 0 or +1.
	Kelvo_Vector_3 m_xRemoteIndividualFlickSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckIndividualFlickSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteFlickSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckFlickSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteShakeSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckShakeSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteInOutSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckInOutSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteUpDownSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckUpDownSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteLeftRightSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckLeftRightSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteClockwiseCircleSpikeDetection{};
	Kelvo_Vector_3 m_xRemoteAntiClockwiseCircleSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckClockwiseCircleSpikeDetection{};
	Kelvo_Vector_3 m_xNunchuckAntiClockwiseCircleSpikeDetection{};
	u32 m_uCurrentSample{}; // ring index of the newest sample
	u32 m_uNumberOfRemoteSpikes{};
	u32 m_uNumberOfNunchuckSpikes{};
	// Each sequence gesture's step in its table and the spikes it has counted.
	u32 m_uCurrentRemoteInOutSpike{}, m_uNumRemoteInOutSpikes{};
	u32 m_uCurrentNunchuckInOutSpike{}, m_uNumNunchuckInOutSpikes{};
	u32 m_uCurrentRemoteUpDownSpike{}, m_uNumRemoteUpDownSpikes{};
	u32 m_uCurrentNunchuckUpDownSpike{}, m_uNumNunchuckUpDownSpikes{};
	u32 m_uCurrentRemoteLeftRightSpike{}, m_uNumRemoteLeftRightSpikes{};
	u32 m_uCurrentNunchuckLeftRightSpike{}, m_uNumNunchuckLeftRightSpikes{};
	u32 m_uCurrentRemoteClockwiseCircleSpike{}, m_uNumRemoteClockwiseCircleSpikes{};
	u32 m_uCurrentRemoteAntiClockwiseCircleSpike{}, m_uNumRemoteAntiClockwiseCircleSpikes{};
	u32 m_uCurrentNunchuckClockwiseCircleSpike{}, m_uNumNunchuckClockwiseCircleSpikes{};
	u32 m_uCurrentNunchuckAntiClockwiseCircleSpike{}, m_uNumNunchuckAntiClockwiseCircleSpikes{};
	f32 m_fRemoteShakeTimer{};
	f32 m_fNunchuckShakeTimer{};
	f32 m_fToggleTimer{};
	// Each sequence gesture's time of its last accepted spike (unscaled local time, seconds).
	f32 m_fLastRemoteInOutSpikeTime{};
	f32 m_fLastNunchuckInOutSpikeTime{};
	f32 m_fLastRemoteUpDownSpikeTime{};
	f32 m_fLastNunchuckUpDownSpikeTime{};
	f32 m_fLastRemoteLeftRightSpikeTime{};
	f32 m_fLastNunchuckLeftRightSpikeTime{};
	f32 m_fLastRemoteClockwiseCircleSpikeTime{};
	f32 m_fLastRemoteAntiClockwiseCircleSpikeTime{};
	f32 m_fLastNunchuckClockwiseCircleSpikeTime{};
	f32 m_fLastNunchuckAntiClockwiseCircleSpikeTime{};
	KPADStatus m_axKpadStatus[KPAD_MAX_READ_BUFS]{}; // the library's samples, newest first

private:
	// One pumping or circle gesture: its detector, state, step table and key.
	struct SequenceGesture
	{
		Kelvo_Vector_3 Kelvo_Wii_Controller::*m_pxDetector;
		u32 Kelvo_Wii_Controller::*m_puCurrentSpike;
		u32 Kelvo_Wii_Controller::*m_puNumSpikes;
		f32 Kelvo_Wii_Controller::*m_pfLastSpikeTime;
		const KELVO_WII_SPIKES* m_peSteps;
		u32 m_uNumSteps;
		u32 m_uRequiredSpikes;
		f32 m_fThreshold;
		bool m_bNunchuck; // watches the nunchuk's gradient, else the remote's
	};
	// The flags of every sequence gesture in one update, by KELVO_WII_SPIKES.
	typedef bool SequenceFlags[NUM_SEQUENCE_GESTURES][KELVO_WII_NUM_SPIKES];

	static const SequenceGesture s_axSequenceGestures[NUM_SEQUENCE_GESTURES];

	void SetPair(u32 uKey, f32 fValue);
	void ReadButtonsAndStick(const KPADStatus& rxSample);
	void ReadTilts();
	void DetectSpikes(SequenceFlags& rabFlags);
	void DetectShake(f32& rfState, f32 fGradient, f32 fThreshold, u32& ruCount, f32& rfTimer);
	void ReportShakes();
	void ReportSequence(u32 uGesture, const bool* pbFlags, f32 fNow);
};
