// Animation tables from ATBL and ATEX chunks over the real loader: pages, inheritance with 48, the
// decline rules, flags, the entry reads, and bad input refused with a load-log line.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"

namespace
{
using Writer = Tool_AnimTableWriter;
constexpr u32 kuNone = Kelvo_AnimTable::kuNoAnimation;

class Kelvo_AnimTableTest : public ::testing::Test
{
protected:
	~Kelvo_AnimTableTest() override { Kelvo_AnimTable_System::Reset(); }
	static Kelvo_AnimTable* Table(u32 uHash) { return Kelvo_AnimTable_System::s_xHandler.GetTable(uHash); }
	Test_HierarchyLoad m_xLoad;
};

TEST_F(Kelvo_AnimTableTest, PagesInheritanceAndDeclines)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("ATBL", 5).S32(2).S32(2).End(); // empty: taken, nothing made
	// The parent, 2 x 2 with flags; the child, 2 x 3, inheriting where it gives 48.
	Writer::WriteATBL(xFile, 5, 100, std::nullopt, 7, {2, 2, {11, 12, 13, 14}, {0x80, 0, 0x40, 0xC0}});
	Writer::WriteATBL(xFile, 4, 200, 100u, 7, {2, 3, {48, 22, 23, 48, 48, 26}, {}});
	// A second chunk for page 0 of the child: declined, its first entry being filled.
	Writer::WriteATBL(xFile, 4, 200, std::nullopt, 7, {2, 3, {91, 92, 93, 94, 95, 96}, {}});
	// A child smaller than its parent: declined (the table itself is made, empty).
	Writer::WriteATBL(xFile, 4, 300, 100u, 7, {1, 2, {31, 32}, {}});
	m_xLoad.Load(xFile);
	EXPECT_EQ(m_xLoad.LoadLog(), "");
	const Kelvo_AnimTable* pxParent = Table(100);
	const Kelvo_AnimTable* pxChild = Table(200);
	ASSERT_NE(pxParent, nullptr);
	ASSERT_NE(pxChild, nullptr);
	EXPECT_EQ(pxChild->m_uNoOfWeaponStates, 1u);
	const u32 auChild[] = {11, 22, 23, 13, 14, 26};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(pxChild->GetAnimationHash(0, i / 3, i % 3), auChild[i]) << i;
	// Reads outside the table, or of a page without entries, give 3507; flags their defaults.
	EXPECT_EQ(pxChild->GetAnimationHash(0, 2, 0), kuNone);
	EXPECT_EQ(pxChild->GetAnimationHash(0, 0, 3), kuNone);
	EXPECT_EQ(pxChild->GetAnimationHash(1, 0, 0), kuNone);
	EXPECT_TRUE(pxParent->GetAnimFlags(0, 0, 0).IsMirrored());
	EXPECT_TRUE(pxParent->GetAnimFlags(0, 1, 1).IsReversed() && pxParent->GetAnimFlags(0, 1, 1).IsMirrored());
	EXPECT_FALSE(pxParent->GetAnimFlags(0, 0, 1).IsMirrored());
	EXPECT_EQ(&pxChild->GetAnimFlags(0, 0, 0), &Kelvo_AnimTable::s_xDefaultAnimFlags) << "no flags";
	EXPECT_EQ(&pxParent->GetAnimFlags(0, 5, 0), &Kelvo_AnimTable::s_xDefaultAnimFlags);
	ASSERT_NE(Table(300), nullptr);
	EXPECT_EQ(Table(300)->m_uNoOfWeaponStates, 0u);
}

TEST_F(Kelvo_AnimTableTest, ExportedTables)
{
	Tool_ChunkWriter xFile;
	// Three pages: the first two kept, the third's hashes and flags read and dropped.
	Writer::WriteATEX(xFile, 1, 400, 1, 2,
					  {{1, 2, {41, 42}, {0x80, 0}}, {1, 2, {43, 44}, {0, 0x40}}, {1, 2, {45, 46}, {0xC0, 0xC0}}});
	Writer::WriteATEX(xFile, 0, 400, 1, 1, {{1, 1, {99}, {}}}); // already loaded: declined
	Writer::WriteATEX(xFile, 0, 500, 1, 1, {{1, 1, {51}, {}}});
	m_xLoad.Load(xFile);
	EXPECT_EQ(m_xLoad.LoadLog(), "");
	const Kelvo_AnimTable* pxTable = Table(400);
	ASSERT_NE(pxTable, nullptr);
	EXPECT_EQ(pxTable->m_uNoOfWeaponStates, 2u);
	EXPECT_EQ(pxTable->GetAnimationHash(0, 0, 1), 42u);
	EXPECT_EQ(pxTable->GetAnimationHash(1, 0, 0), 43u);
	EXPECT_EQ(pxTable->GetAnimationHash(2, 0, 0), kuNone);
	EXPECT_TRUE(pxTable->GetAnimFlags(0, 0, 0).IsMirrored());
	EXPECT_TRUE(pxTable->GetAnimFlags(1, 0, 1).IsReversed());
	EXPECT_FALSE(pxTable->GetAnimFlags(1, 0, 0).IsMirrored());
	EXPECT_EQ(Table(500)->GetAnimationHash(0, 0, 0), 51u);
	EXPECT_EQ(&Table(500)->GetAnimFlags(0, 0, 0), &Kelvo_AnimTable::s_xDefaultAnimFlags);
}

// A flag block larger than the grid of the table it fills (made earlier, smaller) fills what fits.
TEST_F(Kelvo_AnimTableTest, AFlagBlockLargerThanTheTableFillsWhatFits)
{
	Tool_ChunkWriter xFile;
	// The table is made 1 x 1 with its page unfilled; the ATBL of 2 x 2 then fills it.
	Writer::WriteATEX(xFile, 0, 700, 1, 1, {{1, 1, {0}, {}}});
	Writer::WriteATBL(xFile, 5, 700, std::nullopt, 7, {2, 2, {71, 72, 73, 74}, {0x80, 0x40, 0x40, 0x40}});
	m_xLoad.Load(xFile);
	const Kelvo_AnimTable* pxTable = Table(700);
	ASSERT_NE(pxTable, nullptr);
	EXPECT_EQ(pxTable->GetAnimationHash(0, 0, 0), 71u);
	EXPECT_TRUE(pxTable->GetAnimFlags(0, 0, 0).IsMirrored());
	EXPECT_EQ(pxTable->m_ppxAnimFlags[0].size(), 1u);
}

TEST_F(Kelvo_AnimTableTest, BadInputIsRefusedWithALine)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("ATBL", 4).S32(-1).S32(2).U32(800).U32(0).U32(7).End();
	xFile.Begin("ATBL", 4).S32(0x10000).S32(0x10000).U32(801).U32(0).U32(7).U32(1).End();
	xFile.Begin("ATBL", 4).S32(2).S32(2).U32(802).End();
	xFile.Begin("ATEX", 0).U32(803).S32(1).S32(-2).S32(1).End();
	xFile.Begin("ATEX", 0).U32(804).S32(0x7FFFFFFF).S32(0x7FFFFFFF).S32(4).U32(1).End();
	xFile.Begin("ATEX", 1, 0x1).U32(805).S32(1).S32(1).S32(2).U32(1).U32(2).End(); // flags missing
	xFile.Begin("ATEX", 0).U32(806).End();
	m_xLoad.Load(xFile);
	const std::string xLog = m_xLoad.LoadLog();
	for (const char* szLine : {"chunk ATBL refused: a negative grid", "chunk ATBL refused: its grid runs past the body",
							   "chunk ATEX refused: a negative count", "chunk ATEX refused: its pages run past the body",
							   "chunk ATEX refused: its body is cut short"})
		EXPECT_NE(xLog.find(szLine), std::string::npos) << szLine << "\n" << xLog;
	for (u32 uHash = 800; uHash <= 806; ++uHash)
		EXPECT_EQ(Table(uHash), nullptr) << uHash;
}

// Counts whose byte count or entry count would wrap: 2^30 pages of 2^30 x 64 entries (2^66 entries,
// 0 in 64 bits) and 2^30 pages of 2^16 x 2^16 (a grid of 2^32 entries, 0 in the table's 32 bits) pass
// no check; a table of no pages but a grid of 2^32 entries is not made, so the ATBL page after it makes
// its own table. A grid of 2^20 entries is the most a table takes.
TEST_F(Kelvo_AnimTableTest, CountsWhoseProductsWrapAreRefused)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("ATEX", 0).U32(810).S32(0x40000000).S32(0x40000000).S32(0x40).End();
	xFile.Begin("ATEX", 0).U32(811).S32(0x40000000).S32(0x10000).S32(0x10000).End();
	xFile.Begin("ATBL", 4).S32(0x10000).S32(0x10000).U32(812).U32(0).U32(7).End();
	xFile.Begin("ATEX", 0).U32(813).S32(0).S32(0x10000).S32(0x10000).End();
	Writer::WriteATBL(xFile, 4, 813, std::nullopt, 7, {1, 1, {55}, {}});
	xFile.Begin("ATEX", 0).U32(814).S32(0).S32(1024).S32(1024).End();
	xFile.Begin("ATEX", 0).U32(815).S32(0).S32(1025).S32(1024).End();
	m_xLoad.Load(xFile);
	const std::string xLog = m_xLoad.LoadLog();
	size_t uLines = 0;
	for (size_t uAt = 0; (uAt = xLog.find("its grid has more entries than a table holds", uAt)) != std::string::npos; ++uAt)
		++uLines;
	EXPECT_EQ(uLines, 5u) << xLog;
	for (u32 uHash : {810u, 811u, 812u, 815u})
		EXPECT_EQ(Table(uHash), nullptr) << uHash;
	ASSERT_NE(Table(813), nullptr);
	EXPECT_EQ(Table(813)->GetEntryCount(), 1u) << "made by the ATBL page";
	EXPECT_EQ(Table(813)->GetAnimationHash(0, 0, 0), 55u);
	ASSERT_NE(Table(814), nullptr);
	EXPECT_EQ(Table(814)->GetEntryCount(), 1u << 20);
	EXPECT_FALSE(Table(814)->HasPage(0));
}
} // namespace
