// The world render end to end, in process: a level made with the writers (interior rooms A and B
// seen from each other through a doorway in the wall between them, the exterior yard C beyond A's
// north doorway, which lists A and the scenery pillar standing in it, and a grate of an alpha-tested
// material with an alpha map in the wall between A and B) loaded through the real loader with its
// textures, and drawn by the in-game render pass on virtual time, a test player placing the engine
// camera as the game camera would. The frames are compared with golden pictures; version 0 and
// version 1 (finished lists and normals, 8-bit colours) of the meshes give the same frames, and so do
// two runs.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_WorldFrames.h"

namespace
{
constexpr f32 kfHalfPi = 1.5707964f;

class World_Frames : public Test_WorldFrames
{
protected:
	// The frames of the four scenes, each from a fresh level in the given form.
	std::vector<Test_Picture> Scenes(u32 uVersion, u32 uFlags);
};

std::vector<Test_Picture> World_Frames::Scenes(u32 uVersion, u32 uFlags)
{
	std::vector<Test_Picture> axFrames;
	LoadLevel(uVersion, uFlags);
	// From A looking north: A and B through its doorway; the yard beyond A's doorway is not drawn.
	Test_WorldPlayer& rxFirst = AddPlayer(0);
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
	Test_WorldPlayer& rxSecond = AddPlayer(1);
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
