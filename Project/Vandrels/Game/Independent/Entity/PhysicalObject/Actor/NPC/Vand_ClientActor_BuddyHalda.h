#pragma once
// The client half of Halda while the companion AI drives her: the companion move set with her pain
// and jump sounds, Tillow carried on her back (tried again each frame until he hangs there), and the
// sparkles of her three hair strands and of her necklace (or the hairband of the skin that wears
// one), made once her model exists and switched with her activation. Filed by GUID in s_xList (32
// buckets).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_BuddyHalda : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuFlinchSound = 0x920B400B;
	static constexpr u32 kuJumpSound = 0x9208D163;
	// m_iHaldaHair1PFXID before the hair is made, and after one of its strands failed to hang.
	static constexpr s32 kiPFXNotMade = -1;
	static constexpr s32 kiHairFailed = -2;

	explicit Vand_ClientActor_BuddyHalda(u32 uGuid);
	~Vand_ClientActor_BuddyHalda() override;

	// Activation (3) shows the hair (when every strand hung) and the neck sparkles, deactivation (4)
	// hides them; every message then goes to the actor.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The actor's frame; then Tillow hung and set going while he is not there, and the sparkles made
	// while the hair is not made and the model exists.
	void Update() override;
	// The actor's on-model animation, then Tillow's hair.
	void UpdateOnModelAnim() override;

	// The three hair strands on their markers and the neck sparkles: the hairband on the first strand's
	// marker for the skin that wears one, else the necklace on its own marker. Each takes the model's
	// outline line id. A strand that cannot hang marks the hair failed for good; a neck effect that
	// cannot hang leaves its id not made. An effect that cannot hang is freed.
	void CreateHairAndNecklacePFX();

	Kelvo_Animation* m_pxTillowAnimation = nullptr; // owned by the body's model, which he hangs on
	s32 m_iHaldaHair1PFXID = kiPFXNotMade;
	s32 m_iHaldaHair2PFXID = kiPFXNotMade;
	s32 m_iHaldaHair3PFXID = kiPFXNotMade;
	s32 m_iHaldaNecklacePFXID = kiPFXNotMade;

	static Kelvo_Hashed_List<Vand_ClientActor_BuddyHalda> s_xList;
};
