// Shape meshes: loaded into their slots by name hash (the first of a hash kept, the 129th refused),
// their materials, the draw of an instance for each camera of its mask with its alpha, the statistics,
// reset, a registered hash whose slot stayed empty, and bad resources refused whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Shape.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
// Checks the shape mesh renderer from resource bytes to pixels. Meshes go through a level file
// into numbered slots found by name hash, and a shape and its instance then draw them, with the
// middle pixel and the triangle count as evidence. The slots, the hash tree, the counts and the
// cameras are static, so the fixture resets before and after each test. The remaining tests look
// at the alpha conversion, the writer's box and bytes, and spoiled resources, which must leave the
// slots and the tree untouched.
typedef Tool_ShapeChunkWriter ShapeWriter;

// A square of side 2 facing the camera (which looks along +z from the origin) at z = 0 in model space,
// its strip running anticlockwise on screen.
ShapeWriter::Mesh Square(u32 uHash, s32 iMaterial = 0)
{
	// Four vertices, numbered along the bottom and then the top. The strip 0, 2, 1, 3 makes two
	// triangles, and the normals point back at the camera.
	ShapeWriter::Mesh xMesh{uHash, iMaterial};
	for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
		xMesh.m_axVertices.push_back({Kelvo_Vector_3(x, y, 0), Kelvo_Vector_3(0, 0, -1), 0.5f, 0.5f});
	xMesh.m_ausStrip = {0, 2, 1, 3};
	return xMesh;
}

class Kelvo_GX_ShapeRendererTest : public ::testing::Test
{
protected:
	Kelvo_GX_ShapeRendererTest()
	{
		m_xDisc.Write("graphics/plain.tpl", Tool_WriteOnePixelTPL());
		Kelvo_Material_System::Initialise();
		Kelvo_Photon_System::Initialise();
		Reset();
	}
	~Kelvo_GX_ShapeRendererTest() override
	{
		// The shapes, materials and textures are dropped while the material and photon systems are
		// still up. The camera count and index are static too and go back to a single camera.
		Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
	}
	static void Reset()
	{
		Kelvo_GX_ShapeRenderer::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Texture_Management::Reset();
	}
	// The meshes with the plain white texture as material 0 (flags as given) in one level file.
	bool Load(const std::vector<ShapeWriter::Mesh>& axMeshes, u32 uMaterialFlags = 0)
	{
		// The texture list comes first, then the material that uses its entry 0, then the meshes
		// that use material 0.
		Tool_ChunkWriter xFile;
		Tool_TextureNamesChunkWriter::Write(xFile, {"plain.bmp"});
		Tool_MaterialChunkWriter::Material xMaterial;
		xMaterial.m_aiTexture[0] = 0;
		xMaterial.m_uFlags = uMaterialFlags;
		Tool_MaterialChunkWriter::Write(xFile, 5, {xMaterial});
		for (const ShapeWriter::Mesh& rxMesh : axMeshes)
			ShapeWriter::WriteMesh(xFile, "shape", rxMesh);
		const bool bClean = m_xDisc.LoadChunkFile("levels/shapes.wii", xFile.EndID().Data());
		Kelvo_Texture_Management::LoadTextures();
		return bClean;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};

TEST_F(Kelvo_GX_ShapeRendererTest, MeshesTakeTheirSlotsByHashAndTheFirstOfAHashStays)
{
	ShapeWriter::Mesh xSecond = Square(0x20);
	xSecond.m_axVertices.push_back(xSecond.m_axVertices[0]);
	// The second mesh has a fifth vertex and the third repeats the first's hash with material -1,
	// so each can be told apart by one field. The repeat takes no slot and is no failure.
	ASSERT_TRUE(Load({Square(0x10), xSecond, Square(0x10, -1)})) << m_xDisc.LoadLog();
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_uNumberOfShapes, 2u);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x10), 0);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x20), 1);
	const Kelvo_GX_Shape* pxFirst = Kelvo_GX_ShapeRenderer::GetShape(0x10);
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->m_iMaterialID, Kelvo_Material_System::ConvertIndex(0)) << "the duplicate's material is not taken";
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShapeMaterial(0x10), pxFirst->m_iMaterialID);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShape(0x20)->m_uNumberOfVertices, 5u);
	// A hash without a mesh answers 0 here, where the hierarchy renderer's GetMaterialIndex
	// answers -1.
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShapeMaterial(0x30), 0) << "no mesh";

	// 128 slots: the 129th mesh is not loaded.
	Reset();
	std::vector<ShapeWriter::Mesh> axMeshes;
	// The hashes run from 0x1000 to 0x1080; the last to find a slot is 0x107F, in slot 127.
	for (u32 u = 0; u < 129; ++u)
		axMeshes.push_back(Square(0x1000 + u));
	Load(axMeshes);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_uNumberOfShapes, 128u);
	EXPECT_NE(Kelvo_GX_ShapeRenderer::GetShape(0x1000 + 127), nullptr);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShape(0x1000 + 128), nullptr);

	// Reset frees them and hands the slots out from 0 again.
	Reset();
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShape(0x1000), nullptr);
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_uNumberOfShapes, 0u);
	ASSERT_TRUE(Load({Square(0x77)}));
	// Slot 0 again shows that Reset emptied the hash tree as well as the storage.
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x77), 0);
}

TEST_F(Kelvo_GX_ShapeRendererTest, AlphaBytes)
{
	// The value is limited to 0 to 1, scaled by 255 and cut down, not rounded: 0.5 gives 127.5 and
	// so 127. Without the limits 1.5 would give 382, which does not fit a byte.
	const struct
	{
		f32 m_fAlpha;
		u8 m_ucByte;
	} axCases[] = {{1.0f, 255}, {0.5f, 127}, {1.5f, 255}, {0.0f, 0}, {-0.5f, 0}};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Kelvo_GX_Shape::AlphaByte(rxCase.m_fAlpha), rxCase.m_ucByte) << rxCase.m_fAlpha;
}

TEST_F(Kelvo_GX_ShapeRendererTest, AnInstanceDrawsForEachCameraOfItsMaskWithItsAlpha)
{
	ASSERT_TRUE(Load({Square(0x10)})) << m_xDisc.LoadLog();
	Kelvo_Shape xShape;
	// The hash is all that ties the shape to its mesh; the place, turn and alpha come from the
	// instance.
	xShape.m_uHashID = 0x10;
	Kelvo_Shape_Instance xInstance;
	xInstance.m_xPos = Kelvo_Vector_3(0, 0, 5);
	// Clears the count inside the frame, draws, and reads the centre before the frame ends, so the
	// pixel and the count both belong to this one draw.
	const auto Draw = [&](u32 uMask, f32 fAlpha) {
		xInstance.m_fAlpha = fAlpha;
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES] = 0;
			xShape.Platform_Render(&xInstance, 0, uMask);
			GXPeekARGB(320, 240, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	};
	const u32 uOpaque = Draw(1, 1.0f);
	EXPECT_NE(uOpaque, 0u);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 2);
	EXPECT_EQ(Draw(0, 1.0f), 0u) << "no camera in the mask";
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 0);
	const u32 uHalf = Draw(1, 0.5f);
	// Goes through the three colour bytes in turn. Over black, half alpha leaves about half of
	// each, and the margin of 2 allows for 127 not being exactly half of 255 and for rounding.
	for (int s = 0; s < 24; s += 8)
		EXPECT_NEAR(int((uHalf >> s) & 0xFF), int((uOpaque >> s) & 0xFF) / 2, 2) << "blended over black";

	// Two cameras: a draw each, after its own camera's settings.
	Kelvo_Camera::SetNumberOfCameras(2);
	Draw(3, 1.0f);
	// A strip of 4 indices makes 4 - 2 = 2 triangles, and each of the two cameras adds them once.
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 4);
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	Draw(3, 1.0f);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 2) << "an inactive camera";
	// Set back by hand, since the fixture's destructor does not touch this flag.
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;

	// Turned half a turn about y, the strip runs clockwise and is culled.
	Kelvo_Camera::SetNumberOfCameras(1);
	xInstance.m_xOri = Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1);
	EXPECT_EQ(Draw(1, 1.0f), 0u);
}

// The writer's box shows a face from whichever side it is seen: every face turns about its outward
// normal. Drawn from inside, every face is culled.
TEST_F(Kelvo_GX_ShapeRendererTest, TheWritersBoxIsSeenFromEverySide)
{
	ASSERT_TRUE(Load({ShapeWriter::BoxMesh(0x10, 0, Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1))})) << m_xDisc.LoadLog();
	// Four indices for each of the 6 faces and two for each of the 5 joins between them make 34. A
	// join of two keeps the count before each face even, and in a strip that keeps the face's
	// winding.
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShape(0x10)->m_uNumberOfIndices, 6u * 4u + 5u * 2u);
	Kelvo_Shape xShape;
	xShape.m_uHashID = 0x10;
	Kelvo_Shape_Instance xInstance;
	const auto Centre = [&](const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri) {
		xInstance.m_xPos = xPos;
		xInstance.m_xOri = xOri;
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			xShape.Platform_Render(&xInstance, 0, 1);
			GXPeekARGB(320, 240, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	};
	// No turn, half a turn about y, and a quarter turn each way about y and about x, so each of
	// the six faces is towards the camera once.
	const Kelvo_Matrix_3x3 axTurns[] = {Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1),  Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1),
										Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), Kelvo_Matrix_3x3(0, 0, -1, 0, 1, 0, 1, 0, 0),
										Kelvo_Matrix_3x3(1, 0, 0, 0, 0, 1, 0, -1, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 0, -1, 0, 1, 0)};
	for (const Kelvo_Matrix_3x3& rxTurn : axTurns)
		EXPECT_NE(Centre(Kelvo_Vector_3(0, 0, 5), rxTurn), 0u) << rxTurn.e11 << " " << rxTurn.e13 << " " << rxTurn.e23;
	EXPECT_EQ(Centre(Kelvo_Vector_3(0, 0, 0), axTurns[0]), 0u) << "seen from inside";
}

// A hash registered with an empty slot (its mesh could not be had) draws nothing and has material 0.
TEST_F(Kelvo_GX_ShapeRendererTest, AHashWhoseSlotIsEmptyCountsAsHavingNoMesh)
{
	ASSERT_TRUE(Load({Square(0x10)}));
	const s32 iSlot = Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x10);
	// The slot is emptied by hand while the hash stays in the tree, so the lookup still finds a
	// slot number. Setting the pointer to null keeps a later Reset from freeing the same mesh
	// twice.
	delete Kelvo_GX_ShapeRenderer::s_ppxShapeStorage[iSlot];
	Kelvo_GX_ShapeRenderer::s_ppxShapeStorage[iSlot] = nullptr;
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::GetShapeMaterial(0x10), 0);
	Test_Render::Frame([] {
		Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES] = 0;
		Kelvo_GX_ShapeRenderer::RenderShape(0x10, 1, 1.0f);
	});
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 0);
}

TEST_F(Kelvo_GX_ShapeRendererTest, TheWritersBytes)
{
	ShapeWriter::Mesh xMesh{0x01020304, -1, {{Kelvo_Vector_3(1, 2, 3), Kelvo_Vector_3(0, 0, -1), 0.5f, 1.0f}}, {0, 0, 0}};
	Tool_ChunkWriter xExpected;
	// The head is 40 bytes: the hash, the material, 3 indices and 1 vertex in 16, then 24 of fill.
	// The indices are counted before the vertices, though the vertices are stored first.
	xExpected.U32(0x01020304).S32(-1).U32(3).U32(1).Fill(24);
	const std::vector<u8> aucExpectedHead = xExpected.Body();
	// Unlike the hierarchy meshes' fixed point, these are big-endian floats, eight to a vertex and
	// so 32 bytes.
	const std::vector<u8> aucExpectedTail = {0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, // position 1, 2, 3
											 0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0x80, 0, 0,			 // normal 0, 0, -1
											 0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,					 // u 0.5, v 1
											 0, 0, 0, 0, 0, 0};									 // the strip
	std::vector<u8> aucExpected = aucExpectedHead;
	aucExpected.insert(aucExpected.end(), aucExpectedTail.begin(), aucExpectedTail.end());
	EXPECT_EQ(ShapeWriter::MeshData(xMesh), aucExpected);
	EXPECT_EQ(aucExpected.size(), 40u + 32u + 6u);
}

TEST_F(Kelvo_GX_ShapeRendererTest, BadResourcesAreRefusedWholeAndRegisterNothing)
{
	const std::vector<u8> aucGood = ShapeWriter::MeshData(Square(0x10));
	ASSERT_EQ(aucGood.size(), 40u + 4 * 32u + 8u);
	// Past the 40-byte head and four vertices of 32 bytes, at 168; the four indices take the last
	// 8 of the 176 bytes.
	const u32 uIndicesAt = 40 + 4 * 32;
	// The index count 0x80000000 times 2 is 0 in 32 bits, so a size worked out that way would seem
	// to fit. Index 4 is the first beyond the vertices 0 to 3. For the strip of 65,536 the data
	// grows by 0x20000 zero bytes, which is two for each index, so the bytes suffice and every
	// added index names vertex 0, leaving the length as the fault.
	const Test_SpoiledBytes axCases[] = {
		{"no hash", [](auto& d) { d.resize(2); }, "it has no hash"},
		{"a header cut short", [](auto& d) { d.resize(30); }, "header runs past"},
		{"a vertex count past the bytes", [](auto& d) { Test_PutU32(d, 12, 5); }, "beyond the bytes left"},
		{"an index count past the bytes", [](auto& d) { Test_PutU32(d, 8, 0x80000000); }, "beyond the bytes left"},
		{"an index naming no vertex", [&](auto& d) { Test_PutU16(d, uIndicesAt + 2, 4); }, "names no vertex"},
		{"a strip of 65,536 indices", [](auto& d) { Test_PutU32(d, 8, 0x10000), d.resize(d.size() + 0x20000); },
		 "more than 65,535"},
	};
	for (const auto& rxCase : axCases)
	{
		std::vector<u8> aucData = aucGood;
		rxCase.m_fnSpoil(aucData);
		EXPECT_FALSE(Kelvo_GX_ShapeRenderer::AddShape(aucData.data(), u32(aucData.size()), "levels\\bad.wii", 100))
			<< rxCase.m_szCase;
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\bad.wii: shape mesh ", {rxCase.m_szLogged, " at offset "}))
			<< rxCase.m_szCase;
		// Asks the tree itself, because a hash can be registered with an empty slot; the count
		// shows that no slot was used up either.
		EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x10), -1) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_uNumberOfShapes, 0u) << rxCase.m_szCase;
	}
	// Through the loader: the level file and the resource's offset; the next mesh takes slot 0.
	std::vector<u8> aucBad = aucGood;
	// The first index becomes 9 in a mesh of four vertices.
	Test_PutU16(aucBad, uIndicesAt, 9);
	Tool_ChunkWriter xFile;
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 0, 1, "bad", aucBad);
	ShapeWriter::WriteMesh(xFile, "good", Square(0x20));
	EXPECT_FALSE(m_xDisc.LoadChunkFile("levels/level.wii", xFile.EndID().Data()));
	EXPECT_NE(m_xDisc.LoadLog().find("levels\\level.wii: shape mesh 0x00000010 refused: an index names no vertex"),
			  std::string::npos)
		<< m_xDisc.LoadLog();
	// Slot 0 goes to the good mesh, so the refused one before it did not take a number.
	EXPECT_EQ(Kelvo_GX_ShapeRenderer::s_pxHashTree->GetIndex(0x20), 0);
}
} // namespace
