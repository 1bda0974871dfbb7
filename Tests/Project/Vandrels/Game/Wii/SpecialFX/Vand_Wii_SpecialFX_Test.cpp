// The game look's start-up and its tagged models: what start-up installs, the choice of a model's
// render, the hierarchy display lists byte by byte, the codes the strip descriptors write (read from
// the frame buffer), one dispatch per material, lists on and off, skins cut into their elements, and
// the environment's tag coordinate through the software graphics processor; a lit shape's code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_EngineLook.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
typedef Tool_ModelMeshWriter W_SpecialFX;
typedef Kelvo_Hierarchy_System HS;
typedef Vand_Wii_SpecialFX FX;

// Materials of the level: 0 and 3 the index texture, 1 the same not drawn (flag 0x80000), 2 the
// masked texture, alpha-tested, 4 the index texture kept for the second translucent pass (project
// flag 0x800).
constexpr s32 kiPlain = 0, kiNotDrawn = 1, kiMasked = 2, kiPlainToo = 3, kiSecondOnly = 4;
constexpr u8 kucPlainIndex = 0x37, kucMaskedIndex = 0x55;
constexpr u32 kuBackground = 0x000004;

bool NearCode(u32 uRGB, u32 uExpected, int iTolerance)
{
	for (int s = 0; s < 24; s += 8)
	{
		const int d = int((uRGB >> s) & 0xFF) - int((uExpected >> s) & 0xFF);
		if (d > iTolerance || d < -iTolerance)
			return false;
	}
	return true;
}

// An I8 image of one palette index, 8 x 8; with bMasked its alpha map clear on the left half.
std::vector<u8> IndexTPL(u8 ucIndex, bool bMasked)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 8;
	xImage.m_uFormat = TOOL_TPL_I8;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, std::vector<u32>(64, 0xFF000000u | 0x010101u * ucIndex), 8, 8);
	if (!bMasked)
		return Tool_WriteTPL({xImage});
	Tool_TPLImage xMask = xImage;
	xMask.m_uFormat = TOOL_TPL_RGB5A3;
	std::vector<u32> auMask(64);
	for (u32 i = 0; i < 64; ++i)
		auMask[i] = (i % 8) < 4 ? 0x00FFFFFFu : 0xFFFFFFFFu;
	xMask.m_xTexels = Tool_TileRGB5A3(auMask, 8, 8);
	return Tool_WriteTPL({xImage, xMask});
}

// A square of side 2 around (x, 0, 0) in the bone's space facing the camera, as four vertices of the
// strip's order.
template <typename Vertex> void AddSquare(std::vector<Vertex>& raxVertices, f32 x, const Vertex& rxTemplate)
{
	for (const auto& [dx, y] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}})
	{
		Vertex xVertex = rxTemplate;
		xVertex.m_xPosition = Kelvo_Vector_3(x + dx, y, 0);
		xVertex.m_fU = dx < 0 ? 0.0f : 1.0f;
		raxVertices.push_back(xVertex);
	}
}

// One strip per square: square s around x = -1.5 + 3s, on bone s.
W_SpecialFX::Hierarchy Squares(u32 uHash, u32 uFlags, const std::vector<s32>& aiMaterials, const std::vector<u32>& auColours = {})
{
	W_SpecialFX::Hierarchy xMesh{uHash, 2, uFlags, {}, {}};
	for (size_t s = 0; s < aiMaterials.size(); ++s)
	{
		const u16 usFirst = u16(xMesh.m_axVertices.size());
		W_SpecialFX::HierarchyVertex xTemplate{Kelvo_Vector_3(), Kelvo_Vector_3(0, 0, -1), s < auColours.size() ? auColours[s] : 0u, 0, 0.5f};
		AddSquare(xMesh.m_axVertices, 0.0f, xTemplate);
		xMesh.m_axStrips.push_back({aiMaterials[s], {usFirst, u16(usFirst + 1), u16(usFirst + 2), u16(usFirst + 3)}});
	}
	return xMesh;
}

class Vand_Wii_SpecialFXTest : public ::testing::Test
{
protected:
	Vand_Wii_SpecialFXTest()
	{
		m_xDisc.Write("graphics/gradientgb.tpl", Tool_WriteGradientGBTPL());
		m_xDisc.Write("graphics/plain.tpl", IndexTPL(kucPlainIndex, false));
		m_xDisc.Write("graphics/masked.tpl", IndexTPL(kucMaskedIndex, true));
		Kelvo_Material_System::Initialise();
		Kelvo_Photon_System::Initialise();
		Vand_SpecialFX::Initialise();
		// The pass keeps its value between replays: a model drawn here is outside them, as at start.
		Vand_SpecialFX::s_uTranslucentPass = 0;
		m_xSkin.NumberOfBones = 3;
		m_xSkin.BoneRestPosition = new Kelvo_Vector_3[3];
		m_xSkin.BoneRestOrientation = new Kelvo_Matrix_3x3[3];
		for (u32 b = 0; b < 3; ++b)
		{
			m_xSkin.BoneRestPosition[b] = Kelvo_Vector_3(0, 0, 0);
			m_xSkin.BoneRestOrientation[b].Identity();
		}
		HS::s_pxSkin = &m_xSkin;
		// The skin is drawn round the origin, not round the place of a model an earlier test drew
		// (which may be gone).
		HS::s_pxPos = nullptr;
		HS::s_pxOri = nullptr;
		HS::s_bBonesInWorldspace = true;
		for (u32 b = 0; b < 3; ++b)
		{
			HS::s_axBonePos[b] = Kelvo_Vector_3(-3.0f + 3.0f * f32(b), 0, 8);
			HS::s_axBoneOri[b].Identity();
		}
		// One frame ends with the display copy's clear: the frame buffer holds the cleared codes.
		Test_Render::Frame([] {});
	}
	~Vand_Wii_SpecialFXTest() override
	{
		Vand_SpecialFX::Shutdown();
		HS::s_pxSkin = nullptr;
		HS::s_bBonesInWorldspace = false;
		FX::SetDynamicID(0);
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		dbg_bUseDisplayLists = true;
	}

	// The level: the textures, the four materials, and the meshes.
	void Load(const std::vector<W_SpecialFX::Hierarchy>& axMeshes, const std::vector<W_SpecialFX::Skin>& axSkins = {},
			  const std::vector<Tool_ShapeChunkWriter::Mesh>& axShapes = {})
	{
		Tool_ChunkWriter xFile;
		Tool_TextureNamesChunkWriter::Write(xFile, {"plain.bmp", "masked.bmp"});
		std::vector<Tool_MaterialChunkWriter::Material> axMaterials(5);
		axMaterials[kiPlain].m_aiTexture[0] = axMaterials[kiNotDrawn].m_aiTexture[0] = axMaterials[kiPlainToo].m_aiTexture[0] = 0;
		axMaterials[kiSecondOnly].m_aiTexture[0] = 0;
		axMaterials[kiSecondOnly].m_uProjectFlags = 0x800;
		axMaterials[kiNotDrawn].m_uFlags = 0x80000;
		axMaterials[kiMasked].m_aiTexture[0] = 1;
		axMaterials[kiMasked].m_uFlags = 0x2;
		Tool_MaterialChunkWriter::Write(xFile, 5, axMaterials);
		for (const W_SpecialFX::Hierarchy& rx : axMeshes)
			W_SpecialFX::WriteHierarchy(xFile, "mesh", rx);
		for (const W_SpecialFX::Skin& rx : axSkins)
			W_SpecialFX::WriteSkin(xFile, "skin", rx);
		for (const Tool_ShapeChunkWriter::Mesh& rx : axShapes)
			Tool_ShapeChunkWriter::WriteMesh(xFile, "shape", rx);
		ASSERT_TRUE(m_xDisc.LoadChunkFile("levels/look.wii", xFile.EndID().Data())) << m_xDisc.LoadLog();
		Kelvo_Texture_Management::LoadTextures();
	}

	// The code (0xRRGGBB) at the screen position of a point, with an offset in pixels along x.
	static u32 CodeAt(Kelvo_Vector_3 xPoint, f32 fOffsetX = 0.0f)
	{
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true);
		u32 uARGB = 0;
		GXPeekARGB(u16(xPoint.x + fOffsetX), u16(xPoint.y), &uARGB);
		return uARGB & 0xFFFFFF;
	}
	// The codes at the centres of the three bones' squares after fnDraw.
	static std::vector<u32> Codes(const std::function<void()>& fnDraw)
	{
		std::vector<u32> auCodes;
		Test_Render::Frame([&] {
			fnDraw();
			for (f32 x : {-3.0f, 0.0f, 3.0f})
				auCodes.push_back(CodeAt(Kelvo_Vector_3(x, 0, 8)));
		});
		return auCodes;
	}
	// The model's mesh drawn as the hierarchy system draws it, with its line identifier and flags.
	std::vector<u32> DrawHierarchy(u32 uHash, u32 uWord, f32 fAlpha = 1.0f)
	{
		m_xSkin.m_uNameHashID = uHash;
		m_xSkin.NumberOfVertices = 0;
		Kelvo_Animation xModel(0u);
		Vand_SpecialFX::SetOutlineWord(&xModel, uWord);
		xModel.m_xRGBA.m_fA = fAlpha;
		return Codes([&] { Vand_SpecialFX::RenderHierarchy(&xModel, 1, 0, Kelvo_Vector_3(), 1.0f); });
	}
	std::vector<u32> DrawSkin(u32 uHash, u32 uWord)
	{
		m_xSkin.m_uNameHashID = uHash;
		m_xSkin.NumberOfVertices = 1;
		Kelvo_Animation xModel(0u);
		Vand_SpecialFX::SetOutlineWord(&xModel, uWord);
		return Codes([&] { Vand_SpecialFX::RenderSkin(&xModel, 1, 0, Kelvo_Vector_3(), 1.0f); });
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Test_EngineLook m_xEngineLook;
	Kelvo_Hierarchy_Skin m_xSkin;
};

TEST_F(Vand_Wii_SpecialFXTest, StartUpInstallsTheGameLook)
{
	EXPECT_EQ(Kelvo_Module_Handler::s_pfnRenderFunction, &Vand_SpecialFX::RenderEnvironment);
	EXPECT_EQ(HS::s_pfnHierarchyRenderFunction, &Vand_SpecialFX::RenderHierarchy);
	EXPECT_EQ(HS::s_pfnSkinRenderFunction, &Vand_SpecialFX::RenderSkin);
	EXPECT_EQ(Kelvo_Animation::s_pfnProjectInitialiseCallback, &Vand_SpecialFX::GenerateUniqueLineID);
	EXPECT_EQ(Kelvo_GX_Hierarchy::s_pfnCalcDisplayList, &FX::CreateHierarchyDisplayList);
	EXPECT_NE(Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB, nullptr);
	EXPECT_NE(Kelvo_GX::s_pfnVertexFormatSetupCB, nullptr);
	// The game's formats after the engine's: format 0's second texture coordinate two whole bytes, its
	// normal always three floats; format 4's colours four bytes each.
	const Host_GXAttrFmt(&axFormat0)[GX_VA_MAX_ATTR] = g_xHostGX.m_xVertex.m_aaxFmt[GX_VTXFMT0];
	EXPECT_TRUE(axFormat0[GX_VA_TEX1].m_ucCount == GX_TEX_ST && axFormat0[GX_VA_TEX1].m_ucType == GX_U8 &&
				axFormat0[GX_VA_TEX1].m_ucFrac == 0);
	EXPECT_TRUE(axFormat0[GX_VA_NRM].m_ucCount == GX_NRM_XYZ && axFormat0[GX_VA_NRM].m_ucType == GX_F32);
	EXPECT_TRUE(axFormat0[GX_VA_TEX0].m_ucType == GX_S16 && axFormat0[GX_VA_TEX0].m_ucFrac == 10);
	const Host_GXAttrFmt(&axFormat4)[GX_VA_MAX_ATTR] = g_xHostGX.m_xVertex.m_aaxFmt[GX_VTXFMT4];
	EXPECT_TRUE(axFormat4[GX_VA_CLR1].m_ucCount == GX_CLR_RGBA && axFormat4[GX_VA_CLR1].m_ucType == GX_RGBA8);
	EXPECT_TRUE(axFormat4[GX_VA_TEX0].m_ucType == GX_S16 && axFormat4[GX_VA_TEX0].m_ucFrac == 10);
	// Every frame is cleared to palette index 0 with tag 0: (0, 0, 4, 0).
	const GXColor& rxClear = g_xHostGX.m_xCopy.m_xClearColour;
	EXPECT_TRUE(rxClear.r == 0 && rxClear.g == 0 && rxClear.b == 4 && rxClear.a == 0);
	EXPECT_EQ(g_xHostGX.m_xCopy.m_uClearZ, 0xFFFFFFu);
	ASSERT_GE(g_iGradientGBTexture, 0);
	EXPECT_EQ(Kelvo_Texture_Management::Loaded[g_iGradientGBTexture], int(Kelvo_Texture_Management::kuPersistentResetGroup));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	EXPECT_EQ(FX::s_uCurrentDynamicID, 0u);
	EXPECT_FALSE(FX::s_bRenderWithGlow);
	EXPECT_TRUE(Test_Render::Console("Wii.UseDisplayLists 0"));
	EXPECT_FALSE(dbg_bUseDisplayLists);
	EXPECT_TRUE(Test_Render::Console("Rendering.EnableLines 0"));
	EXPECT_FALSE(Vand_SpecialFX::s_bLineRenderingEnabled);
	Vand_SpecialFX::s_bLineRenderingEnabled = true;
	// The strip descriptors as their tables give them, filled once.
	const TevDescriptor& rxPlain = FX::s_TevDesc_RenderStrip;
	EXPECT_EQ(rxPlain.m_uNumStages, 2u);
	EXPECT_EQ(rxPlain.m_uNumColours, 1u);
	EXPECT_EQ(rxPlain.m_uNumTexGens, 1u);
	EXPECT_EQ(rxPlain.m_uPresentSwaps, 0u);
	EXPECT_EQ(rxPlain.m_uPresentKonst, 3u);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Glow.m_uNumStages, 3u);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Glow.m_uPresentKonst, 7u);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_GlowAlphaTex.m_Stages[1].m_TexSwap, GX_TEV_SWAP1);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Translucent1a.m_uNumColours, 0u);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Translucent1b_AlphaTex.m_Stages[1].m_TexMapID, GX_TEXMAP1);
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Translucent2.m_uPresentKonst, 10u) << "konst 1 named black, and konst 3";
	EXPECT_EQ(FX::s_TevDesc_RenderStrip_Translucent2.m_Stages[0].m_Alpha.m_kAlphaSel, GX_TEV_KASEL_K3_A);
}

TEST(Vand_Wii_SpecialFX, TagColours)
{
	EXPECT_EQ(FX::GetEncodedTagColour(0, false), 0x00000400u) << "the frame's clear colour";
	EXPECT_EQ(FX::GetEncodedTagColour(0x2A, true), 0x002A0F00u);
	EXPECT_EQ(FX::GetEncodedTagColour(0x1FF, false), 0x00FF0400u) << "the tag's low byte";
	EXPECT_EQ(FX::GetEncodedTagColour(-1, true), 0x00FF0F00u);
}

// The model's render by its alpha against the replay of the translucent list (pass counter, the
// outline pass's early flag), whether it fades, and "Rendering.DisableTranslucentObjects".
TEST(Vand_Wii_SpecialFX, TheRenderOfAModel)
{
	const f32 fNaN = std::nanf("");
	const struct
	{
		f32 m_fAlpha;
		bool m_bOpaqueSkin;
		u32 m_uPass;
		bool m_bEarly, m_bFades, m_bDisabled;
		FX::ModelRender m_eRender;
	} axCases[] = {
		{1.0f, true, 0, false, false, false, FX::MODEL_TAGGED},
		{1.0f, true, 1, true, true, true, FX::MODEL_TAGGED},
		{1.0f, false, 0, false, false, false, FX::MODEL_TRANSLUCENT_FIRST_PASS},
		{0.999f, true, 0, false, false, false, FX::MODEL_TRANSLUCENT_FIRST_PASS},
		{1.001f, true, 0, false, true, false, FX::MODEL_TRANSLUCENT_FIRST_PASS},
		{fNaN, true, 0, false, false, false, FX::MODEL_TRANSLUCENT_FIRST_PASS},
		{0.999f, true, 1, true, true, false, FX::MODEL_TRANSLUCENT_SECOND_PASS},
		{0.999f, true, 1, true, false, false, FX::MODEL_NOT_DRAWN},
		{1.001f, true, 1, false, false, false, FX::MODEL_TRANSLUCENT_SECOND_PASS},
		{1.001f, true, 1, false, true, false, FX::MODEL_NOT_DRAWN},
		{0.5f, true, 0, true, false, false, FX::MODEL_TRANSLUCENT_SECOND_PASS},
		{0.999f, true, 0, false, false, true, FX::MODEL_NOT_DRAWN},
		{0.999f, true, 1, true, true, true, FX::MODEL_NOT_DRAWN},
	};
	for (const auto& rx : axCases)
	{
		Vand_SpecialFX::s_uTranslucentPass = rx.m_uPass;
		s_bEarlyTranslucentObjectRender = rx.m_bEarly;
		s_bDisableTranslucentObjects = rx.m_bDisabled;
		EXPECT_EQ(FX::ChooseModelRender(rx.m_fAlpha, rx.m_bOpaqueSkin, rx.m_bFades), rx.m_eRender)
			<< rx.m_fAlpha << " pass " << rx.m_uPass << " early " << rx.m_bEarly << " fades " << rx.m_bFades << " disabled "
			<< rx.m_bDisabled;
	}
	Vand_SpecialFX::s_uTranslucentPass = 0;
	s_bEarlyTranslucentObjectRender = false;
	s_bDisableTranslucentObjects = false;
}

// A flags-6 strip: command 0x9E, count, then per vertex position index, tag colour, coordinate index;
// a flags-5 strip adds the normal index. Each list is padded past its next 32-byte boundary.
TEST_F(Vand_Wii_SpecialFXTest, DisplayListsByteByByte)
{
	W_SpecialFX::Hierarchy xColours = Squares(0x61, 6, {kiPlain});
	xColours.m_axStrips[0].m_ausIndices = {0, 1, 2};
	xColours.m_axVertices[0].m_uColour = 0x1122FF2Au;
	xColours.m_axVertices[1].m_uColour = 0x112280FFu;
	xColours.m_axVertices[2].m_uColour = 0x00000005u;
	W_SpecialFX::Hierarchy xNormals = Squares(0x62, 5, {kiPlain, kiPlain});
	xNormals.m_axStrips[0].m_ausIndices = {0, 1, 2};
	xNormals.m_axStrips[1].m_ausIndices = {4, 5, 6, 7, 4, 5};
	Load({xColours, xNormals});

	const Kelvo_GX_Hierarchy* pxColours = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x61);
	ASSERT_NE(pxColours, nullptr);
	const std::vector<u8> aucColours(pxColours->m_pxStrips[0].m_pDisplayList,
									 pxColours->m_pxStrips[0].m_pDisplayList + pxColours->m_pxStrips[0].m_uDisplayListSize);
	std::vector<u8> aucExpected = {0x9E, 0, 3,						   //
								   0, 0, 0x00, 0x2A, 0x0F, 0x00, 0, 0, // 0xFF in the third byte: the flag
								   0, 1, 0x00, 0xFF, 0x04, 0x00, 0, 1, // 0x80: no flag
								   0, 2, 0x00, 0x05, 0x04, 0x00, 0, 2};
	aucExpected.resize(32, 0);
	EXPECT_EQ(aucColours, aucExpected);
	EXPECT_EQ(pxColours->m_uDisplayListSize, 32u);
	EXPECT_EQ(pxColours->m_pDisplayListMem, pxColours->m_pxStrips[0].m_pDisplayList);

	// 33 bytes take 31 of padding, 63 take one.
	const Kelvo_GX_Hierarchy* pxNormals = Kelvo_GX_HierarchyRenderer::GetHierarchy(0x62);
	ASSERT_NE(pxNormals, nullptr);
	const Kelvo_GX_Hierarchy_Strip& rx0 = pxNormals->m_pxStrips[0];
	const Kelvo_GX_Hierarchy_Strip& rx1 = pxNormals->m_pxStrips[1];
	aucExpected = {0x99, 0, 3, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x04, 0, 0, 1, 0, 2, 0, 2, 0, 0, 0x04, 0, 0, 2};
	aucExpected.resize(64, 0);
	EXPECT_EQ(std::vector<u8>(rx0.m_pDisplayList, rx0.m_pDisplayList + rx0.m_uDisplayListSize), aucExpected);
	EXPECT_EQ(rx1.m_uDisplayListSize, 64u);
	EXPECT_EQ(rx1.m_pDisplayList, rx0.m_pDisplayList + 64) << "back to back in one block";
	EXPECT_EQ(rx1.m_pDisplayList[61], 0) << "the last vertex's coordinate index 5";
	EXPECT_EQ(rx1.m_pDisplayList[62], 5);
	EXPECT_EQ(rx1.m_pDisplayList[63], 0) << "one byte of padding";
	EXPECT_EQ(pxNormals->m_uDisplayListSize, 128u);
	for (u32 n : {0u, 3u, 4u})
		EXPECT_EQ(FX::HierarchyListSize(*pxColours, n), 32u * (n == 4 ? 2 : 1)) << n;

	// No strips, no block.
	Kelvo_GX_Hierarchy xEmpty;
	void* pBlock = nullptr;
	u32 uSize = 0;
	FX::CreateHierarchyDisplayList(&xEmpty, &pBlock, &uSize);
	EXPECT_EQ(pBlock, nullptr);
	EXPECT_EQ(uSize, 0u);
}

// Codes: red the texture's index, green the vertex tag (0 with glow), blue 0x0F or 0x04 plus the line
// identifier's low three bits times 16.
TEST_F(Vand_Wii_SpecialFXTest, StripDescriptorsWriteTheirCodes)
{
	Load({Squares(0x71, 6, {kiPlain, kiPlain, kiPlain}, {0x0000FF2Au, 0x000080FFu, 0x0000002Au}),
		  Squares(0x72, 6, {kiMasked, kiMasked, kiMasked}, {0x0000FF2Au, 0x000080FFu, 0x0000002Au})});
	const u32 uDispatches = TevDescriptor::s_uDispatchCount;
	EXPECT_EQ(DrawHierarchy(0x71, 9), (std::vector<u32>{0x372A1F, 0x37FF14, 0x372A14}));
	EXPECT_EQ(TevDescriptor::s_uDispatchCount - uDispatches, 1u) << "three strips of one material, one dispatch";
	EXPECT_EQ(DrawHierarchy(0x71, 8), (std::vector<u32>{0x372A0F, 0x37FF04, 0x372A04})) << "line id 8: 8 AND 7 is 0";
	EXPECT_EQ(DrawHierarchy(0x71, 0x10F), (std::vector<u32>{0x370070, 0x370070, 0x370070})) << "glowing";
	EXPECT_FALSE(FX::s_bRenderWithGlow) << "the glow ends with the model";
	EXPECT_EQ(DrawHierarchy(0x71, 9 | 0x200 | 0x400), (std::vector<u32>{0x372A1F, 0x37FF14, 0x372A14}))
		<< "the other flags change nothing";
	// With the alpha map: its clear left half is not drawn; the right half as without.
	Test_Render::Frame([&] {
		m_xSkin.m_uNameHashID = 0x72;
		Kelvo_Animation xModel(0u);
		Vand_SpecialFX::SetOutlineWord(&xModel, 9);
		Vand_SpecialFX::RenderHierarchy(&xModel, 1, 0, Kelvo_Vector_3(), 1.0f);
		EXPECT_EQ(CodeAt(Kelvo_Vector_3(-3.5f, 0, 8)), kuBackground);
		EXPECT_EQ(CodeAt(Kelvo_Vector_3(-2.5f, 0, 8)), 0x552A1Fu);
		Vand_SpecialFX::SetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagGlow, true);
		Vand_SpecialFX::RenderHierarchy(&xModel, 1, 0, Kelvo_Vector_3(), 1.0f);
		EXPECT_EQ(CodeAt(Kelvo_Vector_3(0.5f, 0, 8)), 0x550010u) << "glowing with the alpha map";
	});
	// A model that is not opaque draws its first translucent pass in the early replay: the red of what
	// lies behind (the cleared background's 0), its tags.
	EXPECT_EQ(DrawHierarchy(0x71, 9, 0.5f), (std::vector<u32>{0x002A1F, 0x00FF14, 0x002A14}));
}

TEST_F(Vand_Wii_SpecialFXTest, MaterialsDispatchOnChangeAndSkippedStripsMoveNothing)
{
	Load({Squares(0x81, 5, {kiPlain, kiPlainToo, kiPlainToo}), Squares(0x82, 5, {kiNotDrawn, kiPlain, kiNotDrawn})});
	u32 uDispatches = TevDescriptor::s_uDispatchCount;
	DrawHierarchy(0x81, 1);
	EXPECT_EQ(TevDescriptor::s_uDispatchCount - uDispatches, 2u);
	for (bool bLists : {true, false})
	{
		dbg_bUseDisplayLists = bLists;
		EXPECT_EQ(DrawHierarchy(0x82, 1), (std::vector<u32>{kuBackground, 0x370014, kuBackground})) << bLists;
	}
	dbg_bUseDisplayLists = true;
	uDispatches = TevDescriptor::s_uDispatchCount;
	DrawHierarchy(0x82, 1);
	EXPECT_EQ(TevDescriptor::s_uDispatchCount - uDispatches, 1u);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER], 2) << "one strip drawn";
}

// Two elements (0x33, then 0x44), their tags the element's; the flag from each vertex's first
// colour byte: set on the first square's vertices, clear on the second's (whose second byte is 0xFF).
TEST_F(Vand_Wii_SpecialFXTest, SkinsTakeTheirElementsTagsAndTheFirstColourByte)
{
	W_SpecialFX::Skin xSkin{0x91, 2, kiPlain, 2, {}, {{5, 0x33}, {10, 0x44}}, {}, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}};
	W_SpecialFX::SkinVertex xTemplate{Kelvo_Vector_3(), Kelvo_Vector_3(0, 0, -1), 0, 0.5f, {{0, 255}}};
	AddSquare(xSkin.m_axVertices, -3.0f, xTemplate);
	AddSquare(xSkin.m_axVertices, 3.0f, xTemplate);
	xSkin.m_aucColours = {1, 0, 1, 0, 1, 0, 1, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
	W_SpecialFX::Skin xOld = xSkin;
	xOld.m_uHash = 0x92;
	xOld.m_iVersion = 1;
	xOld.m_uColourDepth = 0;
	xOld.m_aucColours.clear();
	Load({}, {xSkin, xOld});
	HS::s_axBonePos[0] = Kelvo_Vector_3(0, 0, 8);
	EXPECT_EQ(DrawSkin(0x91, 9), (std::vector<u32>{0x37331F, kuBackground, 0x374414}));
	EXPECT_EQ(DrawSkin(0x92, 9), (std::vector<u32>{0x373314, kuBackground, 0x374414})) << "no colours: no flag";
	EXPECT_EQ(DrawSkin(0x91, 0x109), (std::vector<u32>{0x370010, kuBackground, 0x370010})) << "glowing";
}

// The environment's tag: two unsigned bytes of the colour array one byte in (stride 3), through
// texture matrix 1 with its 255/256 translation and a manual scale of 1, land on texel (G, B) of the
// nearest 256 x 256 gradient, for every G and B.
TEST_F(Vand_Wii_SpecialFXTest, TheTagCoordinateLandsOnItsTexel)
{
	std::vector<u8> aucColours(65536 * 3);
	for (u32 i = 0; i < 65536; ++i)
	{
		aucColours[3 * i] = 0x77;
		aucColours[3 * i + 1] = u8(i);
		aucColours[3 * i + 2] = u8(i >> 8);
	}
	Test_Render::Frame([&] {
		const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
		GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
		Mtx xIdentity, xTag;
		MTXIdentity(xIdentity);
		GXLoadPosMtxImm(xIdentity, GX_PNMTX0);
		GXSetCurrentMtx(GX_PNMTX0);
		GXSetViewport(0, 0, 640, 480, 0, 1);
		GXSetScissor(0, 0, 640, 480);
		GXSetCullMode(GX_CULL_NONE);
		GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
		GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
		Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(3, g_iGradientGBTexture);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX1, GX_INDEX16);
		GXSetArray(GX_VA_TEX1, aucColours.data() + 1, 3);
		GXSetNumChans(0);
		GXSetNumTexGens(2);
		GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX1, GX_TEXMTX1);
		MTXTrans(xTag, 0.99609375f, 0.99609375f, 0.99609375f);
		GXLoadTexMtxImm(xTag, GX_TEXMTX1, GX_MTX3x4);
		GXSetTexCoordScaleManually(GX_TEXCOORD1, GX_TRUE, 1, 1);
		GXSetTexCoordBias(GX_TEXCOORD1, GX_FALSE, GX_FALSE);
		GXSetNumIndStages(0);
		GXSetNumTevStages(1);
		GXSetTevDirect(GX_TEVSTAGE0);
		GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP3, GX_COLOR_NULL);
		GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
		// Point i at pixel (i % 256 + 256 (i / 256 / 240), i / 256 % 240).
		for (u32 uHalf = 0; uHalf < 2; ++uHalf)
		{
			GXBegin(GX_POINTS, GX_VTXFMT0, 32768);
			for (u32 i = 32768 * uHalf; i < 32768 * (uHalf + 1); ++i)
			{
				const u32 g = i & 255, b = i >> 8;
				GXPosition3f32(f32(g + 256 * (b / 240)) + 0.5f, f32(b % 240) + 0.5f, 0.5f);
				GXTexCoord1x16(u16(i));
			}
			GXEnd();
		}
		u32 uWrong = 0, uFirstWrong = 0;
		for (u32 i = 0; i < 65536; ++i)
		{
			const u32 g = i & 255, b = i >> 8;
			u32 uARGB = 0;
			GXPeekARGB(u16(g + 256 * (b / 240)), u16(b % 240), &uARGB);
			if ((uARGB & 0xFFFFFF) != (g << 8 | b) && uWrong++ == 0)
				uFirstWrong = i;
		}
		EXPECT_EQ(uWrong, 0u) << "first (G, B) = (" << (uFirstWrong & 255) << ", " << (uFirstWrong >> 8) << ")";
	});
}
// The two translucent passes of a flags-5 model (line id 5): the first leaves the red of what lies
// behind (the cleared background's index 0) and writes the model's tag (0 without flag) with its
// line id, leaving out a strip kept for the second pass (project flag 0x800); the second blends the
// palette colour of the texture's index with the model's alpha, that strip included, and draws
// nothing at an alpha of 0 or below or NaN. The alpha byte is held to 0..255.
TEST_F(Vand_Wii_SpecialFXTest, TranslucentModelsTagThenBlend)
{
	const std::pair<f32, u8> axAlphas[] = {{1.01f, 255}, {1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {-1.0f, 0}, {std::nanf(""), 0}};
	for (const auto& [f, uc] : axAlphas)
		EXPECT_EQ(FX::TranslucentAlphaByte(f), uc) << f;

	Load({Squares(0x71, 5, {kiPlain, kiSecondOnly, kiPlainToo})});
	Vand_SpecialFX::s_uTranslucentPass = 0;
	EXPECT_EQ(DrawHierarchy(0x71, 5, 0.5f), (std::vector<u32>{0x000054, kuBackground, 0x000054}));

	// The second pass, as the outline pass's replay gives it to a fading model.
	Vand_SpecialFX::s_uTranslucentPass = 1;
	s_bEarlyTranslucentObjectRender = true;
	const u32 uPalette = 0xB5DBD6; // index 0x37, B1D9D2 through RGB565
	auto Blend = [](u32 uOver, u32 uUnder, f32 a) {
		u32 u = 0;
		for (int s = 0; s < 24; s += 8)
			u |= u32(f32((uOver >> s) & 0xFF) * a + f32((uUnder >> s) & 0xFF) * (1.0f - a) + 0.5f) << s;
		return u;
	};
	const std::vector<u32> auHalf = DrawHierarchy(0x71, 5, 0.5f);
	for (u32 u : auHalf)
		EXPECT_TRUE(NearCode(u, Blend(uPalette, kuBackground, 127.0f / 255.0f), 2)) << std::hex << u;
	EXPECT_EQ(DrawHierarchy(0x71, 5, 1.01f), (std::vector<u32>(3, uPalette))) << "above 1: opaque, not wrapped";
	for (f32 f : {0.0f, -0.5f, std::nanf("")})
		EXPECT_EQ(DrawHierarchy(0x71, 5, f), (std::vector<u32>(3, kuBackground))) << f;
	Vand_SpecialFX::s_uTranslucentPass = 0;
	s_bEarlyTranslucentObjectRender = false;
}
} // namespace

// A shape draws through the engine's path, whose lights would scale its texture's code: palette index
// and tag alike, so that a light's fall-off drew bands of other colours with ink between them. From
// the start of a frame's world to the screen pass a shape takes the ambient alone, and a bright light
// beside it leaves its code as the texture gives it; over the coloured frame (the sky box's objects)
// and with the screen pass off (the engine's look) the same light brightens it.
TEST_F(Vand_Wii_SpecialFXTest, AShapesCodeIsItsTexturesWhateverLightsIt)
{
	constexpr u32 kuShape = 0x5A;
	Vand_SpecialFX::s_bLineRenderingEnabled = true; // the game's look with its screen pass
	Load({}, {}, {Tool_ShapeChunkWriter::BoxMesh(kuShape, kiPlain, Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1))});
	Kelvo_Shape xShape;
	xShape.m_uHashID = kuShape;
	Kelvo_Shape_Instance xInstance;
	xInstance.m_xPos = Kelvo_Vector_3(0, 0, 8);
	// The shape's colour in the world, and drawn again over the screen pass's picture.
	const auto Draw = [&] {
		std::pair<u32, u32> xCodes;
		Test_Render::Frame([&] {
			Vand_SpecialFX::BeginGeometryLineRendering();
			xShape.Project_Render(&xInstance, 0, 1);
			xCodes.first = CodeAt(Kelvo_Vector_3(0, 0, 7));
			Vand_SpecialFX::RenderLines();
			xShape.Project_Render(&xInstance, 0, 1);
			xCodes.second = CodeAt(Kelvo_Vector_3(0, 0, 7));
		});
		return xCodes;
	};
	const u32 uPlain = 0x373737; // the index texture's I8 texel in all three channels
	EXPECT_EQ(Draw().first, uPlain) << "no light";
	Kelvo_Photon* pxLight = Kelvo_Photon_System::CreatePhoton();
	pxLight->m_xPosition = Kelvo_Vector_3(0, 0, 5);
	pxLight->m_fRange = 10.0f;
	pxLight->m_fR = pxLight->m_fG = pxLight->m_fB = 1.0f;
	const auto [uInTheWorld, uOverThePass] = Draw();
	EXPECT_EQ(uInTheWorld, uPlain) << std::hex << uInTheWorld << ": a light beside it";
	EXPECT_GT(uOverThePass & 0xFF, (uPlain & 0xFF) + 30) << std::hex << uOverThePass << ": lit over the pass";
	{
		Test_EngineLook xEngineLook;
		const u32 uLit = Draw().first;
		EXPECT_GT(uLit & 0xFF, (uPlain & 0xFF) + 30) << std::hex << uLit << ": lit in the engine's look";
	}
	Kelvo_Photon_System::DestroyPhoton(pxLight);
}
