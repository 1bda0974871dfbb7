// The effect base: its state at construction, the box and its radius with the visibility cache, and
// the particle step over the forces in order: the collision plane (on it, leaving it from below,
// bouncing with friction), point gravity winning over directional gravity (and a particle at the
// point left alone), turbulence from the noise, the air resistances held at a stop, looped particles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
typedef Kelvo_PFX_Source_Template T_PFXEffect;
typedef Kelvo_Vector_3 V_PFXEffect;

Kelvo_PFX_Particle Particle(const V_PFXEffect& xPosition, const V_PFXEffect& xVelocity) { return {xPosition, xVelocity, 0.25f, 0.5f}; }

void ExpectNear(const V_PFXEffect& xGot, const V_PFXEffect& xWanted, const char* szWhat)
{
	EXPECT_NEAR(xGot.x, xWanted.x, 1e-5f) << szWhat;
	EXPECT_NEAR(xGot.y, xWanted.y, 1e-5f) << szWhat;
	EXPECT_NEAR(xGot.z, xWanted.z, 1e-5f) << szWhat;
}

class Kelvo_PFX_EffectTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_PFX_System::Initialise();
		Test_ConstantCurve(m_xSource.m_xGravityStrength, 3.0f);
		Test_ConstantCurve(m_xSource.m_xTurbulenceStrength, 2.0f);
		Test_ConstantCurve(m_xParticleTemplate.m_xSize, 0.5f);
		m_xSource.m_fTimeScale = 1.0f;
	}
	void TearDown() override { Kelvo_PFX_System::Shutdown(); }

	// One step over the particles with the plane y = 0 (normal +y) and the gravity point given.
	void Step(std::vector<Kelvo_PFX_Particle>& rxParticles, f32 fTimeSlice, bool bPlane = false, bool bPointGravity = false,
			  const V_PFXEffect& xGravityPoint = V_PFXEffect(0, 10, 0), const Kelvo_PFX_Particle_Template* pxTemplate = nullptr, f32 fSizeScale = 1.0f)
	{
		Kelvo_PFX_Effect::UpdateParticles(rxParticles.data(), u32(rxParticles.size()), &m_xSource, bPlane, V_PFXEffect(0, 0, 0), V_PFXEffect(0, 1, 0),
										  bPointGravity, xGravityPoint, fSizeScale, fTimeSlice, 0.7f, pxTemplate);
	}

	Kelvo_PFX_Source_Template m_xSource;
	Kelvo_PFX_Particle_Template m_xParticleTemplate;
};
} // namespace

TEST_F(Kelvo_PFX_EffectTest, ConstructionAndTheBoxWithItsVisibilityCache)
{
	// The handler owns the effect and deletes it at the particle system's shutdown.
	Kelvo_PFX_Effect& xEffect = *new Kelvo_PFX_Effect(0x000F);
	EXPECT_NE(xEffect.m_uEffectID, 0u);
	EXPECT_EQ(xEffect.m_eState, KELVO_PFX_EFFECT_RUNNING);
	EXPECT_EQ(xEffect.m_ucCameraFlags, 0xFF);
	EXPECT_EQ(xEffect.m_ucCameraFlagsIgnoringFrustum, 0xFF);
	for (s32 iModule : xEffect.m_iLastKnownModule)
		EXPECT_EQ(iModule, -1);
	EXPECT_EQ(xEffect.m_fSpeedScale, 1.0f);
	EXPECT_EQ(xEffect.m_fSizeScale, 1.0f);
	EXPECT_EQ(xEffect.m_fReleaseRateScale, 1.0f);
	EXPECT_FALSE(xEffect.m_bBoundingBoxValid);
	Kelvo_Vector_3 xPoint, xNormal;
	EXPECT_FALSE(xEffect.GetCollisionPlane(&xPoint, &xNormal));
	EXPECT_FALSE(xEffect.GetGravityPosition(&xPoint));
	EXPECT_EQ(xEffect.GetOrientation(), nullptr);
	EXPECT_EQ(xEffect.GetSource(0), nullptr);

	// A 2 x 2 x 1 box: its diagonal is 3, its radius 1.5.
	const Kelvo_Bounding_Box xBox(0, 2, 0, 2, 0, 1);
	xEffect.SetBoundingBox(xBox);
	EXPECT_TRUE(xEffect.m_bBoundingBoxValid);
	EXPECT_FLOAT_EQ(xEffect.m_fBoundingRadius, 1.5f);
	// The same box again keeps the frame's camera flags and module list; another forces both afresh.
	xEffect.m_uCameraFlagsFrameStamp = 7;
	xEffect.m_bModuleListValid = true;
	xEffect.SetBoundingBox(xBox);
	EXPECT_EQ(xEffect.m_uCameraFlagsFrameStamp, 7u);
	EXPECT_TRUE(xEffect.m_bModuleListValid);
	xEffect.SetBoundingBox(Kelvo_Bounding_Box(0, 2, 0, 2, 0, 1.5f));
	EXPECT_EQ(xEffect.m_uCameraFlagsFrameStamp, 0u);
	EXPECT_FALSE(xEffect.m_bModuleListValid);
}

// Camera flags by the mask, the module-linking switch and the sphere test against the one camera at
// the origin looking along +z (a 90-degree view): a box behind it by more than its radius fails, by
// less passes; a sky-box effect's box is tested about the camera. With no modules loaded, an effect
// that uses module linking is seen by no camera.
TEST_F(Kelvo_PFX_EffectTest, CameraFlagsByMaskModulesAndFrustum)
{
	const u32 uSavedFrame = Kelvo_Timers::s_uFrameNumber;
	const s32 iSavedCameras = Kelvo_Camera::GetNumberOfCameras();
	const bool bSavedActive = Kelvo_Camera::s_axCameraStorage[0].m_bIsActive;
	Kelvo_Module_System::Reset();
	Kelvo_Camera::SetNumberOfCameras(1);
	Test_PlaceCamera(0, V_PFXEffect(0, 0, 0), 0.0f, 0);

	// A 2 x 2 x 2 box has radius sqrt(3), about 1.73.
	const auto Box = [](const V_PFXEffect& c) { return Kelvo_Bounding_Box(c.x - 1, c.x + 1, c.y - 1, c.y + 1, c.z - 1, c.z + 1); };
	const struct
	{
		const char* m_szCase;
		u16 m_usFlags;
		bool m_bBox;
		V_PFXEffect m_xCentre;
		u8 m_ucWithFrustum, m_ucWithout;
	} axCases[] = {
		{"no box", 0x002F, false, V_PFXEffect(0, 0, 10), 0, 0},
		{"camera mask 0", 0x0020, true, V_PFXEffect(0, 0, 10), 0, 0},
		{"in front", 0x002F, true, V_PFXEffect(0, 0, 10), 1, 1},
		{"behind by more than the radius", 0x002F, true, V_PFXEffect(0, 0, -3), 0, 1},
		{"behind by less than the radius", 0x002F, true, V_PFXEffect(0, 0, -1), 1, 1},
		{"beyond the side of the view", 0x002F, true, V_PFXEffect(20, 0, 10), 0, 1},
		{"linked to modules, none loaded", 0x000F, true, V_PFXEffect(0, 0, 10), 0, 0},
	};
	u32 uFrame = 5000;
	for (const auto& x : axCases)
	{
		Kelvo_Timers::s_uFrameNumber = ++uFrame;
		Kelvo_PFX_Effect* pxEffect = new Kelvo_PFX_Effect(x.m_usFlags);
		if (x.m_bBox)
			pxEffect->SetBoundingBox(Box(x.m_xCentre));
		EXPECT_EQ(pxEffect->GetCameraFlags(true), x.m_ucWithFrustum) << x.m_szCase;
		EXPECT_EQ(pxEffect->GetCameraFlags(false), x.m_ucWithout) << x.m_szCase;
	}

	// A sky-box effect about the origin, seen from a camera far from it, is tested about the camera.
	Test_PlaceCamera(0, V_PFXEffect(0, 0, 50), 0.0f, 0);
	Kelvo_Timers::s_uFrameNumber = ++uFrame;
	Kelvo_PFX_Effect* pxSky = new Kelvo_PFX_Effect(0x002F);
	pxSky->SetBoundingBox(Box(V_PFXEffect(0, 0, 0)));
	pxSky->SetSkyboxEffect(true);
	EXPECT_EQ(pxSky->GetCameraFlags(true), 1) << "sky box";
	Kelvo_PFX_Effect* pxGround = new Kelvo_PFX_Effect(0x002F);
	pxGround->SetBoundingBox(Box(V_PFXEffect(0, 0, 0)));
	EXPECT_EQ(pxGround->GetCameraFlags(true), 0) << "the same box in the world, behind the camera";

	// Once a frame: the camera turning round changes nothing until the next frame, or a new box.
	Kelvo_Timers::s_uFrameNumber = ++uFrame;
	Test_PlaceCamera(0, V_PFXEffect(0, 0, 0), 0.0f, 0);
	Kelvo_PFX_Effect* pxCached = new Kelvo_PFX_Effect(0x002F);
	pxCached->SetBoundingBox(Box(V_PFXEffect(0, 0, 10)));
	EXPECT_EQ(pxCached->GetCameraFlags(true), 1);
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 3.14159265f, 0.0f));
	EXPECT_EQ(pxCached->GetCameraFlags(true), 1) << "cached in the frame";
	pxCached->SetBoundingBox(Box(V_PFXEffect(0, 0, 10)));
	EXPECT_EQ(pxCached->GetCameraFlags(true), 1) << "the same box keeps the cache";
	pxCached->SetBoundingBox(Box(V_PFXEffect(0, 0, 11)));
	EXPECT_EQ(pxCached->GetCameraFlags(true), 0) << "a new box is tested again in the same frame";

	Kelvo_Camera::SetNumberOfCameras(iSavedCameras);
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = bSavedActive;
	Kelvo_Timers::s_uFrameNumber = uSavedFrame;
}

// A box moving every frame: 30 module-list computations in successive frames give the list up; the
// frames after use none, and computation resumes 1200 frames after the 30th.
TEST_F(Kelvo_PFX_EffectTest, ModuleListsAreGivenUpAfterThirtyFramesInARowFor1200Frames)
{
	const u32 uSavedFrame = Kelvo_Timers::s_uFrameNumber;
	Kelvo_Module_System::Reset();
	Kelvo_PFX_Effect* pxEffect = new Kelvo_PFX_Effect(0x000F);
	const u32 uStart = 7000;
	for (u32 i = 0; i <= 30; ++i)
	{
		Kelvo_Timers::s_uFrameNumber = uStart + i;
		pxEffect->SetBoundingBox(Kelvo_Bounding_Box(f32(i), f32(i) + 1, 0, 1, 0, 1));
		pxEffect->GetCameraFlags(true);
		// The first computation follows no other, so the 30th in a row is frame uStart + 30; its list
		// still serves that frame.
		EXPECT_EQ(pxEffect->m_bAbandonModuleList, i == 30) << "frame " << i;
		EXPECT_TRUE(pxEffect->m_bModuleListValid) << "frame " << i;
	}
	EXPECT_EQ(pxEffect->m_uRestartFrameNumber, uStart + 30 + 1200);
	Kelvo_Timers::s_uFrameNumber = uStart + 31;
	pxEffect->SetBoundingBox(Kelvo_Bounding_Box(100, 101, 0, 1, 0, 1));
	pxEffect->GetCameraFlags(true);
	EXPECT_FALSE(pxEffect->m_bModuleListValid) << "the 31st frame uses no list";
	Kelvo_Timers::s_uFrameNumber = uStart + 30 + 1200;
	pxEffect->SetBoundingBox(Kelvo_Bounding_Box(200, 201, 0, 1, 0, 1));
	pxEffect->GetCameraFlags(true);
	EXPECT_FALSE(pxEffect->m_bAbandonModuleList);
	EXPECT_TRUE(pxEffect->m_bModuleListValid) << "computed again";
	EXPECT_EQ(pxEffect->m_uRestartFrameNumber, 0u);
	Kelvo_Timers::s_uFrameNumber = uSavedFrame;
}

// Motion, then the plane y = 0: a particle on it is left alone; one below it moving down is mirrored
// above and bounced (by 1 + bounce times the velocity into the plane), then slowed along the plane by
// friction (with the velocity into the plane taken before the bounce); one below it moving up is
// mirrored and keeps its velocity.
TEST_F(Kelvo_PFX_EffectTest, TheCollisionPlaneMirrorsBouncesAndRubs)
{
	m_xSource.m_fParticleBounce = 0.5f;
	m_xSource.m_fParticleFriction = 0.5f;
	std::vector<Kelvo_PFX_Particle> axParticles = {Particle(V_PFXEffect(1, 1, 0), V_PFXEffect(2, -1, 0)), Particle(V_PFXEffect(0, 1, 0), V_PFXEffect(4, -2, 0)),
												   Particle(V_PFXEffect(0, -2, 0), V_PFXEffect(0, 1, 0))};
	Step(axParticles, 1.0f, true);
	ExpectNear(axParticles[0].m_xPosition, V_PFXEffect(3, 0, 0), "on the plane: moved only");
	ExpectNear(axParticles[0].m_xVelocity, V_PFXEffect(2, -1, 0), "on the plane: moved only");
	// Moved to (4, -1, 0): mirrored to y = 1; vn = -2, so v = (4, -2 + 1.5 x 2, 0) = (4, 1, 0); then
	// v -= (v - vn N) x 0.5 = (4, 1, 0) - (4, 3, 0) x 0.5.
	ExpectNear(axParticles[1].m_xPosition, V_PFXEffect(4, 1, 0), "bounced");
	ExpectNear(axParticles[1].m_xVelocity, V_PFXEffect(2, -0.5f, 0), "bounced");
	ExpectNear(axParticles[2].m_xPosition, V_PFXEffect(0, 1, 0), "leaving from below");
	ExpectNear(axParticles[2].m_xVelocity, V_PFXEffect(0, 1, 0), "leaving from below");

	// Without the plane asked for, the same particle passes through.
	std::vector<Kelvo_PFX_Particle> axThrough = {Particle(V_PFXEffect(0, 1, 0), V_PFXEffect(4, -2, 0))};
	Step(axThrough, 1.0f);
	ExpectNear(axThrough[0].m_xPosition, V_PFXEffect(4, -1, 0), "no plane");
}

// With both gravities asked for, point gravity alone pulls (the curve's strength towards the point);
// without it, directional gravity; a particle at the point itself is left as it was.
TEST_F(Kelvo_PFX_EffectTest, PointGravityWinsOverDirectionalGravity)
{
	m_xSource.m_uFlags = T_PFXEffect::kuPointGravity | T_PFXEffect::kuDirectionalGravity;
	m_xSource.m_xGravityVector = V_PFXEffect(1, 0, 0);
	std::vector<Kelvo_PFX_Particle> axParticles = {Particle(V_PFXEffect(0, 0, 0), V_PFXEffect(0, 0, 0)), Particle(V_PFXEffect(0, 10, 0), V_PFXEffect(0, 0, 0))};
	Step(axParticles, 0.5f, false, true);
	ExpectNear(axParticles[0].m_xVelocity, V_PFXEffect(0, 1.5f, 0), "towards the point: 3 x 0.5");
	ExpectNear(axParticles[1].m_xVelocity, V_PFXEffect(0, 0, 0), "at the point");
	EXPECT_FALSE(std::isnan(axParticles[1].m_xVelocity.y));

	std::vector<Kelvo_PFX_Particle> axDirectional = {Particle(V_PFXEffect(0, 0, 0), V_PFXEffect(0, 0, 0))};
	Step(axDirectional, 0.5f);
	ExpectNear(axDirectional[0].m_xVelocity, V_PFXEffect(1.5f, 0, 0), "directional");

	// Through the effect: point gravity only when the effect answers a gravity point, and the
	// collision plane only when it has one.
	m_xSource.m_uFlags |= T_PFXEffect::kuUseParticleDynamics;
	const f32 fSavedSlice = Kelvo_Timers::s_fGameTime;
	Kelvo_Timers::s_fGameTime = 0.5f;
	Kelvo_PFX_Effect* pxBase = new Kelvo_PFX_Effect;
	std::vector<Kelvo_PFX_Particle> axThrough = {Particle(V_PFXEffect(0, 1, 0), V_PFXEffect(0, -4, 0))};
	pxBase->UpdateParticles(axThrough.data(), 1, &m_xSource, nullptr);
	ExpectNear(axThrough[0].m_xPosition, V_PFXEffect(0, -1, 0), "no plane");
	ExpectNear(axThrough[0].m_xVelocity, V_PFXEffect(1.5f, -4, 0), "no gravity point: directional");
	// An entity effect pulls towards its own place.
	Test_AddEffectTemplate(0xE1);
	Kelvo_PFX_Entity_Effect* pxEffect = new Kelvo_PFX_Entity_Effect(V_PFXEffect(0, 10, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0xE1, nullptr, 0);
	Kelvo_Vector_3 xPull;
	ASSERT_TRUE(pxEffect->GetGravityPosition(&xPull));
	EXPECT_EQ(xPull, V_PFXEffect(0, 10, 0));
	pxEffect->SetCollisionPlane(V_PFXEffect(0, 0, 0), V_PFXEffect(0, 1, 0));
	axThrough = {Particle(V_PFXEffect(0, 1, 0), V_PFXEffect(0, -4, 0))};
	pxEffect->UpdateParticles(axThrough.data(), 1, &m_xSource, nullptr);
	ExpectNear(axThrough[0].m_xPosition, V_PFXEffect(0, 1, 0), "mirrored");
	Kelvo_Timers::s_fGameTime = fSavedSlice;
}

// Air resistance: fixed, 2 with a slice of 1 stops a particle dead and never turns it; by size, the
// particle template's size (scaled when it asks) over the slice; without a particle template the step
// ends before it.
TEST_F(Kelvo_PFX_EffectTest, AirResistanceIsHeldAtAStop)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uFlags;
		f32 m_fResistance;
		bool m_bTemplate, m_bSizeScale;
		f32 m_fFactor;
	} axCases[] = {
		{"fixed 2, slice 1", T_PFXEffect::kuFixedAirResistance, 2.0f, false, false, 0.0f},
		{"fixed 0.25", T_PFXEffect::kuFixedAirResistance, 0.25f, false, false, 0.75f},
		{"by size 0.5", T_PFXEffect::kuARPTS, 1.0f, true, false, 0.5f},
		{"by size 0.5 scaled by 2", T_PFXEffect::kuARPTS, 1.0f, true, true, 0.0f},
		{"by size without a particle template", T_PFXEffect::kuARPTS | T_PFXEffect::kuFixedAirResistance, 1.0f, false, false, 1.0f},
	};
	for (const auto& x : axCases)
	{
		m_xSource.m_uFlags = x.m_uFlags;
		m_xSource.m_fAirResistance = x.m_fResistance;
		m_xParticleTemplate.m_uFlags = x.m_bSizeScale ? Kelvo_PFX_Particle_Template::kuUseSizeScale : 0u;
		std::vector<Kelvo_PFX_Particle> axParticles = {Particle(V_PFXEffect(0, 0, 0), V_PFXEffect(4, 0, -2))};
		Step(axParticles, 1.0f, false, false, V_PFXEffect(0, 0, 0), x.m_bTemplate ? &m_xParticleTemplate : nullptr, 2.0f);
		ExpectNear(axParticles[0].m_xVelocity, V_PFXEffect(4, 0, -2) * x.m_fFactor, x.m_szCase);
	}
}

// Turbulence pushes each axis by the strength over the slice times the noise at the other two axes
// of the scaled position and the phase; the time scale scales the slice; looped particles stay put.
TEST_F(Kelvo_PFX_EffectTest, TurbulenceTimeScaleAndLoopedParticles)
{
	Kelvo_Random::s_xSharedGenerator.Seed(1234, 5678);
	Kelvo_PerlinNoise_System::Initialise();
	m_xSource.m_uFlags = T_PFXEffect::kuUseTurbulence | T_PFXEffect::kuUseTimeScale;
	m_xSource.m_fTimeScale = 0.5f;
	m_xSource.m_fTurbulenceFrequency = 0.3f;
	const V_PFXEffect xStart(1.3f, 2.1f, -0.4f);
	std::vector<Kelvo_PFX_Particle> axParticles = {Particle(xStart, V_PFXEffect(0, 0, 0))};
	Step(axParticles, 1.0f);
	const V_PFXEffect q = xStart * 0.3f;
	const f32 s = 0.5f * 2.0f;
	const V_PFXEffect xWanted(s * Kelvo_PerlinNoise_System::GetNoise(V_PFXEffect(q.y, q.z, 0.7f)), s * Kelvo_PerlinNoise_System::GetNoise(V_PFXEffect(q.z, q.x, 0.7f)),
					s * Kelvo_PerlinNoise_System::GetNoise(V_PFXEffect(q.x, q.y, 0.7f)));
	EXPECT_GT(xWanted.MagnitudeSquared(), 1e-6f) << "the noise pushes somewhere";
	ExpectNear(axParticles[0].m_xVelocity, xWanted, "turbulence");

	m_xParticleTemplate.m_uFlags = Kelvo_PFX_Particle_Template::kuLooped;
	m_xSource.m_uFlags = T_PFXEffect::kuFixedAirResistance;
	m_xSource.m_fAirResistance = 0.5f;
	std::vector<Kelvo_PFX_Particle> axLooped = {Particle(V_PFXEffect(1, 2, 3), V_PFXEffect(4, 5, 6))};
	Step(axLooped, 1.0f, false, false, V_PFXEffect(0, 0, 0), &m_xParticleTemplate);
	ExpectNear(axLooped[0].m_xPosition, V_PFXEffect(1, 2, 3), "looped");
	ExpectNear(axLooped[0].m_xVelocity, V_PFXEffect(4, 5, 6), "looped");
}
