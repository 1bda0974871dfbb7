// Cutscene actors and cameras: the factory, following tracks (switching, running backwards, the held
// timer), the end time of the last track, bodies only for kinds that take them, cameras looking at
// their target, camera animations and their clock, the hand-held shake's scale, and the engine camera
// a cutscene camera drives (disabled, split screen).
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_Anim.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// Short names for the expected values in the tests below.
typedef Kelvo_Vector_3 V;
// The alias gives these tests a suite name of their own, while setup, teardown and helpers come
// from the shared fixture.
typedef Kelvo_CutsceneTest Kelvo_Cutscene_Actors;

// Compares column by column, and all three columns must agree within 1e-5, so a matrix with one
// axis right and the others turned still fails.
bool NearMatrix(const Kelvo_Matrix_3x3& a, const Kelvo_Matrix_3x3& b)
{
	return Test_Near(a.GetColumn1(), b.GetColumn1(), 1e-5f) && Test_Near(a.GetColumn2(), b.GetColumn2(), 1e-5f) &&
		   Test_Near(a.GetColumn3(), b.GetColumn3(), 1e-5f);
}
} // namespace

TEST_F(Kelvo_Cutscene_Actors, FactoryBuildsCamerasAndModelsOffTheServerAndTargetsEverywhere)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("factory");
	const struct
	{
		int m_iType;
		bool m_bServer;
		// Whether an actor must come back. Type 1 is made with and without the server flag, types
		// 0, 2 and 3 only without it, and the out-of-range types 4 and -1 give null.
		bool m_bMade;
	} axCases[] = {{0, false, true}, {0, true, false}, {1, false, true}, {1, true, true},
				   {2, false, true}, {2, true, false}, {3, false, true}, {3, true, false}, {4, false, false}, {-1, false, false}};
	for (const auto& c : axCases)
	{
		Kelvo_Cutscene_Actor* pxActor = Kelvo_Cutscene_Actor::AllocateActor(c.m_iType, c.m_bServer, pxCutscene);
		EXPECT_EQ(pxActor != nullptr, c.m_bMade) << c.m_iType << " " << c.m_bServer;
		if (pxActor)
		{
			EXPECT_EQ(pxActor->Type, c.m_iType);
			EXPECT_EQ(pxActor->IsCamera(), c.m_iType == 0);
			EXPECT_EQ(pxActor->IsCameraTarget(), c.m_iType == 1);
			EXPECT_EQ(pxActor->IsHierarchyActor(), c.m_iType == 2);
			EXPECT_EQ(pxActor->GetDefaultTrackFlags(), c.m_iType == 0 ? u32(KELVO_TRACK_FLAG_FOLLOW_PITCH) : 0u);
			EXPECT_EQ(pxActor->m_uGuid, 999u);
			EXPECT_EQ(pxActor->m_uGuidToReplace, 999u);
		}
		// The actor was never handed to AddActor, so the test has to delete it itself; for the
		// null cases the delete does nothing.
		delete pxActor;
	}
}

TEST_F(Kelvo_Cutscene_Actors, FollowsItsTracksForwardsBackwardsAndHeld)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("tracks");
	auto* pxActor = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "target");
	// Track 0 ends at x = 3 at 3 s and track 1 begins at x = 10 at 5 s. The blend flag fills the
	// two seconds between: at 4 s the actor is at 3 + 0.5 * 7 = 6.5.
	GiveTracks(*pxActor, {MakeTrack({V(0, 0, 0), V(3, 0, 0)}, {0.0f, 3.0f}, KELVO_TRACK_FLAG_BLEND_TO_NEXT),
						  MakeTrack({V(10, 0, 0), V(18, 0, 0)}, {5.0f, 8.0f})});
	EXPECT_FLOAT_EQ(pxActor->GetLastPointTime(), 8.0f);
	pxActor->Initialise();
	// Initialise puts the actor far outside the world; only an Update gives it a place on its
	// track.
	EXPECT_EQ(pxActor->Position, V(-1.0e30f, -1.0e30f, -1.0e30f));
	pxActor->Update(4.0f);
	EXPECT_EQ(pxActor->CurrentTrack, 0);
	EXPECT_TRUE(Test_Near(pxActor->Position, V(6.5f, 0, 0), 1e-4f)) << "halfway through the blend to track 1";
	// The clock stands at 4.99 s here, just short of track 1's first arrival time, so the blend
	// still belongs to track 0. The next 0.01 s reaches 5 s and switches.
	pxActor->Update(0.99f);
	EXPECT_EQ(pxActor->CurrentTrack, 0);
	pxActor->Update(0.01f);
	EXPECT_EQ(pxActor->CurrentTrack, 1);
	EXPECT_TRUE(Test_Near(pxActor->Position, V(10, 0, 0), 1e-4f));
	// A negative step takes the clock from 5 s back to 1 s, which must select track 0 again, at 1
	// m/s and so at x = 1.
	pxActor->Update(-4.0f);
	EXPECT_EQ(pxActor->CurrentTrack, 0);
	EXPECT_TRUE(Test_Near(pxActor->Position, V(1, 0, 0), 1e-4f));

	pxActor->m_uActorFlags = KELVO_ACTOR_FLAG_HOLD_TRACK_TIMER;
	pxActor->Initialise();
	// Unheld, these steps would bring the timer to 7.5 s, well into track 1. Held, it stays at 0,
	// yet the updates still place the actor at the track's first point.
	for (int i = 0; i < 3; ++i)
		pxActor->Update(2.5f);
	EXPECT_EQ(pxActor->m_fTrackTimer, 0.0f);
	EXPECT_EQ(pxActor->Position, V(0, 0, 0));

	// A local actor, not added to the cutscene, so the reset that deletes the stored cutscene does
	// not delete it too.
	Kelvo_Cutscene_Actor_CameraTarget xBare(pxCutscene);
	EXPECT_EQ(xBare.GetLastPointTime(), 0.0f);
	xBare.Initialise();
	xBare.Update(1.0f);
	EXPECT_EQ(xBare.m_fTrackTimer, 0.0f) << "an actor without tracks stands still";
}

// Only a kind that can take a body gets one: a camera target with the collision flag makes none,
// rather than one made and destroyed again every frame.
TEST_F(Kelvo_Cutscene_Actors, CollisionFlagMakesNoBodyForAKindWithoutCollisions)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("bodies");
	auto* pxActor = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "target");
	GiveTracks(*pxActor, {MakeTrack({V(0, 0, 0), V(3, 0, 0)}, {0.0f, 3.0f})});
	pxActor->m_uActorFlags = KELVO_ACTOR_FLAG_COLLISION;
	// The precondition of the test: if this kind came to support collisions, the null checks below
	// would no longer mean anything.
	ASSERT_FALSE(pxActor->IsCollisionsSupported());
	pxActor->Initialise();
	for (int i = 0; i < 3; ++i)
	{
		pxActor->Update(0.5f);
		EXPECT_EQ(pxActor->m_pxDynamicObject, nullptr);
	}
	EXPECT_TRUE(Test_Near(pxActor->Position, V(1.5f, 0, 0), 1e-4f));
}

TEST_F(Kelvo_Cutscene_Actors, CameraLooksAtItsTargetUntilAnAnimationTakesOver)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("lookat");
	auto* pxTarget = Add<Kelvo_Cutscene_Actor_CameraTarget>(pxCutscene, "target");
	// A single point at time 0 keeps the target in one place for the whole test.
	GiveTracks(*pxTarget, {MakeTrack({V(5, 0, 10)}, {0.0f})});
	auto* pxCamera = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "cam");
	GiveTracks(*pxCamera, {MakeTrack({V(0, 0, 0), V(10, 0, 0)}, {0.0f, 10.0f})});
	auto* pxSecond = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "second");
	// The name must be set before Initialise, which turns it into the Target pointer.
	pxCamera->m_xTargetName = "target";
	pxCutscene->Initialise();
	EXPECT_EQ(pxCutscene->m_pxActiveCamera, pxCamera) << "the first camera in array order";
	EXPECT_EQ(pxCamera->Target, pxTarget);
	EXPECT_FLOAT_EQ(pxCamera->m_fCurrentFOV, 1.3089969f);
	EXPECT_EQ(pxSecond->m_fInitialFOV, 1.3089969f);

	pxCutscene->Update(5.0f);
	Kelvo_Matrix_3x3 xExpected;
	Kelvo_Maths::OrientationFromDirection(xExpected, V(0, 0, 1));
	EXPECT_TRUE(NearMatrix(pxCamera->Orientation, xExpected)) << "from (5, 0, 0) straight at (5, 0, 10)";
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), V(5, 0, 0), 1e-4f));

	// An animation without the keep-look-at flag faces along the track; the flag keeps the target.
	Kelvo_Hierarchy_Anim xAnim;
	xAnim.Duration = 4.0f;
	xAnim.BoneAnims = new Kelvo_Hierarchy_Bone_Anim[1];
	xAnim.BoneAnims[0].NumberOfKeyFrames = 2;
	// Key times are fractions of the duration, not seconds: at 1 s of 4 the sample lies at 0.25,
	// giving z = 0.25 * 4 = 1.
	xAnim.BoneAnims[0].KeyFrames = new Kelvo_Hierarchy_Bone_QuatKeyFrame[2]{{Kelvo_Quat(0, 0, 0, 1), 0.0f}, {Kelvo_Quat(0, 0, 0, 1), 1.0f}};
	xAnim.BoneAnims[0].Positions = new Kelvo_Vector_3[2]{V(0, 0, 0), V(0, 0, 4)};
	pxCamera->ChangeAnimation(-1, 4.5f, 0);
	EXPECT_FLOAT_EQ(pxCamera->m_fAnimTimer, 0.5f) << "started as if at 4.5 s, with the clock at 5.0";
	// The call above was given index -1, so the clip is put in by hand: the timer comes from the
	// call, the pose from this local clip.
	pxCamera->m_pxAnim = &xAnim;
	pxCutscene->Update(0.5f);
	Kelvo_Maths::OrientationFromDirection(xExpected, V(1, 0, 0));
	EXPECT_TRUE(NearMatrix(pxCamera->Orientation, xExpected));
	EXPECT_FLOAT_EQ(pxCamera->m_fAnimTimer, 1.0f);
	EXPECT_TRUE(Test_Near(pxCamera->Position, V(6.5f, 0, 0), 1e-4f)) << "a quarter in: 1 m along the camera's z, here +x";

	// Looping at 9 s of a 4 s animation samples a quarter in.
	pxCamera->m_iAnimationFlags = Kelvo_Cutscene_Actor_Camera::kiAnimationFlagLoop |
								  Kelvo_Cutscene_Actor_Camera::kiAnimationFlagKeepLookAt;
	// The update adds 0.5 s to reach 9 s, and the loop stores the timer wrapped: 9 - 2 * 4 = 1.
	pxCamera->m_fAnimTimer = 9.0f - 0.5f;
	pxCutscene->Update(0.5f);
	EXPECT_FLOAT_EQ(pxCamera->m_fAnimTimer, 1.0f);
	const V xAt(6.0f, 0, 0);
	Kelvo_Matrix_3x3 xLook;
	// The look direction starts from the track's point at 6 s, before the animation's offset is
	// added. The offset is then turned by that same orientation.
	V d = V(5, 0, 10) - xAt;
	d.Normalise();
	Kelvo_Maths::OrientationFromDirection(xLook, d);
	EXPECT_TRUE(NearMatrix(pxCamera->Orientation, xLook));
	EXPECT_TRUE(Test_Near(pxCamera->Position, xAt + V(0, 0, 1) * xLook, 1e-4f));

	// Detaches the local clip, so the last update shows the track's facing alone. xExpected still
	// holds the +x facing from above.
	pxCamera->m_pxAnim = nullptr;
	pxCamera->SetCameraTarget(nullptr);
	EXPECT_EQ(pxCamera->m_xTargetName.Buffer, std::string("target"));
	// Clearing the target kept its name, but Update does not look the name up again.
	pxCutscene->Update(0.5f);
	EXPECT_TRUE(NearMatrix(pxCamera->Orientation, xExpected)) << "no target: the track's facing";
}

// The shake's scale follows the track's speed between the minimum and 1.
TEST_F(Kelvo_Cutscene_Actors, HandheldShakeScalesWithTrackSpeed)
{
	Kelvo_PerlinNoise_System::Initialise();
	Kelvo_Cutscene* pxCutscene = NewCutscene("shake");
	auto* pxCamera = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "cam");
	// Still for 2 s on a straight 0.1 mm, then 3 m/s.
	Kelvo_Cutscene_Track* pxTrack = MakeTrack({V(0, 0, 0), V(0, 0, 0.0001f), V(0, 0, 9)}, {0.0f, 2.0f, 5.0f});
	// Linear points keep both segments straight, so the speeds are 0.0001 / 2 = 0.00005 and about
	// 9 / 3 = 3 m/s. The lengths were worked out before the flags were set and must be calculated
	// again.
	pxTrack->PointFlags[0] = pxTrack->PointFlags[1] = KELVO_TRACK_POINT_LINEAR;
	pxTrack->CalculateLengths();
	GiveTracks(*pxCamera, {pxTrack});
	pxCamera->m_bHandheldCamera = true;
	pxCutscene->Initialise();
	const struct
	{
		float m_fTime;
		float m_fScale;
	} axCases[] = {{1.3f, 0.2f}, {3.7f, 1.0f}};
	float fPrevious = 0.0f;
	for (const auto& c : axCases)
	{
		// The cases hold absolute times, so the steps are 1.3 s and then 2.4 s.
		pxCutscene->Update(c.m_fTime - fPrevious);
		fPrevious = c.m_fTime;
		// The scale acts twice, on how fast the noise is walked through and on the angles below.
		// In the slow case u = 0.2 * 1.3 * 4 = 1.04, in the fast one 1 * 3.7 * 4 = 14.8.
		const float u = c.m_fScale * c.m_fTime * 4.0f;
		Kelvo_Matrix_3x3 xTrack, xShake;
		pxCamera->GetCurrentTrack()->GetOrientationFromTime(c.m_fTime, &xTrack, nullptr);
		// The offsets 4 and 12 read the noise at different places, so the three angles do not move
		// together; the third has half the strength.
		Kelvo_Euler_3(c.m_fScale * 0.1f * Kelvo_PerlinNoise_System::GetNoise(u, nullptr),
					  c.m_fScale * 0.1f * Kelvo_PerlinNoise_System::GetNoise(u + 4.0f, nullptr),
					  c.m_fScale * 0.05f * Kelvo_PerlinNoise_System::GetNoise(u + 12.0f, nullptr))
			.ToMatrix(xShake);
		EXPECT_TRUE(NearMatrix(pxCamera->Orientation, xTrack * xShake)) << c.m_fTime;
		// Without this check, noise that happened to be zero would let the comparison above pass
		// with no shake at all.
		EXPECT_FALSE(NearMatrix(pxCamera->Orientation, xTrack)) << "the shake shows at " << c.m_fTime;
		EXPECT_NEAR(pxCamera->GetCurrentTrack()->GetSpeedFromTime(c.m_fTime), c.m_fTime < 2.0f ? 0.00005f : 3.0f, 1e-4f);
	}
}

TEST_F(Kelvo_Cutscene_Actors, ActiveCameraDrivesEngineCameraZeroUnlessDisabled)
{
	Kelvo_Cutscene* pxCutscene = CameraCutscene("drive", 0);
	auto* pxCamera = static_cast<Kelvo_ClientCutscene_Actor_Camera*>(pxCutscene->Actors[0]);
	// Set before Initialise, which copies it into the current field of view.
	pxCamera->m_fInitialFOV = 1.0f;
	pxCutscene->Initialise();
	pxCutscene->Update(2.0f);
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), V(2, 0, 0), 1e-4f));
	EXPECT_NEAR(Kelvo_Camera::GetHorizontalFieldOfView(), 1.0f, 1e-5f);

	Kelvo_ClientCutscene_Actor_Camera::Disable = true;
	pxCutscene->Update(2.0f);
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetPosition(), V(2, 0, 0), 1e-4f)) << "disabled: the engine camera keeps its pose";
	// Disabling cuts off only the engine camera: the actor itself moves on along its track, to x =
	// 4 at 4 s.
	EXPECT_TRUE(Test_Near(pxCamera->Position, V(4, 0, 0), 1e-4f));
	Kelvo_ClientCutscene_Actor_Camera::Disable = false;

	// Split screen with camera 1 current: camera 1 takes the pose, camera 0 the field of view.
	Kelvo_Camera::SetCameraIndex(1);
	// A place the track never reaches, so any pose written to camera 0 would show.
	Kelvo_Camera::s_axCameraStorage[0].Position = V(-7, 0, 0);
	pxCamera->m_fCurrentFOV = 0.5f;
	pxCutscene->Update(2.0f);
	// The update leaves index 0 selected although 1 was current before it.
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u);
	EXPECT_TRUE(Test_Near(Kelvo_Camera::s_axCameraStorage[1].Position, V(6, 0, 0), 1e-4f));
	EXPECT_EQ(Kelvo_Camera::s_axCameraStorage[0].Position, V(-7, 0, 0));
	EXPECT_NEAR(Kelvo_Camera::GetHorizontalFieldOfView(), 0.5f, 1e-5f);
}
