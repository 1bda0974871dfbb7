// A character's ears and touch: the sounds it hears from the registry and the tests each one passes,
// the blows it remembers one per striker and forgets, and the removal rules of both.
#include <gtest/gtest.h>

#include "Tests/Project/Vandrels/Quor/Quor_SenseTest.h"

namespace
{
// Two suites share one fixture: the aliases give them their names. Hearing pulls, as each Think
// goes through the sound registry and leaves in the list just what is audible at that update.
// Touch is pushed: a blow reported to the brain becomes a record at once, and Think then ages it
// until the static duration is reached. The tests read both lists in visiting order, which also
// settles ties in the closest-threat query.
typedef Quor_SenseTest Quor_Hearing;
typedef Quor_SenseTest Quor_Touch;
typedef Kelvo_Vector_3 V;

TEST_F(Quor_Hearing, HearsTheHostileActorsSoundsWithinTheirRangeAndNothingElse)
{
	EXPECT_EQ(Hearing().m_fSensitivity, 1.0f);
	MakeActor(400, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 3))->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	m_xRegistry.RegisterSound(301, 7, V(0, 0, -9), 10.0f, 2);   // heard, behind the character too
	m_xRegistry.RegisterSound(302, 7, V(11, 0, 0), 10.0f, 2);   // too far
	m_xRegistry.RegisterSound(kuFriend, 7, V(1, 0, 0), 10.0f, 2); // a friend
	m_xRegistry.RegisterSound(555, 0, V(1, 0, 0), 10.0f, 2);	   // not an actor
	m_xRegistry.RegisterSound(999, 0, V(1, 0, 0), 10.0f, 2);	   // nobody
	m_xRegistry.RegisterSound(303, 7, V(0, 0, 2), 10.0f, 4);
	Actor(400).SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	m_xRegistry.RegisterSound(400, 7, V(0, 0, 2), 10.0f, 5); // an inactive actor is still heard
	Think();
	// 302 fails on distance (11 against a range of 10), 304 as a friend, 555 and 999 for want of a
	// hostile actor behind the GUID.
	EXPECT_EQ(Sources(Hearing().m_xSoundList), (std::vector<u32>{301, 303, 400})) << "registry order, each at the head";
	const Quor_Knowledge* pxHeard = Hearing().GetThreatKnowledgeOnGuid(301);
	ASSERT_NE(pxHeard, nullptr);
	EXPECT_EQ(pxHeard->m_iSenseID, 1);
	EXPECT_EQ(pxHeard->m_uSourceClassification, 7u);
	EXPECT_EQ(pxHeard->m_uTypeInformation, 2u);
	EXPECT_EQ(pxHeard->m_xDirection, V(0, 0, -9)) << "not normalised";
	EXPECT_EQ(pxHeard->m_fDistance, 9.0f);
	// The sounds of 303 and 400 are both 2 m away; the tie goes to 303, which is visited first.
	EXPECT_EQ(Hearing().GetClosestThreatKnowledge()->m_uSourceGuid, 303u);
	EXPECT_EQ(Hearing().GetThreatKnowledgeWithID(pxHeard->m_uKnowledgeID), pxHeard);

	// The sounds are still registered, so another Think tests them again: 10 * 0.5 gives 5, which
	// drops 301 at 9 m and keeps the two at 2 m.
	Hearing().m_fSensitivity = 0.5f; // range 5
	Think();
	EXPECT_EQ(Sources(Hearing().m_xSoundList), (std::vector<u32>{303, 400}));
	// The modifier works on top of the sensitivity, so 0 silences everything although the
	// sensitivity is still 0.5.
	Hearing().m_fModifier = 0.0f; // deaf
	Think();
	EXPECT_TRUE(Sources(Hearing().m_xSoundList).empty());
}

TEST_F(Quor_Hearing, InAGuardZoneSoundsOutsideItAreNotHeard)
{
	auto* pxZone = new Vand_ServerNode_GuardZone(460);
	pxZone->m_xPosition = V(0, 0, 0);
	pxZone->m_fRadius = 4.0f;
	// Both sounds carry to the character, but just this one lies inside the 4 m zone. Their
	// sources are parked about 5 m away, outside it, so the zone test goes by the sound's
	// position.
	m_xRegistry.RegisterSound(301, 7, V(0, 0, 3), 10.0f, 2);
	m_xRegistry.RegisterSound(302, 7, V(0, 0, 6), 10.0f, 2);
	// No zone has the GUID 461, so that case hears both sounds.
	for (const auto& c : {std::pair<u32, std::vector<u32>>{460, {301}}, {461, {301, 302}}})
	{
		Brain().m_uCurrentGuardZone = c.first;
		Think();
		EXPECT_EQ(Sources(Hearing().m_xSoundList), c.second) << c.first;
	}
	NarrowWaypoint();
	Actor(302).SetPosition(V(0, 0, 7.6f)); // the source, not the sound, strays from the waypoints
	Think();
	EXPECT_EQ(Sources(Hearing().m_xSoundList), std::vector<u32>{301});
	delete pxZone;
}

TEST_F(Quor_Hearing, DestroyForgetsEveryRecordOfTheSourceAndTheBlueprintSetsTheSensitivity)
{
	Hearing().AddKnowledge(&Actor(301));
	Hearing().AddKnowledge(&Actor(302));
	// Hearing does not merge by source when told directly: 301 now has two records, and the
	// destroy below has to remove both.
	Hearing().AddKnowledge(&Actor(301));
	EXPECT_EQ(Sources(Hearing().m_xSoundList), (std::vector<u32>{301, 302, 301}));
	Hearing().DestroyKnowledgeByGuid(12345);
	Knowledge().DestroyKnowledgeByGuid(301);
	EXPECT_EQ(Sources(Hearing().m_xSoundList), std::vector<u32>{302});

	Knowledge().InitialiseFromBlueprint(*Blueprint({{Quor_Project_Sense_Hearing::kuParamHearingSensitivity, 2.5f}}));
	EXPECT_EQ(Hearing().m_fSensitivity, 2.5f);
}

TEST_F(Quor_Touch, OneRecordPerStrikerRefreshedByEachBlowAndForgottenAfterTheDuration)
{
	const f32 fDefault = Quor_Sense_Touch::s_fTouchDuration;
	for (f32 fDuration : {2.0f, 5.0f})
	{
		Quor_Sense_Touch::s_fTouchDuration = fDuration;
		Brain().CreateTouchKnowledge(301, 7, 10.0f, V(1, 0, 0), V(-1, 0, 0), 3);
		Think(1.0f);
		// The second blow finds the record at age 1.0, sets it back to 0 and overwrites its type,
		// position and direction.
		Brain().CreateTouchKnowledge(301, 7, 20.0f, V(2, 0, 0), V(-2, 0, 0), 4);
		ASSERT_EQ(Sources(Touch().m_xTouchList), std::vector<u32>{301}) << fDuration;
		const Quor_Knowledge* pxFelt = Touch().GetThreatKnowledgeOnGuid(301);
		EXPECT_EQ(pxFelt->m_fAge, 0.0f);
		EXPECT_EQ(pxFelt->m_uTypeInformation, 4u);
		EXPECT_EQ(pxFelt->m_xPosition, V(2, 0, 0));
		EXPECT_EQ(pxFelt->m_xDirection, V(-2, 0, 0));
		EXPECT_EQ(pxFelt->m_iSenseID, 2);
		EXPECT_EQ(pxFelt->m_fDistance, 0.0f) << "cleared when taken from the pool";
		EXPECT_EQ(pxFelt->m_fThreatValue, 0.0f);
		// For a duration of 2.0 this makes three updates and leaves the age at 1.5; the update
		// after the loop reaches 2.0 and the record goes.
		for (f32 fAge = 0.5f; fAge < fDuration; fAge += 0.5f)
			Think(0.5f);
		EXPECT_NE(Touch().GetThreatKnowledgeOnGuid(301), nullptr) << fDuration;
		Think(0.5f);
		EXPECT_EQ(Touch().GetThreatKnowledgeOnGuid(301), nullptr) << fDuration;
	}
	Quor_Sense_Touch::s_fTouchDuration = fDefault;
}

TEST_F(Quor_Touch, AnyBlueprintMakesEveryTouchSenseRememberFiveSeconds)
{
	// Starts away from 5.0 so the change shows. The duration is static, so an empty blueprint
	// given to another character changes it for this one too.
	Quor_Sense_Touch::s_fTouchDuration = 2.0f;
	Quor_SenseTest_NPC* pxOther = new Quor_SenseTest_NPC(310);
	pxOther->m_pxBrain->m_pxKnowledgeSystem->InitialiseFromBlueprint(*Blueprint({}));
	EXPECT_EQ(Quor_Sense_Touch::s_fTouchDuration, 5.0f);
}

TEST_F(Quor_Touch, StrikersOfNoGuidAreNeverMergedAndDestroyRemovesTheFirstOnly)
{
	const u32 uFirstID = Quor_Knowledge_System<Quor_Knowledge>::s_uCurrentKnowledgeID + 1;
	// 999 stands for no GUID here, so these two blows stay apart while the two from 302 become one
	// record at z 4.
	Brain().CreateTouchKnowledge(999, 0, 1.0f, V(0, 0, 1), V(0, 0, -1), 0);
	Brain().CreateTouchKnowledge(999, 0, 1.0f, V(0, 0, 2), V(0, 0, -1), 0);
	Brain().CreateTouchKnowledge(302, 0, 1.0f, V(0, 0, 3), V(0, 0, -1), 0);
	Brain().CreateTouchKnowledge(302, 0, 1.0f, V(0, 0, 4), V(0, 0, -1), 0);
	EXPECT_EQ(Sources(Touch().m_xTouchList), (std::vector<u32>{302, 999, 999}));
	EXPECT_EQ(Quor_Knowledge_System<Quor_Knowledge>::s_uCurrentKnowledgeID, uFirstID + 3) << "a merged blow takes an ID too";
	// The blow at z 1 wins from the end of the list. The stored m_fDistance cannot decide this, as
	// touch records leave it at 0.
	EXPECT_EQ(Touch().GetClosestThreatKnowledge()->m_xPosition, V(0, 0, 1));
	Touch().DestroyKnowledgeByGuid(999);
	EXPECT_EQ(Sources(Touch().m_xTouchList), (std::vector<u32>{302, 999}));
	EXPECT_EQ(Touch().GetThreatKnowledgeOnGuid(999)->m_xPosition, V(0, 0, 1)) << "the newer blow, at the head, went";

	// Sensitivity is checked when the blow arrives: at 0 no record is made.
	Touch().m_fSensitivity = 0.0f;
	Brain().CreateTouchKnowledge(303, 0, 1.0f, V(0, 0, 1), V(0, 0, -1), 0);
	EXPECT_EQ(Touch().GetThreatKnowledgeOnGuid(303), nullptr) << "numb";
}
} // namespace
