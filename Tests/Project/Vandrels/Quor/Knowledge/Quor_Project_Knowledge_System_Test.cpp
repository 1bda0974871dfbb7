// A game brain's knowledge system: its senses made and destroyed in order, fed the character's place
// and facing, the records' IDs and pool, and its record with the older versions and bad ones.
#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Quor/Quor_SenseTest.h"

namespace
{
// Checks how a knowledge system owns its vision, hearing and touch senses and what passes through
// it to them. An update goes from the brain to the system, which hands each sense the character's
// position and facing before the senses look for threats. Records come from one static pool and
// take IDs from one static counter, whichever sense asks, so the tests compare IDs relative to the
// counter's value at their start. The chunk tests compare the written words exactly, then read
// records into a second character.
typedef Quor_SenseTest Quor_Knowledge_Test;
typedef Kelvo_Vector_3 V;
typedef Quor_Knowledge_System<Quor_Knowledge> Pool;

// Records the order the slots are called in.
class Recording : public Quor_Project_Knowledge_System
{
public:
	using Quor_Project_Knowledge_System::Quor_Project_Knowledge_System;
	// The base class does the work in all six slots. A create is logged after the base has made
	// the sense, since the argument is evaluated first; a destroy is logged before the base takes
	// the sense away.
	Quor_Sense_Vision* CreateVisionSense() override { return Log("+vision", Quor_Project_Knowledge_System::CreateVisionSense()); }
	Quor_Sense_Hearing* CreateHearingSense() override { return Log("+hearing", Quor_Project_Knowledge_System::CreateHearingSense()); }
	Quor_Sense_Touch* CreateTouchSense() override { return Log("+touch", Quor_Project_Knowledge_System::CreateTouchSense()); }
	void DestroyVisionSense(Quor_Sense_Vision*& rpx) override { Log("-vision", rpx); Quor_Project_Knowledge_System::DestroyVisionSense(rpx); }
	void DestroyHearingSense(Quor_Sense_Hearing*& rpx) override { Log("-hearing", rpx); Quor_Project_Knowledge_System::DestroyHearingSense(rpx); }
	void DestroyTouchSense(Quor_Sense_Touch*& rpx) override { Log("-touch", rpx); Quor_Project_Knowledge_System::DestroyTouchSense(rpx); }
	// Hands its argument back so that a create slot can log and return in one expression.
	template <class T> T* Log(const char* szWhat, T* pxSense)
	{
		m_axLog.push_back(szWhat);
		return pxSense;
	}
	std::vector<std::string> m_axLog;
};

TEST_F(Quor_Knowledge_Test, SensesAreMadeVisionHearingTouchAndDestroyedInTheSameOrder)
{
	// A second system over the same brain, apart from the one the brain owns. Its senses wait for
	// Initialise, when virtual calls reach the overrides here; calls from the base constructor
	// would not.
	Recording xSystem(&Brain());
	EXPECT_EQ(xSystem.m_pxVision, nullptr);
	xSystem.Initialise();
	// The project pointer and the framework pointer must name one object, not two senses of a
	// kind. The cast compares them as the same base type.
	EXPECT_EQ(static_cast<Quor_Sense_Vision*>(xSystem.m_pxProjectVision), xSystem.m_pxVision);
	EXPECT_EQ(static_cast<Quor_Sense_Hearing*>(xSystem.m_pxProjectHearing), xSystem.m_pxHearing);
	EXPECT_EQ(static_cast<Quor_Sense_Touch*>(xSystem.m_pxProjectTouch), xSystem.m_pxTouch);
	// One record through vision and one through touch, so the empty pool after Shutdown shows that
	// more than one sense gives its records back.
	xSystem.m_pxProjectVision->AddKnowledge(&Actor(301));
	xSystem.CreateTouchKnowledge(302, 0, 1.0f, V(0, 0, 1), V(0, 0, 1), 0);
	EXPECT_NE(Pool::s_pxKnowledgeMempool->GetHeadOfPoolList(), nullptr);
	xSystem.Shutdown();
	EXPECT_EQ(Pool::s_pxKnowledgeMempool->GetHeadOfPoolList(), nullptr) << "the senses gave their records back";
	EXPECT_EQ(xSystem.m_axLog, (std::vector<std::string>{"+vision", "+hearing", "+touch", "-vision", "-hearing", "-touch"}));
	EXPECT_EQ(xSystem.m_pxProjectTouch, nullptr);
}

TEST_F(Quor_Knowledge_Test, RecordsTakeIdsFromOneCounterAndGoBackToTheSharedPool)
{
	// Every record in use sits in one page of eight; the page goes when the last returns.
	const u32 uFirst = Pool::s_uCurrentKnowledgeID + 1;
	for (u32 uGuid = 301; uGuid <= 303; ++uGuid)
		Vision().AddKnowledge(&Actor(uGuid));
	// The fourth record taken: vision's three have uFirst to uFirst + 2, so this one gets uFirst +
	// 3 although its source is already known to vision.
	Hearing().AddKnowledge(&Actor(301));
	EXPECT_EQ(Vision().GetThreatKnowledgeOnGuid(301)->m_uKnowledgeID, uFirst);
	EXPECT_EQ(Hearing().GetThreatKnowledgeOnGuid(301)->m_uKnowledgeID, uFirst + 3);
	EXPECT_NE(Pool::s_pxKnowledgeMempool->GetHeadOfPoolList(), nullptr);
	// Three calls return four records, because the system passes the GUID on to its senses and 301
	// is known to both vision and hearing.
	for (u32 uGuid = 301; uGuid <= 303; ++uGuid)
		Knowledge().DestroyKnowledgeByGuid(uGuid);
	EXPECT_EQ(Pool::s_pxKnowledgeMempool->GetHeadOfPoolList(), nullptr) << "every record returned";
}

TEST_F(Quor_Knowledge_Test, TheUpdateFeedsTheSensesThePlaceAndFacingOfTheCharacter)
{
	Kelvo_Matrix_3x3 xFacingX(0, 0, 1, 0, 1, 0, -1, 0, 0); // local Z (third column) along +X
	m_pxSelf->SetOrientation(xFacingX);
	m_pxSelf->SetPosition(V(1, 2, 3));
	Think();
	for (const Quor_Sense* pxSense : {static_cast<Quor_Sense*>(&Vision()), static_cast<Quor_Sense*>(&Hearing()),
									  static_cast<Quor_Sense*>(&Touch())})
	{
		EXPECT_EQ(pxSense->m_xPosition, V(1, 2, 3));
		EXPECT_EQ(pxSense->m_xDirection, m_pxSelf->GetOrientation().GetColumn3());
	}
	EXPECT_NEAR(Vision().m_xDirection.x, 1.0f, 1e-6f);
	// The offset from the character is (5, 0, 0). Facing +Z this would be outside the field of
	// view, so the sighting proves that the new facing was used.
	Actor(301).SetPosition(V(6, 2, 3)); // ahead along +X
	Think();
	EXPECT_NE(Vision().GetThreatKnowledgeOnGuid(301), nullptr);

	Brain().m_pxMyServerActor = nullptr; // without a character the senses keep their place
	m_pxSelf->SetPosition(V(9, 9, 9));
	Think();
	EXPECT_EQ(Vision().m_xPosition, V(1, 2, 3));
	EXPECT_EQ(Touch().GetClosestThreatKnowledge(), nullptr);
	EXPECT_EQ(Hearing().GetClosestThreatKnowledge(), nullptr);
	// Put back before the tear-down destroys the character together with its brain.
	Brain().m_pxMyServerActor = m_pxSelf;
}

TEST_F(Quor_Knowledge_Test, TheRecordHoldsTheModifiersAndARestoredBrainKnowsNothing)
{
	// Three different values, so that a modifier written or read for the wrong sense shows up.
	Vision().m_fRangeModifier = 0.5f;
	Hearing().m_fModifier = 2.0f;
	Touch().m_fModifier = 0.25f;
	Vision().AddKnowledge(&Actor(301));
	Kelvo_Chunk_Memory_Stream xOut(256u);
	Knowledge().WriteToChunkStream(xOut);
	const std::vector<u8> aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	// Two version words come first, then for vision, hearing and touch in turn a game word, a
	// framework version and the modifier's float bits: 0x3F000000 is 0.5, 0x40000000 is 2.0 and
	// 0x3E800000 is 0.25. The record of 301 is not among them.
	EXPECT_EQ(aucRecord, Words({1, 1, 0, 0, 0x3F000000, 0, 0, 0x40000000, 0, 0, 0x3E800000}));

	Quor_SenseTest_NPC* pxRead = new Quor_SenseTest_NPC(310);
	Quor_Project_Knowledge_System& rxRead = *pxRead->m_pxBrain->m_pxKnowledgeSystem;
	Kelvo_Chunk_Memory_Stream xIn(aucRecord.data(), u32(aucRecord.size()));
	rxRead.ReadFromChunkStream(xIn);
	EXPECT_FALSE(xIn.HasReadFailed());
	EXPECT_EQ(xIn.GetBytesLeft(), 0u);
	EXPECT_EQ(rxRead.m_pxProjectVision->m_fRangeModifier, 0.5f);
	EXPECT_EQ(rxRead.m_pxProjectHearing->m_fModifier, 2.0f);
	EXPECT_EQ(rxRead.m_pxProjectTouch->m_fModifier, 0.25f);
	EXPECT_TRUE(Sources(rxRead.m_pxProjectVision->m_xVisionList).empty());
}

TEST_F(Quor_Knowledge_Test, OlderAndOddRecordsReadOnlyWhatTheyHold)
{
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_aucRecord;
		// Where a record gives a sense no float, 1.0 is the value the sense started with. In the
		// game 0 case the first three floats are 1.0 as well, and the later hearing, touch and
		// vision blocks replace them.
		f32 m_afModifiers[3]; // vision, hearing, touch
		// Bytes, not words: the spare 77 after the standard 0 record leaves 4.
		u32 m_uLeft;
		bool m_bFailed;
	} axCases[] = {
		{"game 1, standard 0: framework records", Words({1, 0, 0, 0x3F000000, 0, 0x40000000, 0, 0x3E800000, 77}), {0.5f, 2.0f, 0.25f}, 4, false},
		{"game 0: then hearing, touch, vision",
		 Words({0, 1, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 5, 0, 0x40000000, 5, 0, 0x3E800000, 5, 0, 0x3F000000}),
		 {0.5f, 2.0f, 0.25f}, 0, false},
		{"a framework version of 3 carries no float", Words({1, 1, 0, 3, 0, 0, 0x40000000, 0, 0, 0x3E800000}), {1.0f, 2.0f, 0.25f}, 0, false},
		{"a game word of 9 is read over", Words({1, 1, 9, 0, 0x3F000000, 0, 0, 0x3F800000, 0, 0, 0x3F800000}), {0.5f, 1.0f, 1.0f}, 0, false},
		{"cut short", Words({1, 1, 0, 0, 0x3F000000, 0, 0}), {0.5f, 1.0f, 1.0f}, 0, true},
	};
	for (const auto& c : axCases)
	{
		Quor_SenseTest_NPC* pxRead = new Quor_SenseTest_NPC(310);
		Quor_Project_Knowledge_System& rxRead = *pxRead->m_pxBrain->m_pxKnowledgeSystem;
		Kelvo_Chunk_Memory_Stream xIn(c.m_aucRecord.data(), u32(c.m_aucRecord.size()));
		rxRead.ReadFromChunkStream(xIn);
		// The record cut short ends where hearing's float should start. The read fails there, yet
		// vision keeps the 0.5 already read and the other two stay at 1.0.
		EXPECT_EQ(xIn.HasReadFailed(), c.m_bFailed) << c.m_szCase;
		EXPECT_EQ(xIn.GetBytesLeft(), c.m_uLeft) << c.m_szCase;
		EXPECT_EQ(rxRead.m_pxProjectVision->m_fRangeModifier, c.m_afModifiers[0]) << c.m_szCase;
		EXPECT_EQ(rxRead.m_pxProjectHearing->m_fModifier, c.m_afModifiers[1]) << c.m_szCase;
		EXPECT_EQ(rxRead.m_pxProjectTouch->m_fModifier, c.m_afModifiers[2]) << c.m_szCase;
		// Every case uses GUID 310, so this character has to go before the next one is made.
		delete pxRead;
	}
}
} // namespace
