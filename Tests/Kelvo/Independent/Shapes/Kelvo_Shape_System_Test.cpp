// The shape registry through the chunk loader: SHAP shapes with their parts in order, duplicates
// ignored, SHPD flags and boxes (replaced in place), reset, the writer's bytes, and bad chunks refused
// with a line in the load log and nothing registered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

namespace
{
typedef Tool_ShapeChunkWriter ShapeWriter;

class Kelvo_Shape_SystemTest : public ::testing::Test
{
protected:
	Kelvo_Shape_SystemTest() { Kelvo_Shape_System::Reset(); }
	~Kelvo_Shape_SystemTest() override { Kelvo_Shape_System::Reset(); }

	bool Load(const std::function<void(Tool_ChunkWriter&)>& fnWrite)
	{
		Tool_ChunkWriter xFile;
		fnWrite(xFile);
		return m_xDisc.LoadChunkFile("levels/shapes.wii", xFile.EndID().Data());
	}
	static const Kelvo_Shape* Shape(u32 uHash) { return Kelvo_Shape_System::s_xHandler.GetShape(uHash); }

	Test_Disc m_xDisc;
};

const Kelvo_Bounding_Box kxUnit(-1, 1, -1, 1, -1, 1);

// The chunk's bytes cut to uSize, its size word with them.
void Cut(std::vector<u8>& raucChunk, size_t uSize)
{
	raucChunk.resize(uSize);
	Test_PutU32(raucChunk, 4, u32(uSize));
}

TEST_F(Kelvo_Shape_SystemTest, ShapesHoldThePartsTheirFlagWordNamesInOrder)
{
	ShapeWriter::Shape xBare{0x100};
	ShapeWriter::Shape xRenderOnly{0x200};
	xRenderOnly.m_bRenderData = true;
	xRenderOnly.m_uFragmentHash = 0xF00D;
	ShapeWriter::Shape xWhole{0x300, Tool_ModuleListChunkWriter::BoxMesh(kxUnit), true, 0xBEEF,
					Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(0, 2, 0, 2, 0, 2))};
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		for (const ShapeWriter::Shape* pxShape : {&xBare, &xRenderOnly, &xWhole})
			ShapeWriter::WriteShape(rxOut, *pxShape);
	}));

	const Kelvo_Shape* pxBare = Shape(0x100);
	ASSERT_NE(pxBare, nullptr);
	EXPECT_EQ(pxBare->m_uHashID, 0x100u);
	EXPECT_EQ(pxBare->m_uFragmentHashID, 0u);
	EXPECT_FALSE(pxBare->m_pxLOSCollisionData || pxBare->m_pxDynamicsCollisionMesh || pxBare->m_pxRenderData ||
				 pxBare->m_pxDynamicsCollisionData);

	// 4 + 4 + 260 bytes, then the fragment hash directly behind them.
	const Kelvo_Shape* pxRenderOnly = Shape(0x200);
	ASSERT_NE(pxRenderOnly, nullptr);
	EXPECT_NE(pxRenderOnly->m_pxRenderData, nullptr);
	EXPECT_EQ(pxRenderOnly->m_uFragmentHashID, 0xF00Du);

	const Kelvo_Shape* pxWhole = Shape(0x300);
	ASSERT_NE(pxWhole, nullptr);
	ASSERT_NE(pxWhole->m_pxLOSCollisionData, nullptr);
	ASSERT_NE(pxWhole->m_pxDynamicsCollisionMesh, nullptr);
	EXPECT_EQ(pxWhole->m_pxLOSCollisionData->m_uNumberOfPolys, 6u);
	EXPECT_EQ(pxWhole->m_pxLOSCollisionData->m_xBoundingBox.MinX, -1.0f);
	EXPECT_EQ(pxWhole->m_pxDynamicsCollisionMesh->m_xBoundingBox.MaxX, 2.0f);
	EXPECT_EQ(pxWhole->m_uFragmentHashID, 0xBEEFu);
	EXPECT_EQ(Shape(0x400), nullptr);
}

TEST_F(Kelvo_Shape_SystemTest, DuplicatesShapeDataAndReset)
{
	ShapeWriter::Shape xFirst{0x100};
	xFirst.m_uFragmentHash = 1;
	ShapeWriter::Shape xSecond{0x100};
	xSecond.m_uFragmentHash = 2;
	const Kelvo_Bounding_Box xOther(0, 3, 0, 3, 0, 3);
	Load([&](Tool_ChunkWriter& rxOut) {
		ShapeWriter::WriteShapeData(rxOut, 0x100, 4, &kxUnit); // before its shape: nothing
		ShapeWriter::WriteShape(rxOut, xFirst);
		ShapeWriter::WriteShape(rxOut, xSecond);
	});
	const Kelvo_Shape* pxShape = Shape(0x100);
	ASSERT_NE(pxShape, nullptr);
	EXPECT_EQ(pxShape->m_uFragmentHashID, 1u) << "the first shape of a hash stays";
	EXPECT_EQ(pxShape->m_uFlags, 0u);
	EXPECT_EQ(pxShape->m_pxDynamicsCollisionData, nullptr);

	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { ShapeWriter::WriteShapeData(rxOut, 0x100, 5, &kxUnit); }));
	const Kelvo_Collision_Box* pxBox = pxShape->m_pxDynamicsCollisionData;
	ASSERT_NE(pxBox, nullptr);
	EXPECT_EQ(pxShape->m_uFlags, 5u);
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		ShapeWriter::WriteShapeData(rxOut, 0x100, 5, &xOther);
		ShapeWriter::WriteShapeData(rxOut, 0x999, 5, &xOther); // no such shape: passed over
	}));
	EXPECT_EQ(pxShape->m_pxDynamicsCollisionData, pxBox) << "the second box replaces the first in place";
	EXPECT_EQ(pxBox->m_xBoundingBox.MaxX, 3.0f);
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { ShapeWriter::WriteShapeData(rxOut, 0x100, 6, nullptr); }));
	EXPECT_EQ(pxShape->m_uFlags, 6u);
	EXPECT_EQ(pxShape->m_pxDynamicsCollisionData, pxBox) << "flags without bit 0 keep the box";

	Kelvo_Shape_System::Reset();
	EXPECT_EQ(Shape(0x100), nullptr);
}

TEST_F(Kelvo_Shape_SystemTest, TheWritersBytes)
{
	ShapeWriter::Shape xShape{0x01020304};
	xShape.m_uFragmentHash = 0xA0B0C0D0;
	Tool_ChunkWriter xOut;
	ShapeWriter::WriteShape(xOut, xShape);
	ShapeWriter::WriteShapeData(xOut, 0x01020304, 1, &kxUnit);
	const std::vector<u8> aucExpected = {
		'P', 'A', 'H', 'S', 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, // 28 bytes, version 0
		1, 2, 3, 4, 0, 0, 0, 4, 0xA0, 0xB0, 0xC0, 0xD0,			   // hash, parts: the fragment hash
		'D', 'P', 'H', 'S', 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, // 48 bytes
		1, 2, 3, 4, 0, 0, 0, 1,									   // hash, flags with a box
		0xBF, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0xBF, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0xBF, 0x80, 0, 0, 0x3F, 0x80, 0, 0};
	EXPECT_EQ(xOut.Body(), aucExpected);
}

TEST_F(Kelvo_Shape_SystemTest, BadChunksAreRefusedAndRegisterNothing)
{
	ShapeWriter::Shape xWhole{0x300, Tool_ModuleListChunkWriter::BoxMesh(kxUnit), true, 0xBEEF,
					Tool_ModuleListChunkWriter::BoxMesh(kxUnit)};
	Tool_ChunkWriter xGood;
	ShapeWriter::WriteShape(xGood, xWhole);
	const std::vector<u8> aucGood = xGood.Body();
	const u32 uFlagsAt = 20, uLOSVertexCountAt = 28;
	const struct
	{
		const char* m_szCase;
		std::function<void(std::vector<u8>&)> m_fnSpoil;
		const char* m_szLogged;
	} axCases[] = {
		{"a chunk cut after its hash", [](auto& d) { Cut(d, 20); }, "do not lie within"},
		{"a dynamics mesh past the chunk", [](auto& d) { Cut(d, d.size() - 8); }, "do not lie within"},
		{"a fragment hash past the chunk", [&](auto& d) { Cut(d, uFlagsAt + 6), d[uFlagsAt + 3] = 4; }, "do not lie within"},
		{"render data past the chunk", [&](auto& d) { Cut(d, uFlagsAt + 104), d[uFlagsAt + 3] = 2; }, "do not lie within"},
		{"a mesh count beyond the bytes", [&](auto& d) { d[uLOSVertexCountAt] = 0x7F; }, "chunk SHAP refused"},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Shape_System::Reset();
		std::vector<u8> aucBad = aucGood;
		rxCase.m_fnSpoil(aucBad);
		Tool_ChunkWriter xFile;
		xFile.Bytes(aucBad.data(), u32(aucBad.size())).EndID();
		EXPECT_FALSE(m_xDisc.LoadChunkFile("levels/bad.wii", xFile.Data())) << rxCase.m_szCase;
		const std::string xLog = m_xDisc.LoadLog();
		const size_t uLine = xLog.rfind("levels\\bad.wii");
		ASSERT_NE(uLine, std::string::npos) << rxCase.m_szCase << "\n" << xLog;
		EXPECT_NE(xLog.find(rxCase.m_szLogged, uLine), std::string::npos) << rxCase.m_szCase << "\n" << xLog.substr(uLine);
		EXPECT_NE(xLog.find("offset", uLine), std::string::npos) << rxCase.m_szCase;
		EXPECT_EQ(Shape(0x300), nullptr) << rxCase.m_szCase;
	}

	// A box flag with no box: refused, the flags unchanged.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { ShapeWriter::WriteShape(rxOut, ShapeWriter::Shape{0x100}); }));
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& rxOut) { ShapeWriter::WriteShapeData(rxOut, 0x100, 1, nullptr); }));
	EXPECT_NE(m_xDisc.LoadLog().find("chunk SHPD refused"), std::string::npos);
	EXPECT_EQ(Shape(0x100)->m_uFlags, 0u);
	EXPECT_EQ(Shape(0x100)->m_pxDynamicsCollisionData, nullptr);
}
} // namespace
