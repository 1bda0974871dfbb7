#pragma once
// The teleport service: moves an entity to a destination and runs the players' fade-and-move
// teleport on the clients.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;
class Kelvo_Quat;
class Kelvo_Vector_3;

class Kelvo_Teleport_System
{
public:
	// The game's hook for teleporting the entity of a GUID: true when it has dealt with the GUID.
	typedef bool (*TeleportHook)(u32 uGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation);

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Client-side teleport messages (136 begins a player's fade-and-move). The player teleport comes
	// with the entities; until then nothing is moved.
	static void HandleClientMessages(const Kelvo_Message* pxMsg);

	static s32 s_eCurrentState;
	static s32 s_eNewState;
	static u32 s_uCurrentFadeColour;
	static f32 s_fTimeInState;
	static u32 s_uTeleportedPlayerGuid;
	static TeleportHook s_pfnProjectTeleportServerEntity;
};
