// The revive move: its target in front of the partner (kept level with the reviver), its end with its
// animation, and what the partner is sent: its health back when playable, else a forced get-up.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_ReviveBuddy.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuPartner_MoveReviveBuddy = 4200;

class Vand_MoveReviveBuddy : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		// Entry 60, the revive: the turning clip, a second long.
		Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable)->WriteEntry(0, Vand_Move_ReviveBuddy::kuReviveAnim, 0,
																			Kelvo_GetHashID("turn"));
	}
	static std::vector<u8> ReviveStart(u32 uPartner, u32 uSize = 44)
	{
		std::vector<u8> auc = StartPayload(Kelvo_GetHashID("Vand_Move_ReviveBuddy"), true, false, 44);
		for (u32 b = 0; b < 4; ++b)
			auc[36 + b] = u8(uPartner >> (24 - 8 * b));
		auc.resize(uSize);
		return auc;
	}
};
} // namespace

// The target lies 0.75 short of the partner on the level line from the reviver, facing it (+Z when they
// coincide), and follows the reviver's height each frame; the move ends with its animation, not on
// arrival, and restores a playable partner's health or forces a non-playable one's get-up.
TEST_F(Vand_MoveReviveBuddy, WalksUpToThePartnerAndRevivesIt)
{
	Owner* pxReviver = MakeOwner();
	auto* pxMove = new Vand_Move_ReviveBuddy(&pxReviver->Moves());
	EXPECT_EQ(pxMove->m_uAnimID, 60u);
	EXPECT_TRUE(pxMove->HasMoveFlag(Vand_Move::kuSetYOrientOnFinish));
	Owner* pxPartner = MakeOwner(false, kuPartner_MoveReviveBuddy);
	auto* pxPartnerTwin = new ServerTwin(kuPartner_MoveReviveBuddy);

	const struct
	{
		V m_xReviver, m_xPartner;
		V m_xTarget, m_xFacing;
	} axCases[] = {
		{{0, 0, 0}, {3, 0, 4}, {2.55f, 0, 3.4f}, {0.6f, 0, 0.8f}},
		{{1, 0, 1}, {1, 0, 1}, {1, 0, 0.25f}, {0, 0, 1}},			// one place: facing +Z
		{{0, 3, 0}, {0, 0, 2}, {0, 3, 1.25f}, {0, 0, 1}},			// 3 below the partner: level with the reviver
	};
	for (const auto& rxCase : axCases)
	{
		pxReviver->Place(rxCase.m_xReviver);
		pxPartner->Place(rxCase.m_xPartner);
		ASSERT_TRUE(Deliver(*pxReviver, Vand_Move::MSG_MOVE_START, ReviveStart(kuPartner_MoveReviveBuddy)));
		ASSERT_EQ(pxReviver->Moves().GetCurrentMove(), pxMove);
		EXPECT_EQ(pxMove->m_uBuddyGuid, kuPartner_MoveReviveBuddy);
		const Kelvo_Vector_3 xTarget = pxMove->m_xTargetPosition;
		pxReviver->Moves().Update();
		EXPECT_NEAR(pxMove->m_xTargetPosition.x, rxCase.m_xTarget.x, 1e-4f);
		EXPECT_NEAR(pxMove->m_xTargetPosition.y, rxCase.m_xTarget.y, 1e-4f);
		EXPECT_NEAR(pxMove->m_xTargetPosition.z, rxCase.m_xTarget.z, 1e-4f);
		EXPECT_NEAR(xTarget.y, rxCase.m_xPartner.y, 1e-4f) << "the start targets the partner's height";
		Kelvo_Matrix_3x3 xFacing;
		pxMove->m_xTargetOrient.ToMatrix(xFacing);
		EXPECT_NEAR(xFacing.e13, rxCase.m_xFacing.x, 1e-4f);
		EXPECT_NEAR(xFacing.e33, rxCase.m_xFacing.z, 1e-4f);
		pxReviver->Moves().AbortCurrentMove(true);
	}
	EXPECT_TRUE(pxPartnerTwin->m_axSeen.empty()) << "an abort sends the partner nothing";

	// Run to the end of the animation short of the target (moving, so never stuck): it ends with the
	// animation, not on arrival.
	pxReviver->Place(V(0, 0, 0));
	pxReviver->SetRenderedVelocity(V(0, 0, 1));
	pxPartner->Place(V(0, 0, 4));
	Kelvo_Timers::s_fGameTime = 0.05f;
	for (VAND_CHARACTER_TYPE eType : {VAND_CHARACTER_TYPE_TOVIK, VAND_CHARACTER_TYPE_GENERIC_ACTOR})
	{
		pxPartnerTwin->m_axSeen.clear();
		pxPartner->m_eCharacterType = eType;
		ASSERT_TRUE(Deliver(*pxReviver, Vand_Move::MSG_MOVE_START, ReviveStart(kuPartner_MoveReviveBuddy)));
		int iFrames = 0;
		while (pxReviver->Moves().GetCurrentMove() && iFrames < 40)
		{
			pxReviver->GetModelAnimation()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
			pxReviver->Moves().Update();
			++iFrames;
		}
		EXPECT_GE(iFrames, 19);
		EXPECT_LE(iFrames, 21) << "a second of the revive animation";
		ASSERT_EQ(pxPartnerTwin->m_axSeen.size(), 1u);
		const ServerTwin::Seen& rxSeen = pxPartnerTwin->m_axSeen[0];
		EXPECT_EQ(rxSeen.m_uFrom, kuOwner);
		if (eType == VAND_CHARACTER_TYPE_TOVIK)
		{
			EXPECT_EQ(rxSeen.m_usID, Vand_ServerEntity_PhysicalObject::MSG_RESTORE_HEALTH);
			EXPECT_FALSE(rxSeen.m_bGuaranteed);
			EXPECT_TRUE(rxSeen.m_aucPayload.empty());
		}
		else
		{
			EXPECT_EQ(rxSeen.m_usID, Vand_Move::MSG_MOVE_START);
			EXPECT_TRUE(rxSeen.m_bGuaranteed);
			EXPECT_EQ(rxSeen.m_aucPayload, StartPayload(Kelvo_GetHashID("Vand_Move_KnockdownGetUp"), true));
		}
	}

	// No partner, no payload, a short payload: no start.
	EXPECT_FALSE(pxMove->Start(nullptr));
	EXPECT_TRUE(Deliver(*pxReviver, Vand_Move::MSG_MOVE_START, ReviveStart(kuPartner_MoveReviveBuddy + 1)));
	EXPECT_EQ(pxReviver->Moves().GetCurrentMove(), nullptr);
	EXPECT_TRUE(Deliver(*pxReviver, Vand_Move::MSG_MOVE_START, ReviveStart(kuPartner_MoveReviveBuddy, 36)));
	EXPECT_EQ(pxReviver->Moves().GetCurrentMove(), nullptr);
}
