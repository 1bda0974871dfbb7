// The gamescene behaviour's saved record read and written over a small graph: version 2 back byte for
// byte, the older versions with their defaults, a widget gone since the save, UNSET, a record with
// values outside their enumerations refused, and cover coming back stepping out or going in.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Tests/Project/Quor/Behaviours/Quor_GamesceneTestOwner.h"
#include "Tests/Project/Quor/Gamescene/Quor_GamesceneGraphTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
// The fixture builds node 501 alone; 777 is never made, so a record that names it cannot be
// resolved to a widget.
constexpr u32 kuNode = 501, kuGone = 777;

// Each test builds a record, reads it into a fresh behaviour and looks at the fields or at the
// bytes written back. G turns the plain struct into the stream's byte layout, so the tests change
// one field by name instead of patching bytes.
class Quor_GamesceneSaveTest : public Quor_GamesceneGraphTest
{
protected:
	void SetUp() override
	{
		Quor_GamesceneGraphTest::SetUp();
		m_pxNode = MakeNode(kuNode, V(2.0f, 0.0f, 3.0f), {});
	}

	// A record of the state at the node, its fields set apart from their construction values.
	static G::SavedBehaviour Record()
	{
		G::SavedBehaviour x;
		x.m_uBehaviourFlags = Quor_Behaviour::TYPE_GAMESCENE;
		x.m_iState = QUOR_GAMESCENE_STATE_AT_NODE;
		x.m_uWidget = kuNode;
		x.m_uFlags = Quor_Behaviour_Gamescene::kuIsStopped | Quor_Behaviour_Gamescene::kuFollowGround;
		x.m_fTimer = 1.5f;
		x.m_fProportionAlongTransition = 0.25f;
		x.m_fTimeOnLink = 2.0f;
		x.m_fDistanceAlongLink = 3.0f;
		x.m_fTransitionSectionLength = 4.0f;
		x.m_fLastYPosition = -1.0f;
		x.m_fTimeOnThisWidget = 5.0f;
		// The twelve floats run 0, 0.5, 1 up to 5.5, all different, so two of them swapped or
		// shifted would show in the byte comparison.
		for (int i = 0; i < 12; ++i)
			x.m_afTransitionPoints[i] = f32(i) * 0.5f;
		x.m_afOldPosition[0] = 2.0f;
		x.m_uLinkToTake = 601;
		x.m_uCurrentLockedNode = kuNode;
		x.m_uPathfindTarget = 603;
		x.m_uDeathAnimation = 0xABCDu;
		// Set apart from the current state above, so a reader that mixed up the two states would
		// be noticed.
		x.m_iRecoveryState = QUOR_GAMESCENE_STATE_ON_LINK;
		x.m_afRecoveryPosition[1] = -2.0f;
		return x;
	}

	// ReadFromChunkStream is judged through the stream: a refused or truncated record leaves the
	// stream's read failure set, and that becomes false here. A record that can be read but no
	// longer fits the graph still counts as true.
	static bool Read(Quor_Behaviour_Gamescene& rxBehaviour, const std::vector<u8>& aucRecord)
	{
		Kelvo_Chunk_Memory_Stream xIn(aucRecord.data(), u32(aucRecord.size()));
		rxBehaviour.ReadFromChunkStream(xIn);
		return !xIn.HasReadFailed();
	}
	static std::vector<u8> Written(const Quor_Behaviour_Gamescene& rxBehaviour)
	{
		// 512 is the stream's size at construction, not the record's. The bytes are taken up to
		// the write position, so unused space after the record does not enter the comparisons.
		Kelvo_Chunk_Memory_Stream xOut(512u);
		rxBehaviour.WriteToChunkStream(xOut);
		return std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}

	Quor_TestBrain m_xBrain;
	GNode* m_pxNode = nullptr;
};
} // namespace

TEST_F(Quor_GamesceneSaveTest, Version2ComesBackByteForByte)
{
	const std::vector<u8> aucRecord = G::SavedBehaviourRecord(Record());
	// Checked before the read, so a change of the record's layout is reported as a wrong size and
	// not as a puzzling failure further on.
	ASSERT_EQ(aucRecord.size(), Quor_Behaviour_Gamescene::kuRecordSize);
	Quor_GamesceneTestOwner xBehaviour(&m_xBrain);
	ASSERT_TRUE(Read(xBehaviour, aucRecord));
	EXPECT_EQ(xBehaviour.m_pxCurrentNavWidget, m_pxNode);
	// The same node is held through two pointers of different types. The cast compares against the
	// address of its base part, which need not equal the address of the node itself.
	EXPECT_EQ(xBehaviour.m_pxCurrentGamesceneBaseData, static_cast<Kelvo_Gamescene_Node_Base*>(m_pxNode));
	EXPECT_EQ(xBehaviour.m_fDistanceAlongLink, 3.0f);
	EXPECT_EQ(xBehaviour.m_eRecoveryState, QUOR_GAMESCENE_STATE_ON_LINK);
	EXPECT_EQ(Written(xBehaviour), aucRecord);
}

TEST_F(Quor_GamesceneSaveTest, OlderVersionsReadWithTheirDefaults)
{
	G::SavedBehaviour xRecord = Record();
	xRecord.m_iVersion = 0;
	Quor_GamesceneTestOwner xZero(&m_xBrain);
	// Taken before the read. Version 0 carries no base part, so the flags given by construction
	// have to survive it.
	const u32 uFlags = xZero.m_uBehaviourFlags;
	ASSERT_TRUE(Read(xZero, G::SavedBehaviourRecord(xRecord)));
	EXPECT_EQ(xZero.m_fDistanceAlongLink, 0.0f) << "version 0 has no distance along the link";
	EXPECT_EQ(xZero.m_fTransitionSectionLength, 4.0f);
	EXPECT_EQ(xZero.m_uSpecificDeathAnimation, 0xABCDu);
	EXPECT_EQ(xZero.m_uBehaviourFlags, uFlags) << "no base part";

	xRecord.m_iVersion = 1;
	// The paused bit is added to the type bit, so the check below shows the whole flag word coming
	// from the record.
	xRecord.m_uBehaviourFlags = Quor_Behaviour::TYPE_GAMESCENE | Quor_Behaviour::kuIsPaused;
	Quor_GamesceneTestOwner xOne(&m_xBrain);
	ASSERT_TRUE(Read(xOne, G::SavedBehaviourRecord(xRecord)));
	EXPECT_EQ(xOne.m_xRecoveryPosition.y, -2.0f);
	EXPECT_EQ(xOne.m_uBehaviourFlags, xRecord.m_uBehaviourFlags) << "the base part read last";
}

TEST_F(Quor_GamesceneSaveTest, AWidgetGoneFinishesAndUnsetRestoresNone)
{
	G::SavedBehaviour xRecord = Record();
	xRecord.m_uWidget = kuGone;
	Quor_GamesceneTestOwner xGone(&m_xBrain);
	// The read itself succeeds: a missing widget is not a malformed record, so the stream stays
	// good and the behaviour ends finished and in error instead.
	ASSERT_TRUE(Read(xGone, G::SavedBehaviourRecord(xRecord)));
	EXPECT_EQ(xGone.m_eGamesceneState, QUOR_GAMESCENE_STATE_FINISHED);
	EXPECT_TRUE(xGone.IsFinished());
	EXPECT_TRUE(xGone.IsInError());
	EXPECT_EQ(xGone.m_pxCurrentNavWidget, nullptr);

	xRecord.m_iState = QUOR_GAMESCENE_STATE_UNSET;
	// Back to a node that exists, so the null widget below can only come from the UNSET state and
	// not from a failed lookup.
	xRecord.m_uWidget = kuNode;
	Quor_GamesceneTestOwner xUnset(&m_xBrain);
	ASSERT_TRUE(Read(xUnset, G::SavedBehaviourRecord(xRecord)));
	EXPECT_EQ(xUnset.m_pxCurrentNavWidget, nullptr) << "the stored widget is ignored";
	EXPECT_FALSE(xUnset.IsFinished());
}

// Each value outside its enumeration refuses the record and leaves the behaviour as it was.
TEST_F(Quor_GamesceneSaveTest, ValuesOutsideTheirEnumerationsAreRefused)
{
	// Each row spoils one field of an otherwise good record, so a refusal can only be due to that
	// field. The state is tried both above its range (7) and below it (-1).
	const struct
	{
		const char* m_szCase;
		void (*m_pfnSpoil)(G::SavedBehaviour&);
	} axCases[] = {
		{"state 7", [](G::SavedBehaviour& x) { x.m_iState = 7; }},
		{"state -1", [](G::SavedBehaviour& x) { x.m_iState = -1; }},
		{"recovery state 9", [](G::SavedBehaviour& x) { x.m_iRecoveryState = 9; }},
		{"sequence state 6", [](G::SavedBehaviour& x) { x.m_iSequenceState = 6; }},
		{"cover state 5", [](G::SavedBehaviour& x) { x.m_iCoverState = 5; }},
		{"emerge type 3", [](G::SavedBehaviour& x) { x.m_iEmergeType = 3; }},
	};
	for (const auto& rxCase : axCases)
	{
		G::SavedBehaviour xRecord = Record();
		rxCase.m_pfnSpoil(xRecord);
		Quor_GamesceneTestOwner xBehaviour(&m_xBrain);
		// The written record serves as a snapshot of the saved fields. Equal bytes after the
		// refused read show that no field was applied before the bad value was found, wherever it
		// lies in the record.
		const std::vector<u8> aucBefore = Written(xBehaviour);
		EXPECT_FALSE(Read(xBehaviour, G::SavedBehaviourRecord(xRecord))) << rxCase.m_szCase;
		EXPECT_EQ(Written(xBehaviour), aucBefore) << rxCase.m_szCase;
	}
	// A record cut short is refused too.
	std::vector<u8> aucShort = G::SavedBehaviourRecord(Record());
	// The record names an existing node, so the null widget below shows that fields read before
	// the data ran out were not applied either.
	aucShort.resize(100);
	Quor_GamesceneTestOwner xShort(&m_xBrain);
	EXPECT_FALSE(Read(xShort, aucShort));
	EXPECT_EQ(xShort.m_pxCurrentNavWidget, nullptr);
}

// Cover stored stepping out or hiding steps out again; resting out or going in goes in, and with the
// interpolator back at 0 hides on the next cover update.
TEST_F(Quor_GamesceneSaveTest, CoverComesBackSteppingOutOrGoingIn)
{
	const struct
	{
		// The state in the record, and the state expected after reading it. Only HIDE and REST
		// come back as something else.
		QUOR_COVER_STATE m_eStored, m_eRestored;
	} axCases[] = {
		{QUOR_COVER_STATE_NONE, QUOR_COVER_STATE_NONE}, {QUOR_COVER_STATE_OUT, QUOR_COVER_STATE_OUT},
		{QUOR_COVER_STATE_HIDE, QUOR_COVER_STATE_OUT},	 {QUOR_COVER_STATE_REST, QUOR_COVER_STATE_IN},
		{QUOR_COVER_STATE_IN, QUOR_COVER_STATE_IN},
	};
	for (const auto& rxCase : axCases)
	{
		G::SavedBehaviour xRecord = Record();
		xRecord.m_iCoverState = rxCase.m_eStored;
		xRecord.m_iEmergeType = QUOR_COVER_EMERGE_RIGHT;
		Quor_GamesceneTestOwner xBehaviour(&m_xBrain);
		// A value other than 0, so the 0 expected for OUT must have been set by the read.
		xBehaviour.m_fCoverEmergeInterpolator = 0.7f;
		ASSERT_TRUE(Read(xBehaviour, G::SavedBehaviourRecord(xRecord)));
		EXPECT_EQ(xBehaviour.m_eCoverState, rxCase.m_eRestored) << rxCase.m_eStored;
		if (rxCase.m_eRestored == QUOR_COVER_STATE_OUT)
		{
			EXPECT_EQ(xBehaviour.m_fCoverEmergeInterpolator, 0.0f) << "stepping out starts from the hidden position";
		}
		if (rxCase.m_eRestored == QUOR_COVER_STATE_IN)
		{
			// The interpolator is set to 0 by hand, as if the owner were fully back in. A single
			// step of 1/60 s then has nothing left to travel and goes straight to HIDE.
			xBehaviour.m_fCoverEmergeInterpolator = 0.0f;
			xBehaviour.m_fUpdateTimeSlice = 1.0f / 60.0f;
			xBehaviour.UpdateCover(V(2.0f, 0.0f, 3.0f));
			EXPECT_EQ(xBehaviour.m_eCoverState, QUOR_COVER_STATE_HIDE);
		}
	}
}
