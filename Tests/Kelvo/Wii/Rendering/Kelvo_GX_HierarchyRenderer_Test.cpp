// Hierarchy meshes: the three resource versions and both vertex layouts, the display lists built at
// load (or by an installed builder), materials, the draw of each strip with its bone's matrix for the
// cameras of a mask, the statistics, the first mesh of a hash kept, reset, and bad resources refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_EngineLook.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
// Checks the hierarchy mesh renderer from resource bytes to pixels. The tests make meshes with
// TwoSquares, write them with a texture list and materials into a level file, load it, and then
// read the registered mesh's fields or draw it and read back the middle pixel. Bone poses, the
// camera count and the display-list hook are static state shared between tests, so the fixture
// puts them back when a test ends. Two further tests pin the writer's own bytes, and the last
// spoils good bytes one fault at a time and expects nothing to be registered.
typedef Tool_ModelMeshWriter ModelMeshWriter;
typedef Kelvo_Hierarchy_System HS;

// Two squares of side 2 at z = 0 in their bones' space, facing the camera (which looks along +z from
// the origin) and running anticlockwise on screen: strip 0 (bone 0) and strip 1 (bone 1).
ModelMeshWriter::Hierarchy TwoSquares(u32 uHash, s32 iVersion = 2, u32 uFlags = 5)
{
	// The strips and vertices start empty. Bone 0 then adds vertices 0 to 3 and the strip 0, 2, 1,
	// 3, and bone 1 adds vertices 4 to 7 and the strip 4, 6, 5, 7. Other tests rely on these
	// numbers, such as index 5 being 6.
	ModelMeshWriter::Hierarchy xMesh{uHash, iVersion, uFlags, {}, {}};
	for (u16 usBone = 0; usBone < 2; ++usBone)
	{
		const u16 usFirst = u16(xMesh.m_axVertices.size());
		for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
			xMesh.m_axVertices.push_back({Kelvo_Vector_3(x, y, 0), Kelvo_Vector_3(0, 0, -1), 0xFFFFFFFFu, 0.5f, 0.5f});
		xMesh.m_axStrips.push_back({0, {usFirst, u16(usFirst + 2), u16(usFirst + 1), u16(usFirst + 3)}});
	}
	return xMesh;
}

const Kelvo_Matrix_3x3 kxGXHierarchyRendererIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
// Half a turn about y: x and z change sign and y stays. A square turned this way still covers the
// same part of the screen but runs the other way round, so a test can tell culling from a miss.
const Kelvo_Matrix_3x3 kxHalfTurn(-1, 0, 0, 0, 1, 0, 0, 0, -1);

// The members are built before the constructor's body and destroyed after the destructor's, so the
// disc is there to be written to at the start and all three outlive the last Reset.
class Kelvo_GX_HierarchyRendererTest : public ::testing::Test
{
protected:
	Kelvo_GX_HierarchyRendererTest()
	{
		m_xDisc.Write("graphics/plain.tpl", Tool_WriteOnePixelTPL());
		Kelvo_Material_System::Initialise();
		Kelvo_Photon_System::Initialise();
		Reset();
	}
	~Kelvo_GX_HierarchyRendererTest() override
	{
		// Resetting comes first, while the material and photon systems are still up. The rest puts
		// back static state that would otherwise reach the next test: s_pxPos and s_pxOri may
		// point at a test's local variable, and a builder left installed would take over the
		// display lists of later meshes.
		Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		HS::s_bBonesInWorldspace = false;
		HS::s_pxPos = nullptr;
		HS::s_pxOri = nullptr;
		Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = nullptr;
	}
	// Drops the meshes, materials and textures together, so that a following Load starts from
	// nothing. Tests also call it midway when the same hash has to be loaded again.
	static void Reset()
	{
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Texture_Management::Reset();
	}
	// The meshes with the plain white texture as materials 0 and 1 in one level file.
	bool Load(const std::vector<ModelMeshWriter::Hierarchy>& axMeshes)
	{
		// The chunks go from what is referred to towards what refers to it: the texture names,
		// then two materials using texture 0, then the meshes whose strips name material 0 or 1 by
		// its index in this file.
		Tool_ChunkWriter xFile;
		Tool_TextureNamesChunkWriter::Write(xFile, {"plain.bmp"});
		Tool_MaterialChunkWriter::Material xMaterial;
		xMaterial.m_aiTexture[0] = 0;
		Tool_MaterialChunkWriter::Write(xFile, 5, {xMaterial, xMaterial});
		for (const ModelMeshWriter::Hierarchy& rxMesh : axMeshes)
			ModelMeshWriter::WriteHierarchy(xFile, "hierarchy", rxMesh);
		// The result is the loader's alone. LoadTextures runs either way, so the good meshes of a
		// file that had a fault can still be drawn.
		const bool bClean = m_xDisc.LoadChunkFile("levels/models.wii", xFile.EndID().Data());
		Kelvo_Texture_Management::LoadTextures();
		return bClean;
	}
	// World-space bones 0 and 1.
	static void Pose(const Kelvo_Vector_3& xPos0, const Kelvo_Matrix_3x3& xOri0, const Kelvo_Vector_3& xPos1,
					 const Kelvo_Matrix_3x3& xOri1)
	{
		// With the flag set the bones stand directly in the world, without the render position of
		// s_pxPos and s_pxOri. Any of the four values left over from an earlier pose is
		// overwritten.
		HS::s_bBonesInWorldspace = true;
		HS::s_axBonePos[0] = xPos0;
		HS::s_axBoneOri[0] = xOri0;
		HS::s_axBonePos[1] = xPos1;
		HS::s_axBoneOri[1] = xOri1;
	}
	// The screen's centre after drawing the mesh of the hash for the mask, the statistics cleared first.
	static u32 DrawCentre(u32 uHash, u32 uMask)
	{
		// Starts at 0 and is read inside the frame, after the draw. The top byte is masked off on
		// return, so 0 means that the centre stayed black and any other value that something
		// covered it.
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER] = 0;
			Kelvo_GX_HierarchyRenderer::RenderHierarchy(uHash, uMask);
			GXPeekARGB(320, 240, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Test_EngineLook m_xEngineLook; // the engine's renders, whatever start-up installed
};

TEST_F(Kelvo_GX_HierarchyRendererTest, VersionsAndLayouts)
{
	// Each row gives the version and flags written, then the offsets expected, with -1 for a part
	// the vertex lacks. Both layouts take 16 bytes: three 16-bit coordinates fill 0 to 5, then
	// come either a normal at 6 to 11 or two bytes of padding and a colour at 8 to 11, and the
	// texture coordinates at 12 to 15. The first two rows write flags 6 yet expect the layout with
	// a normal.
	const struct
	{
		s32 m_iVersion;
		u32 m_uFlags;
		s32 m_iNormal, m_iColour, m_iUV;
		bool m_bOwnMaterials;
	} axCases[] = {{0, 6, 6, -1, 12, false}, {1, 6, 6, -1, 12, true}, {2, 5, 6, -1, 12, true}, {2, 6, -1, 8, 12, true}};
	for (const auto& rxCase : axCases)
	{
		Reset();
		ModelMeshWriter::Hierarchy xMesh = TwoSquares(0x10, rxCase.m_iVersion, rxCase.m_uFlags);
		// Strip 0 has no material and strip 1 has the second one, so GetMaterialIndex must look
		// beyond the first strip to find an answer.
		xMesh.m_axStrips[0].m_iMaterial = -1;
		xMesh.m_axStrips[1].m_iMaterial = 1;
		xMesh.m_axVertices[5].m_xPosition = Kelvo_Vector_3(0.5f, -0.25f, 2.0f);
		xMesh.m_axVertices[5].m_uColour = 0x11223344u;
		ASSERT_TRUE(Load({xMesh})) << rxCase.m_iVersion << "\n" << m_xDisc.LoadLog();
		const Kelvo_GX_Hierarchy* pxMesh = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10);
		ASSERT_NE(pxMesh, nullptr);
		// Versions 0 and 1 come out with flags 5 whatever was asked of the writer; from version 2
		// the flags are the resource's own.
		const u32 uFlags = rxCase.m_iVersion < 2 ? 5 : rxCase.m_uFlags;
		EXPECT_EQ(pxMesh->m_uHierarchyExportFlags, uFlags) << rxCase.m_iVersion;
		EXPECT_EQ(pxMesh->m_iVertexSize, 16);
		EXPECT_EQ(pxMesh->m_iNormalOffset, rxCase.m_iNormal);
		EXPECT_EQ(pxMesh->m_iColourOffset, rxCase.m_iColour);
		EXPECT_EQ(pxMesh->m_iUVOffset, rxCase.m_iUV);
		EXPECT_EQ(pxMesh->m_uNumberOfStrips, 2u);
		EXPECT_EQ(pxMesh->m_uTotalIndices, 8u);
		EXPECT_EQ(pxMesh->m_uNumberOfVertices, 8u);
		// The value is the end of the strip in the mesh's one index array, not the highest vertex
		// it names: strip 0 takes indices 0 to 3 and ends at 4, and strip 1 takes 4 to 7 and ends
		// at 8.
		EXPECT_EQ(pxMesh->m_pxStrips[0].m_uHighestStripIndex, 4u);
		EXPECT_EQ(pxMesh->m_pxStrips[1].m_uHighestStripIndex, 8u);
		EXPECT_EQ(pxMesh->m_pusIndices[5], 6u);
		// Vertex 5's position in fixed point with 10 fraction bits (512, -256, 2048), big-endian.
		const u8* pucVertex = pxMesh->m_pxVertices + 5 * 16;
		EXPECT_EQ(std::vector<u8>(pucVertex, pucVertex + 6), (std::vector<u8>{0x02, 0x00, 0xFF, 0x00, 0x08, 0x00}));
		if (rxCase.m_iColour >= 0)
		{
			EXPECT_EQ(std::vector<u8>(pucVertex + 8, pucVertex + 12), (std::vector<u8>{0x11, 0x22, 0x33, 0x44}));
		}
		// Version 0 gives every strip the material of file index 0; strips of material -1 are passed over.
		const s32 iFirst = rxCase.m_bOwnMaterials ? -1 : Kelvo_Material_System::ConvertIndex(0);
		EXPECT_EQ(pxMesh->m_pxStrips[0].m_iMaterialID, iFirst) << rxCase.m_iVersion;
		const s32 iExpected = rxCase.m_bOwnMaterials ? Kelvo_Material_System::ConvertIndex(1) : iFirst;
		EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetMaterialIndex(0x10), iExpected) << rxCase.m_iVersion;
	}
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetMaterialIndex(0x99), -1) << "no mesh";
	ModelMeshWriter::Hierarchy xNone = TwoSquares(0x20, 1);
	xNone.m_axStrips[0].m_iMaterial = xNone.m_axStrips[1].m_iMaterial = -1;
	ASSERT_TRUE(Load({xNone}));
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetMaterialIndex(0x20), -1) << "no strip has a material";
}

TEST_F(Kelvo_GX_HierarchyRendererTest, EachStripHasItsDisplayListPaddedPastThe32ByteBoundary)
{
	ModelMeshWriter::Hierarchy xMesh = TwoSquares(0x10, 2, 6);
	xMesh.m_axStrips.push_back({0, {}});						  // no indices
	xMesh.m_axStrips.push_back({0, {0, 1, 2, 3, 4}});			  // 3 + 5 x 6 = 33 bytes
	ASSERT_TRUE(Load({xMesh})) << m_xDisc.LoadLog();
	const Kelvo_GX_Hierarchy* pxMesh = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10);
	ASSERT_NE(pxMesh, nullptr);
	// A list is a 3-byte head and 6 bytes for each index, filled up to a multiple of 32. Four
	// indices make 27 bytes and so 32, none make 3 and so 32, and five make 33 and so 64, which
	// adds up to 160.
	const u32 auSizes[] = {32, 32, 32, 64};
	const u8* pucNext = static_cast<const u8*>(pxMesh->m_pDisplayListMem);
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(pxMesh->m_pxStrips[i].m_uDisplayListSize, auSizes[i]) << i;
		EXPECT_EQ(pxMesh->m_pxStrips[i].m_pDisplayList, pucNext) << "one block, strip after strip";
		pucNext += auSizes[i];
	}
	EXPECT_EQ(pxMesh->m_uDisplayListSize, 160u);
	// Strip 1 (indices 4, 6, 5, 7) in format 6: each index once for the position, colour and texture.
	const u8* p = pxMesh->m_pxStrips[1].m_pDisplayList;
	const std::vector<u8> aucList(p, p + 32);
	// The head is the triangle strip command 0x98 with the vertex format in its low three bits,
	// 0x98 | 6 = 0x9E, and then the vertex count in two bytes, big-endian. The zeros that fill the
	// list up are commands that do nothing.
	std::vector<u8> aucExpected = {0x9E, 0x00, 0x04};
	for (u8 uc : {4, 6, 5, 7})
		aucExpected.insert(aucExpected.end(), {0, uc, 0, uc, 0, uc});
	aucExpected.resize(32, 0);
	EXPECT_EQ(aucList, aucExpected);
	// A strip without indices still gets a list of its own, with a vertex count of 0, so every
	// strip has a list to call.
	const u8* pucEmpty = pxMesh->m_pxStrips[2].m_pDisplayList;
	EXPECT_EQ(std::vector<u8>(pucEmpty, pucEmpty + 32), (std::vector<u8>{0x9E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
																		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
	// Export flags 5 draw in format 1 with the normal's index as well.
	ASSERT_TRUE(Load({TwoSquares(0x20)}));
	const Kelvo_GX_Hierarchy_Strip& rxStrip = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x20)->m_pxStrips[0];
	EXPECT_EQ(rxStrip.m_pDisplayList[0], 0x99);
	EXPECT_EQ(rxStrip.m_pDisplayList[3 + 3 * 2], 0x00) << "index 0 three times, then index 2";
	EXPECT_EQ(rxStrip.m_pDisplayList[3 + 3 * 2 + 1], 0x02);
}

TEST_F(Kelvo_GX_HierarchyRendererTest, AnInstalledBuilderMakesTheListsInstead)
{
	// The builder captures nothing, so its counter has to be static, and it is set to 0 here in
	// case the test is run more than once in a process.
	static int s_iCalls;
	s_iCalls = 0;
	Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = [](Kelvo_GX_Hierarchy* pxMesh, void** ppMem, u32* puSize) {
		++s_iCalls;
		EXPECT_EQ(pxMesh->m_uTotalIndices, 8u) << "called with the mesh read";
		EXPECT_EQ(ppMem, &pxMesh->m_pDisplayListMem);
		EXPECT_EQ(puSize, &pxMesh->m_uDisplayListSize);
	};
	ASSERT_TRUE(Load({TwoSquares(0x10)}));
	EXPECT_EQ(s_iCalls, 1);
	const Kelvo_GX_Hierarchy* pxMesh = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10);
	EXPECT_EQ(pxMesh->m_pDisplayListMem, nullptr);
	EXPECT_EQ(pxMesh->m_pxStrips[0].m_pDisplayList, nullptr);
	// Without lists the strips are sent one by one, to the same picture.
	Pose(Kelvo_Vector_3(0, 0, 5), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity);
	EXPECT_NE(DrawCentre(0x10, 1), 0u);
	// The count is taken over the mesh as a whole, 8 - 2 = 6, including the strip behind the
	// camera. Counting the two strips of four apart would give 2 + 2 = 4.
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 6);
}

TEST_F(Kelvo_GX_HierarchyRendererTest, EachStripIsDrawnWithItsBonesMatrixForTheCamerasOfTheMask)
{
	// One mesh for each vertex layout, so that every pose below is tried with normals and with
	// colours.
	ASSERT_TRUE(Load({TwoSquares(0x10), TwoSquares(0x20, 2, 6)})) << m_xDisc.LoadLog();
	for (const u32 uHash : {0x10u, 0x20u})
	{
		Pose(Kelvo_Vector_3(0, 0, 5), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity);
		EXPECT_NE(DrawCentre(uHash, 1), 0u) << "strip 0 with bone 0";
		EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 6) << "vertices - 2";
		EXPECT_EQ(DrawCentre(uHash, 0), 0u) << "no camera in the mask";
		Pose(Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, 5), kxGXHierarchyRendererIdentity);
		EXPECT_NE(DrawCentre(uHash, 1), 0u) << "strip 1 with bone 1";
		Pose(Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, 5), kxHalfTurn);
		EXPECT_EQ(DrawCentre(uHash, 1), 0u) << "bone 1 turned half a turn: its strip runs clockwise and is culled";
		// The square reaches 1 to either side of its bone, so at x = 3 it covers 2 to 4 and misses
		// the centre.
		Pose(Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(3, 0, 5), kxGXHierarchyRendererIdentity);
		EXPECT_EQ(DrawCentre(uHash, 1), 0u) << "bone 1 moved aside";
	}
	// Model-space bones placed by the render position.
	const Kelvo_Vector_3 xRenderPos(0, 0, 5);
	// Bone 0 lies at the model's origin, so its square shows only if the render position carries
	// it to z = 5. Bone 1 ends at -60 + 5 = -55, behind the camera, with the identity turn the
	// last pose left it.
	HS::s_bBonesInWorldspace = false;
	HS::s_pxPos = &xRenderPos;
	HS::s_pxOri = &kxGXHierarchyRendererIdentity;
	HS::s_axBonePos[0] = Kelvo_Vector_3(0, 0, 0);
	HS::s_axBoneOri[0] = kxGXHierarchyRendererIdentity;
	HS::s_axBonePos[1] = Kelvo_Vector_3(0, 0, -60);
	EXPECT_NE(DrawCentre(0x10, 1), 0u);

	// Two cameras, mask 0x1: camera 0 alone draws and the statistics grow once.
	Pose(Kelvo_Vector_3(0, 0, 5), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity);
	Kelvo_Camera::SetNumberOfCameras(2);
	DrawCentre(0x10, 1);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 6);
	// Mask 3 has bits 0 and 1 set, so both cameras draw and each adds the mesh's 6.
	DrawCentre(0x10, 3);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 12);
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	DrawCentre(0x10, 3);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 6) << "an inactive camera";
	// The fixture restores the number of cameras but not this flag, so the test has to set it back
	// itself.
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;
	EXPECT_EQ(DrawCentre(0x30, 1), 0u) << "no mesh";
}

// A skin's model reaches its mesh through the hierarchy system's platform draw, by the skin's name hash.
TEST_F(Kelvo_GX_HierarchyRendererTest, ThePlatformDrawFindsTheCurrentSkinsMesh)
{
	ASSERT_TRUE(Load({TwoSquares(0x10)}));
	Kelvo_Hierarchy_Skin xSkin;
	xSkin.m_uNameHashID = 0x10;
	// A static pointer to a local variable: it must be cleared again before xSkin goes out of
	// scope.
	HS::s_pxSkin = &xSkin;
	// The path runs from the skin's hash to the mesh, to the material of its first strip that has
	// one, and to that material's texture 0.
	EXPECT_EQ(xSkin.Platform_GetTextureIndex(), Kelvo_Material_System::GetTextureID(Kelvo_Material_System::ConvertIndex(0), 0));
	Pose(Kelvo_Vector_3(0, 0, 5), kxGXHierarchyRendererIdentity, Kelvo_Vector_3(0, 0, -50), kxGXHierarchyRendererIdentity);
	u32 uARGB = 0;
	Test_Render::Frame([&] {
		HS::Platform_RenderHierarchy(nullptr, 1, 0, Kelvo_Vector_3(0, 0, 0), 1.0f, -1, nullptr);
		GXPeekARGB(320, 240, &uARGB);
	});
	EXPECT_NE(uARGB & 0xFFFFFF, 0u);
	HS::s_pxSkin = nullptr;
	xSkin.m_uNameHashID = 0x99;
	EXPECT_EQ(xSkin.Platform_GetTextureIndex(), -1) << "no mesh";
}

TEST_F(Kelvo_GX_HierarchyRendererTest, TheFirstMeshOfAHashStaysAndResetEmpties)
{
	ModelMeshWriter::Hierarchy xSecond = TwoSquares(0x10);
	// A ninth vertex that no index names changes nothing but the vertex count, which then tells
	// the two meshes of the same hash apart.
	xSecond.m_axVertices.push_back(xSecond.m_axVertices[0]);
	// The load still reports success: a repeated hash is passed over, not treated as a bad
	// resource.
	ASSERT_TRUE(Load({TwoSquares(0x10), xSecond}));
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10)->m_uNumberOfVertices, 8u);
	Reset();
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10), nullptr);
	ASSERT_TRUE(Load({xSecond}));
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10)->m_uNumberOfVertices, 9u);
}

TEST_F(Kelvo_GX_HierarchyRendererTest, TheWritersBytes)
{
	// One of everything, to pin the layout: a head of 20 bytes, 8 for the strip, 16 for the vertex
	// and 2 for each index. With 10 fraction bits, -2 becomes -2048, which is 0xF800.
	ModelMeshWriter::Hierarchy xMesh{0x01020304, 2, 6, {{3, {0, 0, 0}}}, {{Kelvo_Vector_3(1, -2, 0.5f), Kelvo_Vector_3(), 0xAABBCCDDu, 0.25f, 1.0f}}};
	const std::vector<u8> aucExpected = {
		0x01, 0x02, 0x03, 0x04, 0, 0, 0, 6, // hash, export flags
		0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, // strips, indices, vertices
		0, 0, 0, 3, 0, 0, 0, 3,				// strip: material 3, end 3
		0x04, 0x00, 0xF8, 0x00, 0x02, 0x00, // position 1, -2, 0.5 with 10 fraction bits
		0, 0, 0xAA, 0xBB, 0xCC, 0xDD,		// padding to 4, colour
		0x01, 0x00, 0x04, 0x00,				// u 0.25, v 1
		0, 0, 0, 0, 0, 0};					// the strip
	EXPECT_EQ(ModelMeshWriter::HierarchyData(xMesh), aucExpected);
	// Version 0: the ignored word, no flags, end-only strip records, normals (14 fraction bits).
	ModelMeshWriter::Hierarchy xOld{0x01020304, 0, 6, {{3, {0}}}, {{Kelvo_Vector_3(), Kelvo_Vector_3(0, -1, 0.5f), 0, 0.0f, 0.0f}}};
	const std::vector<u8> aucOld = {0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
									0,	  0,	0,	  0,	0, 0, 0, 0, 0xC0, 0x00, 0x20, 0x00, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(ModelMeshWriter::HierarchyData(xOld), aucOld);
}

TEST_F(Kelvo_GX_HierarchyRendererTest, BadResourcesAreRefusedWholeAndRegisterNothing)
{
	const ModelMeshWriter::Hierarchy xGood = TwoSquares(0x10);
	const std::vector<u8> aucGood = ModelMeshWriter::HierarchyData(xGood);
	// The head takes 20 bytes and the two strip records 8 each, so the vertices start at 36 and
	// the indices at 36 + 128 = 164. The cases below patch the bytes at these offsets, which is
	// why the size is checked first.
	const u32 uStrips = 20, uIndicesAt = 36 + 8 * 16;
	ASSERT_EQ(aucGood.size(), uIndicesAt + 16u);
	ModelMeshWriter::Hierarchy xManyStrips = xGood;
	xManyStrips.m_axStrips.resize(46);
	// A list's vertex count is 16-bit: a strip of 65,536 vertices cannot be drawn.
	ModelMeshWriter::Hierarchy xLongStrip = xGood;
	// The indices added all name vertex 1, which exists, so the length is the strip's one fault.
	xLongStrip.m_axStrips.resize(1);
	xLongStrip.m_axStrips[0].m_ausIndices.resize(65536, 1);
	// Each row has a name, the change made to the good bytes and the words the log must hold. Nine
	// vertices would end at 36 + 144 = 180, the very end of the data, with no room for the
	// indices. The index count 0xFFFFFFF0 doubled and added to 164 in 32 bits wraps round to 132,
	// which would seem to fit. Offset 32 holds strip 1's end, which may be neither below strip 0's
	// 4 nor above the 8 indices.
	const Test_SpoiledBytes axCases[] = {
		{"no hash", [](auto& d) { d.resize(2); }, "it has no hash"},
		{"a header cut short", [](auto& d) { d.resize(12); }, "header runs past"},
		{"export flags 7", [](auto& d) { Test_PutU32(d, 4, 7); }, "no vertex format"},
		{"export flags 1", [](auto& d) { Test_PutU32(d, 4, 1); }, "no vertex format"},
		{"46 strips", [&](auto& d) { d = ModelMeshWriter::HierarchyData(xManyStrips); }, "more strips than"},
		{"a strip of 65,536 vertices", [&](auto& d) { d = ModelMeshWriter::HierarchyData(xLongStrip); }, "more than 65,535"},
		{"a strip count past the bytes", [](auto& d) { Test_PutU32(d, 8, 40); }, "beyond the bytes left"},
		{"a vertex count past the bytes", [](auto& d) { Test_PutU32(d, 16, 9); }, "beyond the bytes left"},
		{"an index count past the bytes", [](auto& d) { Test_PutU32(d, 12, 0xFFFFFFF0u); }, "beyond the bytes left"},
		{"a strip end falling back", [&](auto& d) { Test_PutU32(d, uStrips + 12, 3); }, "falls back or lies past"},
		{"a strip end past the indices", [&](auto& d) { Test_PutU32(d, uStrips + 12, 9); }, "falls back or lies past"},
		{"an index naming no vertex", [&](auto& d) { Test_PutU16(d, uIndicesAt + 14, 8); }, "names no vertex"},
	};
	for (const auto& rxCase : axCases)
	{
		// A fresh copy for each case, so that the faults do not add up.
		std::vector<u8> aucData = aucGood;
		rxCase.m_fnSpoil(aucData);
		EXPECT_FALSE(Kelvo_GX_HierarchyRenderer::AddHierarchy(aucData.data(), u32(aucData.size()), 2, "levels\\bad.wii", 100))
			<< rxCase.m_szCase;
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\bad.wii: hierarchy mesh ", {rxCase.m_szLogged, " at offset "}))
			<< rxCase.m_szCase;
		EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10), nullptr) << rxCase.m_szCase;
	}
	// Through the loader: the level file names it, and the next mesh loads.
	std::vector<u8> aucBad = aucGood;
	Test_PutU16(aucBad, uIndicesAt, 9);
	Tool_ChunkWriter xFile;
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 0, 2, "bad", aucBad, 2);
	ModelMeshWriter::WriteHierarchy(xFile, "good", TwoSquares(0x20));
	// One refused mesh makes the whole load report failure, though the loader goes on to the mesh
	// after it.
	EXPECT_FALSE(m_xDisc.LoadChunkFile("levels/level.wii", xFile.EndID().Data()));
	EXPECT_NE(m_xDisc.LoadLog().find("levels\\level.wii: hierarchy mesh refused: an index names no vertex"), std::string::npos)
		<< m_xDisc.LoadLog();
	EXPECT_EQ(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x10), nullptr);
	EXPECT_NE(Kelvo_GX_HierarchyRenderer::GetHierarchy(0x20), nullptr);
}
} // namespace
