// The framework senses on their own: hearing's reach and rebuild from the sound registry, touch's one
// record per striker and its ageing, vision's range and frustum tests, each sense's saved record, and
// every record back in the knowledge pool when a sense goes. The senses here own a pool of their own.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Quor/Senses/Quor_Sense_Hearing.h"
#include "Project/Quor/Senses/Quor_Sense_Touch.h"
#include "Project/Quor/Senses/Quor_Sense_Vision.h"
#include "Tests/Project/Quor/Quor_KnowledgeSources.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Kelvo_Vector_3 V;

class Quor_FrameworkSenses : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_pxSavedPool = Quor_Knowledge_Pool::s_pxKnowledgeMempool;
		m_pxSavedRegistry = Quor_System::s_pxSoundRegistry;
		m_uSavedID = Quor_Knowledge_Pool::s_uCurrentKnowledgeID;
		m_fSavedDuration = Quor_Sense_Touch::s_fTouchDuration;
		Quor_Knowledge_Pool::s_pxKnowledgeMempool = nullptr;
		Quor_Knowledge_Pool::CreateKnowledgeMempool();
		m_xRegistry.Initialise();
		Quor_System::s_pxSoundRegistry = &m_xRegistry;
		Quor_Sense_Touch::s_fTouchDuration = 2.0f;
	}
	void TearDown() override
	{
		m_xRegistry.Shutdown();
		Quor_Knowledge_Pool::DestroyKnowledgeMempool();
		Quor_Knowledge_Pool::s_pxKnowledgeMempool = m_pxSavedPool;
		Quor_System::s_pxSoundRegistry = m_pxSavedRegistry;
		Quor_Knowledge_Pool::s_uCurrentKnowledgeID = m_uSavedID;
		Quor_Sense_Touch::s_fTouchDuration = m_fSavedDuration;
	}
	static u32 Pages() { return Test_CountBlocks(*Quor_Knowledge_Pool::s_pxKnowledgeMempool); }
	template <class List> static std::vector<u32> Sources(List& rxList) { return Quor_KnowledgeSources(rxList); }

	Quor_Sound_Registry m_xRegistry;
	Kelvo_ResizingMempool* m_pxSavedPool = nullptr;
	Quor_Sound_Registry* m_pxSavedRegistry = nullptr;
	u32 m_uSavedID = 0;
	f32 m_fSavedDuration = 0.0f;
};

// A sound carries modifier x range x sensitivity; exactly at that reach it is heard.
TEST_F(Quor_FrameworkSenses, HearingReachesModifierTimesRangeTimesSensitivity)
{
	const struct
	{
		f32 m_fSensitivity;
		f32 m_fModifier;
		f32 m_fRange;
		f32 m_fDistance;
		bool m_bHeard;
	} axCases[] = {
		{0.0f, 1.0f, 100.0f, 1.0f, false}, {1.0f, 0.0f, 100.0f, 1.0f, false}, {1.0f, 1.0f, 5.0f, 5.0f, true},
		{1.0f, 1.0f, 5.0f, 5.01f, false},	{0.5f, 2.0f, 5.0f, 5.0f, true},	   {0.5f, 2.0f, 5.0f, 5.01f, false},
		{2.0f, 0.25f, 6.0f, 3.0f, true},	{2.0f, 0.25f, 6.0f, 3.01f, false},
	};
	Quor_Sense_Hearing xHearing(nullptr);
	xHearing.m_xPosition = V(1, 0, 0);
	for (const auto& c : axCases)
	{
		m_xRegistry.Clear();
		m_xRegistry.RegisterSound(301, 7, V(1, 0, c.m_fDistance), c.m_fRange, 4);
		xHearing.m_fSensitivity = c.m_fSensitivity;
		xHearing.m_fModifier = c.m_fModifier;
		xHearing.Update(0.2f);
		EXPECT_EQ(Sources(xHearing.m_xSoundList), c.m_bHeard ? std::vector<u32>{301} : std::vector<u32>{})
			<< c.m_fSensitivity << " x " << c.m_fModifier << " x " << c.m_fRange << " at " << c.m_fDistance;
	}
}

// Each update forgets all and hears again, in the registry's order, each at the head; the records
// of the update before go back to the pool.
TEST_F(Quor_FrameworkSenses, HearingRebuildsItsRecordsFromTheRegistry)
{
	Quor_Knowledge_Pool::s_uCurrentKnowledgeID = 0;
	Quor_Sense_Hearing xHearing(nullptr);
	xHearing.m_fSensitivity = 1.0f;
	xHearing.m_xPosition = V(0, 0, 1);
	m_xRegistry.RegisterSound(301, 7, V(0, 0, 4), 10.0f, 2);
	m_xRegistry.RegisterSound(302, 0, V(0, 4, 1), 10.0f, 3); // registry: 302, 301
	xHearing.Update(0.2f);
	EXPECT_EQ(Sources(xHearing.m_xSoundList), (std::vector<u32>{301, 302}));
	const Quor_Knowledge& rxHeard = *xHearing.m_xSoundList.GetHead()->m_pxObject;
	EXPECT_EQ(rxHeard.m_uKnowledgeID, 2u) << "the first ID is 1, taken by 302";
	EXPECT_EQ(rxHeard.m_uSourceClassification, 7u);
	EXPECT_EQ(rxHeard.m_iSenseID, 1);
	EXPECT_EQ(rxHeard.m_uTypeInformation, 2u);
	EXPECT_EQ(rxHeard.m_fAge, 0.0f);
	EXPECT_EQ(rxHeard.m_xPosition, V(0, 0, 4));
	EXPECT_EQ(rxHeard.m_xDirection, V(0, 0, 3)) << "not normalised";
	EXPECT_EQ(rxHeard.m_fDistance, 3.0f);
	for (int i = 0; i < 20; ++i) // 40 records taken in all, never more than two held
		xHearing.Update(0.2f);
	EXPECT_EQ(Sources(xHearing.m_xSoundList), (std::vector<u32>{301, 302}));
	EXPECT_EQ(Pages(), 1u);
	m_xRegistry.Clear();
	xHearing.Update(0.2f);
	EXPECT_TRUE(Sources(xHearing.m_xSoundList).empty());
	EXPECT_EQ(Pages(), 0u);
}

// Hits as (time, source): the same source 1.5 s apart stays one record aged from the second hit and
// goes 2.0 s after it; source 999 never matches; a numb sense keeps nothing.
TEST_F(Quor_FrameworkSenses, TouchKeepsOneRecordPerStrikerForTwoSeconds)
{
	Quor_Sense_Touch xTouch(nullptr);
	xTouch.m_fSensitivity = 1.0f;
	xTouch.NewTouchData(301, 7, 10.0f, V(1, 0, 0), V(-1, 0, 0), 3);
	xTouch.NewTouchData(999, 0, 10.0f, V(2, 0, 0), V(-1, 0, 0), 3);
	xTouch.NewTouchData(999, 0, 10.0f, V(3, 0, 0), V(-1, 0, 0), 3);
	xTouch.Update(1.5f);
	xTouch.NewTouchData(301, 9, 20.0f, V(4, 0, 0), V(0, 0, 1), 5);
	EXPECT_EQ(Sources(xTouch.m_xTouchList), (std::vector<u32>{301, 999, 999}));
	const Quor_Knowledge* pxFelt = Quor_FindKnowledgeOnGuid(xTouch.m_xTouchList, 301);
	EXPECT_EQ(pxFelt->m_fAge, 0.0f);
	EXPECT_EQ(pxFelt->m_uTypeInformation, 5u);
	EXPECT_EQ(pxFelt->m_xPosition, V(4, 0, 0));
	EXPECT_EQ(pxFelt->m_xDirection, V(0, 0, 1));
	EXPECT_EQ(pxFelt->m_uSourceClassification, 7u) << "a refresh keeps the classification";
	xTouch.Update(0.5f); // the 999s reach 2.0 s together and go in one walk
	EXPECT_EQ(Sources(xTouch.m_xTouchList), std::vector<u32>{301});
	xTouch.Update(1.0f);
	EXPECT_EQ(Sources(xTouch.m_xTouchList), std::vector<u32>{301});
	xTouch.Update(0.5f);
	EXPECT_TRUE(Sources(xTouch.m_xTouchList).empty());
	EXPECT_EQ(Pages(), 0u);

	xTouch.m_fModifier = 0.0f;
	xTouch.NewTouchData(302, 0, 1.0f, V(0, 0, 0), V(0, 0, 1), 0);
	EXPECT_TRUE(Sources(xTouch.m_xTouchList).empty());
	EXPECT_EQ(Pages(), 0u) << "the culled record went back";
}

// In the sense frame (z along the direction): the faces are inside, anything behind is outside.
TEST_F(Quor_FrameworkSenses, VisionFrustumAndRange)
{
	Quor_Sense_Vision xVision(nullptr);
	xVision.m_fTanFovYUp = 0.5f;
	xVision.m_fTanFovYDown = 2.0f;
	const struct
	{
		V m_xPoint;
		bool m_bInside;
	} axCases[] = {
		{V(0, 0, 0), true},		 {V(0, 0, 5), true},	   {V(5, 0, 5), true},	   {V(5.01f, 0, 5), false},
		{V(-5, 0, 5), true},	 {V(-5.01f, 0, 5), false}, {V(0, -2.5f, 5), true}, {V(0, -2.51f, 5), false},
		{V(0, 10, 5), true},	 {V(0, 10.01f, 5), false}, {V(0, 0, -0.01f), false}, {V(0, 0, -5), false},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(xVision.IsPointInFrustum(c.m_xPoint), c.m_bInside)
			<< c.m_xPoint.x << ", " << c.m_xPoint.y << ", " << c.m_xPoint.z;

	xVision.m_xDirection = V(1, 0, 0);
	EXPECT_FALSE(xVision.ShouldCullOnFOV(0.0f, V(5, 0, 0)));
	EXPECT_TRUE(xVision.ShouldCullOnFOV(0.0f, V(-5, 0, 0)));
	EXPECT_TRUE(xVision.ShouldCullOnFOV(0.0f, V(1, 0, 3))) << "beyond 45 degrees to the side";

	xVision.m_fRange = 10.0f;
	xVision.m_fRangeModifier = 0.5f;
	EXPECT_FALSE(xVision.ShouldCullOnRange(5.0f, V(0, 0, 0)));
	EXPECT_TRUE(xVision.ShouldCullOnRange(5.01f, V(0, 0, 0)));
}

// Version 0 and one float; another version is followed by nothing the sense reads.
TEST_F(Quor_FrameworkSenses, EachSenseSavesAVersionWordAndItsModifier)
{
	Quor_Sense_Hearing xHearing(nullptr);
	Quor_Sense_Touch xTouch(nullptr);
	Quor_Sense_Vision xVision(nullptr);
	const struct
	{
		Quor_Sense* m_pxSense;
		f32* m_pfModifier;
	} axSenses[] = {{&xHearing, &xHearing.m_fModifier}, {&xTouch, &xTouch.m_fModifier}, {&xVision, &xVision.m_fRangeModifier}};
	for (const auto& s : axSenses)
	{
		*s.m_pfModifier = 0.5f;
		Kelvo_Chunk_Memory_Stream xOut(64u);
		s.m_pxSense->WriteToChunkStream(xOut);
		EXPECT_EQ(std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), Test_Words({0, 0x3F000000}));

		const std::vector<u8> aucVersion0 = Test_Words({0, 0x40000000, 77});
		Kelvo_Chunk_Memory_Stream xIn0(aucVersion0.data(), u32(aucVersion0.size()));
		s.m_pxSense->ReadFromChunkStream(xIn0);
		EXPECT_EQ(*s.m_pfModifier, 2.0f);
		EXPECT_EQ(xIn0.GetBytesLeft(), 4u);

		const std::vector<u8> aucVersion1 = Test_Words({1, 0x3E800000});
		Kelvo_Chunk_Memory_Stream xIn1(aucVersion1.data(), u32(aucVersion1.size()));
		s.m_pxSense->ReadFromChunkStream(xIn1);
		EXPECT_EQ(*s.m_pfModifier, 2.0f) << "version 1 leaves the modifier";
		EXPECT_EQ(xIn1.GetBytesLeft(), 4u) << "and reads no float";
	}
}

TEST_F(Quor_FrameworkSenses, EverySenseGivesItsRecordsBackWhenItGoes)
{
	auto* pxHearing = new Quor_Sense_Hearing(nullptr);
	auto* pxTouch = new Quor_Sense_Touch(nullptr);
	auto* pxVision = new Quor_Sense_Vision(nullptr);
	pxHearing->m_fSensitivity = pxTouch->m_fSensitivity = 1.0f;
	for (u32 u = 1; u <= 6; ++u)
	{
		m_xRegistry.RegisterSound(300 + u, 0, V(0, 0, 1), 10.0f, 2);
		pxTouch->NewTouchData(300 + u, 0, 1.0f, V(0, 0, 1), V(0, 0, 1), 0);
		Quor_Knowledge* pxSeen = Quor_Knowledge_Pool::NewKnowledge();
		ASSERT_NE(pxSeen, nullptr);
		pxSeen->m_uSourceGuid = 300 + u;
		pxVision->m_xVisionList.Add(pxSeen);
	}
	pxHearing->Update(0.2f);
	EXPECT_EQ(Pages(), 3u) << "18 records, 8 a page";
	delete pxHearing;
	delete pxTouch;
	delete pxVision;
	EXPECT_EQ(Pages(), 0u);
}
} // namespace
