// Attractors: the capsule queries, the level's attractors collected through their tree and the
// entity-relative ones riding on their parent, message 140, and their flags saved and restored in
// the in-game chunk ATIG.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_AttractorChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;

Tool_Attractor Capsule(u32 uID, const V& xFrom, const V& xTo, u32 uFlags = 1)
{
	Tool_Attractor a;
	a.m_uID = uID;
	a.m_fRadius = 0.5f;
	a.m_axNodes[0] = xFrom;
	a.m_axNodes[1] = xTo;
	a.m_xNormal = V(0, 0, -1);
	a.m_uFlags = uFlags;
	return a;
}

std::vector<u32> Collect(const Kelvo_Bounding_Box& xBox)
{
	std::vector<u32> auIDs;
	Kelvo_Attractor_System::s_pxInstance->CollectAttractors(
		xBox, [](void* p, const Kelvo_Attractor_Compiled* px) { static_cast<std::vector<u32>*>(p)->push_back(px->m_uID); },
		&auIDs);
	std::sort(auIDs.begin(), auIDs.end());
	return auIDs;
}

Kelvo_Bounding_Box Around(const V& x, f32 f) { return Kelvo_Bounding_Box(x.x - f, x.x + f, x.y - f, x.y + f, x.z - f, x.z + f); }

void Send140(u32 uMask, u32 uFlags, const std::vector<u32>& auIDs)
{
	std::vector<u8> auc;
	for (u32 u : std::vector<u32>{uMask, uFlags, u32(auIDs.size())})
		for (int b = 3; b >= 0; --b)
			auc.push_back(u8(u >> (8 * b)));
	for (u32 u : auIDs)
		for (int b = 3; b >= 0; --b)
			auc.push_back(u8(u >> (8 * b)));
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Attractor_System::MSG_ATTRACTOR_FLAGS, u32(auc.size()), 0, auc.data());
	Kelvo_Attractor_System::s_pxInstance->HandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
}

// Restores an ATIG chunk's body; whether it was taken.
bool Restore(const std::vector<u8>& aucChunk)
{
	Kelvo_Chunk_Attractors_InGame xChunk;
	std::memcpy(static_cast<void*>(&xChunk), aucChunk.data(), sizeof(xChunk));
	Kelvo_BE_Cursor xBody(aucChunk.data() + sizeof(xChunk), aucChunk.size() - sizeof(xChunk));
	return xChunk.Process(xBody);
}

class Kelvo_AttractorSystemTest : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		Kelvo_Attractor_System::Initialise();
	}
	void TearDown() override
	{
		Kelvo_Attractor_System::Shutdown();
		Kelvo_PhysicalObjectTest::TearDown();
	}
	// Three compiled attractors along x (the middle one disabled) and one riding on the parent, 1 m
	// up from its centre and 2 m along its x.
	bool LoadLevel(u32 uParentGuid)
	{
		Tool_RelativeAttractor xRiding{Capsule(40, V(100, 0, 0), V(100, 0, 0)), uParentGuid, {V(0, -1, 0), V(2, -1, 0)}};
		Tool_ChunkWriter xFile;
		Tool_AttractorChunkWriter::Write(xFile, {Capsule(10, V(0, 0, 0), V(1, 0, 0)), Capsule(20, V(10, 0, 0), V(11, 0, 0), 0),
												Capsule(30, V(20, 0, 0), V(21, 0, 0))},
										 6, {}, {xRiding});
		xFile.Terminator();
		return m_xDisc.LoadChunkFile("levels/attractors.wii", xFile.Data());
	}
	static Kelvo_Attractor_System& System() { return *Kelvo_Attractor_System::s_pxInstance; }

	Test_Disc m_xDisc;
};
} // namespace

// The capsule includes its surface and both adjusted ends; a radius override above 0 replaces the
// radius; a degenerate axis has length 0 and accepts the ball round its node.
TEST(Kelvo_Attractor_Compiled, CapsuleQueriesAtTheirEdges)
{
	const Kelvo_Attractor_Compiled xLadder = Tool_AttractorBuilder::Make(1, 0, V(0, 0, 0), V(0, -4, 0), 0.5f);
	const struct
	{
		const char* m_szCase;
		V m_xAt;
		f32 m_fEnd, m_fRadius;
		bool m_bIn;
	} axCases[] = {
		{"on the surface", V(0.5f, -2, 0), 0.0f, 0.0f, true},
		{"just outside", V(0.51f, -2, 0), 0.0f, 0.0f, false},
		{"at the far end", V(0, -4, 0), 0.0f, 0.0f, true},
		{"past the far end", V(0, -4.01f, 0), 0.0f, 0.0f, false},
		{"past it within the adjustment", V(0, -4.5f, 0), 0.5f, 0.0f, true},
		{"before node 0, shortened", V(0, -0.25f, 0), -0.5f, 0.0f, false},
		{"a wider override", V(0.9f, -2, 0), 0.0f, 1.0f, true},
		{"a negative override", V(0.9f, -2, 0), 0.0f, -1.0f, false},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(xLadder.Contains(c.m_xAt, c.m_fEnd, c.m_fRadius), c.m_bIn) << c.m_szCase;

	f32 fAlong = 0.0f, fFrom = 0.0f;
	V xClosest, xFromAxis;
	xLadder.GetRelativePosition(V(1, 1, 0), 0.0f, &fAlong, &xClosest, &fFrom, &xFromAxis, false);
	EXPECT_FLOAT_EQ(fAlong, -1.0f) << "before node 0";
	EXPECT_EQ(xClosest, V(0, 1, 0));
	EXPECT_FLOAT_EQ(fFrom, 1.0f);
	xLadder.GetRelativePosition(V(1, 1, 0), 0.25f, &fAlong, &xClosest, nullptr, &xFromAxis, true);
	EXPECT_FLOAT_EQ(fAlong, -0.25f) << "clamped to the adjusted end";
	EXPECT_EQ(xFromAxis, V(1, 0.75f, 0));
	xLadder.GetRelativePosition(V(0, -6, 0), 0.0f, &fAlong, nullptr, nullptr, nullptr, false);
	EXPECT_FLOAT_EQ(fAlong, 6.0f) << "beyond node 1";

	const Kelvo_Attractor_Compiled xPoint = Tool_AttractorBuilder::Make(2, 0, V(1, 1, 1), V(1, 1, 1), 0.5f);
	V xAxis(9, 9, 9);
	xPoint.GetAxisDirection(xAxis);
	EXPECT_EQ(xAxis, V(0, 0, 0));
	EXPECT_EQ(xPoint.GetAxisLength(), 0.0f);
	EXPECT_TRUE(xPoint.Contains(V(1.5f, 1, 1), 0.0f, 0.0f));
	EXPECT_FALSE(xPoint.Contains(V(1.51f, 1, 1), 0.0f, 0.0f));
	EXPECT_TRUE(xPoint.CouldIntersect(Kelvo_Bounding_Box(1.5f, 3, 0, 2, 0, 2))) << "touching faces";
	EXPECT_FALSE(xPoint.CouldIntersect(Kelvo_Bounding_Box(1.51f, 3, 0, 2, 0, 2)));
}

// The compiled attractors come through the tree (enabled only), the entity-relative one from its
// parent's place; both are found by ID, and a reset drops them all.
TEST_F(Kelvo_AttractorSystemTest, CollectionTakesTheTreeThenTheRidingAttractors)
{
	auto* pxParent = new Kelvo_PhysicalObjectTest_Object;
	pxParent->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(30, 0, 5));
	ASSERT_TRUE(LoadLevel(pxParent->GetGuid())) << m_xDisc.LoadLog();
	ASSERT_EQ(System().GetNumRelativeAttractors(), 1u);
	Kelvo_Attractor_EntityRelative& rxRiding = System().GetRelativeAttractors()[0];
	EXPECT_EQ(rxRiding.m_axNodes[0].m_xPosition, V(100, 0, 0)) << "the file's points until the first update";
	EXPECT_EQ(System().FindCompiledAttractor(40), &rxRiding);

	EXPECT_EQ(Collect(Kelvo_Bounding_Box(-1, 25, -1, 1, -1, 1)), (std::vector<u32>{10, 30})) << "20 is disabled";
	EXPECT_EQ(Collect(Around(V(31, -1, 5), 0.5f)), (std::vector<u32>{40}));
	EXPECT_EQ(rxRiding.m_axNodes[1].m_xPosition, V(32, -1, 5));

	// Moved within the frame: the points stay until the next frame's update.
	Kelvo_Matrix_3x3 xTurned;
	Kelvo_Euler_3(0.0f, 3.14159265f / 2.0f, 0.0f).ToMatrix(xTurned);
	pxParent->SetPosition(V(50, 0, 5));
	pxParent->SetOrientation(xTurned);
	EXPECT_EQ(Collect(Around(V(51, -1, 5), 0.5f)), (std::vector<u32>{})) << "one update a frame";
	EXPECT_EQ(Collect(Around(V(31, -1, 5), 0.5f)), (std::vector<u32>{40}));
	++Kelvo_Timers::s_uFrameNumber;
	EXPECT_EQ(Collect(Around(V(31, -1, 5), 0.5f)), (std::vector<u32>{}));
	EXPECT_TRUE(rxRiding.UpdatePosition());
	EXPECT_NEAR((rxRiding.m_axNodes[1].m_xPosition - (V(2, -1, 0) * xTurned + V(50, 0, 5))).Magnitude(), 0.0f, 1e-5f);
	V xNormal;
	rxRiding.GetNormal(xNormal);
	EXPECT_NEAR((xNormal - V(0, 0, -1) * xTurned).Magnitude(), 0.0f, 1e-5f);
	EXPECT_GT((xNormal - V(0, 0, -1)).Magnitude(), 0.5f) << "turned with its parent";

	// The parent gone: not collected, last points kept, the normal unturned.
	const V xLast = rxRiding.m_axNodes[1].m_xPosition;
	delete pxParent;
	++Kelvo_Timers::s_uFrameNumber;
	EXPECT_EQ(Collect(Around(xLast, 0.5f)), (std::vector<u32>{}));
	EXPECT_EQ(rxRiding.m_axNodes[1].m_xPosition, xLast);
	rxRiding.GetNormal(xNormal);
	EXPECT_EQ(xNormal, V(0, 0, -1));

	Kelvo_Attractor_System::Reset();
	EXPECT_EQ(System().FindCompiledAttractor(10), nullptr);
	EXPECT_EQ(System().FindCompiledAttractor(40), nullptr);
	EXPECT_EQ(Collect(Kelvo_Bounding_Box(-1e6f, 1e6f, -1e6f, 1e6f, -1e6f, 1e6f)), (std::vector<u32>{}));
	Kelvo_Attractor_System::Reset();
	EXPECT_FALSE(System().HoldsAttractors()) << "a reset of an empty system changes nothing";
}

// Message 140 sets the masked bits of the listed attractors of both kinds, passing over 999 and IDs
// that match nothing; the flags go into the in-game chunk and come back from it, and a chunk whose
// counts differ from the level's changes nothing.
TEST_F(Kelvo_AttractorSystemTest, Message140AndTheInGameChunk)
{
	ASSERT_TRUE(LoadLevel(999)) << m_xDisc.LoadLog();
	Send140(0x1, 0x0, {10, 999, 77, 40});
	EXPECT_FALSE(System().FindCompiledAttractor(10)->IsEnabled());
	EXPECT_FALSE(System().FindCompiledAttractor(40)->IsEnabled());
	EXPECT_TRUE(System().FindCompiledAttractor(30)->IsEnabled());
	Send140(0x11, 0x11, {20});
	EXPECT_EQ(System().FindCompiledAttractor(20)->m_uFlags, 0x11u);
	EXPECT_EQ(Collect(Kelvo_Bounding_Box(-1, 25, -1, 1, -1, 1)), (std::vector<u32>{20, 30}));

	Kelvo_Chunk_Memory_Stream xSaved(64);
	Kelvo_Chunk_Attractors_InGame::Create(xSaved);
	const std::vector<u8> aucSaved(xSaved.GetBuffer(), xSaved.GetBuffer() + xSaved.GetPosition());
	const std::vector<u8> aucExpected = {'G', 'I', 'T', 'A', 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, // header
										 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 1,		 // three compiled
										 0, 0, 0, 1, 0, 0, 0, 0};								 // one riding
	EXPECT_EQ(aucSaved, aucExpected);

	Send140(0x1, 0x1, {10, 40});
	Send140(0x11, 0x0, {20, 30});
	EXPECT_TRUE(Restore(aucSaved));
	EXPECT_EQ(System().FindCompiledAttractor(10)->m_uFlags, 0u);
	EXPECT_EQ(System().FindCompiledAttractor(20)->m_uFlags, 0x11u);
	EXPECT_EQ(System().FindCompiledAttractor(30)->m_uFlags, 1u);
	EXPECT_EQ(System().FindCompiledAttractor(40)->m_uFlags, 0u);

	Send140(0x1, 0x1, {10, 40});
	for (size_t uCount : {size_t(16 + 3), size_t(16 + 19)})
	{
		std::vector<u8> aucOther = aucSaved;
		aucOther[uCount] = 2; // two compiled attractors saved, then two riding ones
		EXPECT_FALSE(Restore(aucOther));
		EXPECT_TRUE(System().FindCompiledAttractor(10)->IsEnabled()) << "nothing applied";
		EXPECT_TRUE(System().FindCompiledAttractor(40)->IsEnabled()) << "nothing applied";
	}
	std::vector<u8> aucCut(aucSaved.begin(), aucSaved.end() - 4);
	EXPECT_FALSE(Restore(aucCut));
	std::vector<u8> aucNewer = aucSaved;
	aucNewer[11] = 1;
	EXPECT_FALSE(Restore(aucNewer));
	EXPECT_TRUE(System().FindCompiledAttractor(10)->IsEnabled());
}
