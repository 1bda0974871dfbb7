#pragma once
// The thought bubble over a playable character's head: a chain of small hint pictures in screen
// space, one bubble per client player, constructed and owned by it. It eases between hidden and shown
// (enabling, enabled, disabling, disabled), scales with the camera's distance, and keeps the picture
// it shows per local player (1000 and 1001): 3 is the use hint, 4 to 8 the character a usable object
// needs. Its shared data is set up once at the game's late start-up; the pictures and their drawing
// come with the HUD, and until then a bubble keeps its state and draws nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Vand_ClientEntity_Player;

class Vand_ThoughtBubble
{
public:
	enum Vand_ThoughtBubble_State : u32
	{
		VAND_THOUGHTBUBBLE_ENABLING = 0,
		VAND_THOUGHTBUBBLE_DISABLING = 1,
		VAND_THOUGHTBUBBLE_ENABLED = 2,
		VAND_THOUGHTBUBBLE_DISABLED = 3,
	};
	static constexpr u32 kuFirstLocalPlayerGuid = 1000;
	static constexpr u32 kuNumLocalPlayers = 2;
	static constexpr s32 kiUseHintTexture = 3;

	static void SetupStatics();

	// On: a disabled bubble starts enabling (any other stays). Off: any bubble not disabled starts
	// disabling.
	void SetRender(bool bRender, const Vand_ClientEntity_Player* pxPlayer);
	// For a distance above 0 the scale becomes 10 / distance, clamped to 0 to 1; else it stays.
	void SetDistanceScale(f32 fDistance);
	// Stores the screen position.
	void Update(Kelvo_Vector_2 xPosition, const Vand_ClientEntity_Player* pxPlayer);
	void Render(const Vand_ClientEntity_Player*) const {}
	// The picture shown to the player's owner; owners other than the local players are ignored.
	void SetBubbleTextureIndex(s32 iIndex, const Vand_ClientEntity_Player* pxPlayer);
	// 0 for a GUID other than the local players'.
	s32 GetBubbleTextureIndex(u32 uPlayerGuid) const;

	Vand_ThoughtBubble_State m_eState = VAND_THOUGHTBUBBLE_DISABLED;
	f32 m_fScale = 1.0f;
	Kelvo_Vector_2 m_xPosition = {0.0f, 0.0f};
	s32 m_aiTextureIndex[kuNumLocalPlayers] = {};
};
