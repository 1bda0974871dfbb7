// The world render end to end, in process: a level made with the writers (interior rooms A and B
// seen from each other through a doorway in the wall between them, the exterior yard C beyond A's
// north doorway, which lists A and the scenery pillar standing in it, and a grate of an alpha-tested
// material with an alpha map in the wall between A and B) loaded through the real loader with its
// textures, and drawn by the in-game render pass on virtual time, a test player placing the engine
// camera as the game camera would. The frames are compared with golden pictures; version 0 and
// version 1 (finished lists and normals, 8-bit colours) of the meshes give the same frames, and so do
// two runs.
#include <gtest/gtest.h>

#include <memory>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
constexpr f32 kfHalfPi = 1.5707964f;

// Materials: 0 ground, 1 walls, 2 the grate (alpha-tested, its alpha map the texture's second image).
constexpr u32 kuGround = 0, kuWall = 1, kuGrate = 2;

// A checker of two colours in squares of uSquare texels, repeating.
Tool_TPLImage Checker(u32 uA, u32 uB, u32 uSquare)
{
	return Tool_RepeatingImage(32, [&](u32 x, u32 y) { return ((x / uSquare + y / uSquare) & 1) ? uB : uA; });
}

// The grate: grey metal, and an alpha map of bars (opaque) and gaps (clear) 4 texels each.
std::vector<u8> GrateTexture()
{
	return Tool_WriteTPL({Checker(0xFF8C8C96, 0xFF707078, 16),
						  Tool_RepeatingImage(32, [](u32 x, u32) { return (x / 4) & 1 ? 0x00000000u : 0xFFFFFFFFu; })});
}

// A wall from (xA, zA) to (xB, zB), 3 m high, facing along (zB - zA, 0, xA - xB): one from (0, 0) to
// (1, 0) faces -Z.
void Wall(Tool_VisibleWorldWriter& rxWorld, f32 xA, f32 zA, f32 xB, f32 zB, u32 uMaterial = kuWall)
{
	rxWorld.AddQuad(Kelvo_Vector_3(xA, 0, zA), Kelvo_Vector_3(xB, 0, zB), Kelvo_Vector_3(xB, -3, zB),
					Kelvo_Vector_3(xA, -3, zA), uMaterial);
}

void Floor(Tool_VisibleWorldWriter& rxWorld, f32 x0, f32 x1, f32 z0, f32 z1)
{
	rxWorld.AddQuad(Kelvo_Vector_3(x0, 0, z0), Kelvo_Vector_3(x1, 0, z0), Kelvo_Vector_3(x1, 0, z1),
					Kelvo_Vector_3(x0, 0, z1), kuGround);
}

Tool_VisibleWorldWriter World()
{
	Tool_VisibleWorldWriter xWorld;
	const auto Room = [&](const char* szName, Kelvo_Bounding_Box xBox, u32 uFlags, std::vector<u32> auLinks) {
		Tool_VisibleWorldWriter::Room xRoom;
		xRoom.m_xName = szName;
		xRoom.m_xBox = xBox;
		xRoom.m_uFlags = uFlags;
		xRoom.m_auLinks = auLinks;
		xWorld.m_axRooms.push_back(xRoom);
	};
	// Modules: A 0, B 1, the pillar 2 (scenery; before the yard, so that its faces are its own), C 3.
	Room("A", Kelvo_Bounding_Box(0, 10, -6, 1, 0, 10), 0, {1});
	Room("B", Kelvo_Bounding_Box(10, 20, -6, 1, 0, 10), 0, {0});
	Room("pillar", Kelvo_Bounding_Box(3, 7, -6, 1, 17, 21), 2, {});
	Room("C", Kelvo_Bounding_Box(-10, 30, -6, 1, 10, 30), 4, {0, 2});
	// Room A: floor, south and west walls, the north wall with a doorway (x 4 to 6) to the yard, the
	// wall to B with a doorway (z 4 to 6) and the grate south of it; walls face into the rooms, and the
	// faces of the north wall and of the wall to B on their other sides belong to A too (A is the first
	// room that holds their centres).
	Floor(xWorld, 0, 10, 0, 10);
	Wall(xWorld, 10, 0, 0, 0);
	Wall(xWorld, 0, 0, 0, 10);
	Wall(xWorld, 0, 10, 4, 10);
	Wall(xWorld, 6, 10, 10, 10);
	Wall(xWorld, 4, 10, 0, 10);
	Wall(xWorld, 10, 10, 6, 10);
	Wall(xWorld, 10, 4, 10, 0, kuGrate);
	Wall(xWorld, 10, 0, 10, 4, kuGrate);
	Wall(xWorld, 10, 10, 10, 6);
	Wall(xWorld, 10, 6, 10, 10);
	// Room B: floor and its other walls.
	Floor(xWorld, 10, 20, 0, 10);
	Wall(xWorld, 20, 0, 10, 0);
	Wall(xWorld, 20, 10, 20, 0);
	Wall(xWorld, 10, 10, 20, 10);
	// The yard: its ground, a far wall, and the pillar.
	Floor(xWorld, -10, 30, 10, 30);
	Wall(xWorld, -10, 30, 30, 30);
	xWorld.AddBox(Kelvo_Vector_3(4, -2.5f, 18), Kelvo_Vector_3(6, 0, 20), kuWall);
	return xWorld;
}

// A player whose camera the test places: camera index, part of the screen, position and heading.
class World_Player : public Vand_ClientEntity_Player
{
public:
	World_Player(u32 uGuid, u32 uCamera) : Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK), m_uCamera(uCamera)
	{
		m_uOwnerGUID = 1000 + uCamera;
	}
	void UpdateCamera() override
	{
		Kelvo_Camera::SetCameraIndex(m_uCamera);
		Kelvo_Camera::s_axCameraStorage[m_uCamera].m_bIsActive = true;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetViewingArea(m_xArea);
		Kelvo_Camera::SetHorizontalFieldOfView(1.3f, m_xArea.Width);
		Kelvo_Camera::SetPosition(m_xEye);
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, m_fHeading, 0.0f));
	}

	u32 m_uCamera;
	Kelvo_ViewingArea m_xArea{1.0f, 1.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xEye = Kelvo_Vector_3(5.0f, -1.6f, 1.0f);
	f32 m_fHeading = 0.0f;
};

class World_Frames : public ::testing::Test
{
protected:
	World_Frames()
	{
		Kelvo_Material_System::Initialise();
		Kelvo_Photon_System::Initialise();
		m_eGameType = Vand_Settings::s_eGameType;
		m_uLocalPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
		Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
		Vand_Settings::s_uNumberOfLocalPlayers = 1;
		Tool_TPLImage xWhite;
		xWhite.m_usWidth = xWhite.m_usHeight = 1;
		xWhite.m_xTexels = Tool_TileRGB5A3({0xFFFFFFFF}, 1, 1);
		m_xDisc.Write("graphics/white_pixel.tpl", Tool_WriteTPL({xWhite}));
		m_xDisc.Write("graphics/ground.tpl", Tool_WriteTPL({Checker(0xFF6A9A50, 0xFF557F40, 8)}));
		m_xDisc.Write("graphics/wall.tpl", Tool_WriteTPL({Checker(0xFFC8A878, 0xFFAA8A60, 16)}));
		m_xDisc.Write("graphics/grate.tpl", GrateTexture());
	}
	~World_Frames() override
	{
		m_axPlayers.clear();
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Vand_Settings::s_eGameType = m_eGameType;
		Vand_Settings::s_uNumberOfLocalPlayers = m_uLocalPlayers;
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
	}

	// The level with its meshes in the version and flags given, loaded as a level is.
	void LoadLevel(u32 uVersion, u32 uFlags)
	{
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
		Kelvo_Material_System::Reset();
		Kelvo_Texture_Management::Reset();
		Tool_ChunkWriter xFile;
		Tool_TextureNamesChunkWriter::Write(xFile, {"ground.tga", "wall.tga", "grate.tga"});
		std::vector<Tool_MaterialChunkWriter::Material> axMaterials(3);
		for (u32 i = 0; i < 3; ++i)
			axMaterials[i].m_aiTexture[0] = s32(i);
		axMaterials[kuGrate].m_uFlags = 0x2;
		Tool_MaterialChunkWriter::Write(xFile, 5, axMaterials);
		World().Write(xFile, "world", uVersion, uFlags);
		m_xDisc.Write("envs/world.wii", xFile.EndID().Data());
		ASSERT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("envs\\world.wii", 3));
		// Registered in the current group, the level's textures wait for the next load of the pending ones.
		Kelvo_Texture_Management::LoadTextures();
		ASSERT_EQ(m_xDisc.LoadLog(), "");
	}
	World_Player& AddPlayer(u32 uCamera)
	{
		m_axPlayers.push_back(std::make_unique<World_Player>(2000 + uCamera, uCamera));
		return *m_axPlayers.back();
	}
	// One frame of the render pass; the picture it shows.
	static Test_Picture Frame()
	{
		Vand_Game_Core::Render();
		return Test_ShownFrame();
	}
	// The frames of the four scenes, each from a fresh level in the given form.
	std::vector<Test_Picture> Scenes(u32 uVersion, u32 uFlags);

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	std::vector<std::unique_ptr<World_Player>> m_axPlayers;
	VAND_GAMETYPES m_eGameType;
	u32 m_uLocalPlayers;
};

std::vector<Test_Picture> World_Frames::Scenes(u32 uVersion, u32 uFlags)
{
	std::vector<Test_Picture> axFrames;
	LoadLevel(uVersion, uFlags);
	// From A looking north: A and B through its doorway; the yard beyond A's doorway is not drawn.
	World_Player& rxFirst = AddPlayer(0);
	rxFirst.m_xEye = Kelvo_Vector_3(2.5f, -1.6f, 1.0f);
	rxFirst.m_fHeading = 0.7f;
	axFrames.push_back(Frame());
	// A red dynamic light near A's west wall.
	Kelvo_Photon* pxRed = Kelvo_Photon_System::CreatePhoton();
	pxRed->m_xPosition = Kelvo_Vector_3(2.5f, -1.5f, 6.0f);
	pxRed->m_fRange = 6.0f;
	pxRed->m_fR = 0.2f;
	pxRed->m_fG = pxRed->m_fB = 0.0f;
	rxFirst.m_fHeading = -0.6f;
	axFrames.push_back(Frame());
	Kelvo_Photon_System::DestroyPhoton(pxRed);
	// Split screen: camera 0 in A (left half), camera 1 in the yard looking south at A (right half).
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	rxFirst.m_fHeading = 0.7f;
	rxFirst.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	World_Player& rxSecond = AddPlayer(1);
	rxSecond.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxSecond.m_xEye = Kelvo_Vector_3(5.0f, -1.6f, 26.0f);
	rxSecond.m_fHeading = 3.1415927f;
	axFrames.push_back(Frame());
	// A cutscene with the camera: one full view, whatever the number of players, through camera 0 as
	// the cutscene left it.
	Kelvo_Render::s_bCutsceneHasCameraControl = true;
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(15.0f, -2.0f, 2.0f));
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, -kfHalfPi + 0.2f, 0.0f));
	axFrames.push_back(Frame());
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	return axFrames;
}

TEST_F(World_Frames, RoomsLinksLightsSplitScreenAndCutsceneDrawAsTheirGoldens)
{
	const std::vector<Test_Picture> axVersion1 =
		Scenes(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
	const char* const aszGoldens[] = {"world_from_room_a", "world_red_light", "world_split_screen", "world_cutscene"};
	for (size_t i = 0; i < 4; ++i)
		EXPECT_TRUE(Test_MatchesGolden(aszGoldens[i], axVersion1[i]));
	const std::vector<Test_Picture> axVersion0 = Scenes(0, 0);
	for (size_t i = 0; i < 4; ++i)
		EXPECT_EQ(axVersion0[i].m_xRGB, axVersion1[i].m_xRGB) << aszGoldens[i] << ": version 0 draws as version 1";
	const std::vector<Test_Picture> axAgain =
		Scenes(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
	for (size_t i = 0; i < 4; ++i)
		EXPECT_EQ(axAgain[i].m_xRGB, axVersion1[i].m_xRGB) << aszGoldens[i] << ": a second run draws the same";
}
} // namespace
