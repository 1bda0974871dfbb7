#pragma once
// The client half of the third playable character: the saxophone's breath and state, the necklace
// effect's id, and the hand level and hand use its server half reports. The radial attack asks it for
// its saxophone; the saxophone calls take the character's actor and change nothing yet
// (Vand_Player_CostumeCalls). Filed in s_xList (4 buckets) besides the player's list.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_Animation;

class Vand_ClientEntity_Wenn : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;

	// m_uWennFlags, from the top bit.
	static constexpr u32 kuTurnAroundRequested = 0x80000000u; // never set by this class
	static constexpr u32 kuIsUsingHoZ = 0x40000000u;

	enum SAX_STATE : u32
	{
		SAX_AWAY = 0,	 // no model
		SAX_DRAW = 1,	 // out, the draw playing
		SAX_IDLE = 2,	 // out, nothing playing
		SAX_FIRE = 3,	 // the blast playing
		SAX_CONCEAL = 4, // the conceal playing
		SAX_NUM = 5
	};

	// The necklace effect's points in the necklace marker's model space.
	static constexpr u32 kuNumNecklacePoints = 13;
	static const Kelvo_Vector_3 axWENN_NECKLACE_PFX_POSITIONS[kuNumNecklacePoints];

	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Wenn(u32 uGuid);
	~Vand_ClientEntity_Wenn() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// The 148-byte client update; everything else as a player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	f32 GetHeight() const override { return 0.8f; }
	// Normal damage and the saxophone's stun (bits 0 and 3) for target selection.
	u32 GetTargettingDamageTypes() const override { return 9u; }

	// Each frame: while the hand power runs, no direction and no punches; otherwise the owner's requests
	// through the player's routine, steered by the stick.
	void UpdateCommandData() override;

	// The saxophone into the hands (bImmediate: without the hand-over animation), and away again.
	static void AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
	static void DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);

	bool IsUsingHoZ() const { return (m_uWennFlags & kuIsUsingHoZ) != 0; }

	static Kelvo_Hashed_List<Vand_ClientEntity_Wenn> s_xList;

	u32 m_uWennFlags = 0;
	f32 m_fSaxBreath = 0.0f; // 0 to 100
	SAX_STATE m_eSaxState = SAX_AWAY;
	f32 m_fSaxIdleTimer = 0.0f; // seconds
	// From the server half: 3 while a hand power is in use, else 0.
	s16 m_sCurrentHoZLevel = 0;
	s32 m_iWennNecklacePFXID = -1; // -1: none
	Kelvo_Animation* m_pxSaxAnimation = nullptr; // owned; the saxophone while it is out
	u32 m_uSaxAnimHash = 0;						 // unused
	// The controller of the character's current saxophone animation.
	u32 m_uSaxPlayerAnimHash = 0;
};
