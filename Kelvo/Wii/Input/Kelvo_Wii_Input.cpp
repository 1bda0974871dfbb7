/*
 * Starts the WPAD and KPAD remote libraries, creates one controller per channel and offers the
 * gesture thresholds to the command console. Kelvo_Input's platform hook leads to the set-up here.
 * From then on the tuning statics are the link between console and gestures: the console holds
 * their addresses, and the controllers read them again in each update.
 */
#include "Kelvo/Wii/Input/Kelvo_Wii_Input.h"

#include "Host/KPAD/kpad.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

bool Kelvo_Wii_Input::s_bInitialised = false;
f32 Kelvo_Wii_Input::s_fRemoteFlickThreshold = 1.0f;
f32 Kelvo_Wii_Input::s_fNunchuckFlickThreshold = 1.0f;
u32 Kelvo_Wii_Input::s_uMinRemoteShakes = 4;
u32 Kelvo_Wii_Input::s_uMinNunchuckShakes = 4;
u32 Kelvo_Wii_Input::s_uMinBothShakes = 2;
f32 Kelvo_Wii_Input::s_fTimerBetweenToggle = 1.0f;
f32 Kelvo_Wii_Input::s_fFlicks = 2.0f;
f32 Kelvo_Wii_Input::s_fShakes = 1.0f;

namespace
{
// The limits matter to the detectors: the lower bounds of 3 and 2 keep the shake counts above 0,
// at which ReportShakes would report a shake without a single spike. Both one-direction flick
// thresholds default to their lower bound of 1.0, so the console can only make those flicks
// harder.
void RegisterTuningVariables()
{
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"WiiControls.GestureTuning.RemoteFlickThreshold", &Kelvo_Wii_Input::s_fRemoteFlickThreshold, 1.0f,
		5.0f, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.NunchuckFlickThreshold", &Kelvo_Wii_Input::s_fNunchuckFlickThreshold, 1.0f,
		5.0f, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.MinRemoteShakes", &Kelvo_Wii_Input::s_uMinRemoteShakes, 3u, 15u,
		C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.MinNunchuckShakes", &Kelvo_Wii_Input::s_uMinNunchuckShakes, 3u, 15u,
		C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.MinBothShakes", &Kelvo_Wii_Input::s_uMinBothShakes, 2u, 15u,
		C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.TimerBetweenToggle", &Kelvo_Wii_Input::s_fTimerBetweenToggle, 1.0f, 2.0f,
		C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.Flicks", &Kelvo_Wii_Input::s_fFlicks, 0.5f, 10.0f, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"WiiControls.GestureTuning.Shakes", &Kelvo_Wii_Input::s_fShakes, 0.5f, 10.0f, C::REMOVE_AT_SHUTDOWN, 0);
}
} // namespace

// Only channel 0 gets its own processing parameters; the others keep the library's.
void Kelvo_Wii_Input::Initialise()
{
	// Must come before KPADInit, which starts WPAD, and WPAD takes its memory from this pair.
	WPADRegisterAllocator(WPAD_Alloc, WPAD_Free);
	WPADSetAutoSleepTime(15);
	KPADInit();
	KPADReset();
	KPADSetPosParam(0, 0.0f, 1.0f);
	KPADSetHoriParam(0, 0.0f, 1.0f);
	KPADSetDistParam(0, 0.0f, 1.0f);
	KPADSetAccParam(0, 0.1f, 1.0f);
	KPADSetBtnRepeat(0, 0.75f, 0.25f);
	s_bInitialised = true;
	for (u32 uChannel = 0; uChannel < NUM_CHANNELS; ++uChannel)
		new Kelvo_Wii_Controller(uChannel);
	RegisterTuningVariables();
}

void* Kelvo_Wii_Input::WPAD_Alloc(u32 uSize) { return Kelvo_Wii_MEM2::Allocate(uSize, true); }

u8 Kelvo_Wii_Input::WPAD_Free(void* pBlock)
{
	Kelvo_Wii_MEM2::Free(pBlock);
	return 1;
}

void Kelvo_Input::Platform_Initialise() { Kelvo_Wii_Input::Initialise(); }
void Kelvo_Input::Platform_Shutdown() { Kelvo_Wii_Input::s_bInitialised = false; }
// Nothing to poll here: each Kelvo_Wii_Controller reads its own channel in its Platform_Update.
void Kelvo_Input::Platform_Update() {}
