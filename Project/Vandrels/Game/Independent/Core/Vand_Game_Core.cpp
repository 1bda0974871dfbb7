#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

bool Vand_Game_Core::s_bRequestExit = false;
bool Vand_Game_Core::s_bRequestContinue = false;
bool Vand_Game_Core::s_bRequestWin = false;
bool Vand_Game_Core::s_bRequestFail = false;
bool Vand_Game_Core::s_bRequestPause = false;
bool Vand_Game_Core::s_bRequestInterrupt = false;
bool Vand_Game_Core::s_bRequestObjectives = false;
bool Vand_Game_Core::s_bRequestCheckpoint = false;
bool Vand_Game_Core::s_bRequestRestart = false;
f32 Vand_Game_Core::s_fLevelTimer = 0.0f;
u32 Vand_Game_Core::s_uNumDeaths = 0;

// The new level's characters take what a transition carried; then no request of the last level
// survives, and the statistics start again. The checkpoint and restart requests are left for the
// frame that acts on them.
void Vand_Game_Core::Initialise()
{
	Vand_Settings::s_xTransitionData.LoadData();
	s_bRequestExit = false;
	s_bRequestContinue = false;
	s_bRequestWin = false;
	s_bRequestFail = false;
	s_bRequestPause = false;
	s_bRequestInterrupt = false;
	s_bRequestObjectives = false;
	s_fLevelTimer = 0.0f;
	s_uNumDeaths = 0;
}

void Vand_Game_Core::Update() {}

void Vand_Game_Core::Shutdown() {}
