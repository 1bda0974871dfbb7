// Smooth skins: the three resource versions, the bone matrices from the bone workspace and the rest
// pose, the CPU skinning on the full and first-bone paths (bit for bit), the choice between them by distance, the
// draw for the cameras of a mask, the first skin of a hash kept, and bad resources refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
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
// Drives the smooth skin renderer from resource bytes to drawn pixels. Load writes texture names,
// materials and skins into one chunk file and loads it, PoseBone fills the bone workspace, Skin
// turns that workspace into matrices and then into output vertices, and DrawCentre draws a frame
// and reads one pixel back. The registry, workspace, matrices, output array and cameras are
// static, so the fixture sets them up and clears them around each of its tests. Poses must be set
// before the matrices are calculated, and the matrices before any skinning. Two tests go round the
// loader: one builds a skin by hand to compare bits, the other hands spoiled bytes straight to
// AddSmoothSkin.
typedef Tool_ModelMeshWriter ModelMeshWriter;
typedef Kelvo_Hierarchy_System HS;
typedef Kelvo_GX_SmoothSkin S;

// A square of side 2 at z = 0 facing the camera (which looks along +z from the origin), running
// anticlockwise on screen, every vertex on bone 0 alone.
ModelMeshWriter::Skin Square_GXSmoothSkinRenderer(u32 uHash, s32 iVersion = 2)
{
	// The strip starts 0, 2, 1: with world y pointing down that is top left, bottom left, top
	// right, which is anticlockwise. Another order would turn the face away and the draw test
	// would see it culled.
	ModelMeshWriter::Skin xSkin{uHash, iVersion, 0, 0, {}, {}, {}, {0, 2, 1, 3}};
	// Each vertex gets one bone record of weight 255, which closes its run at once, so four
	// vertices make four records.
	for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
		xSkin.m_axVertices.push_back({Kelvo_Vector_3(x, y, 0), Kelvo_Vector_3(0, 0, -1), 0.5f, 0.5f, {{0, 255}}});
	return xSkin;
}

const Kelvo_Matrix_3x3 kxGXSmoothSkinRendererIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
// A quarter turn about z: x goes to y.
const Kelvo_Matrix_3x3 kxQuarterZ(0, -1, 0, 1, 0, 0, 0, 0, 1);

// The expected values are worked out by another route than the skinning, so a small tolerance
// absorbs rounding. Exact bits are compared in the SkinnedVerticesKeepEveryBitOnBothPaths test.
void ExpectNear_GXSmoothSkinRenderer(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b, const char* szWhat)
{
	EXPECT_NEAR(a.x, b.x, 1e-4f) << szWhat;
	EXPECT_NEAR(a.y, b.y, 1e-4f) << szWhat;
	EXPECT_NEAR(a.z, b.z, 1e-4f) << szWhat;
}

// Points the hierarchy system's static pointers at members of the fixture, so a test poses the
// model by changing m_xModelPos or m_xSkin. The members are built before the constructor body and
// destroyed after the destructor body, so the disc and renderer exist during both.
class Kelvo_GX_SmoothSkinRendererTest : public ::testing::Test
{
protected:
	Kelvo_GX_SmoothSkinRendererTest()
	{
		// Has the same stem as the plain.bmp that Load lists, and has to be on the disc before
		// Load calls LoadTextures.
		m_xDisc.Write("graphics/plain.tpl", Tool_WriteOnePixelTPL());
		Kelvo_Material_System::Initialise();
		Kelvo_Photon_System::Initialise();
		Reset();
		// Three bones at rest at the origin, unturned.
		m_xSkin.NumberOfBones = 3;
		m_xSkin.NumberOfVertices = 4;
		m_xSkin.BoneRestPosition = new Kelvo_Vector_3[3]{Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(0, 0, 0)};
		m_xSkin.BoneRestOrientation = new Kelvo_Matrix_3x3[3]{kxGXSmoothSkinRendererIdentity, kxGXSmoothSkinRendererIdentity, kxGXSmoothSkinRendererIdentity};
		m_xSkin.m_xBB.Zero();
		HS::s_pxSkin = &m_xSkin;
		// Marks the workspace poses as world poses already. The bone matrix test relies on it: its
		// expected translation comes from the bone's own position, with no share of the model
		// position.
		HS::s_bBonesInWorldspace = true;
		m_xModelPos = Kelvo_Vector_3(0, 0, 5);
		HS::s_pxPos = &m_xModelPos;
		HS::s_pxOri = &kxGXSmoothSkinRendererIdentity;
		for (u32 b = 0; b < 3; ++b)
			PoseBone(b, Kelvo_Vector_3(0, 0, 5), kxGXSmoothSkinRendererIdentity);
	}
	~Kelvo_GX_SmoothSkinRendererTest() override
	{
		Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		// Some tests raise the camera count to two. Putting it back here also covers a test that
		// an ASSERT ends early.
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		// These statics point into the fixture or at its data, so they are cleared before the
		// members go and nothing is left dangling for the next test.
		HS::s_pxSkin = nullptr;
		HS::s_bBonesInWorldspace = false;
		HS::s_pxPos = nullptr;
		HS::s_pxOri = nullptr;
	}
	// The first skin of a hash wins, so a skin left under 0x10 would hide the one a test loads
	// next. Materials and textures are emptied with it because Load adds both afresh.
	static void Reset()
	{
		Kelvo_GX_SmoothSkinRenderer::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Texture_Management::Reset();
	}
	// Writes a world pose into the shared workspace. CalculateBoneOffsets overwrites that entry
	// with its result; with the fixture's rest pose, unturned at the origin, the result equals the
	// pose, so a test may skin or draw repeatedly without posing again.
	static void PoseBone(u32 b, const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri)
	{
		HS::s_axBonePos[b] = xPos;
		HS::s_axBoneOri[b] = xOri;
	}
	// Returns whether the chunk file loaded cleanly; textures are loaded either way. A skin whose
	// hash is already registered is dropped without making the load fail.
	bool Load(const std::vector<ModelMeshWriter::Skin>& axSkins)
	{
		Tool_ChunkWriter xFile;
		Tool_TextureNamesChunkWriter::Write(xFile, {"plain.bmp"});
		Tool_MaterialChunkWriter::Material xMaterial;
		xMaterial.m_aiTexture[0] = 0;
		// Two materials, both on texture 0, so that a skin can name material 0 or 1.
		Tool_MaterialChunkWriter::Write(xFile, 5, {xMaterial, xMaterial});
		for (const ModelMeshWriter::Skin& rxSkin : axSkins)
			ModelMeshWriter::WriteSkin(xFile, "skin", rxSkin);
		const bool bClean = m_xDisc.LoadChunkFile("levels/skins.wii", xFile.EndID().Data());
		Kelvo_Texture_Management::LoadTextures();
		return bClean;
	}
	// The workspace after the bone matrices and the skinning of the skin of the hash.
	static void Skin(u32 uHash, bool bSimple)
	{
		S::CalculateBoneOffsets();
		Kelvo_GX_SmoothSkinRenderer::GetSkin(uHash)->CalculateAndConvertVertexPositions(bSimple);
	}
	// Returns the colour without alpha at the middle of the 640 x 480 screen, where 0 means
	// nothing but the black background. The triangle count is zeroed inside the frame, so
	// afterwards it holds this draw alone.
	static u32 DrawCentre(u32 uHash, u32 uMask)
	{
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN] = 0;
			Kelvo_GX_SmoothSkinRenderer::RenderSmoothSkin(uHash, uMask, -1);
			GXPeekARGB(320, 240, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Test_EngineLook m_xEngineLook; // the engine's renders, whatever start-up installed
	Kelvo_Hierarchy_Skin m_xSkin;
	Kelvo_Vector_3 m_xModelPos;
};

TEST_F(Kelvo_GX_SmoothSkinRendererTest, Versions)
{
	ModelMeshWriter::Skin xSkin = Square_GXSmoothSkinRenderer(0x10);
	xSkin.m_iMaterial = 1;
	// Two records on vertex 1 and one on each of the others make the five bone records expected
	// below. The weights 128 and 127 add up to the 255 that closes the run.
	xSkin.m_axVertices[1].m_axBones = {{6, 128}, {3, 127}};
	// Each pair is an end index, exclusive, and an ID: the first element covers indices 0 and 1,
	// the second 2 and 3.
	xSkin.m_axElements = {{2, 7}, {4, 9}};
	xSkin.m_uColourDepth = 2;
	// Two colour layers over four vertices take eight bytes.
	xSkin.m_aucColours = {1, 2, 3, 4, 5, 6, 7, 8};
	for (s32 iVersion = 0; iVersion <= 2; ++iVersion)
	{
		// Without this the skin of version 0 would stay under the hash, and the later rounds would
		// check it instead of their own.
		Reset();
		xSkin.m_iVersion = iVersion;
		ASSERT_TRUE(Load({xSkin})) << iVersion << "\n" << m_xDisc.LoadLog();
		const S* pxSkin = Kelvo_GX_SmoothSkinRenderer::GetSkin(0x10);
		ASSERT_NE(pxSkin, nullptr);
		EXPECT_EQ(pxSkin->m_iMaterialID, Kelvo_Material_System::ConvertIndex(1));
		EXPECT_EQ(Kelvo_GX_SmoothSkinRenderer::GetMaterialIndex(0x10), pxSkin->m_iMaterialID);
		EXPECT_EQ(pxSkin->m_uNumberOfIndices, 4u);
		EXPECT_EQ(pxSkin->m_uNumberOfVertices, 4u);
		EXPECT_EQ(pxSkin->m_uNumberOfBoneInfos, 5u);
		// Version 0: one element over the strip, and bone indices stored three times over.
		EXPECT_EQ(pxSkin->m_uNumberOfElements, iVersion >= 1 ? 2u : 1u) << iVersion;
		EXPECT_EQ(pxSkin->m_pxElements[0].m_uMaxIndex, iVersion >= 1 ? 2u : 4u) << iVersion;
		EXPECT_EQ(pxSkin->m_pxElements[0].m_iElementID, iVersion >= 1 ? 7 : 0) << iVersion;
		// Version 0 stores the index times three, so the loader divides: 6 becomes 2 and 3 becomes
		// 1. Later versions keep 6 and 3 as they are.
		EXPECT_EQ(pxSkin->m_pxBoneInfo[1].m_ucBoneIndex, iVersion >= 1 ? 6 : 2) << iVersion;
		EXPECT_EQ(pxSkin->m_pxBoneInfo[2].m_ucBoneIndex, iVersion >= 1 ? 3 : 1) << iVersion;
		EXPECT_EQ(pxSkin->m_pxBoneInfo[2].m_ucBoneWeight, 127);
		// Colours from version 2, kept for the game's pass.
		EXPECT_EQ(pxSkin->m_uColourDepth, iVersion >= 2 ? 2u : 0u) << iVersion;
		if (iVersion >= 2)
		{
			EXPECT_EQ(std::vector<u8>(pxSkin->m_pucColours, pxSkin->m_pucColours + 8), xSkin.m_aucColours);
		}
		// Fixed point: position 1 has 10 fraction bits and gives 1024, normal -1 has 6 and gives
		// -64, texture coordinate 0.5 has 10 and gives 512.
		EXPECT_EQ(pxSkin->m_pxVertices[3].m_sX, 1024);
		EXPECT_EQ(pxSkin->m_pxVertices[3].m_cNZ, -64);
		EXPECT_EQ(s16(pxSkin->m_pxTexInfo[3].m_sU), 512);
	}
	EXPECT_EQ(Kelvo_GX_SmoothSkinRenderer::GetMaterialIndex(0x99), -1);
	// The first skin of a hash stays; reset empties.
	ModelMeshWriter::Skin xOther = Square_GXSmoothSkinRenderer(0x10);
	// A fifth vertex tells the two skins apart: a count of 4 after the load proves that the first
	// one was kept.
	xOther.m_axVertices.push_back(xOther.m_axVertices[0]);
	ASSERT_TRUE(Load({xOther}));
	EXPECT_EQ(Kelvo_GX_SmoothSkinRenderer::GetSkin(0x10)->m_uNumberOfVertices, 4u);
	Reset();
	EXPECT_EQ(Kelvo_GX_SmoothSkinRenderer::GetSkin(0x10), nullptr);
}

// The bone matrix is the world pose times the inverse rest pose, and it replaces the workspace entry.
TEST_F(Kelvo_GX_SmoothSkinRendererTest, BoneMatricesComeFromTheWorldPoseAndTheRestPose)
{
	m_xSkin.BoneRestPosition[1] = Kelvo_Vector_3(0, 1, 0);
	m_xSkin.BoneRestOrientation[1] = kxQuarterZ;
	PoseBone(1, Kelvo_Vector_3(3, 4, 5), kxQuarterZ);
	S::CalculateBoneOffsets();
	// The stored rest orientation enters the product as it stands, so it already holds the
	// inverse. Two quarter turns make a half turn here; inverting it again would give the
	// identity.
	const Kelvo_Matrix_3x3 M = kxQuarterZ * kxQuarterZ;
	// Takes the turned rest position off the world position: (0, 1, 0) turned by M is (0, -1, 0),
	// so T is (3, 5, 5).
	const Kelvo_Vector_3 T = Kelvo_Vector_3(3, 4, 5) - Kelvo_Vector_3(0, 1, 0) * M;
	const auto& rxRows = S::g_xBones[1].m_aafRows;
	for (int i = 0; i < 3; ++i)
		for (int j = 0; j < 3; ++j)
			EXPECT_FLOAT_EQ(rxRows[i][j], M.Element[i][j]) << i << j;
	ExpectNear_GXSmoothSkinRenderer(Kelvo_Vector_3(rxRows[0][3], rxRows[1][3], rxRows[2][3]), T, "translation");
	ExpectNear_GXSmoothSkinRenderer(HS::s_axBonePos[1], T, "the workspace holds T");
	EXPECT_FLOAT_EQ(HS::s_axBoneOri[1].e12, M.e12);
	// The rest position goes back to the bone's world position.
	ExpectNear_GXSmoothSkinRenderer(Kelvo_Vector_3(0, 1, 0) * M + T, Kelvo_Vector_3(3, 4, 5), "rest position to world");
}

TEST_F(Kelvo_GX_SmoothSkinRendererTest, SkinningOnTheFullAndFirstBonePaths)
{
	ModelMeshWriter::Skin xSkin = Square_GXSmoothSkinRenderer(0x10);
	xSkin.m_axVertices[0].m_axBones = {{0, 255}};
	xSkin.m_axVertices[1].m_axBones = {{0, 128}, {1, 127}};
	xSkin.m_axVertices[2].m_axBones = {{0, 100}, {1, 100}, {2, 55}};
	xSkin.m_axVertices[3].m_axBones = {{1, 200}, {2, 255}, {0, 56}}; // the byte sum wraps: 200, 199, 255
	ModelMeshWriter::Skin xOld = xSkin;
	xOld.m_uHash = 0x20;
	xOld.m_iVersion = 0;
	// Stored as three times the bone, so 6 names bone 2, which stands 10 along x. Bone 1 stands 10
	// along y, so a wrong division shows in x.
	xOld.m_axVertices[1].m_axBones = {{0, 128}, {6, 127}}; // bone 2 in version 0
	ASSERT_TRUE(Load({xSkin, xOld})) << m_xDisc.LoadLog();
	const Kelvo_Vector_3 B0(0, 0, 5), B1(0, 10, 5), B2(10, 0, 5);
	PoseBone(0, B0, kxGXSmoothSkinRendererIdentity);
	PoseBone(1, B1, kxQuarterZ);
	PoseBone(2, B2, kxGXSmoothSkinRendererIdentity);
	const Kelvo_Vector_3 p1(1, -1, 0), p2(-1, 1, 0), p3(1, 1, 0);
	const f32 k = S::kfWeightScale;
	Skin(0x10, false);
	// Points at the shared output array, so after each later Skin call the same pointer reads the
	// new result.
	const Kelvo_GX_SmoothSkin_Output_Vertex* o = S::s_axRenderVertices;
	ExpectNear_GXSmoothSkinRenderer(o[0].m_xPosition, Kelvo_Vector_3(-1, -1, 0) + B0, "weight 255: one bone");
	ExpectNear_GXSmoothSkinRenderer(o[1].m_xPosition, (p1 + B0) * (128 * k) + (p1 * kxQuarterZ + B1) * (127 * k), "128 and 127");
	ExpectNear_GXSmoothSkinRenderer(o[1].m_xNormal, Kelvo_Vector_3(0, 0, -1), "the first bone's normal, never blended");
	ExpectNear_GXSmoothSkinRenderer(o[2].m_xPosition, (p2 + B0) * (100 * k) + (p2 * kxQuarterZ + B1) * (100 * k) + (p2 + B2) * (55 * k), "three");
	// The weights add up to 511, not 255, since only the byte sum decides where a run ends. Each
	// bone still counts with its full stored weight, so the result is not a normalised average.
	ExpectNear_GXSmoothSkinRenderer(o[3].m_xPosition, (p3 * kxQuarterZ + B1) * (200 * k) + (p3 + B2) * (255 * k) + (p3 + B0) * (56 * k), "wrapping");
	ExpectNear_GXSmoothSkinRenderer(o[3].m_xNormal, Kelvo_Vector_3(0, 0, -1) * kxQuarterZ, "turned by the first bone");
	Skin(0x10, true);
	ExpectNear_GXSmoothSkinRenderer(o[1].m_xPosition, p1 + B0, "first bone only");
	ExpectNear_GXSmoothSkinRenderer(o[3].m_xPosition, p3 * kxQuarterZ + B1, "first bone only");
	Skin(0x20, false);
	ExpectNear_GXSmoothSkinRenderer(o[1].m_xPosition, (p1 + B0) * (128 * k) + (p1 + B2) * (127 * k), "version 0: stored 6 is bone 2");
	// Vertex 1 has x = 1 on bone 0 and 11 on bone 2, so an even blend lies near 6. On bone 1 its x
	// would be 1 as well, and the blend would stay far below 4.
	EXPECT_GT(o[1].m_xPosition.x, 4.0f) << "about half way to bone 2";
}

// The skinning's bits, on both paths, against each component computed alone in single precision:
// rest values scaled from their integers, ((m0 x + m1 y) + m2 z) + t, the first bone's product scaled by
// its weight and each further bone's added scaled by its own, the normal by the first bone's rotation.
// Rest values at the ends of their ranges, bones across the workspace, runs of one to three records,
// one whose byte sum wraps (200, 199, 255).
TEST(Kelvo_GX_SmoothSkin, SkinnedVerticesKeepEveryBitOnBothPaths)
{
	struct Case
	{
		Kelvo_GX_SmoothSkin_Vertex m_xRest;
		std::vector<Kelvo_GX_SmoothSkin_BoneInfo> m_axRun;
	};
	// Each rest vertex is position, normal and pad as raw integers, followed by its run of bone
	// index and weight. Bone 44 is the highest index the loader accepts. The all-zero vertex
	// leaves only the translations in its position.
	const Case axCases[] = {
		{{-32768, 32767, -1, -128, 127, -1, 0}, {{0, 255}}},
		{{1234, -4321, 0, 0, -64, 64, 0}, {{3, 128}, {7, 127}}},
		{{-5, 17, 30000, 100, -100, 3, 0}, {{44, 100}, {1, 100}, {2, 55}}},
		{{771, -9, -20000, -1, 1, -127, 0}, {{5, 200}, {6, 255}, {8, 56}}},
		{{0, 0, 0, 0, 0, 0, 0}, {{9, 1}, {10, 254}}},
	};
	S xSkin;
	xSkin.m_uNumberOfVertices = std::size(axCases);
	xSkin.m_pxVertices = new Kelvo_GX_SmoothSkin_Vertex[std::size(axCases)];
	std::vector<Kelvo_GX_SmoothSkin_BoneInfo> axRecords;
	// Joins the runs end to end, 11 records in all. No count is stored per vertex, so a run's end
	// can be found only from its weights.
	for (u32 v = 0; v < std::size(axCases); ++v)
	{
		xSkin.m_pxVertices[v] = axCases[v].m_xRest;
		axRecords.insert(axRecords.end(), axCases[v].m_axRun.begin(), axCases[v].m_axRun.end());
	}
	xSkin.m_uNumberOfBoneInfos = u32(axRecords.size());
	xSkin.m_pxBoneInfo = new Kelvo_GX_SmoothSkin_BoneInfo[axRecords.size()];
	std::copy(axRecords.begin(), axRecords.end(), xSkin.m_pxBoneInfo);
	// Matrices whose products round: thirds and sevenths of assorted sizes and signs.
	const std::vector<Kelvo_GX_SmoothSkin_BoneMatrix> axSaved(std::begin(S::g_xBones), std::end(S::g_xBones));
	// Bone 0, row 0 starts with (0 - 11) / 3 and ends with (15 - 11) / 7. Most such values have no
	// exact binary form, so a different order of operations is likely to show in the low bits.
	for (u32 b = 0; b < S::kuMaxBones; ++b)
		for (u32 i = 0; i < 3; ++i)
			for (u32 j = 0; j < 4; ++j)
				S::g_xBones[b].m_aafRows[i][j] = (f32((b * 37 + i * 11 + j * 5) % 23) - 11.0f) / (j == 3 ? 7.0f : 3.0f);

	for (const bool bSimple : {false, true})
	{
		xSkin.CalculateAndConvertVertexPositions(bSimple);
		// Both passes read the same records, so the walk starts again from the first one.
		const Kelvo_GX_SmoothSkin_BoneInfo* pxRecord = axRecords.data();
		for (u32 v = 0; v < std::size(axCases); ++v)
		{
			const Kelvo_GX_SmoothSkin_Vertex& r = axCases[v].m_xRest;
			const f32 p[3] = {r.m_sX * (1.0f / 1024.0f), r.m_sY * (1.0f / 1024.0f), r.m_sZ * (1.0f / 1024.0f)};
			const f32 n[3] = {r.m_cNX * (1.0f / 64.0f), r.m_cNY * (1.0f / 64.0f), r.m_cNZ * (1.0f / 64.0f)};
			const auto Moved = [&](u32 b, u32 i) {
				const f32(&m)[4] = S::g_xBones[b].m_aafRows[i];
				// Adds strictly from left to right. Float addition is not associative, so
				// regrouping the terms or fusing a multiply with an add can change the last bit
				// and fail the comparison.
				return m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3];
			};
			f32 afPosition[3], afNormal[3];
			const u32 uFirst = pxRecord->m_ucBoneIndex;
			// A byte on purpose, so the sum wraps as the records expect: 200 + 255 = 455 becomes
			// 199, and 199 + 56 = 255 closes the run.
			u8 ucSum = pxRecord->m_ucBoneWeight;
			for (u32 i = 0; i < 3; ++i)
			{
				const f32(&m)[4] = S::g_xBones[uFirst].m_aafRows[i];
				afNormal[i] = m[0] * n[0] + m[1] * n[1] + m[2] * n[2];
				afPosition[i] = Moved(uFirst, i);
				// A vertex on one full-weight bone skips the scaling, as does the first-bone path.
				// The multiplication could itself round, so doing it anyway might change bits.
				if (ucSum != S::kucFullWeight && !bSimple)
					afPosition[i] *= f32(ucSum) * S::kfWeightScale;
			}
			// Runs on the first-bone path too, where it adds nothing but still has to step over
			// the rest of the run; otherwise the next vertex would start in the middle of this
			// one's records.
			for (++pxRecord; ucSum != S::kucFullWeight; ++pxRecord)
			{
				ucSum = u8(ucSum + pxRecord->m_ucBoneWeight);
				for (u32 i = 0; i < 3 && !bSimple; ++i)
					afPosition[i] += Moved(pxRecord->m_ucBoneIndex, i) * (f32(pxRecord->m_ucBoneWeight) * S::kfWeightScale);
			}
			const Kelvo_GX_SmoothSkin_Output_Vertex& o = S::s_axRenderVertices[v];
			const f32 afGotPosition[3] = {o.m_xPosition.x, o.m_xPosition.y, o.m_xPosition.z};
			const f32 afGotNormal[3] = {o.m_xNormal.x, o.m_xNormal.y, o.m_xNormal.z};
			for (u32 i = 0; i < 3; ++i)
			{
				// Compares bit patterns because == on floats takes 0 and -0 as equal.
				EXPECT_EQ(std::bit_cast<u32>(afGotPosition[i]), std::bit_cast<u32>(afPosition[i]))
					<< "vertex " << v << " position " << i << (bSimple ? " (first bone)" : "") << ": " << afGotPosition[i] << " for " << afPosition[i];
				EXPECT_EQ(std::bit_cast<u32>(afGotNormal[i]), std::bit_cast<u32>(afNormal[i]))
					<< "vertex " << v << " normal " << i << ": " << afGotNormal[i] << " for " << afNormal[i];
			}
		}
	}
	std::copy(axSaved.begin(), axSaved.end(), S::g_xBones);
}

TEST_F(Kelvo_GX_SmoothSkinRendererTest, TheFirstBonePathIsTakenWhenEveryCameraIsFarEnough)
{
	Kelvo_Camera::SetNumberOfCameras(2);
	m_xModelPos = Kelvo_Vector_3(0, 0, 0);
	// With a metric of 0.4 the switch lies between 20 and 30. In the third case camera 1 is near
	// but not in mask 1, so it has no say; mask 3 brings it in and forces the full path. Mask 0
	// names no camera, so none is too near and the answer is true.
	const struct
	{
		f32 m_fDistance0, m_fDistance1;
		u32 m_uMask;
		bool m_bSimple;
	} axCases[] = {{20, 100, 1, false}, {30, 100, 1, true}, {30, 20, 1, true}, {30, 20, 3, false}, {20, 20, 0, true}};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Camera::s_axCameraStorage[0].Position = Kelvo_Vector_3(0, 0, -rxCase.m_fDistance0);
		Kelvo_Camera::s_axCameraStorage[1].Position = Kelvo_Vector_3(rxCase.m_fDistance1, 0, 0);
		Kelvo_Camera::s_axCameraStorage[0].m_fLODMetric = Kelvo_Camera::s_axCameraStorage[1].m_fLODMetric = 0.4f;
		EXPECT_EQ(S::ShouldRenderSimple(rxCase.m_uMask), rxCase.m_bSimple)
			<< rxCase.m_fDistance0 << " " << rxCase.m_fDistance1 << " mask " << rxCase.m_uMask;
	}
	Kelvo_Camera::s_axCameraStorage[0].Position = Kelvo_Vector_3(0, 0, -30);
	// Camera 1 still stands at 20 from the last case, near enough to force the full path if it
	// counted.
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	EXPECT_TRUE(S::ShouldRenderSimple(3)) << "an inactive camera does not count";
	// The fixture's destructor restores the camera count and index but not this flag, so it is set
	// back here.
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;
}

TEST_F(Kelvo_GX_SmoothSkinRendererTest, TheSkinIsDrawnForTheCamerasOfTheMask)
{
	ASSERT_TRUE(Load({Square_GXSmoothSkinRenderer(0x10)})) << m_xDisc.LoadLog();
	Kelvo_Hierarchy_Skin xSkin;
	xSkin.m_uNameHashID = 0x10;
	EXPECT_EQ(DrawCentre(0x10, 1) != 0u, true) << "bone 0 at 5 before the camera";
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN], 2);
	EXPECT_EQ(DrawCentre(0x10, 0), 0u) << "no camera in the mask";
	// The square now spans x from 2 to 4 and leaves the middle of the screen empty.
	PoseBone(0, Kelvo_Vector_3(3, 0, 5), kxGXSmoothSkinRendererIdentity);
	EXPECT_EQ(DrawCentre(0x10, 1), 0u) << "moved aside by its bone";
	PoseBone(0, Kelvo_Vector_3(0, 0, 5), Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1));
	EXPECT_EQ(DrawCentre(0x10, 1), 0u) << "turned half a turn: clockwise, culled";
	PoseBone(0, Kelvo_Vector_3(0, 0, 5), kxGXSmoothSkinRendererIdentity);
	Kelvo_Camera::SetNumberOfCameras(2);
	DrawCentre(0x10, 3);
	// A strip of four indices makes two triangles, drawn once for each of the two cameras.
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN], 4) << "once per camera";
	Kelvo_Camera::SetNumberOfCameras(1);
	// Through the hierarchy system's platform draw, by the current skin's name hash.
	m_xSkin.m_uNameHashID = 0x10;
	u32 uARGB = 0;
	Test_Render::Frame([&] {
		HS::Platform_RenderSkin(nullptr, 1.0f, -1, 1, 0, Kelvo_Vector_3(0, 0, 0), 1.0f, nullptr);
		GXPeekARGB(320, 240, &uARGB);
	});
	EXPECT_NE(uARGB & 0xFFFFFF, 0u);
	m_xSkin.NumberOfVertices = 4;
	EXPECT_EQ(m_xSkin.Platform_GetTextureIndex(), Kelvo_Material_System::GetTextureID(Kelvo_Material_System::ConvertIndex(0), 0));
}

TEST_F(Kelvo_GX_SmoothSkinRendererTest, TheWritersBytes)
{
	ModelMeshWriter::Skin xSkin{0x01020304, 2, 3, 1, {0xEE}, {{3, -1}}, {{Kelvo_Vector_3(1, -2, 0.5f), Kelvo_Vector_3(0, -1, 0.5f), 0.25f, 1.0f, {{4, 255}}}}, {0, 0, 0}};
	const std::vector<u8> aucExpected = {
		0x01, 0x02, 0x03, 0x04, 0, 0, 0, 3, 0, 0, 0, 3, // hash, material, indices
		0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,				// vertices, bone records, elements
		0, 0, 0, 1, 0xEE,								// colour depth, colours
		0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF,				// element: end 3, ID -1
		0x04, 0x00, 0xF8, 0x00, 0x02, 0x00,				// position 1, -2, 0.5 with 10 fraction bits
		0x00, 0xC0, 0x20, 0x00,							// normal 0, -1, 0.5 with 6, the pad
		0x01, 0x00, 0x04, 0x00,							// u 0.25, v 1
		4, 255,											// bone 4, weight 255
		0, 0, 0, 0, 0, 0};								// the strip
	EXPECT_EQ(ModelMeshWriter::SkinData(xSkin), aucExpected);
	xSkin.m_iVersion = 0;
	const std::vector<u8> aucOld = ModelMeshWriter::SkinData(xSkin);
	// The header shrinks from seven words to five, 20 bytes. One vertex (10), its texture
	// coordinates (4), one bone record (2) and three indices (6) bring the total to 42.
	EXPECT_EQ(aucOld.size(), 20u + 10 + 4 + 2 + 6) << "no elements, colour depth or colours";
}

TEST_F(Kelvo_GX_SmoothSkinRendererTest, BadResourcesAreRefusedWholeAndRegisterNothing)
{
	ModelMeshWriter::Skin xGood = Square_GXSmoothSkinRenderer(0x10);
	xGood.m_axElements = {{2, 0}, {4, 1}};
	const std::vector<u8> aucGood = ModelMeshWriter::SkinData(xGood);
	// Header 28 bytes, elements 16, vertices 40, texture coordinates 16, bone records 8, indices 8.
	const u32 uElementsAt = 28, uBonesAt = 28 + 16 + 40 + 16, uIndicesAt = uBonesAt + 8;
	// Pins the layout down: bone records at 100, indices at 108, 116 bytes in all. If the writer
	// changed, the cases below would spoil other fields than they name.
	ASSERT_EQ(aucGood.size(), uIndicesAt + 8u);
	ModelMeshWriter::Skin xBig = Square_GXSmoothSkinRenderer(0x10);
	xBig.m_axVertices.resize(10001, xBig.m_axVertices[0]);
	// In the header the vertex count is at byte 12, the element count at 20 and the colour depth
	// at 24. Each case spoils one thing in good data: a last weight of 254 leaves the fourth run
	// short of 255 with no record to follow, and index 4 is one past vertices 0 to 3.
	const Test_SpoiledBytes axCases[] = {
		{"no hash", [](auto& d) { d.resize(2); }, "it has no hash"},
		{"a header cut short", [](auto& d) { d.resize(20); }, "header runs past"},
		{"10,001 vertices", [&](auto& d) { d = ModelMeshWriter::SkinData(xBig); }, "more than 10,000 vertices"},
		{"a vertex count past the bytes", [](auto& d) { Test_PutU32(d, 12, 5); }, "beyond the bytes left"},
		{"a negative element count", [](auto& d) { Test_PutU32(d, 20, 0xFFFFFFFFu); }, "beyond the bytes left"},
		{"a colour depth past the bytes", [](auto& d) { Test_PutU32(d, 24, 0x40000000u); }, "beyond the bytes left"},
		{"a bone index of 45", [&](auto& d) { d[uBonesAt + 2] = 45; }, "bone index"},
		{"a run that never closes", [&](auto& d) { d[uBonesAt + 7] = 254; }, "does not close"},
		{"an index naming no vertex", [&](auto& d) { Test_PutU16(d, uIndicesAt + 6, 4); }, "names no vertex"},
		{"an element end falling back", [&](auto& d) { Test_PutU32(d, uElementsAt + 8, 1); }, "falls back or lies past"},
		{"an element end past the indices", [&](auto& d) { Test_PutU32(d, uElementsAt + 8, 5); }, "falls back or lies past"},
		{"the last element ending before the indices", [&](auto& d) { Test_PutU32(d, uElementsAt + 8, 3); }, "end before its indices"},
		{"no elements over four indices", [](auto& d) { Test_PutU32(d, 20, 0); }, "end before its indices"},
	};
	for (const auto& rxCase : axCases)
	{
		// A fresh copy for each case, so that one case's damage does not reach the next.
		std::vector<u8> aucData = aucGood;
		rxCase.m_fnSpoil(aucData);
		EXPECT_FALSE(Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(aucData.data(), u32(aucData.size()), 2, "levels\\bad.wii", 100))
			<< rxCase.m_szCase;
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\bad.wii: smooth skin ", {rxCase.m_szLogged, " at offset "}))
			<< rxCase.m_szCase;
		// A refused skin must not take the hash, or a good skin with the same hash would later be
		// dropped as a duplicate.
		EXPECT_EQ(Kelvo_GX_SmoothSkinRenderer::GetSkin(0x10), nullptr) << rxCase.m_szCase;
	}
	// Version 0's bone index 135 is bone 45: refused as well.
	ModelMeshWriter::Skin xOld = Square_GXSmoothSkinRenderer(0x10, 0);
	xOld.m_axVertices[0].m_axBones = {{135, 255}};
	const std::vector<u8> aucOld = ModelMeshWriter::SkinData(xOld);
	EXPECT_FALSE(Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(aucOld.data(), u32(aucOld.size()), 0, "levels\\bad.wii", 0));
	// The division drops the remainder: 134 / 3 gives 44, the last valid bone, while 135 / 3 gives
	// 45.
	xOld.m_axVertices[0].m_axBones = {{134, 255}};
	const std::vector<u8> aucOk = ModelMeshWriter::SkinData(xOld);
	EXPECT_TRUE(Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(aucOk.data(), u32(aucOk.size()), 0, "levels\\bad.wii", 0));
}
} // namespace
