// The emitter: construction by its templates, the release counter spread back over the frame, the
// release chance, one release worked by hand (timer, speed, tilt, the emitter's turn), bursts only
// when seen in the first update, looped particles, the step skipping new particles, stops, the camera
// band, the frozen and lifeless templates, pre-release, and the box its particles may fill.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Lighting.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
typedef Kelvo_Vector_3 V_PFXSource;
typedef Kelvo_PFX_Source_Template ST;
typedef Kelvo_PFX_Particle_Template PT;
constexpr u32 kuSource_PFXSource = 0x50C1, kuParticle_PFXSource = 0x50C2, kuUnknown = 0x50C3;
const Kelvo_Matrix_3x3 g_xIdentity_PFXSource(1, 0, 0, 0, 1, 0, 0, 0, 1);

void ExpectNear_PFXSource(const V_PFXSource& xGot, const V_PFXSource& xWanted, const char* szWhat)
{
	EXPECT_NEAR(xGot.x, xWanted.x, 1e-4f) << szWhat;
	EXPECT_NEAR(xGot.y, xWanted.y, 1e-4f) << szWhat;
	EXPECT_NEAR(xGot.z, xWanted.z, 1e-4f) << szWhat;
}

class Kelvo_PFX_SourceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_PFX_System::Initialise();
		m_pxParticle = new PT;
		m_pxParticle->m_fMinLifetime = 2.0f;
		Kelvo_PFX_System::AddParticleTemplate(kuParticle_PFXSource, m_pxParticle);
		m_pxSource = new ST;
		m_pxSource->m_uParticleTemplateHash = kuParticle_PFXSource;
		m_pxSource->m_fDuration = 10.0f;
		m_pxSource->m_uMaxParticles = 8;
		Test_ConstantCurve(m_pxSource->m_xReleaseRand, 1.0f);
		Kelvo_PFX_System::AddSourceTemplate(kuSource_PFXSource, m_pxSource);
		// The handler owns the effect.
		m_pxEffect = new Kelvo_PFX_Effect(0x000F);
		m_xSavedGenerator = Kelvo_Random::s_xSharedGenerator;
		Kelvo_Timers::s_fGameTime = 1.0f;
	}
	void TearDown() override
	{
		Kelvo_PFX_System::Shutdown();
		Kelvo_Random::s_xSharedGenerator = m_xSavedGenerator;
		Kelvo_Timers::s_fGameTime = 0.0f;
		Kelvo_Camera::SetToDefaults();
	}
	Kelvo_PFX_Source Make(const V_PFXSource& xAt = V_PFXSource(0, 0, 0), const Kelvo_Matrix_3x3& xTurn = g_xIdentity_PFXSource, u32 uTemplate = kuSource_PFXSource,
						  const Kelvo_PFX_Volume& xVolume = Kelvo_PFX_Volume()) const
	{
		return Kelvo_PFX_Source(m_pxEffect, xAt, xTurn, uTemplate, xVolume);
	}

	PT* m_pxParticle = nullptr;
	ST* m_pxSource = nullptr;
	Kelvo_PFX_Effect* m_pxEffect = nullptr;
	Kelvo_RandomGenerator m_xSavedGenerator;
};
} // namespace

TEST_F(Kelvo_PFX_SourceTest, ConstructionByItsTemplates)
{
	m_pxSource->m_fRangeDelayTime = 0.75f;
	Kelvo_PFX_Source xSource(m_pxEffect, V_PFXSource(1, 2, 3), g_xIdentity_PFXSource, kuSource_PFXSource, Kelvo_PFX_Volume());
	EXPECT_EQ(xSource.m_pxTemplate, m_pxSource);
	EXPECT_EQ(xSource.m_pxParticleTemplate, m_pxParticle);
	EXPECT_TRUE(xSource.IsValid());
	EXPECT_TRUE(xSource.m_bInRange);
	EXPECT_EQ(xSource.m_fRangeTimer, 0.75f);
	EXPECT_EQ(xSource.m_pxLighting, nullptr) << "only a lit particle template gets lighting";
	EXPECT_EQ(xSource.m_pxParticles, nullptr);

	// No source template: nothing looked up, out of range, and its updates do nothing.
	Kelvo_PFX_Source xNone(m_pxEffect, V_PFXSource(1, 2, 3), g_xIdentity_PFXSource, kuUnknown, Kelvo_PFX_Volume());
	EXPECT_FALSE(xNone.IsValid());
	EXPECT_FALSE(xNone.m_bInRange);
	EXPECT_EQ(xNone.m_fRangeTimer, 0.0f);
	xNone.Update(true);
	EXPECT_EQ(xNone.m_fAge, 0.0f);
	Kelvo_Bounding_Box xBox(1, 2, 1, 2, 1, 2);
	xNone.ExpandBoundingBox(xBox);
	EXPECT_EQ(xBox.MinX, 1.0f);

	// A lit particle template: white lighting, no scale cached yet.
	m_pxParticle->m_uFlags = PT::kuUseLighting;
	Kelvo_PFX_Source xLit(m_pxEffect, V_PFXSource(0, 0, 0), g_xIdentity_PFXSource, kuSource_PFXSource, Kelvo_PFX_Volume());
	ASSERT_NE(xLit.m_pxLighting, nullptr);
	EXPECT_EQ(xLit.m_pxLighting->m_fCachedScale, -1.0f);
	EXPECT_EQ(xLit.m_pxLighting->m_xLightingValues.m_fR, 1.0f);
}

// 2.5 particles a second with a slice of 1 s: 2 in the first frame, 3 in the second, each released
// as long ago as the counter left owed. A release chance of 0 releases nothing and still spends.
TEST_F(Kelvo_PFX_SourceTest, ReleaseCounterAndReleaseChance)
{
	Test_ConstantCurve(m_pxSource->m_xReleaseRate, 2.5f);
	Test_ConstantCurve(m_pxSource->m_xSpeed, 1.0f);
	m_pxSource->m_uMaxParticles = 16;
	m_pxParticle->m_fMinLifetime = 100.0f;
	Kelvo_PFX_Source xSource = Make();
	xSource.Update(true);
	ASSERT_EQ(xSource.m_uNumParticles, 2u);
	EXPECT_FLOAT_EQ(xSource.m_fParticleReleaseCounter, 0.5f);
	// Released 0.6 s and 0.2 s ago at 1 unit a second along +z, not moved again by this frame's step.
	EXPECT_NEAR(xSource.m_pxParticles[0].m_xPosition.z, 0.6f, 1e-5f);
	EXPECT_NEAR(xSource.m_pxParticles[1].m_xPosition.z, 0.2f, 1e-5f);
	EXPECT_NEAR(xSource.m_pxParticles[0].m_fAge, 0.006f, 1e-6f);
	xSource.Update(true);
	EXPECT_EQ(xSource.m_uNumParticles, 5u);
	// The first two moved on by the step: 1.6 and 1.2.
	EXPECT_NEAR(xSource.m_pxParticles[0].m_xPosition.z, 1.6f, 1e-5f);

	Test_ConstantCurve(m_pxSource->m_xReleaseRand, 0.0f);
	Kelvo_PFX_Source xNever = Make();
	xNever.Update(true);
	xNever.Update(true);
	EXPECT_EQ(xNever.m_uNumParticles, 0u);
	EXPECT_EQ(xNever.m_pxParticles, nullptr) << "nothing released, no array";
	EXPECT_FLOAT_EQ(xNever.m_fParticleReleaseCounter, 0.0f) << "the owed particles were spent";
}

// One release worked by hand: 0.1 s ago at speed 10, a point volume at the emitter: 1 unit out along
// the emitter's third axis, age 0.1 / life. An angle x of 0.5 tilts it a quarter turn about x; the
// emitter's own turn takes it into the world. Inherited velocity and directional gravity follow.
TEST_F(Kelvo_PFX_SourceTest, OneReleaseByHand)
{
	Test_ConstantCurve(m_pxSource->m_xSpeed, 10.0f);
	struct Case
	{
		const char* m_szCase;
		V_PFXSource m_xAngle;
		Kelvo_Matrix_3x3 m_xTurn;
		V_PFXSource m_xPosition, m_xVelocity;
	};
	const Kelvo_Matrix_3x3 xQuarterY(0, 0, 1, 0, 1, 0, -1, 0, 0); // local +z to world +x
	const Case axCases[] = {
		{"along +z", V_PFXSource(0, 0, 0), g_xIdentity_PFXSource, V_PFXSource(0, 0, 1), V_PFXSource(0, 0, 10)},
		{"angle x 0.5", V_PFXSource(0.5f, 0, 0), g_xIdentity_PFXSource, V_PFXSource(0, -1, 0), V_PFXSource(0, -10, 0)},
		{"emitter turned", V_PFXSource(0, 0, 0), xQuarterY, V_PFXSource(1, 0, 0), V_PFXSource(10, 0, 0)},
		{"spin alone changes nothing", V_PFXSource(0, 0, 0.5f), g_xIdentity_PFXSource, V_PFXSource(0, 0, 1), V_PFXSource(0, 0, 10)},
	};
	for (const Case& rxCase : axCases)
	{
		Test_ConstantCurve(m_pxSource->m_xAngle, rxCase.m_xAngle);
		Kelvo_PFX_Source xSource = Make(V_PFXSource(0, 0, 0), rxCase.m_xTurn);
		xSource.CreateParticle(0.1f);
		ASSERT_EQ(xSource.m_uNumParticles, 1u) << rxCase.m_szCase;
		ExpectNear_PFXSource(xSource.m_pxParticles[0].m_xPosition, rxCase.m_xPosition, rxCase.m_szCase);
		ExpectNear_PFXSource(xSource.m_pxParticles[0].m_xVelocity, rxCase.m_xVelocity, rxCase.m_szCase);
		EXPECT_FLOAT_EQ(xSource.m_pxParticles[0].m_fAge, 0.05f) << rxCase.m_szCase;
	}

	// The effect moved 0.5 along x in a 0.5 s slice: 1 unit a second, half of it inherited, and the
	// particle placed back along that path; gravity (0, 4, 0) adds 0.5 x 4 x 0.1^2 to the place only.
	Test_ConstantCurve(m_pxSource->m_xAngle, V_PFXSource(0, 0, 0));
	m_pxSource->m_uFlags = ST::kuInheritVelocity | ST::kuDirectionalGravity;
	m_pxSource->m_fVelocityInheritance = 0.5f;
	m_pxSource->m_xGravityVector = V_PFXSource(0, 4, 0);
	Kelvo_Timers::s_fGameTime = 0.5f;
	m_pxEffect->m_xDelta = V_PFXSource(0.5f, 0, 0);
	Kelvo_PFX_Source xSource = Make();
	xSource.CreateParticle(0.1f);
	ASSERT_EQ(xSource.m_uNumParticles, 1u);
	ExpectNear_PFXSource(xSource.m_pxParticles[0].m_xVelocity, V_PFXSource(0.5f, 0, 10), "inherited");
	ExpectNear_PFXSource(xSource.m_pxParticles[0].m_xPosition, V_PFXSource(-0.1f + 0.05f, 0.02f, 1), "placed back, then on");

	// Not running: nothing released.
	m_pxEffect->m_eState = KELVO_PFX_EFFECT_STOPPING;
	xSource.CreateParticle(0.0f);
	EXPECT_EQ(xSource.m_uNumParticles, 1u);
}

// A burst fills the emitter in its first update, only when seen; later updates release no more.
TEST_F(Kelvo_PFX_SourceTest, BurstOnlyInASeenFirstUpdate)
{
	m_pxSource->m_uFlags = ST::kuBurst;
	Test_ConstantCurve(m_pxSource->m_xReleaseRate, 100.0f);
	Kelvo_Timers::s_fGameTime = 0.1f;
	Kelvo_PFX_Source xSeen = Make();
	xSeen.Update(true);
	EXPECT_EQ(xSeen.m_uNumParticles, 8u);
	xSeen.RemoveParticle(0);
	xSeen.Update(true);
	EXPECT_EQ(xSeen.m_uNumParticles, 7u);

	Kelvo_PFX_Source xUnseen = Make();
	xUnseen.Update(false);
	xUnseen.Update(true);
	EXPECT_EQ(xUnseen.m_uNumParticles, 0u) << "a burst not seen in its first update never bursts";
}

// Ageing: a looped particle restarts while the effect runs and dies once it is stopping; an unseen
// emitter ages its particles without moving them; stops gently, at once and by the template.
TEST_F(Kelvo_PFX_SourceTest, AgeingLoopedParticlesAndStops)
{
	m_pxParticle->m_uFlags = PT::kuLooped;
	Kelvo_PFX_Source xSource = Make();
	Kelvo_Timers::s_fGameTime = 0.0f;
	xSource.CreateParticle(0.0f);
	xSource.CreateParticle(0.0f);
	ASSERT_EQ(xSource.m_uNumParticles, 2u);
	xSource.m_pxParticles[0].m_xVelocity = V_PFXSource(1, 0, 0);
	Kelvo_Timers::s_fGameTime = 1.5f;
	xSource.Update(false);
	EXPECT_FLOAT_EQ(xSource.m_pxParticles[0].m_fAge, 0.75f);
	EXPECT_EQ(xSource.m_pxParticles[0].m_xPosition.x, 0.0f) << "not seen: aged, not moved";
	xSource.Update(true);
	ASSERT_EQ(xSource.m_uNumParticles, 2u) << "looped: restarted";
	EXPECT_EQ(xSource.m_pxParticles[0].m_fAge, 0.0f);
	m_pxEffect->m_eState = KELVO_PFX_EFFECT_STOPPING;
	xSource.Update(true);
	xSource.Update(true);
	EXPECT_EQ(xSource.m_uNumParticles, 0u) << "stopping: looped particles die";
	EXPECT_NE(xSource.m_pxParticles, nullptr) << "emptied in this update: the array stays";
	xSource.Update(true);
	EXPECT_EQ(xSource.m_pxParticles, nullptr) << "empty at entry and exit: the array is freed";

	m_pxEffect->m_eState = KELVO_PFX_EFFECT_RUNNING;
	m_pxParticle->m_uFlags = 0;
	xSource.CreateParticle(0.0f);
	xSource.Stop(false);
	EXPECT_EQ(xSource.m_uNumParticles, 1u) << "a gentle stop keeps the particles";
	xSource.Stop(true);
	EXPECT_EQ(xSource.m_uNumParticles, 0u);
	EXPECT_NE(xSource.m_pxParticles, nullptr) << "the array stays";
	xSource.CreateParticle(0.0f);
	m_pxSource->m_uFlags = ST::kuStopInstantly;
	xSource.Stop(false);
	EXPECT_EQ(xSource.m_uNumParticles, 0u);
}

// The camera band with a delay of 0 switches in the frame the camera crosses it; a delay holds the
// switch back by that much game time in each direction.
TEST_F(Kelvo_PFX_SourceTest, CameraBandWithHysteresis)
{
	m_pxSource->m_uFlags = ST::kuUseRange;
	m_pxSource->m_fRangeMin = 2.0f;
	m_pxSource->m_fRangeMax = 10.0f;
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Timers::s_fGameTime = 0.25f;
	Kelvo_PFX_Source xSource = Make();
	Test_PlaceCamera(0, V_PFXSource(0, 0, -20), 0.0f, 0);
	xSource.Update(true);
	EXPECT_FALSE(xSource.m_bInRange) << "delay 0: out at once";
	Test_PlaceCamera(0, V_PFXSource(0, 0, -5), 0.0f, 0);
	xSource.Update(true);
	EXPECT_TRUE(xSource.m_bInRange) << "delay 0: in at once";
	Test_PlaceCamera(0, V_PFXSource(0, 0, -1), 0.0f, 0);
	xSource.Update(true);
	EXPECT_FALSE(xSource.m_bInRange) << "nearer than the band";

	m_pxSource->m_fRangeDelayTime = 0.5f;
	Kelvo_PFX_Source xSlow = Make();
	Test_PlaceCamera(0, V_PFXSource(0, 0, -20), 0.0f, 0);
	xSlow.Update(true);
	EXPECT_TRUE(xSlow.m_bInRange);
	xSlow.Update(true);
	EXPECT_FALSE(xSlow.m_bInRange) << "0.5 s out";
	Test_PlaceCamera(0, V_PFXSource(0, 0, -5), 0.0f, 0);
	xSlow.Update(true);
	xSlow.Update(true);
	EXPECT_FALSE(xSlow.m_bInRange) << "the timer is full, not past the delay";
	EXPECT_EQ(xSlow.m_fRangeTimer, 0.5f);
}

// A duration of 0 freezes the emitter; a particle life of 0 dies in its release; pre-release into a
// cycle of 0 or at a rate of 0 releases nothing; pre-release fills the particles' paths.
TEST_F(Kelvo_PFX_SourceTest, FrozenLifelessAndPreRelease)
{
	Test_ConstantCurve(m_pxSource->m_xReleaseRate, 4.0f);
	Test_ConstantCurve(m_pxSource->m_xSpeed, 1.0f);
	m_pxSource->m_uMaxParticles = 32;
	Kelvo_PFX_Source xSource = Make();
	xSource.Generate(0.0f, 100.0f);
	// Two seconds of life at 4 a second: 8 particles, released 1.75, 1.5, ... 0 s ago.
	ASSERT_EQ(xSource.m_uNumParticles, 8u);
	EXPECT_NEAR(xSource.m_pxParticles[0].m_xPosition.z, 1.75f, 1e-5f);
	EXPECT_NEAR(xSource.m_pxParticles[7].m_xPosition.z, 0.0f, 1e-5f);

	m_pxSource->m_fDuration = 0.0f;
	const Kelvo_PFX_Particle xBefore = xSource.m_pxParticles[0];
	xSource.Update(true);
	EXPECT_EQ(xSource.m_pxParticles[0].m_fAge, xBefore.m_fAge) << "frozen: not aged";
	EXPECT_EQ(xSource.m_pxParticles[0].m_xPosition.z, xBefore.m_xPosition.z) << "frozen: not moved";
	Kelvo_PFX_Source xNoCycle = Make();
	xNoCycle.Generate(0.0f, 100.0f);
	EXPECT_EQ(xNoCycle.m_uNumParticles, 0u);

	m_pxSource->m_fDuration = 10.0f;
	Test_ConstantCurve(m_pxSource->m_xReleaseRate, 0.0f);
	Kelvo_PFX_Source xNoRate = Make();
	xNoRate.Generate(0.0f, 100.0f);
	EXPECT_EQ(xNoRate.m_uNumParticles, 0u);

	m_pxParticle->m_fMinLifetime = 0.0f;
	Kelvo_PFX_Source xLifeless = Make();
	xLifeless.CreateParticle(0.5f);
	EXPECT_EQ(xLifeless.m_uNumParticles, 0u) << "a particle without a life dies in its release";
}

// The box: a sphere of radius 1 at (5, 0, 0), speed 2 for a life of 2 s straight along +z, particles
// of size 0.5; then a cone wider than a quarter turn reaching behind, directional gravity down, and
// the emitter's own motion.
TEST_F(Kelvo_PFX_SourceTest, BoxThatTheParticlesMayFill)
{
	Test_ConstantCurve(m_pxSource->m_xSpeed, 2.0f);
	Test_ConstantCurve(m_pxParticle->m_xSize, 0.5f);
	Kelvo_PFX_Volume xSphere;
	xSphere.m_eType = Kelvo_Volume_Sphere;
	xSphere.m_xSphereDesc.m_fRadius = 1.0f;
	const auto Box = [&]() {
		Kelvo_PFX_Source xSource = Make(V_PFXSource(5, 0, 0), g_xIdentity_PFXSource, kuSource_PFXSource, xSphere);
		Kelvo_Bounding_Box xBox;
		xBox.Reset();
		xSource.ExpandBoundingBox(xBox);
		return xBox;
	};
	Kelvo_Bounding_Box xBox = Box();
	EXPECT_FLOAT_EQ(xBox.MinX, 3.5f);
	EXPECT_FLOAT_EQ(xBox.MaxX, 6.5f);
	EXPECT_FLOAT_EQ(xBox.MinY, -1.5f);
	EXPECT_FLOAT_EQ(xBox.MinZ, -1.5f);
	EXPECT_FLOAT_EQ(xBox.MaxZ, 5.5f) << "1 + 2 x 2 + 0.5";

	// Angle 0.5 and spread 0.25 (the larger of x and y): a cone of 0.75 half-turns, W = 4, back to
	// 4 cos(0.75 pi).
	Test_ConstantCurve(m_pxSource->m_xAngle, V_PFXSource(0.5f, 0.1f, 0));
	Test_ConstantCurve(m_pxSource->m_xAngleSpread, V_PFXSource(0, 0.25f, 0));
	xBox = Box();
	EXPECT_FLOAT_EQ(xBox.MaxX, 5 + 1 + 4 + 0.5f);
	EXPECT_NEAR(xBox.MinZ, -1 - 4 * std::sqrt(0.5f) - 0.5f, 1e-5f);

	m_pxSource->m_uFlags = ST::kuDirectionalGravity;
	m_pxSource->m_xGravityVector = V_PFXSource(0, 1, 0);
	Test_ConstantCurve(m_pxSource->m_xGravityStrength, 3.0f);
	const f32 fMaxY = xBox.MaxY;
	xBox = Box();
	EXPECT_FLOAT_EQ(xBox.MaxY, fMaxY + 3 * 0.5f * 4) << "g x 0.5 x L^2 along +y";
	EXPECT_FLOAT_EQ(xBox.MinY, -1 - 4 - 0.5f) << "no pull the other way";

	m_pxSource->m_uFlags = ST::kuUseSourceDynamics;
	xBox = Box();
	EXPECT_FLOAT_EQ(xBox.MaxY, fMaxY + 0.5f * 10 * 100) << "an emitter at rest falls for its cycle";
}
