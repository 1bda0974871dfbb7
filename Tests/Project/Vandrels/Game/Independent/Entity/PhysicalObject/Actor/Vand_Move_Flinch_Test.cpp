// The hit reactions: the animation by where the hit came from, turning to the attacker (not for a hit
// from straight below), the heavy throw, and who may interrupt whom.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_LightFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_MediumFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveReactionTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr f32 kfHalfPi = 1.5707963f;

class Vand_MoveFlinch : public Vand_MoveReactionTest
{
};
} // namespace

// The owner faces +Z. A hit travelling along its facing comes from behind. The light flinch keeps the
// facing; the medium one turns against a hit from the front; the heavy one always turns, unless the hit
// came from straight below, and throws the owner back and up.
TEST_F(Vand_MoveFlinch, PicksTheAnimationAndTurnsToTheAttacker)
{
	Owner* pxOwner = MakeOwner();
	new Vand_Move_LightFlinch(&pxOwner->Moves());
	new Vand_Move_MediumFlinch(&pxOwner->Moves());
	new Vand_Move_HeavyFlinch(&pxOwner->Moves());
	auto* pxTwin = new ServerTwin(kuOwner);
	const f32 kfKept = 0.0f; // the owner's own heading

	const struct
	{
		const char* m_szMove;
		V m_xDirection;
		u32 m_uAnim;
		f32 m_fHeading; // of the target orientation
	} axCases[] = {
		{"Vand_Move_LightFlinch", {0, 0, 1}, 37, kfKept},
		{"Vand_Move_LightFlinch", {0, 0, -1}, 36, kfKept},
		{"Vand_Move_LightFlinch", {0.6f, 0, 0.6f}, 37, kfKept},	 // d . f = 0.6
		{"Vand_Move_LightFlinch", {0.6f, 0, 0.5f}, 36, kfKept},	 // exactly 0.5 is not behind
		{"Vand_Move_MediumFlinch", {0, 0, 1}, 39, kfKept},
		{"Vand_Move_MediumFlinch", {1, 0, 0}, 38, -kfHalfPi}, // struck towards +X: faces -X
		{"Vand_Move_MediumFlinch", {0, -1, 0}, 38, kfKept},	  // straight up: flat length 0
		{"Vand_Move_MediumFlinch", {0.85f, -0.5f, 0}, 38, kfKept}, // flat length 0.85, below 0.9
		{"Vand_Move_HeavyFlinch", {0, 0, -1}, 41, 0.0f},
		{"Vand_Move_HeavyFlinch", {-1, 0, 0}, 41, kfHalfPi},
	};
	for (const auto& rxCase : axCases)
	{
		pxOwner->Moves().AbortCurrentMove(true); // facing as placed, not as the last move publishes
		pxOwner->Place(V(0, 0, 0));
		pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, false);
		pxTwin->m_axSeen.clear();
		ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, HitStart(rxCase.m_szMove, rxCase.m_xDirection)));
		const Vand_Move* pxMove = pxOwner->Moves().GetCurrentMove();
		ASSERT_NE(pxMove, nullptr) << rxCase.m_szMove;
		EXPECT_STREQ(pxMove->GetName(), rxCase.m_szMove);
		EXPECT_EQ(pxMove->m_uAnimID, rxCase.m_uAnim) << rxCase.m_szMove << " " << rxCase.m_xDirection.x;
		Kelvo_Matrix_3x3 xTarget;
		pxMove->m_xTargetOrient.ToMatrix(xTarget);
		EXPECT_NEAR(xTarget.Heading(), rxCase.m_fHeading, 1e-4f) << rxCase.m_szMove << " " << rxCase.m_xDirection.x;
		const bool bHeavy = rxCase.m_uAnim == Vand_Move_HeavyFlinch::kuAnim;
		EXPECT_EQ(pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching), bHeavy);
		if (!bHeavy)
		{
			EXPECT_TRUE(pxTwin->m_axSeen.empty());
			continue;
		}
		// Thrown 4 back (the facing before the turn, +Z; x is -0) and 4 up, its momentum killed first.
		ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
		EXPECT_EQ(pxTwin->m_axSeen[0].m_usID, Vand_ServerEntity_PhysicalObject::MSG_IMPULSE);
		EXPECT_EQ(pxTwin->m_axSeen[0].m_uFrom, kuOwner);
		EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload,
				  (std::vector<u8>{0x80, 0, 0, 0, 0xC0, 0x80, 0, 0, 0xC0, 0x80, 0, 0, 0x80, 0, 0, 0}));
	}
	// The light flinch plays over the current animation and keeps the owner's facing and target.
	const Vand_Move* pxLight = pxOwner->Moves().GetMove(Kelvo_GetHashID("Vand_Move_LightFlinch"));
	EXPECT_TRUE(pxLight->HasMoveFlag(Vand_Move::kuSecondaryAnim | Vand_Move::kuUseOwnerOri | Vand_Move::kuAllowReentry));
	EXPECT_FALSE(pxLight->HasMoveFlag(Vand_Move::kuPreventTarget));
	EXPECT_FALSE(pxLight->HasMoveFlag(Vand_Move::kuPreventWeapon));
	EXPECT_EQ(pxLight->m_fAnimTweenOutDuration, 0.2f);
}

// A flinching owner refuses the light and medium flinches; the heavy one interrupts them but not itself
// or the knockdown. The heavy flinch ends at 0.3 s, clears the flinching and hands over to the landing.
TEST_F(Vand_MoveFlinch, TheHeavyFlinchInterruptsLighterOnesAndHandsOverAfterAThirdOfASecond)
{
	Owner* pxOwner = MakeOwner();
	auto* pxLight = new Vand_Move_LightFlinch(&pxOwner->Moves());
	auto* pxMedium = new Vand_Move_MediumFlinch(&pxOwner->Moves());
	auto* pxHeavy = new Vand_Move_HeavyFlinch(&pxOwner->Moves());
	auto* pxLand = new Vand_Move_KnockdownLand(&pxOwner->Moves());
	pxHeavy->SetNextMoves({pxLand});
	new ServerTwin(kuOwner);

	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, true);
	EXPECT_FALSE(pxLight->ShouldStart(nullptr));
	EXPECT_FALSE(pxMedium->ShouldStart(nullptr));
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, HitStart("Vand_Move_MediumFlinch", {0, 0, -1})));
	EXPECT_STREQ(Current(*pxOwner), "-") << "refused while flinching";
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, false);
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, HitStart("Vand_Move_MediumFlinch", {0, 0, -1})));
	EXPECT_STREQ(Current(*pxOwner), "Vand_Move_MediumFlinch");
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, true);
	EXPECT_TRUE(pxHeavy->ShouldStart(nullptr)) << "over a medium flinch";

	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, HitStart("Vand_Move_HeavyFlinch", {0, 0, -1})));
	EXPECT_STREQ(Current(*pxOwner), "Vand_Move_HeavyFlinch");
	EXPECT_FALSE(pxHeavy->ShouldStart(nullptr)) << "not over itself";
	Frames(*pxOwner, 2);
	EXPECT_STREQ(Current(*pxOwner), "Vand_Move_HeavyFlinch");
	EXPECT_TRUE(pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching));
	Frames(*pxOwner, 2);
	EXPECT_STREQ(Current(*pxOwner), "Vand_Move_KnockdownLand") << "after 0.3 s";
	EXPECT_FALSE(pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching));
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, true);
	EXPECT_FALSE(pxHeavy->ShouldStart(nullptr)) << "not over the knockdown";
	pxOwner->Moves().AbortCurrentMove(true);

	// An aborted heavy flinch stops flinching too.
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, false);
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, HitStart("Vand_Move_HeavyFlinch", {0, 0, -1})));
	EXPECT_TRUE(pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching));
	pxOwner->Moves().AbortCurrentMove(true);
	EXPECT_FALSE(pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching));
}
