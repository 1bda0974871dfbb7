// Environment geometry: both versions of the mesh resource read into the shared arrays, the display
// lists built (sizes, padding, runs and joins), drawn for the cameras and modules that see them with
// vertex colours and dynamic lights, and bad resources refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_EnvironmentMeshes.h"
#include "Tests/Support/Test_EngineLook.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Tool_EnvironmentMeshWriter EnvironmentWriter;
const Kelvo_Bounding_Box kxAround(-50, 50, -50, 50, -50, 50);

class Kelvo_GX_EnvironmentTest : public ::testing::Test
{
protected:
	Kelvo_GX_EnvironmentTest()
	{
		m_xDisc.Write("graphics/white_pixel.tpl", Tool_WriteOnePixelTPL());
		m_xDisc.Write("graphics/plain.tpl", Tool_WriteOnePixelTPL());
		Kelvo_Material_System::Initialise();
		Reset();
		Kelvo_Photon_System::Initialise();
	}
	~Kelvo_GX_EnvironmentTest() override
	{
		Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;
		dbg_bUseDisplayLists = true;
	}
	static void Reset()
	{
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Texture_Management::Reset();
	}
	// The level of the meshes (one module box each) loaded, and camera 0 at the origin looking along +Z.
	// Material 0 has the plain white texture unless the meshes name their own.
	bool Load(Test_EnvironmentMeshes xMeshes, u32 uVersion, u32 uFlags,
			  const std::vector<Kelvo_Bounding_Box>& axBoxes = {kxAround})
	{
		Reset();
		if (xMeshes.m_axMaterials.empty())
		{
			xMeshes.m_axTextures = {"plain.bmp"};
			xMeshes.m_axMaterials.resize(1);
			xMeshes.m_axMaterials[0].m_aiTexture[0] = 0;
		}
		Tool_ChunkWriter xFile;
		xMeshes.WriteLevel(xFile, axBoxes, uVersion, uFlags);
		const bool bClean = m_xDisc.LoadChunkFile("envs/meshes.wii", xFile.Data());
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Module_System::Update(nullptr, nullptr);
		return bClean;
	}
	// One frame of the environment; the colours at the given pixels as RGB.
	static std::vector<u32> Draw(const std::vector<std::pair<u16, u16>>& axPixels)
	{
		std::vector<u32> auColours;
		Test_Render::Frame([&] {
			Kelvo_GX_Environment::Render();
			for (const auto& [x, y] : axPixels)
			{
				u32 uARGB = 0;
				GXPeekARGB(x, y, &uARGB);
				auColours.push_back(uARGB & 0xFFFFFF);
			}
		});
		return auColours;
	}
	static u32 Centre() { return Draw({{320, 240}})[0]; }

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Test_EngineLook m_xEngineLook; // the engine's renders, whatever start-up installed
};

bool Near_GXEnvironment(u32 uRGB, u32 uExpected, int iTolerance = 3)
{
	for (int s = 0; s < 24; s += 8)
		if (std::abs(int((uRGB >> s) & 0xFF) - int((uExpected >> s) & 0xFF)) > iTolerance)
			return false;
	return true;
}

TEST_F(Kelvo_GX_EnvironmentTest, VersionZeroBuildsItsListsWithTheirSizesAndPadding)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {10, 20, 30});
	xMeshes.FacingQuad(1, 0, 0, 9, 1, {40, 50, 60});
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	ASSERT_TRUE(Load(xMeshes, 0, 0, {kxAround, kxAround})) << m_xDisc.LoadLog();
	ASSERT_TRUE(Kelvo_GX_Environment::s_bInitialised);
	ASSERT_EQ(Kelvo_GX_Environment::s_uNumberOfMeshes, 2u);
	EXPECT_EQ(Kelvo_GX_Environment::s_uExportFlags, 2u) << "version 0 has normals, 3-byte colours";
	const Kelvo_GX_Env_Mesh& rxMesh = Kelvo_GX_Environment::s_pxMeshStorage[1];
	EXPECT_EQ(rxMesh.m_pxPositions, Kelvo_GX_Environment::s_pxAllPositions + 4 * 12) << "running offsets";
	EXPECT_EQ(rxMesh.m_pcColours, Kelvo_GX_Environment::s_pcAllColours + 4 * 3);
	EXPECT_EQ(rxMesh.m_xBB.MinZ, 9.0f);
	EXPECT_FALSE(rxMesh.m_bUsesCollisionMesh);
	// 0x98, four vertices of 7 bytes (position, normal, colour, coordinates), zeros to 32 bytes.
	const Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[0];
	ASSERT_EQ(rxStrip.m_uDisplayListSize, 32u);
	EXPECT_EQ(rxStrip.m_pDisplayList, Kelvo_GX_Environment::s_pDisplayListMem + 32);
	const u8 aucList[32] = {0x98, 0, 4, 0, 0, 0, 0, 0, 0, 0, // vertex 0: position 0, normal 0, colour 0, coordinates 0
							0, 1, 0, 0, 1, 0, 1,			  // vertex 1
							0, 3, 0, 0, 3, 0, 3,			  // vertex 3
							0, 2, 0, 0, 2, 0, 2, 0};		  // vertex 2, then one byte of padding
	EXPECT_EQ(std::memcmp(rxStrip.m_pDisplayList, aucList, 32), 0);
	EXPECT_EQ(Kelvo_GX_Environment::s_uDisplayListMaxSize, 64u);
}

TEST_F(Kelvo_GX_EnvironmentTest, ListSizesRunsAndJoins)
{
	// 7 n + 3 already a multiple of 32 (n = 27): a whole 32 bytes of padding more.
	EXPECT_EQ(Kelvo_GX_Environment::DisplayListSize(27, 7), 224u);
	EXPECT_EQ(Kelvo_GX_Environment::DisplayListSize(28, 7), 224u);
	EXPECT_EQ(Kelvo_GX_Environment::DisplayListSize(0, 6), 32u);
	// Runs in two entries; a run followed by w, w + 1, w + 1 joins it.
	EXPECT_EQ(EnvironmentWriter::Compress({0, 1, 2, 2, 3, 3, 3, 4, 5, 9}), (std::vector<u16>{0x8000, 0x8002, 0x8003, 5, 9}));
	EXPECT_EQ(EnvironmentWriter::Compress({4, 2, 1}), (std::vector<u16>{4, 2, 1}));

	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {10, 20, 30});
	xMeshes.FacingQuad(0, 3, 0, 5, 1, {10, 20, 30});
	auto& rxMesh = xMeshes.m_xEnvironment.m_axMeshes[0];
	rxMesh.m_axStrips = {EnvironmentWriter::Strip{0, 0, {0, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7}}};
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	ASSERT_TRUE(Load(xMeshes, 0, 0)) << m_xDisc.LoadLog();
	const Kelvo_GX_Env_Tristrip& rxStrip = Kelvo_GX_Environment::s_pxMeshStorage[0].m_pxStrips[0];
	EXPECT_EQ(rxStrip.m_uCompressedIndices, 4u);
	std::vector<u16> ausSent;
	for (u32 v = 0; v < 11; ++v)
		ausSent.push_back(u16(rxStrip.m_pDisplayList[3 + 7 * v + 3] << 8 | rxStrip.m_pDisplayList[3 + 7 * v + 4]));
	EXPECT_EQ(ausSent, (std::vector<u16>{0, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7}));
}

TEST_F(Kelvo_GX_EnvironmentTest, VersionOneFlagsAndOtherVersions)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {10, 20, 30});
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	// The colour (10, 20, 30) doubled: 8-bit, or cut to RGB565 (8, 20, 24).
	const struct
	{
		u32 m_uFlags, m_uListBytes;
		bool m_bStream;
		u32 m_uCentre;
	} axCases[] = {{0, 32, true, 0x14283C},
				   {EnvironmentWriter::kuFlagNormals, 32, true, 0x14283C},
				   {EnvironmentWriter::kuFlagFinishedLists | EnvironmentWriter::kuFlagNormals, 32, false, 0x14283C},
				   {EnvironmentWriter::kuFlagFinishedLists | EnvironmentWriter::kuFlagRGB565, 32, false, 0x102830}};
	for (const auto& rx : axCases)
	{
		ASSERT_TRUE(Load(xMeshes, 1, rx.m_uFlags)) << rx.m_uFlags << "\n" << m_xDisc.LoadLog();
		EXPECT_EQ(Kelvo_GX_Environment::s_uExportFlags, rx.m_uFlags);
		const Kelvo_GX_Env_Tristrip& rxStrip = Kelvo_GX_Environment::s_pxMeshStorage[0].m_pxStrips[0];
		EXPECT_EQ(rxStrip.m_pusVtxIndices != nullptr, rx.m_bStream) << rx.m_uFlags;
		EXPECT_EQ(rxStrip.m_uDisplayListSize, rx.m_uListBytes) << rx.m_uFlags;
		EXPECT_EQ(rxStrip.m_pDisplayList[(rx.m_uFlags & EnvironmentWriter::kuFlagNormals) ? 11 : 10], 1) << "7 or 6 bytes a vertex";
		EXPECT_TRUE(Near_GXEnvironment(Centre(), rx.m_uCentre, 1)) << rx.m_uFlags << " " << std::hex << Centre();
		// Colours are kept three bytes a vertex; RGB565 ones widened as the graphics processor widens them.
		const u8* pucColour = Kelvo_GX_Environment::s_pxMeshStorage[0].m_pcColours + 3 * 3;
		const bool b565 = rx.m_uFlags & EnvironmentWriter::kuFlagRGB565;
		EXPECT_EQ((std::vector<u8>{pucColour[0], pucColour[1], pucColour[2]}),
				  (b565 ? std::vector<u8>{8, 20, 24} : std::vector<u8>{10, 20, 30}))
			<< rx.m_uFlags;
	}
	// Another version: nothing more is read, an empty store that counts as initialised.
	std::vector<u8> aucData = EnvironmentWriter::Data(1, 0, xMeshes.m_xEnvironment);
	aucData[3] = 2;
	EXPECT_EQ(Kelvo_GX_Environment::Initialise(aucData.data(), u32(aucData.size()), "test", 0), 1);
	EXPECT_TRUE(Kelvo_GX_Environment::s_bInitialised);
	EXPECT_EQ(Kelvo_GX_Environment::s_uNumberOfMeshes, 0u);
	EXPECT_EQ(Centre(), 0u) << "the module has no mesh: nothing is drawn";
}

TEST_F(Kelvo_GX_EnvironmentTest, VertexColoursCamerasAndModules)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {100, 60, 20});
	xMeshes.FacingQuad(1, 0, 0, 4, 0.5f, {20, 20, 120});
	ASSERT_TRUE(Load(xMeshes, 1, EnvironmentWriter::kuFlagFinishedLists, {kxAround, kxAround})) << m_xDisc.LoadLog();
	// No texture, no light: the vertex colour (channel 0) doubled by the material's stage.
	const std::vector<u32> auDrawn = Draw({{320, 240}, {320, 190}, {100, 240}});
	EXPECT_TRUE(Near_GXEnvironment(auDrawn[0], 0x2828F0, 1)) << std::hex << auDrawn[0] << " the nearer quad of the second module";
	EXPECT_TRUE(Near_GXEnvironment(auDrawn[1], 0xC87828, 1)) << std::hex << auDrawn[1];
	EXPECT_EQ(auDrawn[2], 0u);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_ENV], 4) << "two per strip";
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[3], Kelvo_Overlay_Quad::s_iWhiteTexture)
		<< "the white texture stands in for the attenuation map";
	// A module out of the camera's render list is not drawn.
	Kelvo_Module_System::s_xHandler.RenderList[1] = 0;
	EXPECT_TRUE(Near_GXEnvironment(Centre(), 0xC87828, 1));
	// An inactive camera is skipped.
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = false;
	EXPECT_EQ(Centre(), 0u);
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = true;
	// Seen from behind, the strip's faces run clockwise and are culled.
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 10));
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1));
	Kelvo_Module_System::Update(nullptr, nullptr);
	EXPECT_EQ(Centre(), 0u);
}

TEST_F(Kelvo_GX_EnvironmentTest, DrawingWithoutListsAndAfterFormatZeroChanged)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {100, 60, 20});
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	for (u32 uFlags : {0u, EnvironmentWriter::kuFlagNormals | EnvironmentWriter::kuFlagRGB565})
	{
		ASSERT_TRUE(Load(xMeshes, 1, uFlags)) << m_xDisc.LoadLog();
		const u32 uWithLists = Centre();
		dbg_bUseDisplayLists = false;
		EXPECT_EQ(Centre(), uWithLists) << "the vertices sent one by one, as the description has them";
		dbg_bUseDisplayLists = true;
		// Another library set format 0's colours for itself: the draw sets them back.
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
		EXPECT_EQ(Centre(), uWithLists) << uFlags;
	}
}

TEST_F(Kelvo_GX_EnvironmentTest, ADynamicLightAddsItsColourByItsDiffuseTerm)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {40, 40, 40});
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	ASSERT_TRUE(Load(xMeshes, 1, EnvironmentWriter::kuFlagNormals)) << m_xDisc.LoadLog();
	const u32 uUnlit = Centre();
	EXPECT_TRUE(Near_GXEnvironment(uUnlit, 0x505050)) << std::hex << uUnlit;
	// No light near: the material's stages alone, from stage 0 and coordinate 0 (the vertex colour).
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucNumStages, 1u);
	EXPECT_EQ(g_xHostGX.m_xTex.m_ucNumTexGens, 1u);
	Kelvo_Photon* pxRed = Kelvo_Photon_System::CreatePhoton();
	pxRed->m_xPosition = Kelvo_Vector_3(0, 0, 2);
	pxRed->m_fRange = 10.0f;
	pxRed->m_fR = 1.0f;
	pxRed->m_fG = pxRed->m_fB = 0.0f;
	const u32 uLit = Centre();
	EXPECT_GT(int(uLit >> 16), int(uUnlit >> 16) + 60) << std::hex << uLit;
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucNumStages, 4u) << "three stages of the light, then the material's";
	EXPECT_EQ(g_xHostGX.m_xTex.m_ucNumTexGens, 3u) << "two coordinates of the light, then the material's";
	EXPECT_TRUE(Near_GXEnvironment(uLit & 0xFFFF, 0x5050)) << std::hex << uLit;
	// Marked not to light the environment: ignored.
	pxRed->m_uFlags |= Kelvo_Photon::kuDontLightEnv;
	EXPECT_EQ(Centre(), uUnlit);
}
} // namespace

namespace
{
void PutU32(std::vector<u8>& raucData, size_t uAt, u32 u)
{
	for (int i = 0; i < 4; ++i)
		raucData[uAt + i] = u8(u >> (24 - 8 * i));
}
void PutU16(std::vector<u8>& raucData, size_t uAt, u16 us)
{
	raucData[uAt] = u8(us >> 8);
	raucData[uAt + 1] = u8(us);
}

// One quad ([0, 1, 3, 2] compressed to 0x8000, 1, 3, 2) and one normal. Version 0 lays it out at:
// 4 meshes, 8 normals, 12 positions, 16 vertices, 20 indices, 24 colour size; the mesh at 40 (its
// position map at 124, normal indices at 160), its strip at 164 (its stream at 176). Version 1 with
// finished lists and normals: 24 list bytes, the strip at 152 (its vertex count at 160), its list at 168.
TEST_F(Kelvo_GX_EnvironmentTest, BadResourcesAreRefusedWhole)
{
	Test_EnvironmentMeshes xMeshes;
	xMeshes.FacingQuad(0, 0, 0, 5, 1, {10, 20, 30});
	xMeshes.m_xEnvironment.m_axNormals = {Kelvo_Vector_3(0, 0, -1)};
	const std::vector<u8> aucVersion0 = EnvironmentWriter::Data(0, 0, xMeshes.m_xEnvironment);
	const std::vector<u8> aucFinished = EnvironmentWriter::Data(1, EnvironmentWriter::kuFlagFinishedLists | EnvironmentWriter::kuFlagNormals, xMeshes.m_xEnvironment);
	ASSERT_EQ(aucVersion0.size(), 184u);
	ASSERT_EQ(aucFinished.size(), 200u);
	ASSERT_EQ(aucFinished[168], 0x98);
	ASSERT_EQ(Kelvo_GX_Environment::Initialise(aucVersion0.data(), u32(aucVersion0.size()), "good", 0), 1);
	const Kelvo_GX_Env_Mesh* pxGood = Kelvo_GX_Environment::s_pxMeshStorage;

	const struct
	{
		const char* m_szCase;
		bool m_bFinished;
		std::function<void(std::vector<u8>&)> m_fnSpoil;
		const char* m_szLogged;
	} axCases[] = {
		{"colours of 4 bytes", false, [](auto& d) { PutU32(d, 24, 4); }, "neither 2 nor 3 bytes"},
		{"a mesh count past the data", false, [](auto& d) { PutU32(d, 4, 0x10000000); }, "larger than the data"},
		{"a total past the data", false, [](auto& d) { PutU32(d, 16, 0x40000000); }, "larger than the data"},
		{"positions past their total", false, [](auto& d) { PutU32(d, 12, 3); }, "pass the declared totals"},
		{"a stream past its total", false, [](auto& d) { PutU32(d, 20, 3); }, "index stream passes the declared total"},
		{"a run going backwards", false, [](auto& d) { PutU16(d, 176, 0x8001), PutU16(d, 178, 0); }, "runs backwards"},
		{"a vertex past the vertices", false, [](auto& d) { PutU16(d, 180, 9); }, "runs backwards"},
		{"a stream short of n", false, [](auto& d) { PutU32(d, 164, 6); }, "short of its count"},
		{"a run past n", false, [](auto& d) { PutU32(d, 164, 1); }, "short of its count"},
		{"a strip of 65,536 vertices", false, [](auto& d) { PutU32(d, 164, 0x10000); }, "more than 65,535"},
		{"a map entry past the positions", false, [](auto& d) { PutU16(d, 124, 4); }, "position map entry"},
		{"a normal index past the table", false, [](auto& d) { d[160] = 1; }, "normal index"},
		{"data cut short", false, [](auto& d) { d.resize(d.size() - 2); }, "runs past the data"},
		{"a list past its block", true, [](auto& d) { PutU32(d, 24, 16); }, "finished list passes its block"},
		{"a list of triangles", true, [](auto& d) { d[168] = 0x90; }, "finished list holds"},
		{"a list's count past its bytes", true, [](auto& d) { PutU16(d, 169, 100); }, "finished list holds"},
		{"a list position past the mesh's", true, [](auto& d) { PutU16(d, 171, 7); }, "finished list holds"},
		{"a list normal past the table", true, [](auto& d) { d[173] = 5; }, "finished list holds"},
		{"a list colour past the vertices", true, [](auto& d) { PutU16(d, 174, 4); }, "finished list holds"},
		{"a strip of 65,536 in version 1", true, [](auto& d) { PutU32(d, 160, 0x10000); }, "more than 65,535"},
	};
	for (const auto& rxCase : axCases)
	{
		std::vector<u8> aucData = rxCase.m_bFinished ? aucFinished : aucVersion0;
		rxCase.m_fnSpoil(aucData);
		EXPECT_EQ(Kelvo_GX_Environment::Initialise(aucData.data(), u32(aucData.size()), "envs\\bad.wii", 100), 0)
			<< rxCase.m_szCase;
		const std::string xLog = m_xDisc.LoadLog();
		const size_t uLine = xLog.rfind("envs\\bad.wii: environment meshes refused: ");
		ASSERT_NE(uLine, std::string::npos) << rxCase.m_szCase;
		EXPECT_NE(xLog.find(rxCase.m_szLogged, uLine), std::string::npos) << rxCase.m_szCase << "\n" << xLog.substr(uLine);
		EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage, pxGood) << rxCase.m_szCase << ": the geometry stands";
	}
	// Through the loader: the resource's file and offset.
	Tool_ChunkWriter xFile;
	std::vector<u8> aucBad = aucVersion0;
	PutU32(aucBad, 24, 4);
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 0, 0, "meshes", aucBad);
	EXPECT_FALSE(m_xDisc.LoadChunkFile("envs/level.wii", xFile.EndID().Data()));
	EXPECT_NE(m_xDisc.LoadLog().find("envs\\level.wii: environment meshes refused: its colours are neither 2 nor 3 bytes "
									 "(mesh -1) at offset 72"),
			  std::string::npos)
		<< m_xDisc.LoadLog();
}
} // namespace
