// A cutscene end to end, in process over the world level: a cutscene built in code (widescreen bars,
// skippable, ending at its last track point) plays on the server, so the cutscene system's own update
// advances it by the game time slice, and the in-game render pass draws each frame. A camera on a
// four-point constant-speed track through rooms A and B looks at a camera target on its own track; a
// second camera shakes by hand. The view is letterboxed and the subtitle from the level's "cutscene"
// text page is printed in the lower bar with the font of slot 0. Checked: camera 0 frame by frame
// against key frames worked out by hand, the black bars' rows at 4:3 and 16:9, golden frames of the
// letterboxed view at 1 s and 2 s and of the hand-held camera, and the skip, allowed only after 1 s,
// after which the test player's view is drawn again without bars. Its twin reads the same cutscene
// from the level file, written by the fixture writer, through the real loader: the same tracks to the
// bit and the same frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuLine = 0x5117;
constexpr f32 kfStep = 0.125f; // a game time slice that sums exactly

Kelvo_Cutscene_Track* Track_CutsceneFrames(std::vector<V> axPoints, std::vector<float> afTimes, u32 uFlags)
{
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(int(axPoints.size()), axPoints.data());
	for (size_t i = 0; i < afTimes.size(); ++i)
		pxTrack->PointArrivalTimes[i] = afTimes[i];
	pxTrack->m_uTrackFlags = uFlags;
	pxTrack->CalculateLengths();
	return pxTrack;
}

void GiveTrack(Kelvo_Cutscene_Actor& rxActor, Kelvo_Cutscene_Track* pxTrack)
{
	auto** ppxTracks = new Kelvo_Cutscene_Track*[1]{pxTrack};
	rxActor.SetTracks(1, ppxTracks);
}

bool RowIsBlack(const Test_Picture& rxPicture, u32 y)
{
	for (u32 x = 0; x < rxPicture.m_uWidth; ++x)
		if (!Test_PixelNear(rxPicture.Pixel(x, y), 0x000000, 2))
			return false;
	return true;
}

class Cutscene_Frames : public Test_WorldFrames
{
protected:
	Cutscene_Frames() : Cutscene_Frames(false) {}
	// From the file: the level file holds the cutscene and the fixture takes the one the loader read.
	explicit Cutscene_Frames(bool bFromFile)
	{
		m_fGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_PerlinNoise_System::Initialise();
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
				  [bFromFile](Tool_ChunkWriter& rxFile) {
					  Tool_TextChunkWriter::WriteHashedText(rxFile, 1, Kelvo_GetHashID("cutscene"),
															{{kuLine, u"HOLD THE DOOR"}});
					  if (bFromFile)
						  WriteCutscene(rxFile);
				  });
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		Test_WorldPlayer& rxPlayer = AddPlayer(0);
		rxPlayer.m_xEye = V(2.5f, -1.6f, 1.0f);
		rxPlayer.m_fHeading = 0.7f;
		if (bFromFile)
			TakeLoadedCutscene();
		else
			BuildCutscene();
	}
	~Cutscene_Frames() override
	{
		Kelvo_Cutscene_System::Reset();
		Kelvo_ClientCutscene_Actor_Camera::Disable = false;
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Camera::SetPhysicalScreenAspectRatio(4.0f / 3.0f);
		Kelvo_Timers::s_fGameTime = m_fGameTime;
	}

	void BuildCutscene()
	{
		m_pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "doorway");
		m_pxCutscene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS | KELVO_CUTSCENE_FLAG_SKIPPABLE |
										 KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT;
		m_pxCutscene->PlaysOnServer = true;
		m_pxTarget = new Kelvo_Cutscene_Actor_CameraTarget(m_pxCutscene);
		m_pxTarget->ActorName = "door";
		GiveTrack(*m_pxTarget, Track_CutsceneFrames({V(5, -1.2f, 9), V(14, -1.2f, 9)}, {0.0f, 3.0f}, KELVO_TRACK_FLAG_FOLLOW_PITCH));
		m_pxCutscene->AddActor(m_pxTarget);
		m_pxCamera = new Kelvo_ClientCutscene_Actor_Camera(m_pxCutscene);
		m_pxCamera->ActorName = "walk";
		m_pxCamera->m_xTargetName = "door";
		GiveTrack(*m_pxCamera, Track_CutsceneFrames({V(2, -1.6f, 2), V(8, -1.6f, 5), V(12, -1.6f, 5), V(18, -1.6f, 7)}, {0.0f, 1.0f, 2.0f, 3.0f},
									 KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_FOLLOW_PITCH));
		m_pxCutscene->AddActor(m_pxCamera);
		m_pxShaky = new Kelvo_ClientCutscene_Actor_Camera(m_pxCutscene);
		m_pxShaky->ActorName = "shaky";
		m_pxShaky->m_bHandheldCamera = true;
		m_pxShaky->m_fHandheldPitch = m_pxShaky->m_fHandheldYaw = 0.4f;
		GiveTrack(*m_pxShaky, Track_CutsceneFrames({V(16, -1.5f, 1.5f), V(12, -1.5f, 3.5f)}, {0.0f, 3.0f}, 0));
		m_pxCutscene->AddActor(m_pxShaky);
		ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(m_pxCutscene));
		m_pxCutscene->Initialise();
	}

	// The cutscene BuildCutscene makes, as the fixture writer writes it into the level file.
	static void WriteCutscene(Tool_ChunkWriter& rxFile)
	{
		typedef Tool_CutsceneChunkWriter W;
		W::Cutscene xScene;
		xScene.m_xName = "doorway";
		xScene.m_iNumberOfActors = 3;
		xScene.m_iFlags = KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS | KELVO_CUTSCENE_FLAG_SKIPPABLE |
						  KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT;
		W::WriteCutscene(rxFile, xScene);
		const auto WriteActor = [&rxFile](W::Actor xActor, W::Track xTrack) {
			xActor.m_iNumberOfTracks = 1;
			W::WriteActor(rxFile, xActor);
			W::WriteTrack(rxFile, xTrack);
		};
		W::Actor xTarget;
		xTarget.m_iType = 1;
		xTarget.m_xName = "door";
		W::Track xDoor;
		xDoor.m_axPoints = {{5, -1.2f, 9}, {14, -1.2f, 9}};
		xDoor.m_afTimes = {0.0f, 3.0f};
		xDoor.m_uTrackFlags = KELVO_TRACK_FLAG_FOLLOW_PITCH;
		WriteActor(xTarget, xDoor);
		W::Actor xWalk;
		xWalk.m_iType = 0;
		xWalk.m_xName = "walk";
		xWalk.m_xTarget = "door";
		W::Track xWalkTrack;
		xWalkTrack.m_axPoints = {{2, -1.6f, 2}, {8, -1.6f, 5}, {12, -1.6f, 5}, {18, -1.6f, 7}};
		xWalkTrack.m_afTimes = {0.0f, 1.0f, 2.0f, 3.0f};
		xWalkTrack.m_uTrackFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_FOLLOW_PITCH;
		WriteActor(xWalk, xWalkTrack);
		W::Actor xShaky;
		xShaky.m_iType = 0;
		xShaky.m_xName = "shaky";
		xShaky.m_uHandheld = 1;
		xShaky.m_afHandheld[1] = xShaky.m_afHandheld[3] = 0.4f; // pitch and yaw
		W::Track xShakyTrack;
		xShakyTrack.m_axPoints = {{16, -1.5f, 1.5f}, {12, -1.5f, 3.5f}};
		xShakyTrack.m_afTimes = {0.0f, 3.0f};
		WriteActor(xShaky, xShakyTrack);
	}

	// The loaded cutscene in the place BuildCutscene's takes: played on the server, as that one is.
	void TakeLoadedCutscene()
	{
		m_pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("doorway"));
		ASSERT_NE(m_pxCutscene, nullptr);
		ASSERT_EQ(m_pxCutscene->NumberOfActors, 3);
		m_pxCutscene->PlaysOnServer = true;
		m_pxTarget = dynamic_cast<Kelvo_Cutscene_Actor_CameraTarget*>(m_pxCutscene->Actors[0]);
		m_pxCamera = dynamic_cast<Kelvo_ClientCutscene_Actor_Camera*>(m_pxCutscene->Actors[1]);
		m_pxShaky = dynamic_cast<Kelvo_ClientCutscene_Actor_Camera*>(m_pxCutscene->Actors[2]);
		ASSERT_TRUE(m_pxTarget && m_pxCamera && m_pxShaky);
		m_pxCutscene->Initialise();
	}

	// One in-game frame: the cutscene system's update with the game time slice, then the render pass.
	Test_Picture Step()
	{
		Kelvo_Timers::s_fGameTime = kfStep;
		Kelvo_Cutscene_System::Update();
		return Frame();
	}

	// Plays the cutscene 2 s through, frame by frame, and checks the camera, the bars, the subtitle and
	// the golden frames at 1 s and 2 s.
	void CheckTheDoorway()
	{
		EXPECT_EQ(m_pxCutscene->CutsceneEndTime, 3.0f);
		m_pxCutscene->SetSubtitle(kuLine, 1.75f);
		std::vector<Test_Picture> axFrames;
		V xPrevious = m_pxCamera->GetCurrentTrack()->Pivots[1];
		for (int iFrame = 1; iFrame <= 16; ++iFrame)
		{
			axFrames.push_back(Step());
			const f32 t = kfStep * f32(iFrame);
			ASSERT_EQ(m_pxCutscene->Timer, t);
			// Each frame the camera moves on and camera 0 shows its pose and field of view.
			const V xAt = Kelvo_Camera::GetPosition();
			EXPECT_TRUE(Test_Near(xAt, m_pxCamera->Position)) << t;
			EXPECT_GT((xAt - xPrevious).Magnitude(), 0.5f) << t;
			xPrevious = xAt;
			EXPECT_NEAR(Kelvo_Camera::GetHorizontalFieldOfView(), 1.3089969f, 1e-5f) << t;
			V d = V(5.0f + 3.0f * t, -1.2f, 9.0f) - xAt;
			d.Normalise();
			EXPECT_TRUE(Test_Near(Kelvo_Camera::GetCurrentCamera().Orientation.GetColumn3(), d, 1e-4f)) << t;
		}
		const struct
		{
			int m_iFrame;
			V m_xPosition;
			const char* m_szGolden;
		} axKeys[] = {{8, V(8, -1.6f, 5), "cutscene_letterbox_1s"}, {16, V(12, -1.6f, 5), "cutscene_letterbox_2s"}};
		for (const auto& k : axKeys)
		{
			const Test_Picture& rxFrame = axFrames[k.m_iFrame - 1];
			for (u32 y : {0u, 50u, 103u, 440u, 479u})
				EXPECT_TRUE(RowIsBlack(rxFrame, y)) << k.m_szGolden << " row " << y;
			EXPECT_FALSE(RowIsBlack(rxFrame, 105)) << k.m_szGolden;
			EXPECT_FALSE(RowIsBlack(rxFrame, 375)) << k.m_szGolden;
			EXPECT_TRUE(Test_MatchesGolden(k.m_szGolden, rxFrame));
		}
		EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), axKeys[1].m_xPosition, 1e-4f));
		// The subtitle prints in the lower bar at 1 s and is gone after its end at 1.75 s.
		EXPECT_GT(Test_CountBrightPixels(axFrames[7], 0, 377, 640, 480, 200), 20u);
		EXPECT_EQ(Test_CountBrightPixels(axFrames[15], 0, 377, 640, 480, 200), 0u);
		for (u32 y = 377; y < 480; ++y)
			EXPECT_TRUE(RowIsBlack(axFrames[15], y)) << y;
		for (u32 y = 0; y < 104; ++y)
			EXPECT_TRUE(RowIsBlack(axFrames[15], y)) << y;
	}

	f32 m_fGameTime;
	Kelvo_Cutscene* m_pxCutscene = nullptr;
	Kelvo_Cutscene_Actor_CameraTarget* m_pxTarget = nullptr;
	Kelvo_ClientCutscene_Actor_Camera* m_pxCamera = nullptr;
	Kelvo_ClientCutscene_Actor_Camera* m_pxShaky = nullptr;
};

// At the arrivals the constant-speed camera stands on its points and looks at the target, which
// crosses 3 m a second from (5, -1.2, 9).
TEST_F(Cutscene_Frames, CameraFollowsItsTrackAndLooksAtTheTargetBehindBars)
{
	CheckTheDoorway();
}

class Cutscene_FramesFromFile : public Cutscene_Frames
{
protected:
	Cutscene_FramesFromFile() : Cutscene_Frames(true) {}
};

// The twin: the cutscene read from the level file holds the code-built one's tracks and cameras to
// the bit, and plays the same frames.
TEST_F(Cutscene_FramesFromFile, TheCutsceneReadFromTheLevelFileGivesTheSameFrames)
{
	const struct
	{
		Kelvo_Cutscene_Actor* m_pxActor;
		Kelvo_Cutscene_Track* m_pxBuilt;
	} axActors[] = {
		{m_pxTarget, Track_CutsceneFrames({V(5, -1.2f, 9), V(14, -1.2f, 9)}, {0.0f, 3.0f}, KELVO_TRACK_FLAG_FOLLOW_PITCH)},
		{m_pxCamera, Track_CutsceneFrames({V(2, -1.6f, 2), V(8, -1.6f, 5), V(12, -1.6f, 5), V(18, -1.6f, 7)}, {0.0f, 1.0f, 2.0f, 3.0f},
						   KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_FOLLOW_PITCH)},
		{m_pxShaky, Track_CutsceneFrames({V(16, -1.5f, 1.5f), V(12, -1.5f, 3.5f)}, {0.0f, 3.0f}, 0)},
	};
	for (const auto& a : axActors)
	{
		std::unique_ptr<Kelvo_Cutscene_Track> pxBuilt(a.m_pxBuilt);
		const Kelvo_Cutscene_Track* pxRead = a.m_pxActor->GetCurrentTrack();
		ASSERT_NE(pxRead, nullptr);
		EXPECT_EQ(pxRead->Pivots, pxBuilt->Pivots) << a.m_pxActor->ActorName.Buffer;
		EXPECT_EQ(pxRead->PointArrivalTimes, pxBuilt->PointArrivalTimes);
		EXPECT_EQ(pxRead->m_uTrackFlags, pxBuilt->m_uTrackFlags);
		EXPECT_EQ(pxRead->TotalLengths, pxBuilt->TotalLengths);
		EXPECT_EQ(pxRead->m_pfSubTotalLengths, pxBuilt->m_pfSubTotalLengths);
	}
	EXPECT_STREQ(m_pxCamera->m_xTargetName.Buffer, "door");
	EXPECT_FALSE(m_pxCamera->m_bHandheldCamera);
	EXPECT_TRUE(m_pxShaky->m_bHandheldCamera);
	EXPECT_EQ(m_pxShaky->m_fHandheldPitch, 0.4f);
	EXPECT_EQ(m_pxShaky->m_fHandheldYaw, 0.4f);
	CheckTheDoorway();
}

TEST_F(Cutscene_Frames, HandheldCameraAndTheThinnerBarsOfAWideScreen)
{
	for (int i = 0; i < 6; ++i)
		Step();
	ASSERT_TRUE(m_pxCutscene->SetActiveCamera(m_pxShaky));
	const Test_Picture xShaky = Step();
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), m_pxShaky->Position));
	Kelvo_Matrix_3x3 xTrack;
	m_pxShaky->GetCurrentTrack()->GetOrientationFromTime(m_pxShaky->m_fTrackTimer, &xTrack, nullptr);
	EXPECT_GT((Kelvo_Camera::GetCurrentCamera().Orientation.GetColumn3() - xTrack.GetColumn3()).Magnitude(), 0.005f)
		<< "the shake turns the view off the track's facing";
	EXPECT_TRUE(Test_MatchesGolden("cutscene_handheld", xShaky));

	Kelvo_Camera::SetPhysicalScreenAspectRatio(16.0f / 9.0f);
	const Test_Picture xWide = Step();
	for (u32 y : {0u, 57u, 422u, 479u})
		EXPECT_TRUE(RowIsBlack(xWide, y)) << y;
	for (u32 y : {59u, 104u, 376u, 420u})
		EXPECT_FALSE(RowIsBlack(xWide, y)) << y;
}

// The skip is refused at 1.0 s of cutscene time and allowed after it; the frame after shows the test
// player's view again, without bars.
TEST_F(Cutscene_Frames, SkipAfterASecondEndsItAndGivesTheViewBack)
{
	for (int i = 0; i < 8; ++i)
		Step();
	ASSERT_EQ(m_pxCutscene->Timer, 1.0f);
	EXPECT_FALSE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_TRUE(m_pxCutscene->Playing);
	Step();
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_FALSE(m_pxCutscene->Playing);
	EXPECT_EQ(m_pxCutscene->Timer, 3.0f);
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl);
	const Test_Picture xAfter = Step();
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), V(2.5f, -1.6f, 1.0f)));
	EXPECT_TRUE(Test_MatchesGolden("world_from_room_a", xAfter)) << "the player's own view of room A";
}
} // namespace
