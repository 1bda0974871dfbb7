// The bowling mini-game in a running level: the course's path found by its names, the travelling
// point that waits for a lagging ball or a cutscene's camera, the flat pull and the damping on top of
// the stick's push, the mini-game's limits, the plain roll without a usable path, and a run down a
// test course with the stick held.
#include <cmath>
#include <functional>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Support/Test_Maths.h"

class Vand_TovikBowling : public Vand_Tovikball
{
protected:
	void TearDown() override
	{
		Vand_Settings::s_eGameType = m_eSavedGameType;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Vand_Game_Core::g_bForceEnableControls = false;
		Kelvo_Cutscene_System::Reset();
		Vand_Tovikball::TearDown();
	}
	// The cutscene "track" whose actor "Camera 0" holds the tracks named, each through the points
	// given at one second apart.
	static void Course(const char* szActor, const std::vector<std::pair<const char*, std::vector<V>>>& axTracks)
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "track");
		ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
		auto* pxActor = new Kelvo_ClientCutscene_Actor_Camera(pxCutscene);
		pxActor->ActorName = szActor;
		pxCutscene->AddActor(pxActor);
		auto** ppxTracks = new Kelvo_Cutscene_Track*[axTracks.size()];
		for (size_t i = 0; i < axTracks.size(); ++i)
		{
			auto* pxTrack = new Kelvo_Cutscene_Track;
			std::vector<V> axPoints = axTracks[i].second;
			if (!axPoints.empty())
			{
				pxTrack->SetPoints(int(axPoints.size()), axPoints.data());
				for (size_t p = 0; p < axPoints.size(); ++p)
					pxTrack->PointArrivalTimes[p] = f32(p);
				pxTrack->CalculateLengths();
			}
			if (axTracks[i].first)
				pxTrack->TrackName = axTracks[i].first;
			ppxTracks[i] = pxTrack;
		}
		pxActor->SetTracks(int(axTracks.size()), ppxTracks);
	}
	// Rolling in the mini-game at the origin, the course (if any) made once the level has started.
	ClientTovik& Bowl(const std::function<void()>& fnCourse = {})
	{
		m_eSavedGameType = Vand_Settings::s_eGameType;
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		ClientTovik& rxTovik = StartTovik();
		PressBall();
		if (fnCourse)
			fnCourse();
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
		Frames(20);
		EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_FAT_BALL);
		EXPECT_TRUE(rxTovik.m_bInitialisedTrack);
		EXPECT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
		return rxTovik;
	}
	// One call at dt with the ball at rest (or moving as given), the stick let go along the heading.
	void Step(f32 dt, const V& L = V(0, 0, 0), f32 fHeading = 0.0f, f32 fStick = 0.0f)
	{
		ClientTovik& rxTovik = *m_pxClient;
		Kelvo_Timers::s_fGameTime = dt;
		rxTovik.m_pxDynamicObject->SetVelocities(L, V(0, 0, 0));
		rxTovik.m_fControlOrientY = fHeading;
		rxTovik.m_fControlSpeed = fStick;
		rxTovik.UpdateTovikBowlingDynamics();
	}

	void ExpectPlainRoll(const std::function<void()>& fnCourse = {})
	{
		ClientTovik& rxTovik = Bowl(fnCourse);
		EXPECT_EQ(rxTovik.m_pxBowlingTrack, nullptr);
		EXPECT_EQ(rxTovik.m_fBowlingTime, 0.0f);
		Step(0.01f, V(0, 0, 0), 0.0f, 0.5f);
		EXPECT_TRUE(Test_Near(Velocity(), V(0.0f, 0.0f, 70.0f * 0.5f * 0.01f), 1e-3f));
	}
	// The path's point put where the case wants it, at any time: a track of no length there.
	void PutPoint(const V& xAt)
	{
		auto* pxTrack = const_cast<Kelvo_Cutscene_Track*>(m_pxClient->m_pxBowlingTrack);
		V axPoints[] = {xAt, xAt};
		pxTrack->SetPoints(2, axPoints);
		pxTrack->PointArrivalTimes[0] = 0.0f;
		pxTrack->PointArrivalTimes[1] = 100.0f;
		pxTrack->CalculateLengths();
	}

	VAND_GAMETYPES m_eSavedGameType = VAND_GAMETYPES(0);
	f32 m_fSavedGameTime = 0.0f;
};

// The path is the first track of "Camera 0" named "track" in any case; unnamed and other tracks do not
// count, and the search runs once.
TEST_F(Vand_TovikBowling, ThePathIsTheCameraActorsTrackNamedTrack)
{
	const std::vector<V> axLine = {V(0, -0.4f, 0), V(0, -0.4f, 10)};
	ClientTovik& rxTovik = Bowl([&] { Course("Camera 0", {{nullptr, axLine}, {"other", axLine}, {"TRACK", axLine}, {"track", axLine}}); });
	Kelvo_Cutscene_Actor* pxActor = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("track"))->GetActorByName("Camera 0");
	EXPECT_EQ(rxTovik.m_pxBowlingTrack, pxActor->Tracks[2]);
	EXPECT_GT(rxTovik.m_fBowlingTime, 0.0f);
}

// Without a usable path the ball rolls as ever with the mini-game's constants (the stick pushes at 70
// a second, no floor minimum, no pull), and the search is not made again: no cutscene, another actor, no
// track so named, a track of no points.
TEST_F(Vand_TovikBowling, WithoutACutsceneTheBallRollsPlainlyAndTheSearchIsNotRepeated)
{
	ExpectPlainRoll();
	Course("Camera 0", {{"track", {V(5, 0, 0), V(5, 0, 10)}}});
	Step(0.01f);
	EXPECT_EQ(m_pxClient->m_pxBowlingTrack, nullptr) << "not searched again";
}
TEST_F(Vand_TovikBowling, WithoutTheCameraActorTheBallRollsPlainly)
{
	ExpectPlainRoll([&] { Course("Camera 1", {{"track", {V(0, 0, 0), V(0, 0, 10)}}}); });
}
TEST_F(Vand_TovikBowling, WithoutATrackSoNamedTheBallRollsPlainly)
{
	ExpectPlainRoll([&] { Course("Camera 0", {{"tracks", {V(0, 0, 0), V(0, 0, 10)}}}); });
}
TEST_F(Vand_TovikBowling, OnATrackOfNoPointsTheBallRollsPlainly)
{
	ExpectPlainRoll([&] { Course("Camera 0", {{"track", {}}}); });
}

// The point moves on only while the ball is within 15 m of it and no cutscene holds the camera (unless
// controls are forced); the pull is 7 m/s2 a metre across and along, none for height; the damping takes
// half the velocity a second on every axis; the stick let go on the floor still pushes at 7 m/s2. The
// point is put by a track of no length, which holds it still.
TEST_F(Vand_TovikBowling, ThePointWaitsAndPullsFlatWithDamping)
{
	ClientTovik& rxTovik = Bowl([&] { Course("Camera 0", {{"track", {V(0, 0, 0), V(0, 0, 100)}}}); });
	const V p = rxTovik.m_pxDynamicObject->GetPosition();
	const f32 dt = 0.01f;
	const struct
	{
		const char* m_szCase;
		V m_xPoint; // where the track is put, relative to the ball
		bool m_bCameraHeld, m_bForced;
		V m_xVelocity;
		bool m_bMoves;
		V m_xAcceleration;
	} axCases[] = {
		{"on the point", V(0, 0, 0), false, false, V(0, 0, 0), true, V(0, 0, 7)},
		{"a metre across", V(1, 0, 0), false, false, V(0, 0, 0), true, V(7, 0, 7)},
		{"a metre along", V(0, 0, -1), false, false, V(0, 0, 0), true, V(0, 0, 0)},
		{"a metre up", V(0, -1, 0), false, false, V(0, 0, 0), true, V(0, 0, 7)},
		{"damped", V(0, 0, 0), false, false, V(2, 4, 6), true, V(-1, -2, 4)},
		{"15 m ahead", V(0, 0, 15.01f), false, false, V(0, 0, 0), false, V(0, 0, 7 + 7 * 15.01f)},
		{"14.9 m ahead", V(0, 0, 14.9f), false, false, V(0, 0, 0), true, V(0, 0, 7 + 7 * 14.9f)},
		{"the camera held", V(0, 0, 2), true, false, V(0, 0, 0), false, V(0, 0, 14)},
		{"the camera held, controls forced", V(0, 0, 2), true, true, V(0, 0, 0), true, V(0, 0, 21)},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		PutPoint(p + rxCase.m_xPoint);
		Kelvo_Render::s_bCutsceneHasCameraControl = rxCase.m_bCameraHeld;
		Vand_Game_Core::g_bForceEnableControls = rxCase.m_bForced;
		const f32 fTime = rxTovik.m_fBowlingTime;
		Step(dt, rxCase.m_xVelocity);
		EXPECT_NEAR(rxTovik.m_fBowlingTime - fTime, rxCase.m_bMoves ? dt : 0.0f, 1e-6f);
		EXPECT_TRUE(Test_Near(Velocity(), rxCase.m_xVelocity + rxCase.m_xAcceleration * dt, 1e-3f));
	}
}

// The flat speed stays within 14.4 m/s in speed mode 2, 63 while charging, whatever the pull.
TEST_F(Vand_TovikBowling, TheMiniGamesLimitsHoldAgainstThePull)
{
	ClientTovik& rxTovik = Bowl([&] { Course("Camera 0", {{"track", {V(0, 0, 0), V(0, 0, 100)}}}); });
	rxTovik.SetTovikballSpeedControl(2);
	Step(0.01f, V(0, 0, 30));
	EXPECT_NEAR(Flat(Velocity()), 14.4f, 1e-3f);
	rxTovik.m_fChargeTimer = 0.5f;
	rxTovik.m_fChargeEulerY = 0.0f;
	rxTovik.m_xControlDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Step(0.01f, V(0, 0, 80));
	EXPECT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuCharging));
	EXPECT_NEAR(Flat(Velocity()), 63.0f, 1e-3f);
}

// Down a course with the stick held forward: the ball follows the path's point, pinned at chosen
// frames.
TEST_F(Vand_TovikBowling, ARunDownACourseWithTheStickHeld)
{
	ClientTovik& rxTovik = Bowl([&] { Course("Camera 0", {{"track", {V(0, -0.4f, 0), V(0, -0.4f, 5), V(3, -0.4f, 10), V(3, -0.4f, 15)}}}); });
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 0.2f);
	const struct
	{
		u32 m_uFrame;
		f32 m_fTime;
	} axPins[] = {{60, 1.0f}, {120, 2.0f}, {180, 3.0f}};
	u32 uFrame = 0;
	for (const auto& rxPin : axPins)
	{
		Frames(rxPin.m_uFrame - uFrame);
		uFrame = rxPin.m_uFrame;
		V P;
		rxTovik.m_pxBowlingTrack->GetPositionFromTime(rxTovik.m_fBowlingTime, &P, nullptr);
		const V x = rxTovik.m_pxDynamicObject->GetPosition();
		SCOPED_TRACE(testing::Message() << "frame " << uFrame << " at " << x.x << "," << x.y << "," << x.z);
		EXPECT_NEAR(rxTovik.m_fBowlingTime, rxPin.m_fTime + 20.0f / 60.0f, 0.02f) << "never waited";
		EXPECT_LT(Flat(P - x), 3.0f) << "near the point";
		EXPECT_GT(x.z, 0.0f);
	}
}
