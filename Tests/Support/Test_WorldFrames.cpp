#include "Tests/Support/Test_WorldFrames.h"

#include "Host/VI/vi.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
constexpr u32 kuGround = Test_WorldFrames::kuGround, kuWall = Test_WorldFrames::kuWall, kuGrate = Test_WorldFrames::kuGrate;

// A checker of two colours in squares of uSquare texels, repeating.
Tool_TPLImage Checker(u32 uA, u32 uB, u32 uSquare)
{
	return Tool_RepeatingImage(32, [&](u32 x, u32 y) { return ((x / uSquare + y / uSquare) & 1) ? uB : uA; });
}

// The grate's alpha map: bars (opaque) and gaps (clear) 4 texels each.
Tool_TPLImage GrateAlphaMap()
{
	return Tool_RepeatingImage(32, [](u32 x, u32) { return (x / 4) & 1 ? 0x00000000u : 0xFFFFFFFFu; });
}

// The grate: grey metal, and its alpha map.
std::vector<u8> GrateTexture() { return Tool_WriteTPL({Checker(0xFF8C8C96, 0xFF707078, 16), GrateAlphaMap()}); }

// A checker of two palette indices, as I8.
Tool_TPLImage IndexChecker(const u8 (&aucIndices)[2], u32 uSquare)
{
	Tool_TPLImage xImage = Checker(0, 0, uSquare);
	xImage.m_uFormat = TOOL_TPL_I8;
	std::vector<u32> auGreys(32 * 32);
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
			auGreys[y * 32 + x] = 0xFF000000u | 0x010101u * aucIndices[((x / uSquare + y / uSquare) & 1)];
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, auGreys, 32, 32);
	return xImage;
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
} // namespace

Test_WorldPlayer::Test_WorldPlayer(u32 uGuid, u32 uCamera)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK), m_uCamera(uCamera)
{
	m_uOwnerGUID = 1000 + uCamera;
	// The test owns its players: unclassified, a level reset inside the test leaves them to it.
	Classification = 0;
}

void Test_WorldPlayer::UpdateCamera()
{
	Kelvo_Camera::SetCameraIndex(m_uCamera);
	Kelvo_Camera::s_axCameraStorage[m_uCamera].m_bIsActive = true;
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetViewingArea(m_xArea);
	Kelvo_Camera::SetHorizontalFieldOfView(1.3f, m_xArea.Width);
	Kelvo_Camera::SetPosition(m_xEye);
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, m_fHeading, 0.0f));
	Kelvo_Camera::SetEntityToIgnore(m_uEntityToIgnore);
}

void Test_WorldPlayer::TakeTheCamerasFromTheCharacters()
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
		if (!dynamic_cast<Test_WorldPlayer*>(xIt.GetCurrent()))
			xIt.GetCurrent()->m_uOwnerGUID = Kelvo_Network::NO_GUID;
}

Test_WorldFrames::Test_WorldFrames()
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
	m_xDisc.WriteThoughtBubbleLayout();
}

Test_WorldFrames::~Test_WorldFrames()
{
	m_axPlayers.clear();
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	ResetLevel();
	Kelvo_Material_System::Shutdown();
	Kelvo_Photon_System::Shutdown();
	Vand_Settings::s_eGameType = m_eGameType;
	Vand_Settings::s_uNumberOfLocalPlayers = m_uLocalPlayers;
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Camera::SetCameraIndex(0);
}

Tool_VisibleWorldWriter Test_WorldFrames::World(bool bGameData)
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
	for (size_t i = 0; bGameData && i < xWorld.m_axFaces.size(); ++i)
		xWorld.m_axFaces[i].m_iTag = s32(i + 1);
	if (bGameData)
		xWorld.m_axFaces[kuHiddenFace].m_uMaterial = kuHidden;
	return xWorld;
}

void Test_WorldFrames::LoadLevel(u32 uVersion, u32 uFlags, const std::function<void(Tool_ChunkWriter&)>& fnMore)
{
	ResetLevel();
	Kelvo_Material_System::Reset();
	Kelvo_Texture_Management::Reset();
	const std::string xLogBefore = m_xDisc.LoadLog();
	if (m_bGameData)
	{
		m_xDisc.Write("graphics/ground.tpl", Tool_WriteTPL({IndexChecker(kaucGroundIndices, 8)}));
		m_xDisc.Write("graphics/wall.tpl", Tool_WriteTPL({IndexChecker(kaucWallIndices, 16)}));
		m_xDisc.Write("graphics/grate.tpl", Tool_WriteTPL({IndexChecker(kaucGrateIndices, 16), GrateAlphaMap()}));
	}
	Tool_ChunkWriter xFile;
	Tool_TextureNamesChunkWriter::Write(xFile, {"ground.tga", "wall.tga", "grate.tga"});
	std::vector<Tool_MaterialChunkWriter::Material> axMaterials(m_bGameData ? 4 : 3);
	for (u32 i = 0; i < axMaterials.size(); ++i)
		axMaterials[i].m_aiTexture[0] = s32(i == kuHidden ? kuWall : i);
	axMaterials[kuGrate].m_uFlags = 0x2;
	if (m_bGameData)
		axMaterials[kuHidden].m_uFlags = 0x80000;
	Tool_VisibleWorldWriter xWorld = World(m_bGameData);
	if (m_fnEditLevel)
		m_fnEditLevel(xWorld, axMaterials);
	Tool_MaterialChunkWriter::Write(xFile, 5, axMaterials);
	xWorld.Write(xFile, "world", uVersion, uFlags);
	if (fnMore)
		fnMore(xFile);
	m_xDisc.Write("envs/world.wii", xFile.EndID().Data());
	ASSERT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("envs\\world.wii", 3));
	// Registered in the current group, the level's textures wait for the next load of the pending ones.
	Kelvo_Texture_Management::LoadTextures();
	ASSERT_EQ(m_xDisc.LoadLog(), xLogBefore);
}

void Test_WorldFrames::ResetLevel()
{
	Kelvo_Environment_System::Reset();
	Kelvo_Module_System::Reset();
	Kelvo_Shape_System::Reset();
	Kelvo_GX_ShapeRenderer::Reset();
	Kelvo_Lighting_System::Reset();
	Kelvo_GI_Solution::Reset();
}

Test_WorldPlayer& Test_WorldFrames::AddPlayer(u32 uCamera)
{
	m_axPlayers.push_back(std::make_unique<Test_WorldPlayer>(2000 + uCamera, uCamera));
	return *m_axPlayers.back();
}

Test_Picture Test_WorldFrames::Frame()
{
	Vand_Game_Core::Render();
	return Test_ShownFrame();
}

void Test_WorldFrames::UnseenFrame()
{
	Vand_Game_Core::Render();
	VIWaitForRetrace();
}

Test_Picture Test_WorldFrames::DrawnFrame()
{
	Test_LeaveOutDraws::Drawing(true);
	const Test_Picture xShown = Frame();
	Test_LeaveOutDraws::Drawing(false);
	return xShown;
}
