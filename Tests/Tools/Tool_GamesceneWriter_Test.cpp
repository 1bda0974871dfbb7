// The gamescene behaviour's saved record, checked by hand word by word in the version written and in
// the older and unknown versions a brain may find in a save.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Tool_GamesceneWriter G;

G::SavedBehaviour Saved()
{
	G::SavedBehaviour x;
	x.m_uBehaviourFlags = 0x80000005u;
	x.m_iState = 3;
	x.m_uWidget = 501;
	x.m_uFlags = 0x00200000u;
	x.m_fTimer = 1.0f;
	x.m_fProportionAlongTransition = 0.5f;
	x.m_fTimeOnLink = 2.0f;
	x.m_fDistanceAlongLink = 3.0f;
	x.m_fTransitionSectionLength = 4.0f;
	x.m_fLastYPosition = -1.0f;
	x.m_fTimeOnThisWidget = 5.0f;
	for (int i = 0; i < 12; ++i)
		x.m_afTransitionPoints[i] = f32(i + 1);
	x.m_afOldPosition[0] = 0.5f;
	x.m_afOldPosition[2] = -1.0f;
	x.m_uLinkToTake = 601;
	x.m_uCurrentLockedNode = 602;
	x.m_uPendingLockedNode = 603;
	x.m_uShareEndLink = 604;
	x.m_uPathfindTarget = 605;
	x.m_iSequenceState = 2;
	x.m_uTemplateID = 0x1234u;
	x.m_fSequenceStart = -0.5f;
	x.m_uDeathAnimation = 0xABCDu;
	x.m_iCoverState = 3;
	x.m_iEmergeType = 1;
	x.m_iRecoveryState = 2;
	x.m_afRecoveryPosition[0] = 1.0f;
	x.m_afRecoveryPosition[1] = 2.0f;
	x.m_afRecoveryPosition[2] = 3.0f;
	return x;
}

// The fields from the state to the recovery position as version 2 lays them out, by offset.
const std::vector<u32> s_auFields = {
	3,			// 12 state
	501,		// 16 widget
	0x00200000, // 20 behaviour flags of the gamescene
	0x3F800000, // 24 timer 1
	0x3F000000, // 28 proportion along the transition 0.5
	0x40000000, // 32 time on the link 2
	0x40400000, // 36 distance along the link 3
	0x40800000, // 40 transition section length 4
	0xBF800000, // 44 last height -1
	0x40A00000, // 48 time on this widget 5
	0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40A00000, 0x40C00000, // 52 transition points 1 to 6
	0x40E00000, 0x41000000, 0x41100000, 0x41200000, 0x41300000, 0x41400000, // 76 transition points 7 to 12
	0x3F000000, 0, 0xBF800000,												 // 100 old position (0.5, 0, -1)
	601, 602, 603, 604, 605, // 112 link to take, current lock, pending lock, share-end link, path-find target
	2,						 // 132 sequence state
	0x1234,					 // 136 template
	0xBF000000,				 // 140 sequence start -0.5
	0xABCD,					 // 144 death animation
	3, 1, 2,				 // 148 cover, emerge and recovery states
	0x3F800000, 0x40000000, 0x40400000}; // 160 recovery position (1, 2, 3)

} // namespace

TEST(Tool_GamesceneWriterTest, TheSavedBehaviourInVersion2IsItsBasePartThenEveryField)
{
	std::vector<u32> auExpected = {2, 1, 0x80000005u};
	auExpected.insert(auExpected.end(), s_auFields.begin(), s_auFields.end());
	const std::vector<u8> aucRecord = G::SavedBehaviourRecord(Saved());
	EXPECT_EQ(aucRecord.size(), 172u);
	EXPECT_EQ(aucRecord, Test_Words(auExpected));
}

TEST(Tool_GamesceneWriterTest, OlderSavedBehavioursLackTheDistanceAndCarryTheBasePartLastOrNotAtAll)
{
	// Version 1 and 0: no distance along the link (offset 36 of version 2, field 6 here).
	std::vector<u32> auFields = s_auFields;
	auFields.erase(auFields.begin() + 6);
	G::SavedBehaviour xSaved = Saved();

	xSaved.m_iVersion = 1;
	std::vector<u32> auOne = {1};
	auOne.insert(auOne.end(), auFields.begin(), auFields.end());
	auOne.insert(auOne.end(), {1, 0x80000005u});
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved).size(), 168u);
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved), Test_Words(auOne));

	xSaved.m_iVersion = 0;
	std::vector<u32> auZero = {0};
	auZero.insert(auZero.end(), auFields.begin(), auFields.end());
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved).size(), 160u);
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved), Test_Words(auZero));

	// Versions the reader does not know: the word, and from 3 up the base part.
	xSaved.m_iVersion = 3;
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved), Test_Words({3, 1, 0x80000005u}));
	xSaved.m_iVersion = -1;
	EXPECT_EQ(G::SavedBehaviourRecord(xSaved), Test_Words({0xFFFFFFFFu}));
}
