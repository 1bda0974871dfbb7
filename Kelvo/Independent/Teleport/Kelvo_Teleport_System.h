#pragma once
// The teleport service. On the server it moves an entity to a teleport destination, letting the game
// move the entities it knows best first. On the clients it carries out the players' teleport that a
// teleporter asks for with message 136: a fade to the asked colour, the players moved to the
// destination, and the fade back; Update runs it once a frame after the entity update, on game time.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Message;

// The payload of message 136: a players' teleport with its fade.
struct Kelvo_Message_BeginPlayerTeleport
{
	static constexpr u32 MASK_DESTINATION = 0x1; // the destination below is filled

	Kelvo_BE<u32> m_uMask;
	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE_Quat m_xOrientation;
	Kelvo_BE<f32> m_fFadeInDuration;  // seconds
	Kelvo_BE<f32> m_fFadeOutDuration; // seconds
	Kelvo_BE<u32> m_uFadeColour;	  // 0xAARRGGBB; 0: no fade
};
static_assert(sizeof(Kelvo_Message_BeginPlayerTeleport) == 44);

// Where a teleported player goes.
struct Kelvo_TeleportedPlayerData
{
	u32 m_uPlayerGuid;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Quat m_xOrientation;
};

class Kelvo_Teleport_System
{
public:
	static constexpr u16 MSG_BEGIN_PLAYER_TELEPORT = 136;
	// The game's meta GUIDs of the players, which its teleport hook resolves.
	static constexpr u32 FIRST_PLAYER_META_GUID = 2020;
	static constexpr u32 NUM_PLAYER_META_GUIDS = 4;

	enum State
	{
		UNUSED = 0,
		FADE_OUT = 1,
		TELEPORTING = 2,
		FADE_IN = 3,
		MAX_STATES = 4 // as a requested state: none
	};

	// The game's hook for teleporting the entity of a GUID: true when it has dealt with the GUID.
	typedef bool (*TeleportHook)(u32 uGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation);

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Moves the server physical object of the GUID (or what the game's hook takes) to the destination
	// of the GUID; nothing when either is missing.
	static void TeleportEntity(u32 uEntityGuid, u32 uDestinationGuid);
	// 136 begins a players' teleport (a payload shorter than its record changes nothing) and is
	// handled; every other message is not.
	static bool HandleClientMessages(const Kelvo_Message* pxMsg);
	// Records a players' teleport and the state it starts in; ignored while one runs.
	static void BeginPlayerTeleport(const Kelvo_Message_BeginPlayerTeleport& rxData);
	// One frame of the players' teleport: a requested state becomes current; the fade colour's alpha
	// rises over the fade-out, the players move, and it falls to 0 over the fade-in.
	static void Update();

	static State s_eCurrentState;
	static State s_eNewState;
	static u32 s_uCurrentFadeColour;
	static f32 s_fTimeInState;
	static f32 s_fFadeInDuration;
	static f32 s_fFadeOutDuration;
	static u32 s_uTargetFadeColour;
	static TeleportHook s_pfnProjectTeleportServerEntity;
	static Kelvo_TeleportedPlayerData s_axTeleportedPlayerData[1];
	// The request named a destination (the players move only then).
	static bool s_bPlayerDestinationGiven;

private:
	// The target colour with its alpha scaled by the fraction (0 to 1).
	static u32 FadeColour(f32 fFraction);
};
