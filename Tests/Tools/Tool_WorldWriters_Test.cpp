// The visible world's writers, their bytes checked by hand against the layouts: the module list, the
// module tree, the module links and the fog in both versions.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_FogChunkWriter.h"
#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"

namespace
{
const std::vector<u8> kaucFileHeader = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' '};

std::vector<u8> File(std::vector<u8> aucChunks)
{
	std::vector<u8> aucFile = kaucFileHeader;
	aucFile.insert(aucFile.end(), aucChunks.begin(), aucChunks.end());
	return aucFile;
}

TEST(Tool_WorldWritersTest, AModuleList)
{
	Tool_ModuleListChunkWriter::Module xModule;
	xModule.m_xName = "m";
	xModule.m_xPosition = Kelvo_Vector_3(1.0f, 2.0f, 3.0f);
	xModule.m_uRegion = 1;
	xModule.m_uReqdRegions = 2;
	xModule.m_uFlags = 4;
	Tool_ChunkWriter xFile;
	Tool_ModuleListChunkWriter::Write(xFile, "w", {xModule});
	EXPECT_EQ(xFile.Data(), File({
								'D', 'O', 'M', 'E', 0, 0, 0, 56, 0, 0, 0, 0, 0, 0, 0, 0, // 56 bytes, version 0
								0, 0, 0, 1,										  // one module
								'w', 0, 0, 0,									  // the environment
								'm', 0, 0, 0,									  // the module's name
								0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0,  // placement 1, 2, 3
								0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4,				  // region, required, flags
								0, 0, 0, 0}));									  // no collision data

	// With a mesh: its size, then its stored form.
	xModule.m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1));
	const std::vector<u8> aucMesh = Tool_ModuleListChunkWriter::CollisionBytes(*xModule.m_xCollision);
	Tool_ChunkWriter xWithMesh;
	Tool_ModuleListChunkWriter::Write(xWithMesh, "w", {xModule});
	const std::vector<u8> aucData = xWithMesh.Data();
	ASSERT_EQ(aucData.size(), 8 + 56 + aucMesh.size());
	EXPECT_EQ(aucData[8 + 55], u8(aucMesh.size()));
	EXPECT_EQ(std::vector<u8>(aucData.begin() + 64, aucData.end()), aucMesh);
	EXPECT_EQ(aucMesh[3], 9u) << "the mesh writer's version 9";
}

TEST(Tool_WorldWritersTest, AModuleTreeOfOneLeafAndLinks)
{
	Tool_ChunkWriter xFile;
	Tool_ModuleTreeChunkWriter::Write(xFile, {{Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 7}});
	Tool_ModuleLinkingChunkWriter::Write(xFile, {{3}, {}});
	EXPECT_EQ(xFile.Data(), File({
								'B', 'A', 'B', 'L', 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, // 48 bytes, version 0
								0, 0, 0, 0,										  // no nodes
								0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
								0, 0, 0, 7,										  // leaf 0 is module 7
								'N', 'I', 'L', 'M', 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0, 0, // 32 bytes, version 1
								0, 0, 0, 2,										  // two modules
								0, 0, 0, 1, 0, 0, 0, 3,							  // module 0: one link, to 3
								0, 0, 0, 0}));									  // module 1: none
}

TEST(Tool_WorldWritersTest, FogOfBothVersions)
{
	Tool_FogValues xValues;
	xValues.m_afColour[0] = 1.0f;
	xValues.m_afColour[3] = 0.5f;
	xValues.m_fNearPlane = 2.0f;
	xValues.m_fFarPlane = 4.0f;
	xValues.m_fValueAtFarPlane = 0.5f;
	xValues.m_fSkyboxBlendFactor = 1.0f;
	xValues.m_afGraphPoint[0] = 0.25f;
	xValues.m_afGraphPoint[1] = 0.75f;
	Tool_ChunkWriter xFile;
	Tool_FogChunkWriter::Write(xFile, 0, Tool_FogChunkWriter::kuFlagFog | Tool_FogChunkWriter::kuFlagGraphFog, xValues);
	Tool_FogChunkWriter::Write(xFile, 1, Tool_FogChunkWriter::kuFlagFog, xValues);
	EXPECT_EQ(xFile.Data(), File({
								' ', 'G', 'O', 'F', 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 3, // version 0, both flags
								' ', 'G', 'O', 'F', 0, 0, 0, 56, 0, 0, 0, 1, 0, 0, 0, 1, // version 1, fog on
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0,  // colour 1, 0, 0, 0.5
								0x40, 0, 0, 0, 0x40, 0x80, 0, 0,						  // planes 2 and 4
								0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,						  // far value 0.5, skybox 1
								0x3E, 0x80, 0, 0, 0x3F, 0x40, 0, 0}));					  // point 0.25, 0.75
}
} // namespace
