// Camera shakes: both starts, the fall-off with time and with distance, a source entity followed by
// GUID, the three waves in the engine's angle order, all on the local scaled time.
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraShake.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

namespace
{
// A renderable standing in for a shake's source.
class Source : public Kelvo_Entity_Renderable
{
public:
	explicit Source(u32 uGuid) : Kelvo_Entity_Renderable(uGuid) {}
	void Render() override {}
	void MoveTo(const Kelvo_Vector_3& xPosition) { TeleportTo(xPosition, Kelvo_Maths::IdentityMatrix3x3); }
};

class Vand_CameraShake_Test : public Vand_CameraTest
{
protected:
	static void At(f32 fLocalScaledTime) { Kelvo_Timers::s_fLocalScaledTime = fLocalScaledTime; }
	const Kelvo_Vector_3 kxCamera{0.0f, 0.0f, 0.0f};
};

TEST_F(Vand_CameraShake_Test, AmplitudeFallsWithTimeAndTheShakeEndsAfterItsDuration)
{
	Vand_CameraShake xShake;
	At(10.0f);
	xShake.Start(0.06f, 20.0f, 0.5f, Kelvo_Vector_3(0, 0, 0), 0.0f);
	struct Case
	{
		f32 fTime, fAmplitude;
		bool bActive;
	};
	// At 10.5 the factor is 0 and the shake still runs; the first frame after it ends the shake.
	const Case axCases[] = {{10.0f, 0.06f, true}, {10.25f, 0.03f, true}, {10.5f, 0.0f, true}, {10.6f, 0.0f, false}};
	for (const Case& rxCase : axCases)
	{
		At(rxCase.fTime);
		xShake.Update(&kxCamera);
		EXPECT_NEAR(rxCase.fAmplitude, xShake.m_fAmplitude, 1e-6f) << rxCase.fTime;
		EXPECT_EQ(rxCase.bActive, xShake.IsActive()) << rxCase.fTime;
	}
	// A shake that ended in this frame's update is not applied.
	Kelvo_Matrix_3x3 xOrientation = Kelvo_Maths::IdentityMatrix3x3;
	xShake.m_fAmplitude = 1.0f;
	xShake.Apply(&xOrientation);
	EXPECT_TRUE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, xOrientation, 0.0f));
}

TEST_F(Vand_CameraShake_Test, ShakeWithoutPositiveDurationNeverEnds)
{
	for (f32 fDuration : {0.0f, -1.0f})
	{
		Vand_CameraShake xShake;
		At(0.0f);
		xShake.Start(0.05f, 15.0f, fDuration, Kelvo_Vector_3(0, 0, 0), 0.0f);
		At(1000.0f);
		xShake.Update(&kxCamera);
		EXPECT_TRUE(xShake.IsActive());
		EXPECT_FLOAT_EQ(0.05f, xShake.m_fAmplitude);
	}
}

TEST_F(Vand_CameraShake_Test, AmplitudeFallsWithTheCameraDistanceFromTheSource)
{
	struct Case
	{
		f32 fDistance, fAmplitude;
	};
	// Half the time fall-off at 15 of 30 metres; nothing from 30 on, though the shake still runs.
	const Case axCases[] = {{0.0f, 0.03f}, {15.0f, 0.015f}, {30.0f, 0.0f}, {45.0f, 0.0f}};
	for (const Case& rxCase : axCases)
	{
		Vand_CameraShake xShake;
		At(10.0f);
		xShake.Start(0.06f, 20.0f, 0.5f, Kelvo_Vector_3(0, 0, rxCase.fDistance), 30.0f);
		At(10.25f);
		xShake.Update(&kxCamera);
		EXPECT_NEAR(rxCase.fAmplitude, xShake.m_fAmplitude, 1e-6f) << rxCase.fDistance;
		EXPECT_TRUE(xShake.IsActive());
	}
}

TEST_F(Vand_CameraShake_Test, EntitySourceIsFollowedUntilItIsGone)
{
	auto pxSource = std::make_unique<Source>(4321);
	pxSource->MoveTo(Kelvo_Vector_3(0, 0, 6));
	Vand_CameraShake xShake;
	At(0.0f);
	xShake.Start(0.06f, 20.0f, 0.0f, 4321u, 30.0f);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 0), xShake.m_xPosition));
	xShake.Update(&kxCamera);
	EXPECT_NEAR(0.048f, xShake.m_fAmplitude, 1e-6f);
	// Moving away weakens it frame by frame.
	pxSource->MoveTo(Kelvo_Vector_3(0, 0, 15));
	xShake.Update(&kxCamera);
	EXPECT_NEAR(0.03f, xShake.m_fAmplitude, 1e-6f);
	// Gone (marked for destruction, then deleted): the last known position stays.
	pxSource->SetAsDestroyed();
	pxSource->MoveTo(Kelvo_Vector_3(0, 0, 0));
	xShake.Update(&kxCamera);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 15), xShake.m_xPosition));
	pxSource.reset();
	xShake.Update(&kxCamera);
	EXPECT_NEAR(0.03f, xShake.m_fAmplitude, 1e-6f);
}

TEST_F(Vand_CameraShake_Test, WavesTurnTheOrientationOnItsRightInTheEngineAngleOrder)
{
	Vand_CameraShake xShake;
	At(10.0f);
	xShake.Start(0.06f, 20.0f, 0.0f, Kelvo_Vector_3(0, 0, 0), 0.0f);
	Kelvo_Matrix_3x3 xTurned;
	Kelvo_Euler_3(0.3f, 1.0f, 0.0f).ToMatrix(xTurned);
	// At the start the waves are all 0: the identity.
	Kelvo_Matrix_3x3 xOrientation = xTurned;
	xShake.Update(&kxCamera);
	xShake.Apply(&xOrientation);
	EXPECT_TRUE(Test_Near(xTurned, xOrientation, 0.0f));

	At(10.1f);
	xShake.Update(&kxCamera);
	xShake.Apply(&xOrientation);
	const f32 t = Kelvo_Timers::s_fLocalScaledTime - 10.0f;
	const Kelvo_Euler_3 xWaves(0.06f * std::sin(20.0f * t), 0.018f * std::sin(14.0f * t), 0.03f * std::sin(46.0f * t));
	const f32 cx = std::cos(xWaves.x), sx = std::sin(xWaves.x), cy = std::cos(xWaves.y), sy = std::sin(xWaves.y);
	const f32 cz = std::cos(xWaves.z), sz = std::sin(xWaves.z);
	const Kelvo_Matrix_3x3 R(cy * cz + sx * sy * sz, -cy * sz + sx * sy * cz, cx * sy, cx * sz, cx * cz, -sx,
							 -sy * cz + sx * cy * sz, sy * sz + sx * cy * cz, cx * cy);
	EXPECT_TRUE(Test_Near(xTurned * R, xOrientation));
	EXPECT_TRUE(Test_IsRotation(xOrientation));
}

// With the time scale at 0 the local scaled time stands: the shake neither fades nor moves.
TEST_F(Vand_CameraShake_Test, PausedGameTimeHoldsTheShake)
{
	Vand_CameraShake xShake;
	At(10.0f);
	xShake.Start(0.06f, 20.0f, 0.5f, Kelvo_Vector_3(0, 0, 0), 0.0f);
	SetFrameTime(0.1f);
	Kelvo_Matrix_3x3 xBefore = Kelvo_Maths::IdentityMatrix3x3;
	xShake.Update(&kxCamera);
	xShake.Apply(&xBefore);
	const f32 fAmplitude = xShake.m_fAmplitude;
	for (int i = 0; i < 10; ++i)
		SetFrameTime(0.1f, 0.0f);
	Kelvo_Matrix_3x3 xAfter = Kelvo_Maths::IdentityMatrix3x3;
	xShake.Update(&kxCamera);
	xShake.Apply(&xAfter);
	EXPECT_EQ(fAmplitude, xShake.m_fAmplitude);
	EXPECT_TRUE(Test_Near(xBefore, xAfter, 0.0f));
	EXPECT_FALSE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, xAfter, 1e-4f));
}
} // namespace
