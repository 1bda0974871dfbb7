#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"

s32 Kelvo_Teleport_System::s_eCurrentState = 0;
s32 Kelvo_Teleport_System::s_eNewState = 4;
u32 Kelvo_Teleport_System::s_uCurrentFadeColour = 0xFF000000u;
f32 Kelvo_Teleport_System::s_fTimeInState = 0.0f;
u32 Kelvo_Teleport_System::s_uTeleportedPlayerGuid = 999;
Kelvo_Teleport_System::TeleportHook Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity = nullptr;

// The player-teleport state machine starts over: its first state pending, nobody teleported, the
// fade black and opaque.
void Kelvo_Teleport_System::Initialise()
{
	s_eNewState = 4;
	s_uTeleportedPlayerGuid = 999;
	s_uCurrentFadeColour = 0xFF000000u;
	s_fTimeInState = 0.0f;
}

void Kelvo_Teleport_System::Reset() { Initialise(); }

void Kelvo_Teleport_System::Shutdown() {}

void Kelvo_Teleport_System::HandleClientMessages(const Kelvo_Message*) {}
