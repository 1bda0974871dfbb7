#pragma once
// The teleport service: moves an entity to a destination and runs the players' fade-and-move
// teleport on the clients.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Teleport_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static s32 s_eCurrentState;
	static s32 s_eNewState;
	static u32 s_uCurrentFadeColour;
	static f32 s_fTimeInState;
	static u32 s_uTeleportedPlayerGuid;
};
