// A character's eyes: what it sees (range, field of view, guard zone, line of sight, waypoints), the
// records it keeps and forgets, its lines on first sight and the taunt, message 32809 and its queries.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Quor/Quor_SenseTest.h"

namespace
{
// Places actors round the character, runs Think and reads back the vision list. A sighting has to
// pass the tests of state, allegiance, range, view, guard zone, waypoints and line of sight before
// it takes or refreshes a record; AddKnowledge and the know-all-players message go round them. The
// ray is scripted: it is clear unless s_fBlockedAt is shorter than the ray, and each one is kept
// for inspection. Spoken lines are read from the client twin, so the dialogue tests must make one
// first.
typedef Quor_SenseTest Quor_Vision;
typedef Kelvo_Vector_3 V;

TEST_F(Quor_Vision, SeesAHostileActorWithinRangeAndTheFieldOfView)
{
	EXPECT_EQ(Vision().m_fRange, 60.0f);
	// The field of view reaches as far sideways or up and down as it does ahead: at z 10 an offset
	// of 10 is seen and 10.5 is not, on x and y alike. 59 and 61 lie either side of the 60 m
	// range, and the last two cases are behind the character.
	const struct
	{
		V m_xAt;
		bool m_bSeen;
	} axCases[] = {
		{V(0, 0, 59), true},	 {V(0, 0, 61), false},	{V(10, 0, 10), true},  {V(-10, 0, 10), true},
		{V(10.5f, 0, 10), false}, {V(0, -10, 10), true},	 {V(0, -10.5f, 10), false}, {V(0, 10, 10), true},
		{V(0, 10.5f, 10), false}, {V(0, 0, -1), false},	 {V(3, 0, -0.1f), false},
	};
	for (const auto& c : axCases)
	{
		// A record outlives its sighting by up to two seconds, so one left from the case before
		// would make an unseen actor look seen.
		Vision().DestroyKnowledgeByGuid(301);
		Actor(301).SetPosition(c.m_xAt);
		Think();
		EXPECT_EQ(Sources(Vision().m_xVisionList), c.m_bSeen ? std::vector<u32>{301} : std::vector<u32>{})
			<< c.m_xAt.x << " " << c.m_xAt.y << " " << c.m_xAt.z;
	}
}

TEST_F(Quor_Vision, PassesOverTheInactiveTheDazedItselfFriendsAndThoseOffTheWaypoints)
{
	// This puts them at z 6 to 9, all in plain view, so whatever is passed over is passed over for
	// its state or allegiance and not for its place.
	for (u32 uGuid = 301; uGuid <= kuFriend; ++uGuid)
		Actor(uGuid).SetPosition(V(0, 0, f32(uGuid - 295)));
	Actor(302).SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	Actor(303).SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true);
	Think();
	EXPECT_EQ(Sources(Vision().m_xVisionList), std::vector<u32>{301}) << "not 302 (inactive), 303 (dazed), 304 (friend) or 300";

	Vision().DestroyKnowledgeByGuid(301);
	NarrowWaypoint();
	// 2.4 m outside the 5 m waypoint is still accepted and 2.6 m is not, so the tolerance lies
	// between them. 303 is no longer dazed and can fail on distance alone.
	Actor(301).SetPosition(V(0, 0, 7.4f));
	Actor(303).SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	Actor(303).SetPosition(V(0, 0, 7.6f)); // 2.6 m outside the waypoint of 5 m
	Think();
	EXPECT_EQ(Sources(Vision().m_xVisionList), std::vector<u32>{301});
}

TEST_F(Quor_Vision, TheRayLeavesTheEyeAndABlockedOneHidesTheActor)
{
	Actor(301).SetPosition(V(0, 0, 10));
	// Just short of the actor at 10 m, so the ray counts as blocked.
	s_fBlockedAt = 9.99f;
	Think();
	EXPECT_TRUE(Sources(Vision().m_xVisionList).empty());
	// One ray for four actors: those parked behind the character are ruled out before a ray is
	// spent on them.
	ASSERT_EQ(s_axRays.size(), 1u);
	const Kelvo_LOS_InputData& rxRay = s_axRays[0];
	const Kelvo_Bounding_Box& rxBox = m_pxSelf->m_pxDynamicObject->m_pxCollisionObject->m_xBoundingBox;
	// The eye is at nine tenths of the bounding box's height, but at most 2 m up: a box 2 m high
	// gives 1.8, one 3 m high gives 2.0 instead of 2.7.
	const f32 fEye = std::min(0.9f * (rxBox.MaxY - rxBox.MinY), 2.0f);
	EXPECT_GT(fEye, 0.0f);
	EXPECT_FLOAT_EQ(rxRay.m_xOrigin.y, -fEye) << "raised: up is -Y";
	// The direction is level although the origin is raised: the ray runs parallel to the line
	// between the two positions and does not slope down to the actor's own.
	EXPECT_EQ(rxRay.m_xDirection, V(0, 0, 1));
	EXPECT_EQ(rxRay.m_fInitialMaximumRange, 10.0f);
	EXPECT_EQ(rxRay.m_uEntityToIgnore, kuSelf);
	EXPECT_EQ(rxRay.m_uFlags, Kelvo_LOS_InputData::kuBoundingBoxOnly);
	EXPECT_EQ(rxRay.m_uPolyFlagsToIgnore, 8u);

	s_fBlockedAt = 10.0f; // a hit at the actor itself does not hide it
	Think();
	EXPECT_EQ(Sources(Vision().m_xVisionList), std::vector<u32>{301});
}

TEST_F(Quor_Vision, InAGuardZoneItSeesOnlyInsideIt)
{
	auto* pxZone = new Vand_ServerNode_GuardZone(460);
	// With the radius of 8 the zone covers z 2 to 18: 301 at 5 is inside and 302 at 19 is outside.
	// The character itself, at the origin, is outside too and still sees into it.
	pxZone->m_xPosition = V(0, 0, 10);
	pxZone->m_fRadius = 8.0f;
	Actor(301).SetPosition(V(0, 0, 5));
	Actor(302).SetPosition(V(0, 0, 19));
	// Neither 461 nor 999 names a zone that exists, so sight is not limited in those cases.
	for (const auto& c : {std::pair<u32, std::vector<u32>>{460, {301}}, {461, {301, 302}}, {999, {301, 302}}})
	{
		Vision().DestroyKnowledgeByGuid(301);
		Vision().DestroyKnowledgeByGuid(302);
		Brain().m_uCurrentGuardZone = c.first;
		Think();
		EXPECT_EQ(Sources(Vision().m_xVisionList), c.second) << c.first;
	}
	delete pxZone;
}

TEST_F(Quor_Vision, ARecordIsRefreshedWhileSeenAndForgottenWhenItsAgeReachesTwoSeconds)
{
	// A 3-4-5 triangle: the distance is 5 and the unit direction (0.6, 0, 0.8).
	Actor(301).SetPosition(V(3, 0, 4));
	Think();
	Quor_Knowledge* pxSeen = Vision().GetThreatKnowledgeOnGuid(301);
	ASSERT_NE(pxSeen, nullptr);
	const u32 uID = pxSeen->m_uKnowledgeID;
	EXPECT_EQ(pxSeen->m_uSourceClassification, Actor(301).GetClassification());
	EXPECT_EQ(pxSeen->m_iSenseID, 0);
	EXPECT_EQ(pxSeen->m_xPosition, V(3, 0, 4));
	EXPECT_FLOAT_EQ(pxSeen->m_fDistance, 5.0f);
	EXPECT_FLOAT_EQ(pxSeen->m_xDirection.x, 0.6f) << "a sighting keeps the unit direction";
	EXPECT_FLOAT_EQ(pxSeen->m_xDirection.z, 0.8f);
	EXPECT_EQ(pxSeen->m_fThreatValue, 0.0f);

	Actor(301).SetPosition(V(0, 0, 8));
	Think(0.5f);
	pxSeen = Vision().GetThreatKnowledgeOnGuid(301);
	ASSERT_NE(pxSeen, nullptr);
	EXPECT_EQ(pxSeen->m_uKnowledgeID, uID) << "refreshed, not remade";
	EXPECT_EQ(pxSeen->m_fAge, 0.0f);
	EXPECT_EQ(pxSeen->m_xPosition, V(0, 0, 8));

	// Out of view the record is no longer refreshed and ages by each timeslice: three updates
	// bring it to 1.5, the fourth to 2.0, where it is dropped.
	Actor(301).SetPosition(Parked(301));
	for (int i = 0; i < 3; ++i)
		Think(0.5f);
	ASSERT_NE(Vision().GetThreatKnowledgeOnGuid(301), nullptr);
	EXPECT_EQ(Vision().GetThreatKnowledgeOnGuid(301)->m_fAge, 1.5f);
	Think(0.5f);
	EXPECT_EQ(Vision().GetThreatKnowledgeOnGuid(301), nullptr) << "gone at 2.0 s";
}

TEST_F(Quor_Vision, AddKnowledgeKnowsWithoutLookingAndKeepsTheOffsetUnnormalised)
{
	// A null actor is ignored and adds no record.
	Vision().AddKnowledge(nullptr);
	Vision().AddKnowledge(&Actor(301)); // behind the character
	Vision().AddKnowledge(&Actor(kuFriend));
	Quor_Knowledge* pxKnown = Vision().GetThreatKnowledgeOnGuid(301);
	ASSERT_NE(pxKnown, nullptr);
	// The raw offset (1, 0, -5), unlike a sighting's unit direction; the distance is its length,
	// about 5.1.
	EXPECT_EQ(pxKnown->m_xDirection, Parked(301));
	EXPECT_FLOAT_EQ(pxKnown->m_fDistance, Parked(301).Magnitude());
	EXPECT_NE(Vision().GetThreatKnowledgeOnGuid(kuFriend), nullptr);
	// Adding 301 again reuses its record. The order below follows the buckets and not the time of
	// adding, so 304 comes first although it came later.
	Vision().AddKnowledge(&Actor(301));
	EXPECT_EQ(Sources(Vision().m_xVisionList), (std::vector<u32>{kuFriend, 301})) << "bucket 0 first; one record each";
}

TEST_F(Quor_Vision, DestroyForgetsTheSourceAndAnUnknownGuidChangesNothing)
{
	Vision().AddKnowledge(&Actor(301));
	Vision().AddKnowledge(&Actor(302));
	Knowledge().DestroyKnowledgeByGuid(12345);
	EXPECT_EQ(Sources(Vision().m_xVisionList), (std::vector<u32>{301, 302}));
	Knowledge().DestroyKnowledgeByGuid(301);
	EXPECT_EQ(Sources(Vision().m_xVisionList), std::vector<u32>{302});
}

TEST_F(Quor_Vision, TheThreatQueriesVisitBucketsInOrderAndKeepTheFirstOfEquals)
{
	Vand_ServerEntity_Player* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 1));
	// The three actors are all 3 m away in different directions, so the non-player query has a tie
	// that visiting order alone decides. The player at 1 m wins the query that counts players.
	Actor(301).SetPosition(V(0, 0, 3));
	Actor(302).SetPosition(V(3, 0, 0));
	Actor(303).SetPosition(V(0, 0, -3));
	for (Vand_ServerEntity_Actor* pxActor : {static_cast<Vand_ServerEntity_Actor*>(pxPlayer), &Actor(301), &Actor(302), &Actor(303)})
		Vision().AddKnowledge(pxActor);
	EXPECT_EQ(Sources(Vision().m_xVisionList), (std::vector<u32>{2000, 301, 302, 303}));
	EXPECT_EQ(Vision().GetClosestThreatKnowledge()->m_uSourceGuid, 2000u);
	EXPECT_EQ(Vision().GetClosestNonPlayerThreatKnowledge()->m_uSourceGuid, 301u) << "301 visited before 302 and 303";
	const u32 uID = Vision().GetThreatKnowledgeOnGuid(302)->m_uKnowledgeID;
	EXPECT_EQ(Vision().GetThreatKnowledgeWithID(uID)->m_uSourceGuid, 302u);
	EXPECT_EQ(Vision().GetThreatKnowledgeWithID(uID + 100), nullptr);

	// Both queries give null without an actor even though the four records are still in the list.
	Brain().m_pxMyServerActor = nullptr; // a brain without an actor
	EXPECT_EQ(Vision().GetClosestThreatKnowledge(), nullptr);
	EXPECT_EQ(Vision().GetClosestNonPlayerThreatKnowledge(), nullptr);
	Brain().m_pxMyServerActor = m_pxSelf;
}

TEST_F(Quor_Vision, FirstSightOfAPlayerCharacterSpeaksOncePerLife)
{
	Kelvo_PhysicalObjectTest_Twin* pxTwin = Kelvo_PhysicalObjectTest::MakeTwin(*m_pxSelf);
	Vand_ServerEntity_Player* pxTovik = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 5));
	// Jorv starts behind the character, so the first updates see Tovik alone and Jorv's later
	// sighting is a new one.
	Vand_ServerEntity_Player* pxJorv = MakePlayer(2001, VAND_CHARACTER_TYPE_JORV, 0x8009, Parked(301));
	pxTovik->m_eAllegiance = pxJorv->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	Think();
	Think();
	EXPECT_EQ(Lines(*pxTwin), std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_PC_SIGHTED)});
	EXPECT_TRUE(m_pxSelf->HasNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed));
	pxJorv->SetPosition(V(2, 0, 5));
	Think();
	EXPECT_EQ(Sources(Vision().m_xVisionList), (std::vector<u32>{2000, 2001}));
	EXPECT_EQ(Lines(*pxTwin).size(), 1u) << "another player later: no second line";

	// Known without being seen: no line, even for a character that has not spoken yet.
	m_pxSelf->SetNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed, false);
	// With the flag clear and the record gone, a fresh sighting of Tovik would speak here.
	// AddKnowledge makes the new record without looking, so the count of lines stays at 1.
	Vision().DestroyKnowledgeByGuid(2000);
	Vision().AddKnowledge(pxTovik);
	EXPECT_EQ(Lines(*pxTwin).size(), 1u);
}

TEST_F(Quor_Vision, ThePlayerIsTauntedAtOneMetreAndAgainOnlyAfterGoingTwoMetresAway)
{
	Kelvo_PhysicalObjectTest_Twin* pxTwin = Kelvo_PhysicalObjectTest::MakeTwin(*m_pxSelf);
	Vand_ServerEntity_Player* pxTovik = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 5));
	pxTovik->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	// Marked as spoken already, so that the first sighting adds no line of its own.
	m_pxSelf->SetNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed, true);
	// The taunt count is a running total. Coming to 1 m taunts and sets the flag; while it is set,
	// moving about below 2 m adds nothing, even at 0.5. Reaching 2.0 clears the flag, so the next
	// approach to 1 m taunts again. The gap between the two distances keeps a player hovering near
	// 1 m from setting off a line at every update.
	const struct
	{
		f32 m_fZ;
		int m_iTaunts;
		bool m_bFlag;
	} axWalk[] = {{3.0f, 0, false}, {1.0f, 1, true}, {1.5f, 1, true}, {0.5f, 1, true}, {1.99f, 1, true},
				  {2.0f, 1, false}, {1.0f, 2, true}};
	const u32 uTaunt = Line(VAND_DIALOGUE_ACTIONNAME_TAUNT);
	for (const auto& c : axWalk)
	{
		pxTovik->SetPosition(V(0, 0, c.m_fZ));
		Think();
		const std::vector<u32> auLines = Lines(*pxTwin);
		EXPECT_EQ(int(std::count(auLines.begin(), auLines.end(), uTaunt)), c.m_iTaunts) << c.m_fZ;
		EXPECT_EQ(m_pxSelf->HasNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed), c.m_bFlag) << c.m_fZ;
	}

	// Without a record to be had the sighting is dropped, and the taunt's flag still follows it.
	Vision().DestroyKnowledgeByGuid(2000);
	Quor_Knowledge_System<Quor_Knowledge>::DestroyKnowledgeMempool();
	// At 3 m, past the distance that clears the flag: it was still set from the walk's last step
	// and has to be cleared although no record can be made.
	pxTovik->SetPosition(V(0, 0, 3));
	Think();
	EXPECT_EQ(Vision().GetThreatKnowledgeOnGuid(2000), nullptr);
	EXPECT_FALSE(m_pxSelf->HasNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed));
	// Made again so that the rest of the test and the tear-down find a pool, as SetUp left it.
	Quor_Knowledge_System<Quor_Knowledge>::CreateKnowledgeMempool();
}

TEST_F(Quor_Vision, MessageKnowAllPlayersAddsEveryPlayerAndPartnerWithoutALine)
{
	Kelvo_PhysicalObjectTest_Twin* pxTwin = Kelvo_PhysicalObjectTest::MakeTwin(*m_pxSelf);
	// None of the three could be seen from here: the players are 500 m away and the partner stands
	// square to the side, so their records must come from the message.
	MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 500));
	MakePlayer(2002, VAND_CHARACTER_TYPE_WENN, 0x800B, V(0, 0, -500));
	Vand_ServerActor_NPC* pxPartner = MakeNPC(VAND_CHARACTER_TYPE_JORV, false, V(40, 0, 0));
	EXPECT_TRUE(Deliver(*m_pxSelf, Quor_Project_Brain::MSG_KNOW_ALL_PLAYERS)) << "whatever its payload: it has none";
	std::vector<u32> auSeen = Sources(Vision().m_xVisionList);
	// Sorted because the visiting order depends on the GUID the partner happens to get.
	std::sort(auSeen.begin(), auSeen.end());
	EXPECT_EQ(auSeen, (std::vector<u32>{2000, 2002, pxPartner->GetGuid()}));
	// Left unsorted on purpose, as the order is what is checked: hearing puts each new record at
	// the head, so the partner was added last.
	EXPECT_EQ(Sources(Hearing().m_xSoundList), (std::vector<u32>{pxPartner->GetGuid(), 2002, 2000})) << "newest first";
	EXPECT_TRUE(Lines(*pxTwin).empty());
	// Ten updates of the default 0.2 s bring the unseen records to the age of 2.0 s at which
	// vision drops them.
	for (int i = 0; i < 10; ++i)
		Think();
	EXPECT_TRUE(Sources(Vision().m_xVisionList).empty()) << "forgotten 2.0 s later";
	EXPECT_TRUE(Sources(Hearing().m_xSoundList).empty()) << "gone at the next hearing update";
}

TEST_F(Quor_Vision, TheBlueprintSetsTheRange)
{
	Vision().InitialiseFromBlueprint(*Blueprint({}));
	EXPECT_EQ(Vision().m_fRange, 60.0f) << "no parameter: unchanged";
	// Given to the knowledge system this time, which passes the blueprint on to vision.
	Knowledge().InitialiseFromBlueprint(*Blueprint({{Quor_Project_Sense_Vision::kuParamVisionRange, 20.0f}}));
	EXPECT_EQ(Vision().m_fRange, 20.0f);
	// Beyond the new range of 20 but well inside the old 60, and straight ahead, so the range
	// alone hides the actor.
	Actor(301).SetPosition(V(0, 0, 20.5f));
	Think();
	EXPECT_TRUE(Sources(Vision().m_xVisionList).empty());
}
} // namespace
