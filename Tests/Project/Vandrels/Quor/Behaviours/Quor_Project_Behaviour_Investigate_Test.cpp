// The investigation of a threat record of the character's vision or hearing (actor 301's), run in
// eighth-second ticks on the character's one wide waypoint: the half-second look, the record
// confirmed when sensed within the last second, the walk (for a sound) or run (for a sighting) to
// where it was sensed, the search there and giving up, and the record forgotten on the way.
#include <gtest/gtest.h>

#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Investigate.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_Investigate Investigate;
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
constexpr f32 kfTick = 0.125f; // exact in binary, so the half-second timers run out on a tick
constexpr u32 kuThreat_ProjectBehaviourInvestigate = 301;

class Quor_Investigate : public Quor_BehaviourTest
{
protected:
	// A record of actor 301 in the sense, sensed at (6, 0, 8) (to the character's right) fAge seconds
	// ago.
	Quor_Knowledge& Record(u32 uSense, f32 fAge)
	{
		Vand_ServerEntity_Actor* pxThreat = &Actor(kuThreat_ProjectBehaviourInvestigate);
		pxThreat->SetPosition(Kelvo_Vector_3(6, 0, 8));
		if (uSense == Investigate::kuSenseHearing)
			Hearing().AddKnowledge(pxThreat);
		else
			Vision().AddKnowledge(pxThreat);
		Quor_Knowledge& rxRecord = *(uSense == Investigate::kuSenseHearing ? Hearing().GetThreatKnowledgeOnGuid(kuThreat_ProjectBehaviourInvestigate)
																		 : Vision().GetThreatKnowledgeOnGuid(kuThreat_ProjectBehaviourInvestigate));
		rxRecord.m_xPosition = Kelvo_Vector_3(6, 0, 8);
		rxRecord.m_xDirection = Kelvo_Vector_3(0.6f, 0, 0.8f);
		rxRecord.m_fAge = fAge;
		return rxRecord;
	}
	Investigate* Start(const Quor_Knowledge& rxRecord)
	{
		const std::vector<u8> aucPayload = {0,
											0,
											0,
											0,
											0,
											0,
											0,
											u8(rxRecord.m_iSenseID),
											u8(rxRecord.m_uKnowledgeID >> 24),
											u8(rxRecord.m_uKnowledgeID >> 16),
											u8(rxRecord.m_uKnowledgeID >> 8),
											u8(rxRecord.m_uKnowledgeID),
											0,
											0,
											u8(kuThreat_ProjectBehaviourInvestigate >> 8),
											u8(kuThreat_ProjectBehaviourInvestigate)};
		return Make<Investigate>(Investigate::TYPE, true, Investigate::MSG_CREATE, aucPayload);
	}
	static GetTo* WalkerOf(const Investigate* pxInvestigate)
	{
		return static_cast<GetTo*>(Quor_Behaviour::GetChildWithType(pxInvestigate, GetTo::TYPE, false));
	}
	// Ticks: the first starts the look, the next four run its half second down to 0.
	static void Look(Investigate* pxInvestigate)
	{
		for (int i = 0; i < 5; ++i)
			Tick(pxInvestigate, kfTick);
		ASSERT_EQ(pxInvestigate->m_eState, Investigate::LOOKING_AROUND);
	}
};
} // namespace

// The creation message names the record; other messages are not the investigation's; it cannot
// start on a record the senses do not hold.
TEST_F(Quor_Investigate, TheMessageNamesTheRecordWhichMustExist)
{
	const Quor_Knowledge& rxHeard = Record(Investigate::kuSenseHearing, 0.0f);
	Investigate* pxInvestigate = Start(rxHeard);
	ASSERT_NE(pxInvestigate, nullptr);
	EXPECT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxInvestigate->m_uSenseType, Investigate::kuSenseHearing);
	EXPECT_EQ(pxInvestigate->m_uThreatKnowledgeID, rxHeard.m_uKnowledgeID);
	EXPECT_EQ(pxInvestigate->m_uThreatSourceGuid, kuThreat_ProjectBehaviourInvestigate);
	EXPECT_EQ(pxInvestigate->m_uTargetFoundGuid, 999u);
	Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(Investigate::MSG_CREATE + 1, 0, 0, nullptr);
	EXPECT_FALSE(pxInvestigate->HandleMessage(pxOther));
	Kelvo_Network::DestroyMessage(pxOther);

	Make<Investigate>(Investigate::TYPE);
	EXPECT_FALSE(m_bLastActivated) << "no message: a vision record of nobody";
	Hearing().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourInvestigate);
	EXPECT_EQ(pxInvestigate->GetThreatKnowledge(), nullptr);
}

// A record sensed again within the second is confirmed when the half-second look has run out, without
// a walk; the character turns towards the record's direction meanwhile.
TEST_F(Quor_Investigate, AFreshRecordIsConfirmedAfterTheLook)
{
	for (u32 uSense : {Investigate::kuSenseVision, Investigate::kuSenseHearing})
	{
		Quor_Knowledge& rxRecord = Record(uSense, 0.0f);
		Investigate* pxInvestigate = Start(rxRecord);
		Look(pxInvestigate);
		rxRecord.m_fAge = 1.0f;
		Tick(pxInvestigate, kfTick);
		EXPECT_EQ(pxInvestigate->m_eState, Investigate::FOUND_THREAT) << uSense;
		EXPECT_TRUE(pxInvestigate->IsFinished());
		EXPECT_EQ(pxInvestigate->m_uTargetFoundGuid, kuThreat_ProjectBehaviourInvestigate);
		EXPECT_EQ(WalkerOf(pxInvestigate), nullptr) << "no walk";
		EXPECT_GT(Facing().x, 0.5f) << "turned towards (0.6, 0, 0.8)";
		Destroy(pxInvestigate);
		PutSelf(Kelvo_Vector_3(0, 0, 0));
		m_pxSelf->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
}

// An old record sends the character to where it was sensed, walking to a sound and running to a
// sighting; there it searches (flag 0x800) for half a second and gives up without a target, unless the
// record was sensed again meanwhile.
TEST_F(Quor_Investigate, AnOldRecordIsWalkedToAndSearchedOrGivenUp)
{
	struct Case
	{
		u32 m_uSense;
		bool m_bWalk;
		bool m_bSensedAgain;
	};
	for (const Case& c : {Case{Investigate::kuSenseHearing, true, false}, Case{Investigate::kuSenseVision, false, false},
						  Case{Investigate::kuSenseVision, false, true}})
	{
		SCOPED_TRACE(c.m_uSense * 10 + c.m_bSensedAgain);
		Quor_Knowledge& rxRecord = Record(c.m_uSense, 1.5f);
		Investigate* pxInvestigate = Start(rxRecord);
		Look(pxInvestigate);
		Tick(pxInvestigate, kfTick);
		ASSERT_EQ(pxInvestigate->m_eState, Investigate::MOVING_TO_THREAT_POSITION);
		ASSERT_NE(WalkerOf(pxInvestigate), nullptr);
		EXPECT_EQ(WalkerOf(pxInvestigate)->m_xFinalDestination, Kelvo_Vector_3(6, 0, 8));
		EXPECT_EQ(WalkerOf(pxInvestigate)->IsWalkDontRun(), c.m_bWalk);
		EXPECT_EQ(WalkerOf(pxInvestigate)->m_uTargetGuid, 999u);

		PutSelf(Kelvo_Vector_3(6, 0, 8));
		for (int i = 0; i < 4 && pxInvestigate->m_eState == Investigate::MOVING_TO_THREAT_POSITION; ++i)
			Tick(pxInvestigate, kfTick);
		ASSERT_EQ(pxInvestigate->m_eState, Investigate::GIVING_UP);
		EXPECT_EQ(WalkerOf(pxInvestigate), nullptr);
		EXPECT_NE(Brain().m_uCodeAnimFlags & Investigate::kuCodeAnimSearch, 0u);
		if (c.m_bSensedAgain)
			rxRecord.m_fAge = 0.4f;
		for (int i = 0; i < 4; ++i)
			Tick(pxInvestigate, kfTick);
		EXPECT_EQ(pxInvestigate->m_eState, Investigate::GIVING_UP) << "half a second of search";
		EXPECT_FALSE(pxInvestigate->IsFinished());
		Tick(pxInvestigate, kfTick);
		EXPECT_TRUE(pxInvestigate->IsFinished());
		EXPECT_EQ(pxInvestigate->m_eState, c.m_bSensedAgain ? Investigate::FOUND_THREAT : Investigate::LOST_THREAT);
		EXPECT_EQ(pxInvestigate->m_uTargetFoundGuid, c.m_bSensedAgain ? kuThreat_ProjectBehaviourInvestigate : 999u);
		Destroy(pxInvestigate);
		(c.m_uSense == Investigate::kuSenseHearing ? Hearing().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourInvestigate)
												   : Vision().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourInvestigate));
		PutSelf(Kelvo_Vector_3(0, 0, 0));
	}
}

// A record the senses forget on the way ends the investigation without a target and ends its walker;
// a character that may not move stays looking.
TEST_F(Quor_Investigate, AForgottenRecordIsLostAndAStillCharacterKeepsLooking)
{
	Investigate* pxInvestigate = Start(Record(Investigate::kuSenseVision, 3.0f));
	Look(pxInvestigate);
	Tick(pxInvestigate, kfTick);
	ASSERT_EQ(pxInvestigate->m_eState, Investigate::MOVING_TO_THREAT_POSITION);
	EXPECT_EQ(PoolInUse(), 2);
	Vision().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourInvestigate);
	Tick(pxInvestigate, kfTick);
	EXPECT_EQ(pxInvestigate->m_eState, Investigate::LOST_THREAT);
	EXPECT_TRUE(pxInvestigate->IsFinished());
	EXPECT_EQ(pxInvestigate->m_uTargetFoundGuid, 999u);
	EXPECT_EQ(PoolInUse(), 1) << "the walker went";
	Destroy(pxInvestigate);

	Brain().SetBrainFlag(Quor_Project_Brain::kuCanMove, false);
	pxInvestigate = Start(Record(Investigate::kuSenseVision, 3.0f));
	Look(pxInvestigate);
	for (int i = 0; i < 8; ++i)
		Tick(pxInvestigate, kfTick);
	EXPECT_EQ(pxInvestigate->m_eState, Investigate::LOOKING_AROUND);
	EXPECT_EQ(WalkerOf(pxInvestigate), nullptr);
	EXPECT_FALSE(pxInvestigate->IsFinished());
}
