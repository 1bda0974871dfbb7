#pragma once
// The world level of the end-to-end frames, made with the writers and loaded through the real loader
// with its textures, drawn by the in-game render pass on virtual time with test players placing the
// engine cameras as the game camera would. The frames are the engine's own pictures: the game's look,
// which start-up installs, is undone for the fixture's length (a fixture that wants it installs it).
//
// The level: interior rooms A (x 0 to 10, z 0 to 10) and B (x 10 to 20) seen from each other through a
// doorway in the wall between them, the exterior yard C beyond A's north doorway, which lists A and the
// scenery pillar standing in it, and a grate of an alpha-tested material with an alpha map in the wall
// between A and B. +Y is down; floors lie at y = 0 and walls are 3 m high.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_EngineLook.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

class Tool_ChunkWriter;

// A player whose camera the test places: camera index, part of the screen, position and heading, and
// the entity the camera ignores (none by default).
class Test_WorldPlayer : public Vand_ClientEntity_Player
{
public:
	Test_WorldPlayer(u32 uGuid, u32 uCamera);
	void UpdateCamera() override;
	// The level's own characters, handed to the local players at the level start, film with their game
	// cameras before any test player: their client halves are left without an owner (still shown), so
	// only the test's players place the cameras.
	static void TakeTheCamerasFromTheCharacters();

	u32 m_uCamera;
	Kelvo_ViewingArea m_xArea{1.0f, 1.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xEye = Kelvo_Vector_3(5.0f, -1.6f, 1.0f);
	f32 m_fHeading = 0.0f;
	u32 m_uEntityToIgnore = 0;
};

class Test_WorldFrames : public ::testing::Test
{
public:
	// Materials: 0 ground, 1 walls, 2 the grate (alpha-tested, its alpha map the texture's second image);
	// with the game's data also 3 (material flag 0x80000, drawn by none of the game's renders).
	static constexpr u32 kuGround = 0, kuWall = 1, kuGrate = 2, kuHidden = 3;
	// The game's data: textures of palette indices (I8; the ground 83 and 82, the walls 122 and 120, the
	// grate's blue-greys 26 and 27), every face's vertex colours carrying its tag (green: the face's
	// index + 1; blue 4, red the light), the east part of room A's north wall (face 4) in material 3.
	// An I8 texel is its own alpha, which a translucent model's first pass tests against 10: every
	// index here is above it, so a model in any of these materials gets its tag.
	static constexpr u8 kaucGroundIndices[2] = {83, 82}, kaucWallIndices[2] = {122, 120}, kaucGrateIndices[2] = {26, 27};
	static constexpr u32 kuHiddenFace = 4;

protected:
	Test_WorldFrames();
	~Test_WorldFrames() override;

	// The world's rooms and faces, with or without the game's data.
	static Tool_VisibleWorldWriter World(bool bGameData = false);
	// The level with its meshes in the version and flags given, and what fnMore writes after them,
	// loaded as a level is; the load log gains nothing.
	void LoadLevel(u32 uVersion, u32 uFlags, const std::function<void(Tool_ChunkWriter&)>& fnMore = {});
	// The level's world, shapes and lights emptied.
	static void ResetLevel();
	Test_WorldPlayer& AddPlayer(u32 uCamera);
	// One frame of the render pass; the picture it shows.
	static Test_Picture Frame();
	// One frame of the render pass whose picture nothing looks at: it ends at the retrace as Frame()
	// does, without reading the picture back (its draws may be left out, Test_LeaveOutDraws).
	static void UnseenFrame();
	// Frame() drawn while a Test_LeaveOutDraws leaves the other frames' draws out.
	static Test_Picture DrawnFrame();

	// LoadLevel writes the game's data.
	bool m_bGameData = false;
	// Set, LoadLevel lets it change the world's faces and the materials before it writes them.
	std::function<void(Tool_VisibleWorldWriter&, std::vector<Tool_MaterialChunkWriter::Material>&)> m_fnEditLevel;
	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Test_EngineLook m_xEngineLook;
	std::vector<std::unique_ptr<Test_WorldPlayer>> m_axPlayers;
	VAND_GAMETYPES m_eGameType;
	u32 m_uLocalPlayers;
};
