// The melee move base: begin messages on the frames its animation crosses the attack flag, the owed end
// message of a lasting attack at the finish or abort, and the base payload.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"

namespace
{
// A strike playing the clip with the attack flag from 0.4 to 0.5 of its second; lasting when asked.
class Strike : public Vand_Move_Melee
{
public:
	Strike(Vand_Movement_System* pxSystem, const char* szName, bool bLasting)
		: Vand_Move_Melee(pxSystem, Kelvo_GetHashID(szName)), m_bLasting(bLasting)
	{
		m_uAnimID = Kelvo_GetHashID("strike");
		SetMoveFlag(kuUsingActualHashID, true);
	}
	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override
	{
		Vand_Move_Melee::FillInBeginMeleeMessageData(pxData);
		if (pxData && m_bLasting)
			pxData->m_bEndImmediately = 0;
	}
	bool m_bLasting;
};

class Vand_MoveMelee : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_HierarchyWriter::Anim xStrike = Test_AnimationRig::Clip("strike", {{{0, 0}}});
		xStrike.m_axIntervals = {{int(Vand_Move_Melee::kuAttackFlag), 0.4f, 0.5f}};
		m_pxRig->Load({xStrike});
		Kelvo_Timers::s_fGameTime = 1.0f / 30.0f;
	}
	// Frames of the strike from its start; the number of them whose animation crossed the attack flag.
	static int Run(Owner& rxOwner, int iFrames)
	{
		int iFlagged = 0;
		for (int i = 0; i < iFrames && rxOwner.Moves().GetCurrentMove(); ++i)
		{
			rxOwner.GetModelAnimation()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
			iFlagged += (rxOwner.GetModelAnimation()->GetFlagsForAllAnimsLastFrame() & Vand_Move_Melee::kuAttackFlag) ? 1 : 0;
			rxOwner.Moves().Update();
		}
		return iFlagged;
	}
	static std::vector<u16> Ids(const ServerTwin& rxTwin)
	{
		std::vector<u16> aus;
		for (const ServerTwin::Seen& rxSeen : rxTwin.m_axSeen)
			aus.push_back(rxSeen.m_usID);
		return aus;
	}
};
} // namespace

// A single-blow strike sends the base payload, unguaranteed, on every frame the flag is crossed and no
// end; a lasting one sends one begin and, when aborted, one guaranteed end. Only melee moves say so.
TEST_F(Vand_MoveMelee, BeginsOnTheAttackFlagAndEndsWhatItOwes)
{
	Owner* pxOwner = MakeOwner();
	auto* pxTwin = new ServerTwin(kuOwner);
	auto* pxBlow = new Strike(&pxOwner->Moves(), "Test_Strike", false);
	EXPECT_TRUE(pxBlow->IsMeleeMove());
	EXPECT_FALSE(Vand_Move(nullptr, 1).IsMeleeMove());
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, true);
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Test_Strike"), true)));
	const int iFlagged = Run(*pxOwner, 40);
	EXPECT_EQ(pxOwner->Moves().GetCurrentMove(), nullptr) << "ended with its animation";
	EXPECT_GE(iFlagged, 3) << "0.4 to 0.5 s in frames of 1/30 s";
	EXPECT_EQ(Ids(*pxTwin), std::vector<u16>(size_t(iFlagged), Vand_ServerEntity_Actor::MSG_BEGIN_MELEE)) << "one a flagged frame";
	ASSERT_FALSE(pxTwin->m_axSeen.empty());
	const ServerTwin::Seen& rxBegin = pxTwin->m_axSeen[0];
	EXPECT_FALSE(rxBegin.m_bGuaranteed);
	EXPECT_EQ(rxBegin.m_uFrom, kuOwner);
	// -1.0e30, 2.0, 2.0, pi/4, flags 0, the mob's damage (2), cost 0, ends at once.
	const std::vector<u8> aucExpected = {0xF1, 0x49, 0xF2, 0xCA, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x49, 0x0F, 0xD8,
										 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0};
	EXPECT_EQ(rxBegin.m_aucPayload, aucExpected);

	pxTwin->m_axSeen.clear();
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, false);
	auto* pxLasting = new Strike(&pxOwner->Moves(), "Test_Lasting", true);
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("Test_Lasting"), true)));
	Run(*pxOwner, 17); // past 0.5 s
	EXPECT_EQ(Ids(*pxTwin), std::vector<u16>{Vand_ServerEntity_Actor::MSG_BEGIN_MELEE});
	EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload[23], 0) << "out of a mob: normal damage";
	EXPECT_TRUE(pxLasting->m_bEndMeleeMessageNeeded);
	EXPECT_TRUE(pxOwner->Moves().AbortCurrentMove(true));
	EXPECT_FALSE(pxLasting->m_bEndMeleeMessageNeeded);
	ASSERT_EQ(Ids(*pxTwin), (std::vector<u16>{Vand_ServerEntity_Actor::MSG_BEGIN_MELEE, Vand_ServerEntity_Actor::MSG_END_MELEE}));
	EXPECT_TRUE(pxTwin->m_axSeen[1].m_bGuaranteed);
	EXPECT_TRUE(pxTwin->m_axSeen[1].m_aucPayload.empty());
	pxLasting->Finish();
	EXPECT_EQ(pxTwin->m_axSeen.size(), 2u) << "nothing more owed";
}
