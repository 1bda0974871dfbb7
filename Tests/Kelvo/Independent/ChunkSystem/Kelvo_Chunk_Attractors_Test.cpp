// The level's attractor chunk ATRT: the compiled and entity-relative attractors with their links,
// normals and flags by version, and the tree over the compiled ones, kept by the attractor system until
// its reset; bad input (old versions, a second chunk, counts past the body, records cut short, links
// past the table, a tree with more leaves than attractors) refused whole with a load-log line.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_AttractorChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuWall = 0x003791CA, kuWire = 0xC4627051;
// Where the body starts in a file of one chunk: the file header, then the chunk header.
constexpr size_t kuBody = 8 + 16;

Tool_Attractor Record(u32 uID, u32 uType, f32 x, u32 uFlags = 1)
{
	Tool_Attractor a;
	a.m_uType = uType;
	a.m_fRadius = 0.5f;
	a.m_axNodes[0] = V(x, 0, 1);
	a.m_axNodes[1] = V(x, -4, 1);
	a.m_uID = uID;
	a.m_xNormal = V(0, 0, -1);
	a.m_uFlags = uFlags;
	return a;
}

class Kelvo_ChunkAttractorsTest : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_Attractor_System::Initialise(); }
	void TearDown() override { Kelvo_Attractor_System::Shutdown(); }
	static std::vector<u8> File(const std::vector<Tool_Attractor>& axAttractors, s32 iVersion = 6,
								const std::vector<u32>& auLinks = {}, const std::vector<Tool_RelativeAttractor>& axRelative = {})
	{
		Tool_ChunkWriter xFile;
		Tool_AttractorChunkWriter::Write(xFile, axAttractors, iVersion, auLinks, axRelative);
		xFile.Terminator();
		return xFile.Data();
	}
	bool Load(const std::vector<u8>& aucFile) const { return m_xDisc.LoadChunkFile("levels/attractors.wii", aucFile); }
	static Kelvo_Attractor_System& System() { return *Kelvo_Attractor_System::s_pxInstance; }

	Test_Disc m_xDisc;
};

void PutU32(std::vector<u8>& auc, size_t uAt, u32 u)
{
	for (u32 b = 0; b < 4; ++b)
		auc[uAt + b] = u8(u >> (24 - 8 * b));
}
} // namespace

// A version-6 chunk written out by hand: two links, one wall attractor using both, its normal and a
// flag word with a bit beyond enabled; the writer makes the same bytes.
TEST_F(Kelvo_ChunkAttractorsTest, AVersionSixChunkGivesTheAttractorItsFieldsAndLinks)
{
	const std::vector<u8> aucBody = {
		0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9,			// two links: 7, 9
		0, 0, 0, 1,									// one compiled attractor
		0x00, 0x37, 0x91, 0xCA,						// the wall type
		0x3F, 0, 0, 0,								// radius 0.5
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, // node 0 (1, 2, 3)
		0x40, 0x80, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0,	// node 1 (4, -2, 0)
		0, 0, 0, 21,								// ID 21
		0, 0, 0, 2, 0, 0, 0, 0,						// two links from entry 0
		0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0x80, 0, 0,	// normal (0, 0, -1)
		0, 0, 0, 0x11,								// enabled and bit 0x10
		0, 0, 0, 0,									// no entity-relative attractors
		0, 0, 0, 0,									// a tree of one leaf, no nodes:
		0x3F, 0, 0, 0, 0x40, 0x90, 0, 0,			// its root box is the capsule's: x 0.5 to 4.5,
		0xC0, 0x20, 0, 0, 0x40, 0x20, 0, 0,			// y -2.5 to 2.5,
		0xBF, 0, 0, 0, 0x40, 0x60, 0, 0,			// z -0.5 to 3.5
	};
	Tool_ChunkWriter xHand;
	xHand.Begin("ATRT", 6).Bytes(aucBody.data(), u32(aucBody.size())).End().Terminator();
	Tool_Attractor xWall;
	xWall.m_uType = kuWall;
	xWall.m_fRadius = 0.5f;
	xWall.m_axNodes[0] = V(1, 2, 3);
	xWall.m_axNodes[1] = V(4, -2, 0);
	xWall.m_uID = 21;
	xWall.m_uNumLinks = 2;
	xWall.m_xNormal = V(0, 0, -1);
	xWall.m_uFlags = 0x11;
	EXPECT_EQ(File({xWall}, 6, {7, 9}), xHand.Data());

	ASSERT_TRUE(Load(xHand.Data())) << m_xDisc.LoadLog();
	ASSERT_EQ(System().GetNumCompiledAttractors(), 1u);
	const Kelvo_Attractor_Compiled* px = System().FindCompiledAttractor(21);
	ASSERT_NE(px, nullptr);
	EXPECT_EQ(px->m_xType, kuWall);
	EXPECT_EQ(px->m_fRadius, 0.5f);
	EXPECT_EQ(px->m_axNodes[0].m_xPosition, V(1, 2, 3));
	EXPECT_EQ(px->m_axNodes[1].m_xPosition, V(4, -2, 0));
	EXPECT_EQ(px->m_xNormal, V(0, 0, -1));
	EXPECT_EQ(px->m_uFlags, 0x11u);
	ASSERT_EQ(px->m_uNumLinks, 2u);
	ASSERT_NE(px->m_puLinks, nullptr);
	EXPECT_EQ(px->m_puLinks[0], 7u);
	EXPECT_EQ(px->m_puLinks[1], 9u);

	Kelvo_Attractor_System::Reset();
	EXPECT_EQ(System().FindCompiledAttractor(21), nullptr) << "a reset drops the level's attractors";
}

// Versions 3 and 4 carry no normal and no flags (every attractor enabled), 5 a normal; version 2 is
// refused. An attractor without links has no link pointer.
TEST_F(Kelvo_ChunkAttractorsTest, OlderVersionsLeaveOutTheNormalAndTheFlags)
{
	for (s32 iVersion : {3, 4, 5, 6})
	{
		SCOPED_TRACE(iVersion);
		Kelvo_Attractor_System::Reset();
		ASSERT_TRUE(Load(File({Record(31, kuWire, 1.0f, 0), Record(32, kuWall, 2.0f, 0)}, iVersion))) << m_xDisc.LoadLog();
		ASSERT_EQ(System().GetNumCompiledAttractors(), 2u);
		const Kelvo_Attractor_Compiled* px = System().FindCompiledAttractor(32);
		ASSERT_NE(px, nullptr);
		EXPECT_EQ(px->m_axNodes[1].m_xPosition, V(2, -4, 1));
		EXPECT_EQ(px->m_xNormal, iVersion >= 5 ? V(0, 0, -1) : V(0, 0, 0));
		EXPECT_EQ(px->IsEnabled(), iVersion < 6) << "flags 0 from version 6, enabled before";
		EXPECT_EQ(px->m_puLinks, nullptr);
	}
	Kelvo_Attractor_System::Reset();
	EXPECT_FALSE(Load(File({Record(31, kuWire, 1.0f)}, 2)));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\attractors.wii: chunk ATRT refused: ", {"version 2 is older than 3"}));
	EXPECT_EQ(System().GetNumCompiledAttractors(), 0u);
}

// A second chunk, counts past the body, a record cut short, links running past the table and a tree
// with more leaves than attractors refuse the chunk whole: the attractors loaded before stay, and a
// refused first chunk leaves none.
TEST_F(Kelvo_ChunkAttractorsTest, BadCountsShortRecordsAndStrayLinksRefuseTheChunkWhole)
{
	ASSERT_TRUE(Load(File({Record(11, kuWall, 0.0f)})));
	EXPECT_FALSE(Load(File({Record(31, kuWire, 1.0f)})));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\attractors.wii: chunk ATRT refused: ", {"loaded already"}));
	EXPECT_NE(System().FindCompiledAttractor(11), nullptr);
	EXPECT_EQ(System().FindCompiledAttractor(31), nullptr);
	Kelvo_Attractor_System::Reset();
	const std::vector<Tool_Attractor> axTwo = {Record(31, kuWire, 1.0f), Record(32, kuWall, 2.0f)};
	struct Case
	{
		const char* m_szName;
		std::vector<u8> m_aucFile;
		const char* m_szWhy;
	};
	std::vector<Case> axCases;
	{
		std::vector<u8> auc = File(axTwo);
		PutU32(auc, kuBody + 4, u32(-1));
		axCases.push_back({"a negative count", auc, "attractors do not fit"});
	}
	{
		std::vector<u8> auc = File(axTwo);
		PutU32(auc, kuBody + 4, 3);
		axCases.push_back({"a count one past the body", auc, "attractors do not fit"});
		PutU32(auc, kuBody + 4, 2);
		// The relative count follows the two compiled records of 56 bytes each.
		PutU32(auc, kuBody + 8 + 2 * 56, u32(-2));
		axCases.push_back({"a negative relative count", auc, "-2 entity-relative attractors do not fit"});
	}
	{
		std::vector<u8> auc = File(axTwo);
		PutU32(auc, kuBody + 4, 0x7FFFFFFF);
		axCases.push_back({"a huge count", auc, "attractors do not fit"});
	}
	{
		std::vector<u8> auc = File(axTwo);
		PutU32(auc, kuBody, 0x40000000);
		axCases.push_back({"a huge link count", auc, "links do not fit"});
	}
	{
		// Two records of one link each (4 bytes past the least a record takes); the second loses its
		// last 4 bytes and the trailer, so that the count still fits the body.
		std::vector<Tool_Attractor> axLinked = axTwo;
		for (Tool_Attractor& rx : axLinked)
			rx.m_uNumLinks = 1;
		std::vector<u8> auc = File(axLinked, 6, {5});
		const size_t uCut = 4 + 4 + 40; // the flags, the relative count, a tree of one node
		auc.erase(auc.end() - 16 - uCut, auc.end() - 16);
		PutU32(auc, 8 + 4, u32(auc.size() - 8 - 16)); // the chunk's size, header included
		axCases.push_back({"the second record cut short", auc, "attractor 1 of 2 is cut short"});
	}
	{
		Tool_Attractor xStray = Record(31, kuWire, 1.0f);
		xStray.m_uNumLinks = 2;
		xStray.m_uFirstLink = 1;
		axCases.push_back({"links past the table", File({xStray}, 6, {5, 6}), "2 links from 1 run past its 2-entry link table"});
	}
	{
		Tool_Attractor xStray = Record(31, kuWire, 1.0f);
		xStray.m_uNumLinks = 0xFFFFFFFF;
		xStray.m_uFirstLink = 1;
		axCases.push_back({"a link count that wraps", File({xStray}, 6, {5, 6}), "run past its 2-entry link table"});
	}
	{
		Tool_RelativeAttractor xStray{Record(41, kuWire, 1.0f), 7};
		xStray.m_xAttractor.m_uNumLinks = 3;
		axCases.push_back({"relative links past the table", File({}, 6, {5, 6}, {xStray}),
						   "entity-relative attractor 0's 3 links from 0 run past its 2-entry link table"});
	}
	{
		// Two attractors make a tree of one node; a count of 3 nodes claims four leaves (12 bytes more
		// give it its second double node).
		std::vector<u8> auc = File(axTwo);
		const size_t uTree = auc.size() - 16 - (4 + 24 + 12);
		PutU32(auc, uTree, 3);
		auc.insert(auc.end() - 16, 12, 0);
		PutU32(auc, 8 + 4, u32(auc.size() - 8 - 16));
		axCases.push_back({"more leaves than attractors", auc, "tree's 4 leaves are more than its 2 compiled attractors"});
	}
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		EXPECT_FALSE(Load(c.m_aucFile));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\attractors.wii: chunk ATRT refused: ", {c.m_szWhy, " at offset "}));
		EXPECT_FALSE(System().HoldsAttractors()) << "nothing half-applied";
		EXPECT_EQ(System().FindCompiledAttractor(31), nullptr);
	}
	EXPECT_TRUE(Load(File({}))) << "an empty chunk";
	EXPECT_FALSE(System().HoldsAttractors());
}
