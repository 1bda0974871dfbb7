// The game's look end to end, in process, over the world level with the game's data (textures of
// palette indices, tagged environment colours, a wall in a material no render draws, the grate
// alpha-tested with its alpha map), a rigid model of each export kind (the flags-6 one with tag
// bytes, flags and glowing), a skin of two elements with colour bytes and a shape, all read through
// the real loader and drawn by the in-game render pass with the game's renders installed. The frame
// shown is the coded one while "Rendering.EnableLines" is off (as the fixture leaves it): red a palette
// index, green and blue a tag; with it on, the finished picture. Golden frames: from room A and split
// screen, coded and finished, and the debug views. Codes are read from the frame buffer before the
// display copy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"
#include "Tests/Support/Test_ModelMeshes.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModelRenderable.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_ShapeRenderable.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Hierarchy_System HS;
typedef Tool_ModelMeshWriter W;
constexpr u32 kuRigid5 = 0x50A5, kuRigid6 = 0x50A6, kuSkin = 0x50B0;
constexpr u32 kuBackground = 0x000004;
// The tags of the flags-6 model's body and arm, and of the skin's two elements.
constexpr u8 kucBodyTag = 0x30, kucArmTag = 0x31, kucLowerTag = 0x21, kucUpperTag = 0x22;

// The bar skin in the ground's material: element 0x21 covers rows 0 to 3 (their colour byte set: the
// flag), element 0x22 rows 4 to 8. Every vertex reads the middle of one checker square, so that the
// filtered read of a translucent pass gives the square's colour as the nearest read does.
W::Skin Bar(u32 uHash)
{
	W::Skin xSkin = Test_BarSkin(uHash, s32(Test_WorldFrames::kuGround));
	for (W::SkinVertex& rxVertex : xSkin.m_axVertices)
		rxVertex.m_fU = 0.375f, rxVertex.m_fV = 0.625f;
	xSkin.m_axElements = {{8, kucLowerTag}, {18, kucUpperTag}};
	xSkin.m_uColourDepth = 1;
	for (u32 v = 0; v < xSkin.m_axVertices.size(); ++v)
		xSkin.m_aucColours.push_back(v < 8 ? 1 : 0);
	return xSkin;
}

class GameLook_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	GameLook_Frames()
	{
		m_bGameData = true;
		m_xDisc.Write("graphics/gradientgb.tpl", Tool_WriteGradientGBTPL());
		Vand_SpecialFX::Initialise();
		// A frame's display copy clears the frame buffer to the game's clear code.
		Test_Render::Frame([] {});
	}
	~GameLook_Frames() override
	{
		m_axModels.clear();
		m_axShapes.clear();
		Vand_SpecialFX::Shutdown();
		HS::s_pxSkin = nullptr;
		HS::s_bBonesInWorldspace = false;
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
		dbg_bUseDisplayLists = true;
	}

	// The level (its meshes with the export flags given) with the models and a crate, the models posed
	// in room A with their outline words: the flags-5 model line id 9 (or as set) in the walls' material
	// (or as set), the flags-6 one glowing with line id 3, the skin line id 2.
	void LoadGameLevel(u32 uFlags = Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals)
	{
		m_axModels.clear();
		m_axShapes.clear();
		const u32 uRigid5Material = m_uRigid5Material;
		LoadLevel(1, uFlags, [uRigid5Material](Tool_ChunkWriter& rxOut) {
					  // The flags-6 model's colours: body tag 0x30 flagged (third byte 0xFF), arm tag 0x31 not.
					  W::WriteHierarchy(rxOut, "rigid5", Test_RigidModel(kuRigid5, 5, s32(uRigid5Material), 0xFFFFFFFFu, 0xFFFFFFFFu));
					  W::WriteHierarchy(rxOut, "rigid6",
										Test_RigidModel(kuRigid6, 6, kuWall, 0x0000FF00u | kucBodyTag, 0x00008000u | kucArmTag));
					  W::WriteSkin(rxOut, "bar", Bar(kuSkin));
					  const u32 uCrate = Kelvo_GetHashID("crate");
					  const Kelvo_Bounding_Box xBox(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
					  Tool_ShapeChunkWriter::WriteShape(rxOut, Tool_ShapeChunkWriter::Shape{uCrate, Tool_ModuleListChunkWriter::BoxMesh(xBox)});
					  Tool_ShapeChunkWriter::WriteShapeData(rxOut, uCrate, 0, nullptr);
					  Tool_ShapeChunkWriter::WriteMesh(rxOut, "crate", Tool_ShapeChunkWriter::BoxMesh(uCrate, s32(kuWall), xBox));
				  });
		ASSERT_NE(Kelvo_GX_HierarchyRenderer::GetHierarchy(kuRigid6), nullptr);
		ASSERT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(kuSkin), nullptr);
		Show(m_xRigid5, m_xRigid5Pos, m_uRigid5LineID);
		Show(m_xRigid6, m_xRigid6Pos, 3 | Vand_SpecialFX::kuFlagGlow);
		Show(m_xSkin, m_xSkinPos, 2);
		m_axShapes.push_back(std::make_unique<Tool_ShapeRenderable>(3900, Kelvo_GetHashID("crate"), Kelvo_Vector_3(7.8f, 0.0f, 6.5f)));
	}
	void Show(Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos, u32 uOutlineWord)
	{
		m_axModels.push_back(std::make_unique<Tool_ModelRenderable>(4000 + u32(m_axModels.size()), rxSkin, xPos));
		Kelvo_Matrix_3x3 xIdentity;
		xIdentity.Identity();
		const bool bSkin = &rxSkin == &m_xSkin;
		m_axModels.back()->m_axBones = {{xPos, xIdentity}, {xPos + (bSkin ? kxSkinBone1 : kxArmBone1), bSkin ? m_xBend : m_xArmTurn}};
		Vand_SpecialFX::SetOutlineWord(&m_axModels.back()->m_xAnimation, uOutlineWord);
	}
	// The codes (0xRRGGBB) of camera 0's pixels at the world points, from one frame drawn without the
	// display copy's clear; a frame after it starts from a cleared buffer again.
	static std::vector<u32> Codes(const std::vector<Kelvo_Vector_3>& axPoints)
	{
		Kelvo_Render::s_bEnableScreenClear = false;
		Vand_Game_Core::Render();
		Kelvo_Render::s_bEnableScreenClear = true;
		std::vector<u32> auCodes;
		Kelvo_Camera::SetCameraIndex(0);
		for (Kelvo_Vector_3 xPoint : axPoints)
		{
			u32 uARGB = 0xFFFFFFFF;
			if (Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true))
				GXPeekARGB(u16(xPoint.x), u16(xPoint.y), &uARGB);
			auCodes.push_back(uARGB & 0xFFFFFF);
		}
		Frame();
		return auCodes;
	}

	// The pixel of camera 0 where a world point shows, as the last frame placed the camera.
	static const u8* PixelAt(const Test_Picture& rxPicture, Kelvo_Vector_3 xPoint)
	{
		Kelvo_Camera::SetCameraIndex(0);
		EXPECT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true));
		return rxPicture.Pixel(u32(xPoint.x), u32(xPoint.y));
	}

	static const Kelvo_Vector_3 kxArmBone1, kxSkinBone1;
	u32 m_uRigid5Material = kuWall, m_uRigid5LineID = 9;
	const Kelvo_Vector_3 m_xRigid5Pos = Kelvo_Vector_3(2.4f, -0.8f, 5.0f), m_xRigid6Pos = Kelvo_Vector_3(3.8f, -0.8f, 5.0f);
	const Kelvo_Vector_3 m_xSkinPos = Kelvo_Vector_3(6.4f, 0.0f, 5.0f);
	const Kelvo_Matrix_3x3 m_xArmTurn = Test_TurnZ(-0.7f), m_xBend = Test_TurnZ(0.9f);
	Test_ModelSkins m_xSkins{kuRigid5, kuRigid6, kuSkin};
	Kelvo_Hierarchy_Skin &m_xRigid5 = m_xSkins.m_xRigid5, &m_xRigid6 = m_xSkins.m_xRigid6, &m_xSkin = m_xSkins.m_xSkin;
	std::vector<std::unique_ptr<Tool_ModelRenderable>> m_axModels;
	std::vector<std::unique_ptr<Tool_ShapeRenderable>> m_axShapes;
};

const Kelvo_Vector_3 GameLook_Frames::kxArmBone1(0.3f, 0.0f, 0.0f), GameLook_Frames::kxSkinBone1(0.0f, -0.8f, 0.0f);

bool IsOneOf(u32 uRed, const u8 (&aucIndices)[2]) { return uRed == aucIndices[0] || uRed == aucIndices[1]; }
std::array<u8, 3> Rgb(const u8* pucPixel) { return {pucPixel[0], pucPixel[1], pucPixel[2]}; }

TEST_F(GameLook_Frames, TheCodedFrameFromRoomAAndSplitScreen)
{
	LoadGameLevel();
	AddPlayer(0);
	const Test_Picture xFromA = Frame();
	EXPECT_TRUE(Test_MatchesGolden("game_look_from_room_a", xFromA));

	// Points: the floor before the camera (face 0), the hidden wall's place, the two models' bodies and
	// the flags-6 one's arm, the skin's lower part and its row 7 (on bone 1, turned).
	const Kelvo_Vector_3 xSkinUpper = m_xSkinPos + kxSkinBone1 + Kelvo_Vector_3(0.0f, -1.4f, 0.0f) * m_xBend;
	const std::vector<u32> auCodes =
		Codes({Kelvo_Vector_3(5.0f, 0.0f, 6.0f), Kelvo_Vector_3(8.0f, -1.5f, 10.0f), m_xRigid5Pos, m_xRigid6Pos,
			   m_xRigid6Pos + kxArmBone1 + Kelvo_Vector_3(0.6f, 0.0f, 0.0f) * m_xArmTurn, m_xSkinPos + Kelvo_Vector_3(0.0f, -0.3f, 0.0f),
			   xSkinUpper});
	// The floor: a ground index in red; green and blue its vertex colour's (tag 1, blue 4).
	EXPECT_TRUE(IsOneOf(auCodes[0] >> 16, kaucGroundIndices)) << std::hex << auCodes[0];
	EXPECT_EQ(auCodes[0] & 0xFFFF, 0x0104u) << std::hex << auCodes[0];
	EXPECT_EQ(auCodes[1], kuBackground) << "nothing of the material not drawn";
	// The flags-5 model: tag 0 without flag, line id 9: blue 0x04 + 0x10.
	EXPECT_TRUE(IsOneOf(auCodes[2] >> 16, kaucWallIndices)) << std::hex << auCodes[2];
	EXPECT_EQ(auCodes[2] & 0xFFFF, 0x0014u) << std::hex << auCodes[2];
	// The glowing flags-6 model: green 0 and the line id's bits alone, body and arm.
	EXPECT_EQ(auCodes[3] & 0xFFFF, 0x0030u) << std::hex << auCodes[3];
	EXPECT_EQ(auCodes[4] & 0xFFFF, 0x0030u) << std::hex << auCodes[4];
	// The skin: each element's tag; the lower one flagged; line id 2.
	EXPECT_TRUE(IsOneOf(auCodes[5] >> 16, kaucGroundIndices)) << std::hex << auCodes[5];
	EXPECT_EQ(auCodes[5] & 0xFFFF, u32(kucLowerTag << 8 | 0x2F)) << std::hex << auCodes[5];
	EXPECT_EQ(auCodes[6] & 0xFFFF, u32(kucUpperTag << 8 | 0x24)) << std::hex << auCodes[6];

	// Without the glow, the flags-6 model's own tags: the body flagged, the arm not.
	Vand_SpecialFX::SetAnimationProjectFlag(&m_axModels[1]->m_xAnimation, Vand_SpecialFX::kuFlagGlow, false);
	const std::vector<u32> auTags = Codes({m_xRigid6Pos, m_xRigid6Pos + kxArmBone1 + Kelvo_Vector_3(0.6f, 0.0f, 0.0f) * m_xArmTurn});
	EXPECT_EQ(auTags[0] & 0xFFFF, u32(kucBodyTag << 8 | 0x3F)) << std::hex << auTags[0];
	EXPECT_EQ(auTags[1] & 0xFFFF, u32(kucArmTag << 8 | 0x34)) << std::hex << auTags[1];
	Vand_SpecialFX::SetAnimationProjectFlag(&m_axModels[1]->m_xAnimation, Vand_SpecialFX::kuFlagGlow, true);

	// A second run, the same frame. The meshes with index streams (their lists built at load), drawn
	// with and without display lists: the same frame again.
	EXPECT_EQ(Frame().m_xRGB, xFromA.m_xRGB) << "again";
	LoadGameLevel(Tool_EnvironmentMeshWriter::kuFlagNormals);
	EXPECT_EQ(Frame().m_xRGB, xFromA.m_xRGB) << "lists built at load";
	dbg_bUseDisplayLists = false;
	EXPECT_EQ(Frame().m_xRGB, xFromA.m_xRGB) << "without display lists";
	dbg_bUseDisplayLists = true;

	// Split screen: camera 0 in A (left half), camera 1 in the yard looking south at A (right half).
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	m_axPlayers[0]->m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	Test_WorldPlayer& rxSecond = AddPlayer(1);
	rxSecond.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxSecond.m_xEye = Kelvo_Vector_3(5.0f, -1.6f, 26.0f);
	rxSecond.m_fHeading = 3.1415927f;
	const Test_Picture xSplit = Frame();
	EXPECT_TRUE(Test_MatchesGolden("game_look_split_screen", xSplit));
	EXPECT_EQ(Frame().m_xRGB, xSplit.m_xRGB) << "again";

	// RGB565 colours, the floor tagged 0x40: the tag is the colour as the graphics processor widens it
	// (green 0x40 to 0x41, blue 4 has no five-bit value), read inside the colours.
	m_fnEditLevel = [](Tool_VisibleWorldWriter& rxWorld, std::vector<Tool_MaterialChunkWriter::Material>&) { rxWorld.m_axFaces[0].m_iTag = 0x40; };
	LoadGameLevel(Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals |
				  Tool_EnvironmentMeshWriter::kuFlagRGB565);
	EXPECT_EQ(Codes({Kelvo_Vector_3(5.0f, 0.0f, 6.0f)})[0] & 0xFFFF, 0x4100u);
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}

// Without the gradient (missing from the disc): a line in the load log, and the environment drawn
// with tag 0, its gradient stage left out.
TEST_F(GameLook_Frames, AMissingGradientLeavesTheEnvironmentUntagged)
{
	Vand_SpecialFX::Shutdown();
	Kelvo_Texture_Management::Shutdown();
	Kelvo_Texture_Management::Initialise();
	std::remove(m_xDisc.HostPath("graphics/gradientgb.tpl").c_str());
	Vand_SpecialFX::Initialise();
	EXPECT_TRUE(m_xDisc.LastLogLineHas("graphics/gradientgb.tpl", {"tag 0"})) << m_xDisc.LoadLog();
	LoadGameLevel();
	AddPlayer(0);
	const std::vector<u32> auCodes = Codes({Kelvo_Vector_3(5.0f, 0.0f, 6.0f)});
	EXPECT_TRUE(IsOneOf(auCodes[0] >> 16, kaucGroundIndices)) << std::hex << auCodes[0];
	EXPECT_EQ(auCodes[0] & 0xFFFF, 0u) << std::hex << auCodes[0];
}
// The finished look: the coded frame colourised through the palette, ink lines where tags change
// (fading into the yard), the glowing model's halo, the flags-5 model at alpha 0.5 (line id 5, in the
// grate's alpha-mapped material) before room A's north wall with its own outline, blended in its
// second pass, the skin at alpha 0.5 fading (project flag 0x200), the west part of the north wall in
// a filtered material (project flag 0x100) and the west wall's strip darkened (strip flag bit 0).
TEST_F(GameLook_Frames, TheFinishedFrameFromRoomAAndSplitScreen)
{
	typedef Vand_Wii_SpecialFX X;
	constexpr u32 kuFilteredMaterial = 4, kuWestWall = 2, kuNorthWallWest = 3;
	m_fnEditLevel = [](Tool_VisibleWorldWriter& rxWorld, std::vector<Tool_MaterialChunkWriter::Material>& raxMaterials) {
		raxMaterials.push_back(raxMaterials[kuWall]);
		raxMaterials.back().m_uProjectFlags = X::kuMaterialFiltered;
		rxWorld.m_axFaces[kuNorthWallWest].m_uMaterial = kuFilteredMaterial;
		rxWorld.m_axFaces[kuWestWall].m_uStripFlags = X::kuStripDarkened;
	};
	m_uRigid5Material = kuGrate;
	m_uRigid5LineID = 5;
	Vand_SpecialFX::s_bLineRenderingEnabled = true;
	LoadGameLevel();
	AddPlayer(0);
	Kelvo_Animation& rxRigid5 = m_axModels[0]->m_xAnimation;
	Kelvo_Animation& rxSkin = m_axModels[2]->m_xAnimation;
	Vand_SpecialFX::SetAnimationProjectFlag(&rxSkin, Vand_SpecialFX::kuFlagFade, true);
	// The skin's lower part, opaque and with translucent models left out; the west wall plain, at the
	// middle of one of its checker squares (1 m, from the floor's corner), clear of the filtered edges.
	const Kelvo_Vector_3 xSkinLower = m_xSkinPos + Kelvo_Vector_3(0.0f, -0.3f, 0.0f), xWestWall(0.0f, -1.5f, 8.5f);
	const Test_Picture xOpaque = Frame();
	const std::array<u8, 3> aucSkin = Rgb(PixelAt(xOpaque, xSkinLower));
	s_bDisableFilteredTextures = true;
	const Test_Picture xPlain = Frame();
	s_bDisableFilteredTextures = false;
	rxRigid5.m_xRGBA.m_fA = 0.5f;
	rxSkin.m_xRGBA.m_fA = 0.5f;
	s_bDisableTranslucentObjects = true;
	const std::array<u8, 3> aucBehindSkin = Rgb(PixelAt(Frame(), xSkinLower));
	s_bDisableTranslucentObjects = false;

	const Test_Picture xFromA = Frame();
	EXPECT_TRUE(Test_MatchesGolden("game_look_finished_from_room_a", xFromA));
	EXPECT_EQ(Frame().m_xRGB, xFromA.m_xRGB) << "again";
	// The skin blended once over what its first pass left: half its colour, half what is behind it.
	const std::array<u8, 3> aucBlended = Rgb(PixelAt(xFromA, xSkinLower));
	for (u32 c = 0; c < 3; ++c)
		EXPECT_NEAR(aucBlended[c], (aucSkin[c] + aucBehindSkin[c]) / 2.0, 2.0) << c;
	// The darkened strip at 178/255 of its palette colour.
	const std::array<u8, 3> aucWall = Rgb(PixelAt(xPlain, xWestWall)), aucDark = Rgb(PixelAt(xFromA, xWestWall));
	EXPECT_GT(aucWall[0] + aucWall[1] + aucWall[2], 90) << "a lit colour to darken";
	for (u32 c = 0; c < 3; ++c)
		EXPECT_NEAR(aucDark[c], aucWall[c] * 178.0 / 255.0, 2.0) << c;

	// The switches: the fade flag off (the flags-5 model's second pass after the lines and glow, the
	// fading skin's before), and the three debug views.
	s_bForceFadeOutFlag = false;
	EXPECT_TRUE(Test_MatchesGolden("game_look_finished_fade_flag_off", Frame()));
	s_bForceFadeOutFlag = true;
	const std::pair<bool*, const char*> axViews[] = {{&s_bDebugRenderLines, "game_look_debug_render_lines"},
													  {&s_bShowOutlineMask, "game_look_show_outline_mask"},
													  {&s_bShowGlowMask, "game_look_show_glow_mask"}};
	for (const auto& [pbSwitch, szGolden] : axViews)
	{
		*pbSwitch = true;
		EXPECT_TRUE(Test_MatchesGolden(szGolden, Frame())) << szGolden;
		*pbSwitch = false;
	}

	// With the lines off: the coded frame, the translucent model carrying its tag (flags-5: tag 0
	// without flag, line id 5) over the west wall's palette index where its alpha map keeps it, and
	// the wall's own code where the map cuts it. Its front face's S runs down the body's 0.6 m, and the
	// map's texels are opaque in runs of four out of eight: S 0.25 to 0.375 kept, 0.375 to 0.5 cut.
	Vand_SpecialFX::s_bLineRenderingEnabled = false;
	const Kelvo_Vector_3 xFront = m_xRigid5Pos + Kelvo_Vector_3(0.0f, 0.0f, -0.3f);
	const std::vector<u32> auCodes = Codes({xFront + Kelvo_Vector_3(0.0f, -0.1125f, 0.0f), xFront + Kelvo_Vector_3(0.0f, -0.0375f, 0.0f)});
	EXPECT_TRUE(IsOneOf(auCodes[0] >> 16, kaucWallIndices)) << std::hex << auCodes[0];
	EXPECT_EQ(auCodes[0] & 0xFFFF, 0x0054u) << std::hex << auCodes[0];
	EXPECT_EQ(auCodes[1] & 0xFFFF, 0x0304u) << std::hex << auCodes[1];
	Vand_SpecialFX::s_bLineRenderingEnabled = true;

	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	m_axPlayers[0]->m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	Test_WorldPlayer& rxSecond = AddPlayer(1);
	rxSecond.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxSecond.m_xEye = Kelvo_Vector_3(5.0f, -1.6f, 26.0f);
	rxSecond.m_fHeading = 3.1415927f;
	EXPECT_TRUE(Test_MatchesGolden("game_look_finished_split_screen", Frame()));
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}
} // namespace
