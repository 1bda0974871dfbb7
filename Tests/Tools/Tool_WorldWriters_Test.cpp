// The visible world's writers, their bytes checked by hand against the layouts: the module list, the
// module tree, the module links and the fog in both versions.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Tools/Lib/Tool_FogChunkWriter.h"
#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"
#include "Tools/Lib/Tool_WeatherChunkWriter.h"

namespace
{
const std::vector<u8> kaucFileHeader = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' '};

std::vector<u8> File_WorldWriters(std::vector<u8> aucChunks)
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
	EXPECT_EQ(xFile.Data(), File_WorldWriters({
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
	EXPECT_EQ(xFile.Data(), File_WorldWriters({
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
	EXPECT_EQ(xFile.Data(), File_WorldWriters({
								' ', 'G', 'O', 'F', 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 3, // version 0, both flags
								' ', 'G', 'O', 'F', 0, 0, 0, 56, 0, 0, 0, 1, 0, 0, 0, 1, // version 1, fog on
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0,  // colour 1, 0, 0, 0.5
								0x40, 0, 0, 0, 0x40, 0x80, 0, 0,						  // planes 2 and 4
								0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,						  // far value 0.5, skybox 1
								0x3E, 0x80, 0, 0, 0x3F, 0x40, 0, 0}));					  // point 0.25, 0.75
}

TEST(Tool_WorldWritersTest, WeatherOfVersion9WithTwoOldRecordsAndVersion10)
{
	Tool_WeatherValues xValues;
	xValues.m_uSunFlags = 5;
	xValues.m_afSunPosition[0] = 1.0f;
	xValues.m_afSunColour[0] = 1.0f;
	xValues.m_afSunColour[1] = 0.5f;
	xValues.m_uGlowTint = 0xFF408020u;
	xValues.m_fGlowLevel = 0.5f;
	xValues.m_fHorizonGlareSizeDown = 2.0f;
	xValues.m_fHorizonGlareSizeUp = 0.25f;
	xValues.m_axOldRecords = {std::vector<u8>(36, 0x11), std::vector<u8>(36, 0x22)};
	Tool_ChunkWriter xFile;
	Tool_WeatherChunkWriter::Write(xFile, 9, xValues);
	xValues.m_axOldRecords.clear();
	Tool_WeatherChunkWriter::Write(xFile, 10, xValues);
	std::vector<u8> aucWanted = {'R', 'H', 'T', 'W', 0, 0, 0, 156, 0, 0, 0, 9, 0, 0, 0, 0, // 16 + 24 + 72 + 44 bytes
								 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // the old block: 2
	aucWanted.insert(aucWanted.end(), 36, 0x11);
	aucWanted.insert(aucWanted.end(), 36, 0x22);
	const std::vector<u8> aucSettings = {
		0, 0, 0, 5,												// sun flags
		0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,				// sun position 1, 0, 0
		0x3F, 0x80, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0,			// sun colour 1, 0.5, 0
		0xFF, 0x40, 0x80, 0x20,									// glow tint
		0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x3E, 0x80, 0, 0};		// glow level 0.5, glare 2 and 0.25
	aucWanted.insert(aucWanted.end(), aucSettings.begin(), aucSettings.end());
	const std::vector<u8> aucVersion10 = {'R', 'H', 'T', 'W', 0, 0, 0, 60, 0, 0, 0, 10, 0, 0, 0, 0};
	aucWanted.insert(aucWanted.end(), aucVersion10.begin(), aucVersion10.end());
	aucWanted.insert(aucWanted.end(), aucSettings.begin(), aucSettings.end());
	EXPECT_EQ(xFile.Data(), File_WorldWriters(aucWanted));
}
} // namespace

#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"

namespace
{
// Big-endian words and halves, for laying out expected bytes.
struct Expected
{
	std::vector<u8> m_auc;
	Expected& W(std::initializer_list<u32> auWords)
	{
		for (u32 u : auWords)
			for (int i = 24; i >= 0; i -= 8)
				m_auc.push_back(u8(u >> i));
		return *this;
	}
	Expected& H(std::initializer_list<u16> ausHalves)
	{
		for (u16 us : ausHalves)
			m_auc.push_back(u8(us >> 8)), m_auc.push_back(u8(us));
		return *this;
	}
	Expected& B(std::initializer_list<u8> aucBytes)
	{
		m_auc.insert(m_auc.end(), aucBytes);
		return *this;
	}
};

constexpr u32 kuOne_WorldWriters = 0x3F800000, kuMinusOne = 0xBF800000;

// One triangle of three vertices, one normal, strip flags 5 and file material 7.
Tool_EnvironmentMeshWriter::Environment Triangle(const std::array<u8, 3>& aucColour)
{
	Tool_EnvironmentMeshWriter::Environment xEnv;
	xEnv.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	Tool_EnvironmentMeshWriter::Mesh xMesh;
	xMesh.m_xBox = Kelvo_Bounding_Box(0, 1, 0, 1, 0, 0);
	xMesh.m_axPositions = {Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(0, 1, 0)};
	for (u16 i = 0; i < 3; ++i)
	{
		Tool_EnvironmentMeshWriter::Vertex xVertex;
		xVertex.m_usPosition = i;
		std::copy(aucColour.begin(), aucColour.end(), xVertex.m_aucColour);
		xVertex.m_asTexCoord[0] = s16(i == 1 ? 1024 : 0);
		xVertex.m_asTexCoord[1] = s16(i == 2 ? 1024 : 0);
		xMesh.m_axVertices.push_back(xVertex);
	}
	xMesh.m_axStrips = {Tool_EnvironmentMeshWriter::Strip{5, 7, {0, 1, 2}}};
	xEnv.m_axMeshes = {xMesh};
	return xEnv;
}

TEST(Tool_WorldWritersTest, TheMeshResourceOfVersionZero)
{
	Expected x;
	x.W({0, 1, 1, 3, 3, 2, 3});						   // version, meshes, normals, positions, vertices, indices, colour bytes
	x.W({0, 0, kuMinusOne});						   // the normal table
	x.W({3, 3, 1, 0, kuOne_WorldWriters, 0, kuOne_WorldWriters, 0, 0});		   // counts and box
	x.W({0, 0, 0, kuOne_WorldWriters, 0, 0, 0, kuOne_WorldWriters, 0});		   // positions
	x.H({0, 1, 2});									   // position map
	x.H({0, 0, 0x400, 0, 0, 0x400});				   // texture coordinates
	x.B({1, 2, 3, 1, 2, 3, 1, 2, 3}).B({0, 0, 0});	   // colours, normal indices
	x.W({0x05000003, 2, 7}).H({0x8000, 2});			   // the strip: flags and count, entries, material, one run
	EXPECT_EQ(Tool_EnvironmentMeshWriter::Data(0, 0, Triangle({1, 2, 3})), x.m_auc);
}

TEST(Tool_WorldWritersTest, TheMeshResourceOfVersionOneWithEveryFlag)
{
	Expected x;
	x.W({1, 1, 7, 3, 3, 1, 32});				// version, meshes, flags, positions, vertices, normals, list bytes
	x.W({0, 0, kuMinusOne});					// the normal table
	x.W({3, 3, 1, 0, kuOne_WorldWriters, 0, kuOne_WorldWriters, 0, 0});	// counts and box
	x.W({0, 0, 0, kuOne_WorldWriters, 0, 0, 0, kuOne_WorldWriters, 0});	// positions
	x.H({0, 0, 0x400, 0, 0, 0x400});			// texture coordinates
	x.H({0xF800, 0xF800, 0xF800});				// RGB565 red
	x.W({5, 7, 3, 32});							// strip flags, material, vertices, list bytes
	x.B({0x98, 0, 3}).H({0}).B({0}).H({0, 0}).H({1}).B({0}).H({1, 1}).H({2}).B({0}).H({2, 2});
	x.B({0, 0, 0, 0, 0, 0, 0, 0});				// padding to 32
	const u32 uFlags = Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals |
					   Tool_EnvironmentMeshWriter::kuFlagRGB565;
	EXPECT_EQ(Tool_EnvironmentMeshWriter::Data(1, uFlags, Triangle({255, 0, 0})), x.m_auc);
}
} // namespace

namespace
{
// A tagged face carries its tag in its vertex colours' green, blue 4 and red keeping the light; a
// tagged box's five faces take five tags; a face's strip flags reach its strip.
TEST(Tool_WorldWritersTest, TaggedFacesCarryTheirTagsInGreen)
{
	Tool_VisibleWorldWriter xWorld;
	Tool_VisibleWorldWriter::Room xRoom;
	xRoom.m_xBox = Kelvo_Bounding_Box(-10, 10, -10, 10, -10, 10);
	xWorld.m_axRooms = {xRoom};
	xWorld.AddQuad(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(1, 0, 1), Kelvo_Vector_3(0, 0, 1), 0);
	xWorld.AddQuad(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(1, 0, 1), Kelvo_Vector_3(0, 0, 1), 0, 9);
	xWorld.AddBox(Kelvo_Vector_3(2, -1, 2), Kelvo_Vector_3(3, 0, 3), 0, 20);
	const Tool_EnvironmentMeshWriter::Mesh xMesh = xWorld.Meshes().m_axMeshes[0];
	ASSERT_EQ(xMesh.m_axVertices.size(), 7u * 4u);
	std::vector<std::array<u8, 3>> axColours;
	for (size_t f = 0; f < 7; ++f)
	{
		const Tool_EnvironmentMeshWriter::Vertex& rx = xMesh.m_axVertices[4 * f];
		axColours.push_back({rx.m_aucColour[0], rx.m_aucColour[1], rx.m_aucColour[2]});
		EXPECT_EQ(xMesh.m_axVertices[4 * f + 3].m_aucColour[1], rx.m_aucColour[1]) << "one tag a face";
	}
	const std::vector<std::array<u8, 3>> axExpected = {{128, 128, 128}, {128, 9, 4}, {128, 20, 4}, {70, 21, 4},
														{70, 22, 4},	{70, 23, 4},	{70, 24, 4}};
	EXPECT_EQ(axColours, axExpected);
	EXPECT_EQ(xMesh.m_axStrips[1].m_uFlags, 0u);
	xWorld.m_axFaces[1].m_uStripFlags = 1;
	EXPECT_EQ(xWorld.Meshes().m_axMeshes[0].m_axStrips[1].m_uFlags, 1u);
}
} // namespace
