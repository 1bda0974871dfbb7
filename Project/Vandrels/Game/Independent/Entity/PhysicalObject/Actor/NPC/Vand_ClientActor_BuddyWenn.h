#pragma once
// The client half of Wenn while the companion AI drives her: the companion move set with her pain and
// jump sounds, her hair following the camera, and the sparkles of her necklace, made once her model
// exists and switched with her activation. Filed by GUID in s_xList (32 buckets).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_BuddyWenn : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuFlinchSound = 0xC110EE38;
	static constexpr u32 kuJumpSound = 0xC10E7F90;
	// m_iWennNecklacePFXID before the necklace is made, and after its attachment failed.
	static constexpr s32 kiNecklaceNotMade = -1;
	static constexpr s32 kiNecklaceFailed = -2;

	explicit Vand_ClientActor_BuddyWenn(u32 uGuid);
	~Vand_ClientActor_BuddyWenn() override;

	// Activation (3) shows the necklace, deactivation (4) hides it; every message then goes to the
	// actor.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The actor's frame; then, while the necklace is not made and the model exists, the necklace is
	// made on its marker (once: a failed attachment is not tried again).
	void Update() override;
	void InitOnModelAnim() override { InitWennOnModelAnim(); }
	void SetOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera) override
	{
		SetWennOnModelAnimPosition(xCameraEulerInActorSpace, uCamera);
	}

	s32 m_iWennNecklacePFXID = kiNecklaceNotMade;

	static Kelvo_Hashed_List<Vand_ClientActor_BuddyWenn> s_xList;

private:
	void MakeNecklace(Kelvo_Animation& rxModel);
};
