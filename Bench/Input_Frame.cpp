// The input part of every in-game frame: four remotes read and turned into keys (buttons, stick,
// tilts and the 16 gesture detectors), then the control maps of two players (75 controls each, as
// the game's) recomputed by the control manager.
#include <benchmark/benchmark.h>

#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"

namespace
{
const char* const kszRemotes = "0 0 buttons=A,Z stick=0.5,-0.5 acc=0.3,-0.9,0.2 nacc=-0.2,-1,0.1\n"
							   "0 1 buttons=B acc=0,-1,0\n"
							   "0 2 on\n"
							   "0 3 nunchuk=off\n";

// Every fifth control of each kind: key, axis, hold, tap, and a two-mapping chain.
void BuildPlayerMap(Kelvo_ControlMap& rxMap, u32 uController)
{
	rxMap.CreateMappings(75);
	rxMap.m_uControllerIndex = uController;
	for (u32 i = 0; i < 75; ++i)
	{
		const s32 iKey = static_cast<s32>(i % 52);
		switch (i % 5)
		{
		case 0:
			rxMap.AddKeyMapping(i, iKey, Kelvo_ControlMapping::ON_DEBOUNCED_PRESS, 1.0f);
			break;
		case 1:
			rxMap.AddAxisMapping(i, 40, 41, 1.0f, 0.1f, 0.2f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
			break;
		case 2:
			rxMap.AddHoldKeyMapping(i, iKey, 2.0f, 1.0f, Kelvo_ControlMapping_HoldKey::LINEAR_RAMPING,
				Kelvo_ControlMapping::ON_PRESS);
			break;
		case 3:
			rxMap.AddTapKeyMapping(i, iKey, 0.25f, 1.0f);
			break;
		default:
			rxMap.AddKeyMapping(i, 6, Kelvo_ControlMapping::ON_PRESS, -1.0f);
			rxMap.AddKeyMapping(i, 7, Kelvo_ControlMapping::ON_PRESS, 1.0f);
		}
	}
}

void BM_InputFrame(benchmark::State& rxState)
{
	Host_WPADUseScriptText(kszRemotes, Host_TimeFramesCompleted());
	Kelvo_Input::Initialise();
	Kelvo_ControlMap xPlayer0, xPlayer1;
	BuildPlayerMap(xPlayer0, 0);
	BuildPlayerMap(xPlayer1, 1);
	Kelvo_ControlManager::AddDefaultControls(&xPlayer0);
	Kelvo_ControlManager::AddDefaultControls(&xPlayer1);
	for (auto _ : rxState)
	{
		Kelvo_Input::Update();
		Kelvo_ControlManager::Update();
		benchmark::DoNotOptimize(xPlayer0.GetValue(1));
	}
	Kelvo_ControlManager::RemoveDefaultControls(&xPlayer0);
	Kelvo_ControlManager::RemoveDefaultControls(&xPlayer1);
	Kelvo_Input::Shutdown();
}
BENCHMARK(BM_InputFrame);
} // namespace

BENCHMARK_MAIN();
