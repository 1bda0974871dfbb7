// A non-player character's client update as its server half writes it: the NPC words pinned at their
// offsets (the words that carry nothing written as 0) and read back by a real client twin, the one-shot
// requests carried by one update only, nothing cleared when no message can be made, and the ranged-fire
// request launching a stone at the brain's target from the twin, or nothing without a target.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Vand_ServerActor_NPC NPC_ServerActorNPCClientUpdate;
constexpr u32 kuNPCUpdateServerGuid = 4720;

class Vand_NPCServerUpdate : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		s_axLaunches.clear();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordLaunch;
	}
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
		Vand_ActorTest::TearDown();
	}
	// A character with every NPC field given, the brain's code flags set and a punch and a use asked for.
	static NPC_ServerActorNPCClientUpdate* MakeNPC()
	{
		auto* pxNPC = new NPC_ServerActorNPCClientUpdate(kuNPCUpdateServerGuid, -1);
		SetUpActor(*pxNPC, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0, 0, 0}, true);
		pxNPC->m_uSoundEventPainHashID = 0x0AD6EC98u;
		pxNPC->m_uWeapon = 0x889D1DDBu;
		pxNPC->m_uRangedWeapon = 0xC97840A1u;
		pxNPC->m_uTool = 0xB7021AC6u;
		pxNPC->m_fSecondsSpentInKnockdown = 4.5f;
		pxNPC->m_uAnimToPlay = 77;
		pxNPC->m_uNPCFlags = NPC_ServerActorNPCClientUpdate::kuMobAttackRequested | NPC_ServerActorNPCClientUpdate::kuMobWaitRequested | NPC_ServerActorNPCClientUpdate::kuHypnotised | NPC_ServerActorNPCClientUpdate::kuTauntDialoguePlayed;
		pxNPC->m_pxBrain->m_uCodeAnimFlags = 0x6;
		pxNPC->RequestPunch(true);
		pxNPC->SetActorFlag(NPC_ServerActorNPCClientUpdate::kuUseRequested, true);
		pxNPC->m_uUseGuid = 5000;
		return pxNPC;
	}
	static std::vector<u8> Tail(const Kelvo_PhysicalObjectTest_Received& rxUpdate)
	{
		return std::vector<u8>(rxUpdate.m_aucPayload.begin() + 140, rxUpdate.m_aucPayload.end());
	}
	static bool RecordLaunch(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID)
			if (const auto* pxLaunch = pxMsg->GetPayload<Vand_Msg_CreateProjectile>())
				s_axLaunches.push_back({pxMsg->To, pxMsg->From, *pxLaunch});
		return false;
	}
	struct Launch
	{
		u32 m_uTo, m_uFrom;
		Vand_Msg_CreateProjectile m_xRecord;
	};
	static inline std::vector<Launch> s_axLaunches;
};
} // namespace

// Bytes 140 to 171 hold the flinch sound, the three items, the knockdown time, the animation, the four
// mob requests in the top bits (the character's other flags stay home) and a zero spare word; a real
// client twin made from the update takes them. The punch, use, animation and code flags travel once:
// the second update carries none of them.
TEST_F(Vand_NPCServerUpdate, TheUpdateCarriesTheNPCWordsAndTheOneShotsOnce)
{
	NPC_ServerActorNPCClientUpdate* pxNPC = MakeNPC();
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxNPC);
	pxNPC->MakeClientUpdateMessage();
	ASSERT_EQ(pxTwin->m_axReceived.size(), 1u);
	const Kelvo_PhysicalObjectTest_Received rxFirst = pxTwin->m_axReceived[0];
	EXPECT_EQ(rxFirst.m_usMsgID, Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE);
	ASSERT_EQ(rxFirst.m_aucPayload.size(), 172u);
	const std::vector<u8> aucPinned = {0x0A, 0xD6, 0xEC, 0x98, 0x88, 0x9D, 0x1D, 0xDB, 0xC9, 0x78, 0x40, 0xA1, 0xB7, 0x02, 0x1A, 0xC6,
									   0x40, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4D, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
	EXPECT_EQ(Tail(rxFirst), aucPinned);
	EXPECT_EQ(rxFirst.m_aucPayload[72] & 0xC0, 0xC0) << "use and punch requested in the actor's part";
	EXPECT_EQ(rxFirst.m_aucPayload[83], 0x6) << "the code flags";

	EXPECT_EQ(pxNPC->m_uAnimToPlay, 0u);
	EXPECT_FALSE(pxNPC->m_uActorFlags & (NPC_ServerActorNPCClientUpdate::kuPunchRequested | NPC_ServerActorNPCClientUpdate::kuUseRequested));
	EXPECT_EQ(pxNPC->m_uUseGuid, 999u);
	EXPECT_EQ(pxNPC->m_pxBrain->m_uCodeAnimFlags, 0u);
	EXPECT_TRUE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuClientUpdateMsgSent);
	EXPECT_TRUE(pxNPC->IsHypnotised()) << "the character's own flags stay";

	pxNPC->MakeClientUpdateMessage();
	ASSERT_EQ(pxTwin->m_axReceived.size(), 2u);
	const Kelvo_PhysicalObjectTest_Received& rxSecond = pxTwin->m_axReceived[1];
	EXPECT_EQ(rxSecond.m_aucPayload[72] & 0xC0, 0);
	EXPECT_EQ(rxSecond.m_aucPayload[83], 0);
	std::vector<u8> aucSecond = aucPinned;
	aucSecond[23] = 0; // no animation
	EXPECT_EQ(Tail(rxSecond), aucSecond);

	// Round trip: a real client twin made from the first update reads the same values back.
	ASSERT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, 4721, rxFirst.m_aucPayload));
	const Vand_ClientActor_NPC* pxClient = Vand_ClientActor_NPC::FindNPC(4721);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_EQ(pxClient->m_uWeapon, 0x889D1DDBu);
	EXPECT_EQ(pxClient->m_uRangedWeapon, 0xC97840A1u);
	EXPECT_EQ(pxClient->m_uTool, 0xB7021AC6u);
	EXPECT_EQ(pxClient->m_fSecondsSpentInKnockdown, 4.5f);
	EXPECT_EQ(pxClient->m_uAnimToPlay, 77u);
	EXPECT_EQ(pxClient->m_uNPCFlags & 0xF0000000u, NPC_ServerActorNPCClientUpdate::kuMobAttackRequested | NPC_ServerActorNPCClientUpdate::kuMobWaitRequested);
}

// Without a message nothing is sent and every one-shot request waits for the next update.
TEST_F(Vand_NPCServerUpdate, NothingIsClearedWhenNoMessageCanBeMade)
{
	NPC_ServerActorNPCClientUpdate* pxNPC = MakeNPC();
	pxNPC->SetActorFlag(NPC_ServerActorNPCClientUpdate::kuRangedFireRequested, true);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxNPC);
	{
		const Vand_ExhaustedMessagePool xPool;
		pxNPC->MakeClientUpdateMessage();
	}
	EXPECT_TRUE(pxTwin->m_axReceived.empty());
	EXPECT_EQ(pxNPC->m_uAnimToPlay, 77u);
	EXPECT_TRUE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuPunchRequested);
	EXPECT_TRUE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuUseRequested);
	EXPECT_TRUE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuRangedFireRequested);
	EXPECT_EQ(pxNPC->m_uUseGuid, 5000u);
	EXPECT_EQ(pxNPC->m_pxBrain->m_uCodeAnimFlags, 0x6u);
	EXPECT_FALSE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuClientUpdateMsgSent);
}

// A ranged-fire request launches one stone (kind 0) at 60 m/s at the brain's target from the twin
// (below the character's middle when the twin's model has no muzzle), aimed 0.1 under the line between
// them, its power the ranged weapon's damage over the speed, sent to the character itself; without a
// target nothing is launched. Either way the request is spent.
TEST_F(Vand_NPCServerUpdate, ARangedFireRequestLaunchesAStoneOnce)
{
	NPC_ServerActorNPCClientUpdate* pxNPC = MakeNPC();
	pxNPC->m_axWeaponData[NPC_ServerActorNPCClientUpdate::WEAPON_RANGED].m_fDamageDone = 30.0f;
	pxNPC->MakeClientUpdateMessage(); // its twin is made from this first update
	ASSERT_NE(Vand_ClientEntity_Actor::FindEntity(kuNPCUpdateServerGuid), nullptr);
	MakeActor(4722, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0, 0, 10});

	pxNPC->SetActorFlag(NPC_ServerActorNPCClientUpdate::kuRangedFireRequested, true);
	pxNPC->MakeClientUpdateMessage();
	EXPECT_TRUE(s_axLaunches.empty()) << "no target";
	EXPECT_FALSE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuRangedFireRequested);

	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 4722;
	pxNPC->SetActorFlag(NPC_ServerActorNPCClientUpdate::kuRangedFireRequested, true);
	pxNPC->MakeClientUpdateMessage();
	ASSERT_EQ(s_axLaunches.size(), 1u);
	const Launch& rxLaunch = s_axLaunches[0];
	EXPECT_EQ(rxLaunch.m_uTo, kuNPCUpdateServerGuid);
	EXPECT_EQ(rxLaunch.m_uFrom, kuNPCUpdateServerGuid);
	EXPECT_EQ(u32(rxLaunch.m_xRecord.m_eType), u32(VAND_PROJECTILE_STONE));
	EXPECT_EQ(u32(rxLaunch.m_xRecord.m_uTargetGuid), 4722u);
	EXPECT_EQ(f32(rxLaunch.m_xRecord.m_fSpeed), 60.0f);
	EXPECT_FLOAT_EQ(f32(rxLaunch.m_xRecord.m_fPower), 0.5f);
	const Kelvo_Vector_3 xStart = rxLaunch.m_xRecord.m_xPosition.Get();
	EXPECT_EQ(xStart, Kelvo_Vector_3(0, -1, 0));
	const Kelvo_Vector_3 xDirection = rxLaunch.m_xRecord.m_xDirection.Get();
	const f32 fLength = std::sqrt(100.0f + 0.01f);
	EXPECT_NEAR(xDirection.x, 0.0f, 1e-6f);
	EXPECT_NEAR(xDirection.y, -0.1f / fLength, 1e-6f);
	EXPECT_NEAR(xDirection.z, 10.0f / fLength, 1e-6f);
	EXPECT_FALSE(pxNPC->m_uActorFlags & NPC_ServerActorNPCClientUpdate::kuRangedFireRequested);
	pxNPC->MakeClientUpdateMessage();
	EXPECT_EQ(s_axLaunches.size(), 1u) << "once per request";
}
