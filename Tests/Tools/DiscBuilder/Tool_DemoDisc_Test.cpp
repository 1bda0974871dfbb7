// The demo disc as the build makes it, read through the host's disc layer and the engine's own
// loaders: every chunk file loads with no line in the load log, the playable level is compressed and
// holds its static and visible world with start positions standing over its floor and a character, the save banner
// is made from the disc's two images, the white pixel of overlay quads and the debug text's atlas load, and the font files
// give the two fonts and the digits' texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Host/GX/GXEnum.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Sound.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_AnimatingImage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Slider.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextListBox.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FragmentType.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_NandFolder.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
namespace fs = std::filesystem;

const std::string& DiscRoot()
{
	static const std::string s_xRoot = std::string(Test_BinaryDir()) + "/disc";
	return s_xRoot;
}

// The disc's name of a host file: its path below the root, folders separated by '\' as the game
// spells them.
std::string DiscName(const fs::path& xFile)
{
	std::string xName = fs::relative(xFile, DiscRoot()).string();
	for (char& c : xName)
		c = c == '/' ? '\\' : c;
	return xName;
}

// The built disc with the game's chunk parser and an empty level to load into.
class Tool_DemoDisc : public ::testing::Test
{
protected:
	Tool_DemoDisc() : m_xDisc(DiscRoot()), m_xParser(Vand_ChunkLoading_System::ParseChunk, Vand_ChunkLoading_System::ParseChunkInPlace)
	{
		Kelvo_Texture_Management::Initialise();
		Kelvo_Material_System::Initialise();
		Kelvo_Physics_Environment::Reset();
		Kelvo_Environment_System::Initialise();
		Kelvo_Module_System::Reset();
		// The level's effects: its fragment types and static coronas.
		Kelvo_Fragment_System::Initialise();
		Kelvo_Corona_System::Initialise();
		// The level's compiled attractors (Jorv's course) and its waypoint graph.
		Kelvo_Attractor_System::Initialise();
		Kelvo_AI_Navigation_System::Reset();
	}
	~Tool_DemoDisc() override
	{
		Kelvo_AI_Navigation_System::Reset();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_StaticCorona_System::Reset();
		Kelvo_Corona_System::Shutdown();
		Kelvo_Skybox::Reset();
		Kelvo_Fragment_System::Shutdown();
		// The level's sound events, samples and emitters, loaded without the sound system.
		Kelvo_Phonon_System::Reset();
		Kelvo_Sound_Event_Storage::Shutdown();
		Kelvo_MetaMusic_System::Reset();
		Kelvo_StreamingBackgroundSound_System::Reset();
		Kelvo_Dialogue_Storage::Shutdown();
		Kelvo_GX_SmoothSkinRenderer::Reset();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Animation_System::Reset();
		Kelvo_Module_System::Reset();
		Kelvo_Environment_System::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Physics_Environment::Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Texture_Management::Shutdown();
		Kelvo_HashedLocalisedText::Shutdown();
		// The layouts' pages, whose animators play sequences that the next test's store may not hold.
		Kelvo_GUIMenu_System::DestroyAllMenuPages();
	}

	Test_Disc m_xDisc;
	Test_ScopedParser m_xParser;
};

TEST_F(Tool_DemoDisc, EveryChunkFileLoadsWithNoLineInTheLoadLog)
{
	std::vector<std::string> axLoaded;
	// Episode 1's level is the demo level's bytes under another name (checked below): loaded once, as
	// a second load of the same sounds, music and lines into the one level is refused.
	for (const fs::directory_entry& rxEntry : fs::recursive_directory_iterator(DiscRoot()))
		if (rxEntry.is_regular_file() && Test_ReadFile(rxEntry.path().string()).rfind("Kelvo", 0) == 0 &&
			rxEntry.path().filename() != "01_Brda.wii")
		{
			axLoaded.push_back(DiscName(rxEntry.path()));
			EXPECT_TRUE(LoadKelvoFile(axLoaded.back().c_str())) << axLoaded.back();
			// Each level's attractors and waypoints go with its reset, as a level change empties them.
			Kelvo_Attractor_System::Reset();
			Kelvo_AI_Navigation_System::Reset();
			Kelvo_Physics_Environment::Reset();
			Kelvo_Environment_System::Reset();
			Kelvo_Module_System::Reset();
		}
	// The files that start-up and level start open, whatever else the disc holds.
	for (const char* szName : {"Envs\\Frontend.wii", "Misc\\Goals_en.klvBE", "Misc\\common.klv", "Misc\\Menu\\Wii_en.klvBE",
							   "GUIMenu\\loadpage.guiBE", "GUIMenu\\wii.guiBE", "graphics\\tools_fonts.klvBE",
							   "graphics\\vandfont.klvBE", "graphics\\DigiFont.klvBE"})
		EXPECT_NE(std::find(axLoaded.begin(), axLoaded.end(), szName), axLoaded.end()) << szName;
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The playable levels: those in "Envs" that are neither the front end nor a mini-game ("wm..."),
// sorted: episode 1's level and hub, the demo level and the arena's, bosses', hand and mob levels.
std::vector<std::string> PlayableLevels()
{
	std::vector<std::string> axLevels;
	for (const fs::directory_entry& rxEntry : fs::directory_iterator(DiscRoot() + "/Envs"))
	{
		const std::string xName = rxEntry.path().filename().string();
		if (xName != "Frontend.wii" && xName.rfind("wm", 0) != 0 && xName.rfind("WM", 0) != 0)
			axLevels.push_back(DiscName(rxEntry.path()));
	}
	std::sort(axLevels.begin(), axLevels.end());
	return axLevels;
}

// The demo level, which the tests below read.
std::string PlayableLevel() { return "Envs\\Demo.wii"; }

// Episode 1's level is the demo level under the episode's name, made from the same source.
TEST_F(Tool_DemoDisc, EpisodeOnesLevelIsTheDemoLevel)
{
	EXPECT_EQ(PlayableLevels(),
			  (std::vector<std::string>{"Envs\\01_Brda.wii", "Envs\\01_House.wii", "Envs\\Demo.wii", "Envs\\DemoArena.wii",
										"Envs\\DemoBoss.wii", "Envs\\DemoHand.wii", "Envs\\DemoMob.wii"}));
	const std::string xDemo = Test_ReadFile(DiscRoot() + "/Envs/Demo.wii");
	EXPECT_GT(xDemo.size(), 8u);
	EXPECT_EQ(Test_ReadFile(DiscRoot() + "/Envs/01_Brda.wii"), xDemo);
}

TEST_F(Tool_DemoDisc, ThePlayableLevelIsCompressedAndDecodesIntoItsStaticWorld)
{
	const std::string xLevel = PlayableLevel();
	std::string xHostName = xLevel;
	std::replace(xHostName.begin(), xHostName.end(), '\\', '/');
	EXPECT_EQ(Test_ReadFile(DiscRoot() + "/" + xHostName).substr(0, 8), "KelvoCmp");
	ASSERT_TRUE(LoadKelvoFile(xLevel.c_str()));
	const Kelvo_Physics_Zone& rxZone = Kelvo_Physics_Environment::s_xZone;
	EXPECT_EQ(rxZone.m_uNumberOfSectors, 1u);
	EXPECT_EQ(rxZone.m_uTotalNumberOfFaces, 5u + 5u + 5u + 5u + 5u + 3u * 5u + 10u + 2u + 7u + 4u)
		<< "a floor, a ramp, a wall, the yard's floor, the works' floor, a step's, the climbing wall's and the "
		   "screen's tops and sides, Jorv's course: its floors, the pit's floor and sides, the landing's and the "
		   "two posts' tops and sides, the larder: its four floors, the pool's bottom and sides and the patch, "
		   "the playground's floor and wall, the ladder's rails and rungs and the pole's sides";
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The same faces drawn: the hall (floor, wall, step, screen), the ramp's room, the climbing yard (its floor
// and the climbing wall) and the works off the hall's west side, each linked both ways with the hall; the
// works sees the playground off its south side and the larder off its north side, each of which sees the
// works and the hall, so that a camera trailing a player from one room into the next sees the room he
// walks into; with their textures and the fog.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsItsVisibleWorld)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	const Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	ASSERT_EQ(rxModules.NumberOfModules, 6);
	EXPECT_TRUE(rxModules.ModuleLinkingLoaded);
	ASSERT_EQ(rxModules.ModuleStorage[0].NumberOfVisibleModules, 3);
	EXPECT_EQ(rxModules.ModuleStorage[0].VisibleModules[2], 3);
	EXPECT_EQ(rxModules.ModuleStorage[1].VisibleModules[0], 0);
	EXPECT_EQ(rxModules.ModuleStorage[2].VisibleModules[0], 0);
	ASSERT_EQ(rxModules.ModuleStorage[3].NumberOfVisibleModules, 3);
	EXPECT_EQ(rxModules.ModuleStorage[3].VisibleModules[0], 0);
	EXPECT_EQ(rxModules.ModuleStorage[3].VisibleModules[1], 5);
	EXPECT_EQ(rxModules.ModuleStorage[3].VisibleModules[2], 4);
	ASSERT_EQ(rxModules.ModuleStorage[4].NumberOfVisibleModules, 2);
	EXPECT_EQ(rxModules.ModuleStorage[4].VisibleModules[0], 0);
	EXPECT_EQ(rxModules.ModuleStorage[4].VisibleModules[1], 3);
	ASSERT_EQ(rxModules.ModuleStorage[5].NumberOfVisibleModules, 2);
	EXPECT_EQ(rxModules.ModuleStorage[5].VisibleModules[0], 3);
	EXPECT_EQ(rxModules.ModuleStorage[5].VisibleModules[1], 0);
	ASSERT_EQ(Kelvo_GX_Environment::s_uNumberOfMeshes, 6u);
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[0].m_uNumberOfStrips, 2u + 5u + 5u + 5u + 3u * 5u)
		<< "floor, wall, the step, the screen, and Jorv's course in the hall's room (five quads, the landing, two posts)";
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[1].m_uNumberOfStrips, 1u) << "the ramp";
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[2].m_uNumberOfStrips, 1u + 5u + 7u + 4u)
		<< "the yard's floor, the climbing wall, the ladder and the pole";
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[3].m_uNumberOfStrips, 1u) << "the works' floor";
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[4].m_uNumberOfStrips, 10u) << "the larder's floors, pool and patch";
	EXPECT_EQ(Kelvo_GX_Environment::s_pxMeshStorage[5].m_uNumberOfStrips, 2u) << "the playground's floor and wall";
	EXPECT_EQ(Kelvo_GX_Environment::s_uExportFlags, 3u) << "finished lists and normals";
	for (const char* szTexture : {"demo_ground", "demo_wall"})
		EXPECT_GE(Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension(szTexture)), 0) << szTexture;
	EXPECT_TRUE(Kelvo_Fog::s_bFogIsEnabled);
	EXPECT_EQ(Kelvo_Fog::s_fFogFarPlane, 60.0f);
	// The weather: the sun with its glare, the glow's tint in 8-bit steps and its level.
	EXPECT_EQ(Kelvo_Weather_System::s_uSunFlags, 1u);
	EXPECT_EQ(Kelvo_Weather_System::s_xSunPos.z, 400.0f);
	EXPECT_EQ(Kelvo_Weather_System::s_fSunColourG, 0.85f);
	EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[2], 179.0f / 255.0f);
	EXPECT_EQ(Kelvo_Glow_System::s_afColorParams[3], 0.3f);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The game's look: the tag gradient as the game reads it, the level's textures as palette indices
// (I8), and each surface with a tag of its own in its vertex colours' green (the step's five faces
// five tags).
TEST_F(Tool_DemoDisc, TheGameLooksDataIsOnTheDisc)
{
	const std::vector<u8> aucGradient = Tool_WriteGradientGBTPL();
	EXPECT_EQ(Test_ReadFile(DiscRoot() + "/graphics/gradientgb.tpl"), std::string(aucGradient.begin(), aucGradient.end()));
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	Kelvo_Texture_Management::LoadTextures();
	for (const char* szTexture : {"demo_ground", "demo_wall"})
	{
		const int iTexture = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension(szTexture));
		ASSERT_GE(iTexture, 0) << szTexture;
		TPLDescriptor* pxImage = TPLGet(&Kelvo_GX_Texture_Management::s_axTextureFiles[iTexture].m_xPalette, 0);
		ASSERT_NE(pxImage, nullptr) << szTexture;
		EXPECT_EQ(pxImage->textureHeader->format, u32(GX_TF_I8)) << szTexture;
	}
	const std::vector<std::vector<u8>> aaucTags = {
		{16, 48, 64, 65, 66, 67, 68, 112, 113, 114, 115, 116, 128, 129, 130, 131, 132, 136, 137, 138, 139, 140, 144, 145, 146, 147,
		 148, 152, 153, 154, 155, 156},
		{32},
		{80, 96, 97, 98, 99, 100, 216, 217, 220, 221, 222, 223}};
	for (u32 m = 0; m < 3; ++m)
	{
		const Kelvo_GX_Env_Mesh& rxMesh = Kelvo_GX_Environment::s_pxMeshStorage[m];
		std::vector<u8> aucGreens;
		for (u32 v = 0; v < rxMesh.m_uNumberOfVertices; ++v)
			aucGreens.push_back(rxMesh.m_pcColours[3 * v + 1]);
		std::sort(aucGreens.begin(), aucGreens.end());
		aucGreens.erase(std::unique(aucGreens.begin(), aucGreens.end()), aucGreens.end());
		EXPECT_EQ(aucGreens, aaucTags[m]) << "mesh " << m;
	}
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// Each start position of the level stands 1 m over the floor: a ray straight down (+Y) meets the
// floor's face, its normal up, and no step or ramp between.
// The particles' picture brings its alpha map as its file's second image, which the particle renderer
// reads their alpha from: each quarter's disc opaque, the quarter's corners clear, so that the sparks
// and the flash's outlined tags are drawn as discs, not squares.
TEST_F(Tool_DemoDisc, TheParticlesPictureHasItsAlphaMap)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	Kelvo_Texture_Management::LoadTextures();
	const int iTexture = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("demo_discs"));
	ASSERT_GE(iTexture, 0);
	EXPECT_NE(Kelvo_GX_Texture_Management::s_axAlphaStorage[iTexture].m_pxTextureObject, nullptr);
	TPLDescriptor* pxAlpha = TPLGet(&Kelvo_GX_Texture_Management::s_axTextureFiles[iTexture].m_xPalette, 1);
	ASSERT_NE(pxAlpha, nullptr);
	const TPLHeader& rxImage = *pxAlpha->textureHeader;
	ASSERT_EQ(rxImage.format, u32(GX_TF_I8));
	ASSERT_EQ(rxImage.width, 64);
	ASSERT_EQ(rxImage.height, 64);
	ASSERT_GE(rxImage.m_uDataAvailable, 64u * 64u);
	// I8 lies in tiles of 8 x 4 texels, 32 bytes each, row by row.
	auto Alpha = [&](u32 x, u32 y) { return rxImage.data[((y / 4) * 8 + x / 8) * 32 + (y % 4) * 8 + x % 8]; };
	for (u32 q = 0; q < 4; ++q)
	{
		const u32 x0 = (q & 1) * 32, y0 = (q >> 1) * 32;
		EXPECT_EQ(Alpha(x0 + 16, y0 + 16), 255) << "the centre of quarter " << q;
		EXPECT_EQ(Alpha(x0 + 16, y0 + 1), 255) << "the top of quarter " << q << "'s disc";
		EXPECT_EQ(Alpha(x0, y0), 0) << "the corner of quarter " << q;
		EXPECT_EQ(Alpha(x0 + 31, y0 + 31), 0) << "the far corner of quarter " << q;
	}
}

TEST_F(Tool_DemoDisc, EachStartPositionStandsOverTheFloor)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	const Kelvo_Environment& rxEnvironment = *Kelvo_Environment_System::s_pxCurrentEnvironment;
	ASSERT_EQ(rxEnvironment.NumberOfStartPositions, 2);
	for (s32 i = 0; i < rxEnvironment.NumberOfStartPositions; ++i)
	{
		const Kelvo_Vector_3& rxStart = rxEnvironment.StartPositions[i].Position;
		Kelvo_LOS_InputData xDown;
		xDown.Initialise(rxStart, Kelvo_Vector_3(0, 1, 0), Kelvo_LOS_InputData::kuNoEntity, 100.0f);
		const Kelvo_LOS_OutputData xHit = *Kelvo_LOS::TestAgainstEnvironment(&xDown);
		ASSERT_TRUE(xHit.m_bHitEnvironment) << "start position " << i;
		EXPECT_FLOAT_EQ(xHit.m_fDistanceToIntersection, 1.0f) << "start position " << i;
		EXPECT_NEAR(xHit.m_xNormal.x, 0.0f, 1e-6f) << i;
		EXPECT_NEAR(xHit.m_xNormal.y, -1.0f, 1e-6f) << i;
		EXPECT_NEAR(xHit.m_xNormal.z, 0.0f, 1e-6f) << i;
	}
	EXPECT_EQ(rxEnvironment.StartPositions[0].TeamNumber, 0);
	EXPECT_EQ(rxEnvironment.StartPositions[1].TeamNumber, 1);
	EXPECT_EQ(rxEnvironment.StartPositions[1].Orientation.Element[0][0], -1.0f) << "turned to face the first";
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The level's character: its skeleton of eight bones (two legs) with markers (three known by hash,
// then the head, the hair, the ladder and ledge grips, Jorv's costume's and grips' nine and the pole's grip) and boxes, its eyelid and sleeve, its clips
// in its table, and its smooth skin of four tubes (the body's four rings of eight, each leg's three,
// the arm's two), its walks and runs with their footsteps.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsACharacter)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker");
	ASSERT_NE(pxSkin, nullptr);
	EXPECT_EQ(pxSkin->NumberOfBones, 8);
	EXPECT_EQ(pxSkin->NumberOfVertices, 32 + 2 * 24 + 16);
	ASSERT_EQ(pxSkin->NumberOfMarkerPoints, 20)
		<< "with Jorv's three grips, his contrails' two, the wire handle's, the pole's grip and the carried item's";
	EXPECT_EQ(pxSkin->MarkerPoint[0].uNameHash, Kelvo_GetHashID("hand"));
	EXPECT_EQ(pxSkin->MarkerPoint[0].BoneIndex, 3);
	EXPECT_EQ(pxSkin->MarkerPoint[2].uNameHash, 0x27A109E9u) << "the left eyelid's, by hash";
	EXPECT_EQ(pxSkin->MarkerPoint[3].uNameHash, 0x96E81723u) << "the right eyelid's";
	EXPECT_EQ(pxSkin->MarkerPoint[4].uNameHash, 0x81EF4F12u) << "the accessory's";
	EXPECT_EQ(pxSkin->MarkerPoint[5].uNameHash, 0x30CDE0u) << "the head's";
	EXPECT_EQ(pxSkin->MarkerPoint[6].uNameHash, Kelvo_GetHashID("hair"));
	EXPECT_EQ(pxSkin->MarkerPoint[7].uNameHash, Kelvo_GetHashID("ladder"));
	EXPECT_EQ(pxSkin->MarkerPoint[7].BoneIndex, 1);
	EXPECT_EQ(pxSkin->MarkerPoint[8].uNameHash, Kelvo_GetHashID("ledgegrab"));
	EXPECT_EQ(pxSkin->MarkerPoint[9].uNameHash, 0x002E7AD3u) << "Jorv's cape's, by hash";
	EXPECT_EQ(pxSkin->MarkerPoint[10].uNameHash, 0x002E150Bu) << "his belt's";
	EXPECT_EQ(pxSkin->MarkerPoint[11].uNameHash, 0xD0CDC21Cu) << "his slingshot's";
	EXPECT_EQ(pxSkin->MarkerPoint[11].BoneIndex, 3) << "at the hand";
	// After the three grips: the contrails at the shins' ends, the wire handle at the wire's grip.
	const std::pair<u32, s32> axCostumeMarkers[] = {{0x47467656u, 5}, {0x4746765Cu, 7}, {0x25FE639Cu, 2}};
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(pxSkin->MarkerPoint[15 + i].uNameHash, axCostumeMarkers[i].first) << i;
		EXPECT_EQ(pxSkin->MarkerPoint[15 + i].BoneIndex, axCostumeMarkers[i].second) << i;
	}
	EXPECT_EQ(pxSkin->MarkerPoint[18].uNameHash, Kelvo_GetHashID("poleclimb"));
	EXPECT_EQ(pxSkin->MarkerPoint[18].BoneIndex, 1) << "at the chest";
	EXPECT_EQ(pxSkin->MarkerPoint[19].uNameHash, 0x48EA81D6u) << "the carried item's, by hash";
	EXPECT_EQ(pxSkin->MarkerPoint[19].BoneIndex, 3) << "at the hand";
	EXPECT_NE(Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker_lid"), nullptr);
	EXPECT_NE(Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker_sleeve"), nullptr);
	ASSERT_NE(pxSkin->m_pxSectionBoundingBoxData, nullptr);
	EXPECT_TRUE(pxSkin->m_pxSectionBoundingBoxData[2].IsValid());
	EXPECT_FALSE(pxSkin->m_pxSectionBoundingBoxData[3].IsValid());
	const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("demo_walker"));
	ASSERT_NE(pxTable, nullptr);
	// Entry 0 the idle, 1 to 10 the idle fidgets (the wave, then the stretch and the look round in
	// turn); the player's walk and run (11, 12) carry the character, its strafes (53 to 58) face
	// forwards, to the left (the negative side), to the right, backwards, left and right; the reactions' entries the wave, lying dazed the idle, the looping fall
	// the run; the take-off, the jump and the fall the jump, the landings the landing, the
	// attacks the punch, going berserk the wave; on ladders and ledges the rests the idle, the fidgets
	// the wave; the ladder's and the pole's climbs up and slides carry the character up and down, the
	// ladder's climb out over its top up and on; the other climbs the walk, the other slides the run;
	// the on-model clip at 127, the last entry.
	const std::pair<u32, const char*> axEntries[] = {
		{0, "demo_walker_idle"},  {1, "demo_walker_wave"},	{2, "demo_walker_fidget_stretch"},  {3, "demo_walker_fidget_look"},
		{9, "demo_walker_fidget_look"}, {10, "demo_walker_fidget_stretch"},
		{11, "demo_walker_walk_forward"}, {12, "demo_walker_run_forward"}, {13, "demo_walker_idle"},
		{53, "demo_walker_strafe_forward"}, {54, "demo_walker_strafe_left"}, {55, "demo_walker_strafe_right"},
		{56, "demo_walker_strafe_back"}, {57, "demo_walker_strafe_left"}, {58, "demo_walker_strafe_right"},
		{25, "demo_walker_run"},  {36, "demo_walker_wave"}, {41, "demo_walker_wave"}, {45, "demo_walker_wave"},
		{46, "demo_walker_idle"}, {47, "demo_walker_wave"}, {63, "demo_walker_wave"}, {16, "demo_walker_jump"},
		{18, "demo_walker_land"}, {19, "demo_walker_land"}, {20, "demo_walker_land"}, {21, "demo_walker_jump"},
		{23, "demo_walker_jump"}, {29, "demo_walker_idle"}, {30, "demo_walker_punch"}, {31, "demo_walker_punch"},
		{32, "demo_walker_punch"}, {33, "demo_walker_punch"}, {34, "demo_walker_punch"},
		{59, "demo_walker_punch"}, {61, "demo_walker_punch"}, {62, "demo_walker_punch"}, {64, "demo_walker_wave"},
		{73, "demo_walker_idle"}, {74, "demo_walker_wave"}, {79, "demo_walker_ladder_exit"}, {83, "demo_walker_climb_up"},
		{84, "demo_walker_slide_down"}, {96, "demo_walker_climb_up"}, {99, "demo_walker_slide_down"},
		{101, "demo_walker_idle"}, {105, "demo_walker_wave"}, {107, "demo_walker_run"}, {108, "demo_walker_walk"},
		{113, "demo_walker_walk"}, {114, "demo_walker_idle"}, {126, "demo_walker_idle"}, {127, "demo_walker_onmodel"}};
	for (const auto& [uEntry, szClip] : axEntries)
		EXPECT_EQ(pxTable->GetAnimationHash(0, uEntry, 0), Kelvo_GetHashID(szClip)) << uEntry;
	EXPECT_EQ(pxTable->m_uNoOfPrimaryStates, 128u);
	EXPECT_NE(Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_onmodel")), nullptr);
	// Its footsteps: the walk's sound record names the core footstep, the run's the level's.
	for (const auto& [iSound, szName] : {std::pair{1, "demo_step"}, std::pair{2, "demo_step_run"}})
	{
		const Kelvo_Hierarchy_Sound* pxSound = pxSkin->GetSoundPropertiesFromAnimSoundID(iSound);
		ASSERT_NE(pxSound, nullptr) << iSound;
		EXPECT_EQ(pxSound->m_uSoundHash, Kelvo_GetHashID(szName));
		EXPECT_EQ(pxSound->m_fOuterRadius, 30.0f);
	}
	EXPECT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(pxSkin->m_uNameHashID), nullptr);

	// The enemy's club, a model known by a club's hash, and its table "demo_guard": the walker's, but
	// for a club's blow (77, 79), run and walk (113, 117), taking it out (93) and fidgets (98, 102).
	EXPECT_NE(Kelvo_Animation_System::s_xHandler.GetSkinByHash(0x002EA4B6u), nullptr);
	const Kelvo_AnimTable* pxGuard = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("demo_guard"));
	ASSERT_NE(pxGuard, nullptr);
	const std::pair<u32, const char*> axGuardEntries[] = {
		{77, "demo_walker_club_swing"}, {79, "demo_walker_club_swing"}, {113, "demo_walker_run_forward"},
		{117, "demo_walker_walk_forward"}, {93, "demo_walker_idle"}, {98, "demo_walker_fidget_look"},
		{102, "demo_walker_wave"}, {0, "demo_walker_idle"}, {11, "demo_walker_walk_forward"}, {30, "demo_walker_punch"}};
	for (const auto& [uEntry, szClip] : axGuardEntries)
		EXPECT_EQ(pxGuard->GetAnimationHash(0, uEntry, 0), Kelvo_GetHashID(szClip)) << uEntry;
	EXPECT_NE(Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_club_swing")), nullptr);
}

// Jorv's dress: his two capes (with the contrails' markers), belt, slingshot and wire handle known by
// their hashes (the capes on one skeleton),
// the slingshot's clips by hash, his blueprint's table "jorv": the walker's entries in the body's
// column but the ledge's climb out (108), his own, in the second the cape's hang, streaming out as he
// walks, runs, jumps and strafes, and with the slingshot out (173 to 183) the aim, its shot and the
// strafes.
TEST_F(Tool_DemoDisc, ThePlayableLevelDressesJorv)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_Animation_Handler& rxStore = Kelvo_Animation_System::s_xHandler;
	const Kelvo_Hierarchy_Skin* pxCape = rxStore.GetSkinByHash(0x98893914u);
	const Kelvo_Hierarchy_Skin* pxLongCape = rxStore.GetSkinByHash(0x789DE99Eu);
	ASSERT_NE(pxCape, nullptr);
	ASSERT_NE(pxLongCape, nullptr);
	EXPECT_EQ(pxCape->NumberOfBones, pxLongCape->NumberOfBones) << "one skeleton, two skins";
	EXPECT_NE(rxStore.GetSkinByHash(0x5B9A2691u), nullptr) << "the belt";
	EXPECT_NE(rxStore.GetSkinByHash(0x25FE639Cu), nullptr) << "the wire's handle";
	for (const Kelvo_Hierarchy_Skin* px : {pxCape, pxLongCape})
	{
		ASSERT_EQ(px->NumberOfMarkerPoints, 2) << "the contrails' at the outer strips' ends";
		EXPECT_EQ(px->MarkerPoint[0].uNameHash, 0x47467656u);
		EXPECT_EQ(px->MarkerPoint[1].uNameHash, 0x4746765Cu);
	}
	EXPECT_NE(rxStore.GetSkinByHash(0xE1C17D63u), nullptr) << "the slingshot";
	for (u32 uClip : {0x0AFE4EA0u, 0x0AFF1792u, 0x0B006130u, 0x005ABC69u, 0x16AA89B3u})
		EXPECT_NE(rxStore.GetAnimationByHash(uClip), nullptr) << std::hex << uClip;
	const Kelvo_AnimTable* pxWalker = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("demo_walker"));
	const Kelvo_AnimTable* pxJorv = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("jorv"));
	ASSERT_NE(pxWalker, nullptr);
	ASSERT_NE(pxJorv, nullptr);
	EXPECT_EQ(pxJorv->m_uNoOfPrimaryStates, 208u);
	EXPECT_EQ(pxJorv->m_uNoOfSecondaryStates, 2u);
	const u32 uHang = Kelvo_GetHashID("jorv_cape_hang"), uFlutter = Kelvo_GetHashID("jorv_cape_flutter");
	for (u32 uEntry = 0; uEntry < 128; ++uEntry)
	{
		if (uEntry != 108)
		{
			EXPECT_EQ(pxJorv->GetAnimationHash(0, uEntry, 0), pxWalker->GetAnimationHash(0, uEntry, 0)) << uEntry;
		}
		const bool bStreaming = uEntry == 11 || uEntry == 12 || uEntry == 16 || uEntry == 21 || uEntry == 23 ||
								uEntry == 25 || (uEntry >= 53 && uEntry <= 58);
		EXPECT_EQ(pxJorv->GetAnimationHash(0, uEntry, 1), bStreaming ? uFlutter : uHang) << uEntry;
	}
	const std::pair<u32, const char*> axSlingshot[] = {
		{173, "demo_walker_aim"}, {174, "demo_walker_aim"}, {175, "demo_walker_aim_shot"}, {176, "demo_walker_idle"},
		{177, "demo_walker_strafe_back"}, {178, "demo_walker_strafe_left"}, {182, "demo_walker_strafe_right"},
		{183, "demo_walker_aim_shot"}};
	for (const auto& [uEntry, szClip] : axSlingshot)
	{
		EXPECT_EQ(pxJorv->GetAnimationHash(0, uEntry, 0), Kelvo_GetHashID(szClip)) << uEntry;
		EXPECT_NE(rxStore.GetAnimationByHash(Kelvo_GetHashID(szClip)), nullptr) << szClip;
	}
	EXPECT_NE(rxStore.GetAnimationByHash(uHang), nullptr);
	EXPECT_NE(rxStore.GetAnimationByHash(uFlutter), nullptr);
	// Climbing out over a ledge carries him up onto its top and on over it, where the walker's
	// entry stays in place.
	EXPECT_EQ(pxJorv->GetAnimationHash(0, 108, 0), Kelvo_GetHashID("jorv_ledge_exit"));
	const Kelvo_Hierarchy_Anim* pxExit = rxStore.GetAnimationByHash(Kelvo_GetHashID("jorv_ledge_exit"));
	ASSERT_NE(pxExit, nullptr);
	EXPECT_TRUE(pxExit->m_bHasMovementData);
	EXPECT_NEAR(pxExit->Speed, std::sqrt(2.2f * 2.2f + 0.8f * 0.8f), 1e-4f) << "2.2 m up and 0.8 m on in its second";
}

// Tovik's rolling ball: 43 bones, the root at the centre and the 42 others 0.4 from it (the top pole,
// up, first; the bottom pole last), with its smooth skin of 162 vertices.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsTovikBall)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkin("TovikBall");
	ASSERT_NE(pxSkin, nullptr);
	ASSERT_EQ(pxSkin->NumberOfBones, 43);
	EXPECT_EQ(pxSkin->NumberOfVertices, 162);
	EXPECT_EQ(pxSkin->ParentBone[0], -1);
	EXPECT_TRUE(Test_Near(pxSkin->BoneRestPosition[0], Kelvo_Vector_3(0, 0, 0)));
	for (s32 b = 1; b < 43; ++b)
	{
		EXPECT_EQ(pxSkin->ParentBone[b], 0) << b;
		EXPECT_NEAR(pxSkin->BoneRestPosition[b].Magnitude(), 0.4f, 1e-5f) << b;
	}
	EXPECT_TRUE(Test_Near(pxSkin->BoneRestPosition[1], Kelvo_Vector_3(0, -0.4f, 0)));
	EXPECT_TRUE(Test_Near(pxSkin->BoneRestPosition[42], Kelvo_Vector_3(0, 0.4f, 0)));
	EXPECT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(pxSkin->m_uNameHashID), nullptr);
}

// The character's clips as the engine plays them: a key lies at its share of the clip (the wave's
// arm at -70 degrees half way through its second; the 2 s idle's spine at its middle key, 4 degrees,
// a second in), and the player's walk and run carry it forward along +Z at 2 and 5 m/s and its strafes
// at 3 m/s at any point of their cycles (their root bones, keyless in the source, sampled), the ladder's
// and the pole's climb up 1.2 m/s (-Y), their slide down 2 m/s and the ladder's climb out over its top
// up and on, while the walk in place carries it nowhere.
TEST_F(Tool_DemoDisc, TheCharactersClipsPlayTheirKeysAndRootMotion)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("demo_walker"));
	ASSERT_NE(pxTable, nullptr);
	constexpr f32 kfDegree = 3.14159265f / 180.0f;
	const struct
	{
		u32 m_uEntry;
		f32 m_fSeconds;
		u32 m_uBone;
		f32 m_fDegrees; // about z
	} axTurns[] = {{1, 0.5f, 3, -70.0f}, {0, 1.0f, 1, 4.0f}, {0, 0.5f, 1, 0.0f}};
	for (const auto& rx : axTurns)
	{
		Kelvo_Animation xWalker("demo_walker");
		Kelvo_AnimationController_Animation* pxClip = xWalker.CreateControllerAnimation(
			1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, pxTable->GetAnimationHash(0, rx.m_uEntry, 0), new Kelvo_AnimationBlend, nullptr);
		ASSERT_NE(pxClip, nullptr) << rx.m_uEntry;
		pxClip->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		xWalker.UpdateTimers(rx.m_fSeconds, true);
		xWalker.UpdateBoneData(0, rx.m_uBone);
		const Kelvo_Quat& rxTurn = xWalker.GetTweenStore()->m_pxPosition[rx.m_uBone].Quat;
		EXPECT_NEAR(2.0f * std::atan2(rxTurn.z, rxTurn.w), rx.m_fDegrees * kfDegree, 1e-3f)
			<< "entry " << rx.m_uEntry << " at " << rx.m_fSeconds << " s";
	}
	const struct
	{
		u32 m_uEntry;
		Kelvo_Vector_3 m_xVelocity;
	} axSpeeds[] = {{11, {0.0f, 0.0f, 2.0f}},  {12, {0.0f, 0.0f, 5.0f}},	{53, {0.0f, 0.0f, 3.0f}},
					{54, {0.0f, 0.0f, 3.0f}},  {55, {0.0f, 0.0f, 3.0f}},	{56, {0.0f, 0.0f, 3.0f}},
					{83, {0.0f, -1.2f, 0.0f}}, {84, {0.0f, 2.0f, 0.0f}},	{79, {0.0f, -1.6f, 0.9f}},
					{108, {0.0f, 0.0f, 0.0f}}};
	for (const auto& rx : axSpeeds)
		for (f32 fSeconds : {0.1f, 0.35f, 0.55f})
		{
			Kelvo_Animation xWalker("demo_walker");
			Kelvo_AnimationController_Animation* pxClip =
				xWalker.CreateControllerAnimation(1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE | 0x410000, 1,
												  pxTable->GetAnimationHash(0, rx.m_uEntry, 0), new Kelvo_AnimationBlend, nullptr);
			ASSERT_NE(pxClip, nullptr) << rx.m_uEntry;
			pxClip->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
			xWalker.UpdateTimers(fSeconds, true);
			xWalker.UpdateBoundingBox(Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
			const Kelvo_Hierarchy_Tween& rxStore = *xWalker.GetTweenStore();
			EXPECT_EQ(rxStore.HasVelocity(), rx.m_xVelocity.Magnitude() > 0.0f) << "entry " << rx.m_uEntry;
			EXPECT_NEAR((rxStore.m_xVelocity - rx.m_xVelocity).Magnitude(), 0.0f, 1e-3f)
				<< "entry " << rx.m_uEntry << " at " << fSeconds << " s: (" << rxStore.m_xVelocity.x << ", "
				<< rxStore.m_xVelocity.y << ", " << rxStore.m_xVelocity.z << ")";
		}
}

TEST_F(Tool_DemoDisc, TheSaveBannerIsMadeFromTheDiscsImages)
{
	Test_NandFolder xNand;
	ASSERT_TRUE(Kelvo_Wii_NAND::WriteBanner(u"Vandrels", u"Demo", "/graphics/nand_banner.tpl", "/graphics/nand_icon.tpl",
											true))
		<< m_xDisc.LoadLog();
	EXPECT_EQ(xNand.Read("banner.bin").size(), 29344u) << "the 192 x 64 banner and the 48 x 48 icon";
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}
// The debug text's atlas, by the name the debug text registers: 256 x 256 IA8, sampled nearest.
TEST_F(Tool_DemoDisc, TheDebugTextAtlasLoadsByItsName)
{
	const int iAtlas = Kelvo_Texture_Management::AddTextureWithResetGroup("\\tools\\font.dds", 1, nullptr);
	ASSERT_GE(iAtlas, 0);
	TPLDescriptor* pxImage = TPLGet(&Kelvo_GX_Texture_Management::s_axTextureFiles[iAtlas].m_xPalette, 0);
	ASSERT_NE(pxImage, nullptr);
	const TPLHeader& rxImage = *pxImage->textureHeader;
	EXPECT_EQ(rxImage.width, 256);
	EXPECT_EQ(rxImage.height, 256);
	EXPECT_EQ(rxImage.format, u32(GX_TF_IA8));
	EXPECT_EQ(rxImage.minFilter, 0u);
	EXPECT_EQ(rxImage.magFilter, 0u);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The overlay quads' white texture: 1 x 1, white, sampled nearest, registered and loaded in group 1.
TEST_F(Tool_DemoDisc, TheWhitePixelLoadsAsAPersistentTexture)
{
	const int iWhite = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
	ASSERT_GE(iWhite, 0);
	EXPECT_EQ(Kelvo_Texture_Management::Loaded[iWhite], 1);
	TPLDescriptor* pxImage = TPLGet(&Kelvo_GX_Texture_Management::s_axTextureFiles[iWhite].m_xPalette, 0);
	ASSERT_NE(pxImage, nullptr);
	const TPLHeader& rxImage = *pxImage->textureHeader;
	EXPECT_EQ(rxImage.width, 1);
	EXPECT_EQ(rxImage.height, 1);
	EXPECT_EQ(rxImage.minFilter, 0u);
	EXPECT_EQ(rxImage.magFilter, 0u);
	EXPECT_EQ(rxImage.data[0], 0xFF);
	EXPECT_EQ(rxImage.data[1], 0xFF);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// As the start-up loads them, in the persistent group: tools_fonts in slot 0, vandfont (kerned) in slot
// 1, the digits' page texture registered and loaded; the front end's scale prints a line about 21
// pixels high.
TEST_F(Tool_DemoDisc, TheFontFilesGiveTwoFontsAndTheDigitsTexture)
{
	Kelvo_Font_System::Shutdown();
	for (const char* szName : {"graphics/tools_fonts.klvBE", "graphics/vandfont.klvBE", "graphics/DigiFont.klvBE"})
		EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(szName, 1)) << szName;
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	ASSERT_NE(Kelvo_Font_System::s_apxFontStorage[0], nullptr);
	ASSERT_NE(Kelvo_Font_System::s_apxFontStorage[1], nullptr);
	EXPECT_EQ(Kelvo_Font_System::GetFontHandle("\\fonts\\tools_fonts"), 0);
	EXPECT_EQ(Kelvo_Font_System::GetFontHandle("\\fonts\\vandfont"), 1);
	EXPECT_EQ(Kelvo_Font_System::s_apxFontStorage[0]->m_uNumKerningEntries, 0u) << "a monospaced face kerns nothing";
	EXPECT_GT(Kelvo_Font_System::s_apxFontStorage[1]->m_uNumKerningEntries, 100u);
	for (const Kelvo_Font* pxFont : Kelvo_Font_System::s_apxFontStorage)
	{
		ASSERT_EQ(pxFont->m_uNumGlyphPages, 2u);
		EXPECT_EQ(pxFont->m_fFontHeight, 41.0f);
		EXPECT_EQ(pxFont->m_pxGlyphPages[0].m_uNumChars, 95u);
		EXPECT_EQ(pxFont->m_pxGlyphPages[1].m_uNumChars, 96u);
		for (u32 i = 0; i < 2; ++i)
			EXPECT_EQ(Kelvo_Texture_Management::Loaded[pxFont->m_pxGlyphPages[i].m_iFontTextureIndex], 1);
	}
	const int iDigits = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("fonts\\DigiFont_0"));
	ASSERT_GE(iDigits, 0);
	EXPECT_EQ(Kelvo_Texture_Management::Loaded[iDigits], 1);
	Kelvo_Font_System::SetFont(0);
	EXPECT_NEAR(Kelvo_Font_System::GetFontHeight() * 0.0008f * 640.0f, 21.0, 0.1);
}

// The menu audio file holds five cues (the fourth silent); the loading page's layout holds two
// sequences (a looping fade of the alpha, a slide of the position as a page opens) and the page the
// game opens while a level loads; the console's layout the options page (under the save-slot page's id)
// and the flash save slots' pages.
TEST_F(Tool_DemoDisc, TheMenuFilesHoldTheCuesTheSequencesAndThePages)
{
	typedef Kelvo_GUIMenu_Animator_Storage Store;
	typedef Kelvo_GUIMenu_System GUI;
	Store::Reset();
	Kelvo_GUIMenu_Audio::Initialise();
	EXPECT_TRUE(LoadKelvoFile("GUIMenu\\GUIAudio.klvBE"));
	const u32 auExpected[] = {Kelvo_GetHashID("ui_navigate"), Kelvo_GetHashID("ui_select"), Kelvo_GetHashID("ui_back"), 0,
							  Kelvo_GetHashID("ui_blocked")};
	for (u32 i = 0; i < KELVO_GUIMENU_AUDIO_NUM_TYPES; ++i)
		EXPECT_EQ(Kelvo_GUIMenu_Audio::s_uSoundEventHash[i], auExpected[i]) << "cue " << i;

	EXPECT_TRUE(LoadKelvoFile("GUIMenu\\loadpage.guiBE"));
	EXPECT_TRUE(LoadKelvoFile("GUIMenu\\wii.guiBE"));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const Kelvo_GUIMenu_Animator_Sequence* pxFade = Store::FindSequence(Kelvo_GetHashID("fade_pulse"));
	const Kelvo_GUIMenu_Animator_Sequence* pxSlide = Store::FindSequence(Kelvo_GetHashID("slide_in"));
	ASSERT_NE(pxFade, nullptr);
	ASSERT_NE(pxSlide, nullptr);
	EXPECT_TRUE(pxFade->IsLoop() && pxFade->IsInterpolate());
	EXPECT_EQ(pxFade->m_uModifyType, 15u);
	EXPECT_EQ(pxFade->m_uNumberOfFrames, 3u);
	EXPECT_FALSE(pxSlide->IsLoop());
	EXPECT_EQ(pxSlide->m_eDataType, u32(KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2));
	EXPECT_EQ(pxSlide->m_fDuration, 0.5f);

	const Kelvo_GUIMenu_Menu_Page* pxLoad = GUI::FindMenuPageByID(Vand_Game_Core::kuLoadPageID);
	ASSERT_NE(pxLoad, nullptr);
	EXPECT_EQ(Kelvo_GetHashID(pxLoad->m_xName.Buffer), Vand_Game_Core::kuLoadPageID);
	EXPECT_EQ(pxLoad->GetDims().width, 640.0f);
	EXPECT_EQ(pxLoad->GetLongestAnimatorDuration(Kelvo_GUIMenu_Menu_Page::STATE_OPENING), 0.5f);
	const Kelvo_GUIMenu_Menu_Page* pxSave = GUI::FindMenuPageByID(Vand_Wii_LoadAndSave::kuChooseSaveSlotPageID);
	ASSERT_NE(pxSave, nullptr);
	EXPECT_EQ(pxSave->GetMenuPageFlags(), 7u);
	EXPECT_EQ(pxSave->GetWorldPos().x, 120.0f);
	// The options page: a backdrop, four buttons (the last saving), a check box, a slider and a progress
	// bar, their exits by name.
	const u32 auOptionKinds[] = {KELVO_GUIMENU_TYPE_ELEMENT_IMAGE,	  KELVO_GUIMENU_TYPE_WIDGET_BUTTON,
								 KELVO_GUIMENU_TYPE_WIDGET_BUTTON,	  KELVO_GUIMENU_TYPE_WIDGET_BUTTON,
								 KELVO_GUIMENU_TYPE_WIDGET_BUTTON,	  KELVO_GUIMENU_TYPE_WIDGET_CHECKBOX,
								 KELVO_GUIMENU_TYPE_WIDGET_SLIDER,	  KELVO_GUIMENU_TYPE_WIDGET_PROGRESSBAR};
	ASSERT_EQ(pxSave->GetContainerCount(), 8u);
	for (u32 i = 0; i < 8; ++i)
		EXPECT_EQ(pxSave->GetContainerItem(i)->GetType(), auOptionKinds[i]) << i;
	const auto* pxResume = dynamic_cast<const Kelvo_GUIMenu_Widget_Base*>(pxSave->GetContainerItem(1));
	ASSERT_NE(pxResume, nullptr);
	EXPECT_EQ(pxResume->m_auHashNavID[KELVO_GUIMENU_UI_NAV_EXIT_DOWN], Kelvo_GetHashID("ControlsButton"));
	const auto* pxMusic = dynamic_cast<const Kelvo_GUIMenu_Widget_Slider*>(pxSave->GetContainerItem(6));
	ASSERT_NE(pxMusic, nullptr);
	EXPECT_NE(pxMusic->m_pxPath, nullptr);
	EXPECT_EQ(std::string(pxMusic->m_xConsoleVar.m_xConsoleVarName.Buffer), "Menu.Audio.MusicVolume");
	// The flash save slots' pages under the game's ids; the game menus' front-end pages are not the
	// console's but the front-end level's (only the front end has a main menu to open at its start).
	typedef Vand_Wii_LoadAndSave Slots;
	for (u32 uPage : {Slots::kuStartupPageID, Slots::kuLoadingPageID, Slots::kuSavingPageID, Slots::kuOverwritePageID,
					  Slots::kuNewGameCancelledPageID})
		EXPECT_NE(GUI::FindMenuPageByID(uPage), nullptr) << std::hex << uPage;
	EXPECT_EQ(GUI::FindMenuPageByID(0xDC705E00), nullptr) << "no main menu";
	EXPECT_TRUE(LoadKelvoFile("Envs\\Frontend.wii"));
	for (u32 uPage : {0xB2FB88B2u, 0xDC705E00u, 0xB74325C7u, 0x48EFE635u})
		EXPECT_NE(GUI::FindMenuPageByID(uPage), nullptr) << std::hex << uPage;
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	// The level list page, under the game's id: a text list filled by the level list command, a
	// flip-book of four frames in one sequence at 4 a second, and a text box on the profile name.
	const Kelvo_GUIMenu_Menu_Page* pxLevels = GUI::FindMenuPageByID(0x605A9523);
	ASSERT_NE(pxLevels, nullptr);
	const auto* pxLines =
		dynamic_cast<const Kelvo_GUIMenu_Widget_TextListBox*>(pxLevels->FindContainerItemByID(Kelvo_GetHashID("LevelLines")));
	ASSERT_NE(pxLines, nullptr);
	EXPECT_EQ(std::string(pxLines->m_xPopulationFunction.m_xConsoleCmdName.Buffer), "Menu.PopulateLevelList");
	EXPECT_TRUE(pxLines->m_pxDecImage && pxLines->m_pxIncImage);
	const auto* pxSpinner = dynamic_cast<const Kelvo_GUIMenu_Widget_AnimatingImage*>(
		pxLevels->FindContainerItemByID(Kelvo_GetHashID("DiscSpinner")));
	ASSERT_NE(pxSpinner, nullptr);
	EXPECT_EQ(pxSpinner->m_uFrameCount, 4u);
	ASSERT_TRUE(pxSpinner->IsSequenceValid(0));
	EXPECT_EQ(pxSpinner->m_axAnimSequence[0].fFPS, 4.0f);
	EXPECT_EQ(pxSpinner->m_axAnimSequence[0].uCurrentNumFrames, 4u);
	// The note below the list is read, not entered: no text entry and no variable, which no menu registers.
	const auto* pxNote =
		dynamic_cast<const Kelvo_GUIMenu_Widget_TextBox*>(pxLevels->FindContainerItemByID(Kelvo_GetHashID("NoteBox")));
	ASSERT_NE(pxNote, nullptr);
	EXPECT_NE(pxNote->m_pxActiveTextElement, nullptr);
	EXPECT_EQ(pxNote->m_uTextEntryMaxChars, 0u);
	EXPECT_TRUE(pxNote->m_xConsoleVar.IsBlank());
	// The loading page's panel, title and status line, whose strings are the platform's menu text.
	ASSERT_EQ(pxLoad->GetContainerCount(), 3u);
	const u32 auKinds[] = {KELVO_GUIMENU_TYPE_ELEMENT_IMAGE, KELVO_GUIMENU_TYPE_ELEMENT_TEXT, KELVO_GUIMENU_TYPE_ELEMENT_STATUSTEXT};
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(pxLoad->GetContainerItem(i)->GetType(), auKinds[i]) << i;
	EXPECT_TRUE(LoadKelvoFile("Misc\\Menu\\Wii_en.klvBE"));
	const char16_t* wszTitle = Kelvo_HashedLocalisedText::GetString(0x33155F, Kelvo_GetHashID("Loading"));
	ASSERT_NE(wszTitle, nullptr);
	EXPECT_EQ(std::u16string(wszTitle), u"Loading");
	GUI::DestroyAllMenuPages();
	GUI::ClearLocalVariables();
	Store::Reset();
	Kelvo_GUIMenu_Audio::Initialise();
}
} // namespace

// The level's effects: the sky box's six faces (no cloud layer) and its crate above the horizon in a
// warm object colour; two static coronas high ahead of the first start position, in the corona
// picture, one facing back along the first player's path and one facing away, each mirrored into a
// dynamic corona; the crate's fragment type, animated, its destroyed shape the broken crate; and the beam
// file's two tiles, each the whole beam picture.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsItsSkyCoronasAndTheCratesFragments)
{
	// From no shapes: the other levels' loads above leave theirs, among them crates of the same name
	// without the fragment type, and the first shape of a name stands.
	Kelvo_Shape_System::Reset();
	Kelvo_Shape_System::Initialise();
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const char* const aszFaces[] = {"demo_sky_down.tga", "demo_sky_north.tga", "demo_sky_east.tga",
									"demo_sky_south.tga", "demo_sky_west.tga", "demo_sky_up.tga", "", ""};
	for (u32 i = 0; i < Kelvo_Skybox::kuNumberOfSlots; ++i)
		EXPECT_STREQ(Kelvo_Skybox::s_axTextureName[i].Buffer ? Kelvo_Skybox::s_axTextureName[i].Buffer : "", aszFaces[i]) << "slot " << i;
	ASSERT_NE(Kelvo_Skybox::s_xSkyboxObjects.GetHead(), nullptr);
	const Kelvo_Skybox::SkyboxObject& rxObject = *Kelvo_Skybox::s_xSkyboxObjects.GetHead()->m_pxObject;
	EXPECT_EQ(Kelvo_Skybox::s_xSkyboxObjects.GetHead()->m_pxNext, nullptr) << "one object";
	EXPECT_EQ(rxObject.m_uShapeOrSkinID, Kelvo_GetHashID("demo_crate"));
	EXPECT_EQ(rxObject.m_uAnimID, 0u);
	EXPECT_LT(rxObject.m_xPosition.y, 0.0f) << "above the camera";
	EXPECT_EQ(Kelvo_Skybox::s_fObjectGreen, 220.0f);

	Kelvo_StaticCorona_Handler& rxStatic = Kelvo_StaticCorona_System::s_xHandler;
	ASSERT_EQ(rxStatic.m_iNumberOfCoronas, 2);
	const int iCoronaTexture = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("demo_corona"));
	ASSERT_GE(iCoronaTexture, 0);
	const f32 afFacing[2] = {-1.0f, 1.0f}; // along Z: back towards the first camera, then away
	for (s32 i = 0; i < 2; ++i)
	{
		const Kelvo_StaticCorona* px = rxStatic.GetCorona(i);
		ASSERT_NE(px, nullptr);
		EXPECT_EQ(px->m_iTextureID, iCoronaTexture) << i;
		EXPECT_EQ(px->m_xDirection.z, afFacing[i]) << i;
		EXPECT_NEAR(px->m_xPosition.x, -5.0f, 1.01f) << "either side of start position 0's path";
		EXPECT_LT(px->m_xPosition.y, -5.0f) << "high above the floor";
		const Kelvo_Corona* pxDynamic = Kelvo_Corona_System::s_xHandler.GetCorona(px->m_iCoronaHandle);
		ASSERT_NE(pxDynamic, nullptr) << i;
		EXPECT_EQ(pxDynamic->m_iTextureIndex, iCoronaTexture) << i;
	}

	const Kelvo_Shape* pxCrate = Kelvo_Shape_System::s_xHandler.GetShape(Kelvo_GetHashID("demo_crate"));
	ASSERT_NE(pxCrate, nullptr);
	EXPECT_EQ(pxCrate->m_uFragmentHashID, Kelvo_GetHashID("demo_crate_break"));
	const Kelvo_FragmentType* pxType = Kelvo_Fragment_System::GetFragmentType(pxCrate->m_uFragmentHashID);
	ASSERT_NE(pxType, nullptr);
	EXPECT_TRUE(pxType->m_bAnimatedFragment);
	EXPECT_EQ(Kelvo_Fragment_System::GetDestroyedShapeHash(pxCrate->m_uFragmentHashID), Kelvo_GetHashID("demo_crate_broken"));
	EXPECT_NE(Kelvo_Shape_System::s_xHandler.GetShape(Kelvo_GetHashID("demo_crate_broken")), nullptr);
	Kelvo_Shape_System::Shutdown();

	ASSERT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics\\beams.klvBE", Kelvo_Texture_Management::kuPersistentResetGroup));
	const Kelvo_TiledTextureInfo* pxTile =
		Kelvo_TiledTextureManagement::GetTileInfo(Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("demo_beam")));
	ASSERT_NE(pxTile, nullptr);
	EXPECT_STREQ(pxTile->m_xNameOfTextureUsed.Buffer, "beams.tpl");
	EXPECT_EQ(pxTile->m_fu2, 1.0f);
	EXPECT_EQ(pxTile->m_fv2, 1.0f);
	EXPECT_EQ(pxTile->m_TiledToWidth, 64.0f);
	EXPECT_EQ(pxTile->m_TiledToHeight, 16.0f);
	// Jorv's grapple beam is drawn with the tile known by its hash, the same picture.
	const Kelvo_TiledTextureInfo* pxGrapple =
		Kelvo_TiledTextureManagement::GetTileInfo(Kelvo_TiledTextureManagement::GetHandleOfTile(0xF6DE6152u));
	ASSERT_NE(pxGrapple, nullptr);
	EXPECT_STREQ(pxGrapple->m_xNameOfTextureUsed.Buffer, "beams.tpl");
	EXPECT_EQ(pxGrapple->m_TiledToWidth, 64.0f);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The level's waypoint graph: the ring round the guard zone, the spurs to the start positions and the
// waypoint before the ramp's foot. From the waypoint under each start position the route manager's
// search reaches the ring's west point the short way round, through the ring's eighth waypoint.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsItsWaypointGraph)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	ASSERT_EQ(rxGraph.m_usNumWaypoints, 11);
	EXPECT_EQ(rxGraph.m_uNumConnections, 24u);
	EXPECT_EQ(rxGraph.m_pxWaypointStorage[7].m_pxConnections[2].m_usLength, 288) << "2.88 m to the spur";
	EXPECT_EQ(rxGraph.m_pxWaypointStorage[1].m_pxConnections[2].m_usLength, 349) << "3.49 m to the ramp's foot";
	const Kelvo_Environment& rxEnvironment = *Kelvo_Environment_System::s_pxCurrentEnvironment;
	typedef Quor_Project_Route_Manager Routes;
	Routes::InitialiseRouteMempool();
	const std::vector<u16> aausExpected[2] = {{8, 7, 6, 5, 4}, {9, 8, 7, 6, 5, 4}};
	for (s32 i = 0; i < 2; ++i)
	{
		const u16 usStart = rxGraph.FindWaypointNearestTo(rxEnvironment.StartPositions[i].Position,
															Kelvo_AI_Navigation_Handler::kucAnyZone, true);
		Routes::SetRouteDestination(4);
		int iLength = 0;
		rxGraph.FindRouteCustom(Routes::s_pxPreAllocatedRouteBuffer, iLength, Routes::s_iLargestRouteLength, usStart, u16(4),
								0x3, Routes::GoalCostEstimateFunction, Kelvo_AI_Navigation_System::DefaultTraversalCostFunction,
								Routes::GoalAchievedFunction, Routes::LinkFlagsTestFunction);
		Routes::ResetRouteDestination();
		EXPECT_EQ(std::vector<u16>(Routes::s_pxPreAllocatedRouteBuffer, Routes::s_pxPreAllocatedRouteBuffer + iLength),
				  aausExpected[i])
			<< "from start position " << i;
	}
	Routes::ShutdownRouteMempool();
}

// The level's attractors (Jorv's course's, the yard's ladder and pole) come with the loose-bound tree
// over them, which a collection walks: a box round the grapple point finds it alone, one round the
// wire's middle the wire alone, one round the pole's middle the pole alone.
TEST_F(Tool_DemoDisc, ThePlayableLevelsAttractorsComeWithTheirTree)
{
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_Attractor_System& rxAttractors = *Kelvo_Attractor_System::s_pxInstance;
	ASSERT_EQ(rxAttractors.GetNumCompiledAttractors(), 6u);
	EXPECT_EQ(rxAttractors.GetTree().m_uNumberOfNodes, 5u) << "a node fewer than the leaves";
	const struct
	{
		Kelvo_Bounding_Box m_xBox;
		std::vector<u32> m_auExpected;
	} axCases[] = {
		{Kelvo_Bounding_Box(4.9f, 5.1f, -3.3f, -3.2f, -42.9f, -42.7f), {5004}},
		{Kelvo_Bounding_Box(4.9f, 5.1f, -2.8f, -2.7f, -20.1f, -19.9f), {5003}},
		{Kelvo_Bounding_Box(14.9f, 15.1f, -2.1f, -1.9f, -6.1f, -5.9f), {5006}},
		{Kelvo_Bounding_Box(-1.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f), {}},
	};
	for (const auto& rxCase : axCases)
	{
		std::vector<u32> auFound;
		rxAttractors.CollectAttractors(
			rxCase.m_xBox,
			[](void* pData, const Kelvo_Attractor_Compiled* pxAttractor) { static_cast<std::vector<u32>*>(pData)->push_back(pxAttractor->m_uID); },
			&auFound);
		EXPECT_EQ(auFound, rxCase.m_auExpected) << "the box round " << rxCase.m_xBox.MinX << ", " << rxCase.m_xBox.MinY << ", "
												<< rxCase.m_xBox.MinZ;
	}
}

// The level's animation templates over the walker's clips: standing at ease idles with the fidgets
// (the wave, the stretch and the look round, weighted 1, 2 and 2), whose clips the level holds.
TEST_F(Tool_DemoDisc, ThePlayableLevelHoldsItsAnimTemplates)
{
	typedef Quor_Gamescene_AnimTemplate_System Templates;
	ASSERT_TRUE(LoadKelvoFile(PlayableLevel().c_str()));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	ASSERT_EQ(Templates::s_uNumberOfAnimTemplates, 2u);
	const Quor_Gamescene_AnimTemplate* pxStand = Templates::GetAnimTemplate(u32(Templates::GetIndexFromUniqueID(4701)));
	ASSERT_NE(pxStand, nullptr);
	EXPECT_STREQ(pxStand->m_xTemplateName.Buffer, "demo_stand");
	const auto* pxIdle = static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry*>(pxStand->m_pxFirstEntry);
	ASSERT_NE(pxIdle, nullptr);
	EXPECT_EQ(pxIdle->m_uAnimHashID, Kelvo_GetHashID("demo_walker_idle"));
	EXPECT_EQ(pxIdle->GetAnimLength(), 2.0f);
	EXPECT_EQ(pxStand->GetCurrentEntry(1000.0f), pxIdle) << "looped without end";
	const auto* pxFidgets = dynamic_cast<const Quor_Gamescene_FidgetAnimTemplate*>(
		Templates::GetAnimTemplate(u32(Templates::GetIndexFromUniqueID(pxIdle->GetFidgetBehaviourID()))));
	ASSERT_NE(pxFidgets, nullptr);
	EXPECT_EQ(pxFidgets->m_fTotalWeighting, 5.0f);
	EXPECT_EQ(pxFidgets->m_fMinFidgetDelay, 3.0f);
	EXPECT_EQ(pxFidgets->m_fMaxFidgetDelay, 8.0f);
	std::vector<u32> auClips;
	for (const Quor_Gamescene_AnimTemplate_Entry* pxEntry = pxFidgets->m_pxFirstEntry; pxEntry; pxEntry = pxEntry->m_pxNextEntry)
	{
		auClips.push_back(pxEntry->m_uAnimHashID);
		EXPECT_GT(pxEntry->GetAnimLength(), 0.0f) << "a clip of the level";
	}
	EXPECT_EQ(auClips, (std::vector<u32>{Kelvo_GetHashID("demo_walker_wave"), Kelvo_GetHashID("demo_walker_fidget_stretch"),
										 Kelvo_GetHashID("demo_walker_fidget_look")}));
	Templates::Reset();
}
