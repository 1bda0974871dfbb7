// Entity effects: construction (standby, refusals, the relative box, always on top), the life of
// looping and one-shot effects, emitters waiting for their time offset, the box following a moving
// effect and shrinking back, rigid effects and teleports, turning by orientation id, pre-release once,
// lights per particle, the calls an effect without a template ignores, and the effect's 3D sound and
// sound event.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Light/Kelvo_Photon.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Instance.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SoundProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V_PFXEntityEffect;
typedef Kelvo_PFX_Entity_Effect E_PFXEntityEffect;
typedef Kelvo_PFX_Effect_Template ET;
typedef Kelvo_PFX_Source_Template ST;
constexpr u32 kuEffect = 0xEFF1, kuSecond = 0xEFF2, kuSource = 0x5001, kuParticle = 0x5002;
constexpr u16 kusSeen = 0x000F | Kelvo_PFX_Effect::kusIgnoreModuleLinking;
const Kelvo_Matrix_3x3 g_xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

class Kelvo_PFX_Entity_EffectTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_PFX_System::Initialise();
		Kelvo_Photon_System::Initialise();
		m_xSavedGenerator = Kelvo_Random::s_xSharedGenerator;
		m_pxParticle = new Kelvo_PFX_Particle_Template;
		m_pxParticle->m_fMinLifetime = 1.0f;
		Test_ConstantCurve(m_pxParticle->m_xSize, 0.5f);
		Kelvo_PFX_System::AddParticleTemplate(kuParticle, m_pxParticle);
		m_pxSource = new ST;
		m_pxSource->m_uParticleTemplateHash = kuParticle;
		m_pxSource->m_fDuration = 2.0f;
		m_pxSource->m_uMaxParticles = 64;
		Test_ConstantCurve(m_pxSource->m_xReleaseRand, 1.0f);
		Test_ConstantCurve(m_pxSource->m_xReleaseRate, 10.0f);
		Test_ConstantCurve(m_pxSource->m_xSpeed, 1.0f);
		Kelvo_PFX_System::AddSourceTemplate(kuSource, m_pxSource);
		m_pxTemplate = Test_AddEffectTemplate(kuEffect, 2.0f, false);
		m_pxTemplate->m_pxSources[0].m_uTemplate = kuSource;
		Kelvo_Camera::SetNumberOfCameras(1);
		Test_PlaceCamera(0, V_PFXEntityEffect(0, 0, -10), 0.0f, 0);
		Kelvo_Timers::s_uFrameNumber = 100;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		Kelvo_PFX_System::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Kelvo_Random::s_xSharedGenerator = m_xSavedGenerator;
		Kelvo_Timers::s_uFrameNumber = 0;
		Kelvo_Timers::s_fGameTime = 0.0f;
		Kelvo_Camera::SetToDefaults();
	}
	static E_PFXEntityEffect* Make(u16 usFlags = kusSeen, const V_PFXEntityEffect& xAt = V_PFXEntityEffect(0, 0, 0), u32 uTemplate = kuEffect)
	{
		return Kelvo_PFX_System::s_xHandler.GetEntityEffect(E_PFXEntityEffect::Create(xAt, g_xIdentity, uTemplate, nullptr, usFlags));
	}
	// A frame of the particle system: the update, then the normal pass that removes destroyed effects.
	static void Frame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_PFX_System::Update();
		Test_RemoveDestroyedEffects();
	}
	static u32 Particles(const E_PFXEntityEffect& rxEffect, u32 i = 0) { return rxEffect.GetSource(i)->m_uNumParticles; }

	Kelvo_PFX_Particle_Template* m_pxParticle = nullptr;
	ST* m_pxSource = nullptr;
	ET* m_pxTemplate = nullptr;
	Kelvo_RandomGenerator m_xSavedGenerator;
};
} // namespace

TEST_F(Kelvo_PFX_Entity_EffectTest, ConstructionStandbyRefusalsAndTheBox)
{
	E_PFXEntityEffect* pxEffect = Make(kusSeen | E_PFXEntityEffect::kusStartInStandby, V_PFXEntityEffect(1, 2, 3));
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_STANDBY);
	EXPECT_TRUE(pxEffect->m_bBoundingBoxValid);
	EXPECT_TRUE(pxEffect->m_usPFXFlags & E_PFXEntityEffect::kusEntityEffect);
	EXPECT_EQ(m_pxTemplate->m_uNumInstances, 1u);
	EXPECT_EQ(pxEffect->m_fMaxParticleLifespan, 1.0f);
	// Speed 1 for 1 s along +z, size 0.5: relative to the effect.
	EXPECT_FLOAT_EQ(pxEffect->m_xRelativeStaticBB.MinX, -0.5f);
	EXPECT_FLOAT_EQ(pxEffect->m_xRelativeStaticBB.MaxZ, 1.5f);
	EXPECT_FLOAT_EQ(pxEffect->m_xBB.MaxZ, 4.5f);
	Frame();
	EXPECT_EQ(Particles(*pxEffect), 0u) << "standby releases nothing";
	pxEffect->Start();
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_RUNNING);
	Frame();
	EXPECT_EQ(Particles(*pxEffect), 1u);

	// No template; a template none of whose emitters has both templates.
	EXPECT_EQ(E_PFXEntityEffect::Create(V_PFXEntityEffect(0, 0, 0), g_xIdentity, 0xBAD, nullptr, kusSeen), 0u);
	Test_RemoveDestroyedEffects();
	ET* pxBroken = Test_AddEffectTemplate(kuSecond, 1.0f, true);
	pxBroken->m_pxSources[0].m_uTemplate = 0xBAD;
	const u32 uEffects = Kelvo_PFX_System::s_xHandler.m_uNumEffects;
	EXPECT_EQ(E_PFXEntityEffect::Create(V_PFXEntityEffect(0, 0, 0), g_xIdentity, kuSecond, nullptr, kusSeen), 0u);
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.m_uNumEffects, uEffects + 1) << "registered until the next pass";
	Test_RemoveDestroyedEffects();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.m_uNumEffects, uEffects);

	// Always on top draws in the HUD pass.
	m_pxTemplate->m_uFlags |= ET::kuAlwaysOnTop;
	E_PFXEntityEffect* pxTop = Make();
	EXPECT_EQ(pxTop->m_usPFXFlags & (E_PFXEntityEffect::kusAlwaysOnTop | E_PFXEntityEffect::kusHUD), E_PFXEntityEffect::kusAlwaysOnTop | E_PFXEntityEffect::kusHUD);
	EXPECT_EQ(pxTop->GetRenderType(), KELVO_PFX_RENDER_HUD);
}

// A one-shot effect of 2 s becomes stopping after 2 s and is destroyed once its last particle has
// died; a looping one restarts and keeps its emitter cycling. An emitter of time offset 0.5 s waits
// for the first half second of each cycle.
TEST_F(Kelvo_PFX_Entity_EffectTest, LifeOfOneShotAndLoopingEffects)
{
	E_PFXEntityEffect* pxOnce = Make();
	const u32 uOnce = pxOnce->m_uEffectID;
	for (int i = 0; i < 19; ++i)
		Frame();
	EXPECT_EQ(pxOnce->m_eState, KELVO_PFX_EFFECT_RUNNING);
	EXPECT_NEAR(Particles(*pxOnce), 10, 1) << "10 a second for a 1 s life";
	Frame();
	Frame();
	EXPECT_EQ(pxOnce->m_eState, KELVO_PFX_EFFECT_STOPPING) << "after 2 s";
	for (int i = 0; i < 5; ++i)
		Frame();
	ASSERT_NE(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uOnce), nullptr) << "particles still live";
	EXPECT_NE(Particles(*pxOnce), 0u);
	for (int i = 0; i < 10; ++i)
		Frame();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uOnce), nullptr) << "destroyed and removed";

	m_pxTemplate->m_uFlags |= ET::kuLooping;
	m_pxTemplate->m_pxSources[0].m_fTimeOffset = 0.5f;
	E_PFXEntityEffect* pxLoop = Make();
	for (int i = 0; i < 5; ++i)
		Frame();
	EXPECT_EQ(Particles(*pxLoop), 0u) << "waiting for its offset";
	EXPECT_EQ(pxLoop->GetSource(0)->m_fAge, 0.0f);
	Frame();
	EXPECT_EQ(Particles(*pxLoop), 1u);
	f32 fBefore = pxLoop->m_fAge;
	for (int i = 0; i < 20 && pxLoop->m_fAge >= fBefore; ++i)
	{
		fBefore = pxLoop->m_fAge;
		Frame();
	}
	EXPECT_NEAR(pxLoop->m_fAge, 0.05f, 1e-5f) << "restarted, with the frame's time";
	EXPECT_EQ(pxLoop->GetSource(0)->m_fAge, 0.0f) << "the emitter restarted and waits again";
	EXPECT_EQ(pxLoop->m_eState, KELVO_PFX_EFFECT_RUNNING);

	// Stops: gently the particles stay; at once the effect is destroyed, or in standby with 0x0100.
	pxLoop->Stop(false);
	EXPECT_EQ(pxLoop->m_eState, KELVO_PFX_EFFECT_STOPPING);
	EXPECT_NE(Particles(*pxLoop), 0u);
	pxLoop->Stop(true);
	EXPECT_EQ(pxLoop->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	E_PFXEntityEffect* pxKept = Make(kusSeen | E_PFXEntityEffect::kusPreserveWhileInactive);
	Frame();
	pxKept->Stop(true);
	EXPECT_EQ(pxKept->m_eState, KELVO_PFX_EFFECT_STANDBY);
	EXPECT_EQ(Particles(*pxKept), 0u);
}

// A moving effect's box follows its path and shrinks back to the relative box one particle life after
// it stopped; a rigid one carries its particles and its box only moves; a teleport leaves no delta.
TEST_F(Kelvo_PFX_Entity_EffectTest, MovingBoxRigidEffectsAndTeleports)
{
	m_pxTemplate->m_uFlags |= ET::kuLooping;
	E_PFXEntityEffect* pxEffect = Make();
	const Kelvo_Bounding_Box xRelative = pxEffect->m_xRelativeStaticBB;
	for (int i = 1; i <= 5; ++i)
	{
		pxEffect->SetPosition(V_PFXEntityEffect(f32(i), 0, 0), g_xIdentity, false);
		Frame();
	}
	EXPECT_TRUE(pxEffect->m_bUsingMovementBBs);
	EXPECT_FLOAT_EQ(pxEffect->m_xBB.MinX, 0.0f + xRelative.MinX) << "from where it started";
	EXPECT_FLOAT_EQ(pxEffect->m_xBB.MaxX, 5.0f + xRelative.MaxX);
	EXPECT_FLOAT_EQ(pxEffect->m_xDelta.x, 1.0f);
	const V_PFXEntityEffect xParticle = pxEffect->GetSource(0)->m_pxParticles[0].m_xPosition;
	for (int i = 0; i < 25; ++i)
		Frame();
	EXPECT_FALSE(pxEffect->m_bUsingMovementBBs);
	EXPECT_FLOAT_EQ(pxEffect->m_xBB.MinX, 5.0f + xRelative.MinX) << "back to the box about its place";
	EXPECT_FLOAT_EQ(pxEffect->m_xBB.MaxX, 5.0f + xRelative.MaxX);
	(void)xParticle;

	pxEffect->SetPosition(V_PFXEntityEffect(50, 0, 0), true);
	EXPECT_EQ(pxEffect->m_xDelta, V_PFXEntityEffect(0, 0, 0)) << "a teleport leaves no velocity to inherit";

	E_PFXEntityEffect* pxRigid = Make(kusSeen | E_PFXEntityEffect::kusRigid);
	for (int i = 0; i < 3; ++i)
		Frame();
	const V_PFXEntityEffect xBefore = pxRigid->GetSource(0)->m_pxParticles[0].m_xPosition;
	pxRigid->SetPosition(V_PFXEntityEffect(0, 4, 0), g_xIdentity, false);
	EXPECT_EQ(pxRigid->GetSource(0)->m_pxParticles[0].m_xPosition, xBefore + V_PFXEntityEffect(0, 4, 0));
	EXPECT_FALSE(pxRigid->m_bUsingMovementBBs);
	EXPECT_FLOAT_EQ(pxRigid->m_xBB.MinY, 4.0f + xRelative.MinY);
	EXPECT_EQ(pxRigid->m_xDelta, V_PFXEntityEffect(0, 0, 0)) << "rigid: the delta is left as it was";
}

// SetOrientation by id turns only the emitters of that id (id 0 turns the effect too); SetAge jumps
// the emitters by their own cycles.
TEST_F(Kelvo_PFX_Entity_EffectTest, TurningByOrientationIdAndJumpingInTime)
{
	ET* pxTwo = Test_AddEffectTemplate(kuSecond, 4.0f, true);
	delete[] pxTwo->m_pxSources;
	pxTwo->m_uNumSources = 2;
	pxTwo->m_pxSources = new Kelvo_PFX_Effect_SourceProperties[2];
	for (u32 i = 0; i < 2; ++i)
	{
		pxTwo->m_pxSources[i].m_uTemplate = kuSource;
		pxTwo->m_pxSources[i].m_xOffset = V_PFXEntityEffect(0, 0, 1);
	}
	pxTwo->m_pxSources[1].m_iOrientationID = 3;
	E_PFXEntityEffect* pxEffect = Make(kusSeen, V_PFXEntityEffect(0, 0, 0), kuSecond);
	const Kelvo_Matrix_3x3 xQuarterY(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxEffect->SetOrientation(xQuarterY, 3);
	EXPECT_EQ(pxEffect->GetSource(0)->m_xPosition, V_PFXEntityEffect(0, 0, 1));
	EXPECT_EQ(pxEffect->GetSource(1)->m_xPosition, V_PFXEntityEffect(1, 0, 0)) << "its offset turned";
	EXPECT_EQ(pxEffect->GetSource(1)->m_xDirection.e13, 1.0f);
	EXPECT_EQ(pxEffect->m_xDirection.e13, 0.0f) << "the effect's own orientation stays";
	pxEffect->SetOrientation(xQuarterY, 0);
	EXPECT_EQ(pxEffect->m_xDirection.e13, 1.0f);

	pxEffect->SetAge(0.25f);
	EXPECT_EQ(pxEffect->m_fAge, 0.25f);
	EXPECT_FLOAT_EQ(pxEffect->GetSource(0)->m_fAge, 0.5f) << "1 s of a 2 s cycle";
}

// A looping pre-generating effect starts with its particles spread along their paths, once: a second
// start does not pre-release again.
TEST_F(Kelvo_PFX_Entity_EffectTest, PreReleaseOnce)
{
	m_pxTemplate->m_uFlags |= ET::kuLooping | ET::kuPregenerate;
	E_PFXEntityEffect* pxEffect = Make();
	ASSERT_EQ(Particles(*pxEffect), 10u) << "10 a second over a 1 s life";
	EXPECT_FALSE(pxEffect->m_bNeedToPregenerate);
	pxEffect->GetSource(0)->Stop(true);
	pxEffect->Start();
	EXPECT_EQ(Particles(*pxEffect), 0u);
}

// Per-particle lights from every emitter (-1) follow the particles and go with them; a single light
// follows the effect.
TEST_F(Kelvo_PFX_Entity_EffectTest, PhotonsPerParticleAndSingle)
{
	m_pxTemplate->m_uFlags |= ET::kuHasPhoton | ET::kuParticlePhotons;
	Test_ConstantCurve(m_pxTemplate->m_xPhotonRadius, 3.0f);
	Test_ConstantCurve(m_pxTemplate->m_xPhotonColour, Kelvo_RGBA(1, 0.5f, 0.25f, 1));
	E_PFXEntityEffect* pxEffect = Make();
	for (int i = 0; i < 5; ++i)
		Frame();
	const u32 uLive = Particles(*pxEffect);
	ASSERT_GT(uLive, 2u);
	// The lights are placed at the update's start, before this frame's releases.
	Frame();
	EXPECT_EQ(pxEffect->m_uCurrentNumberOfPhotons, uLive);
	const Kelvo_Photon& rxLight = *pxEffect->m_ppxPhotons[1];
	EXPECT_EQ(rxLight.m_fRange, 3.0f);
	EXPECT_EQ(rxLight.m_fG, 0.5f);
	pxEffect->GetSource(0)->Stop(true);
	Frame();
	EXPECT_EQ(pxEffect->m_uCurrentNumberOfPhotons, 0u);
	EXPECT_EQ(pxEffect->m_ppxPhotons[1], nullptr) << "surplus lights destroyed";

	m_pxTemplate->m_uFlags &= ~ET::kuParticlePhotons;
	E_PFXEntityEffect* pxSingle = Make(kusSeen, V_PFXEntityEffect(2, 0, 0));
	ASSERT_EQ(pxSingle->m_uCurrentNumberOfPhotons, 1u);
	EXPECT_EQ(pxSingle->m_ppxPhotons[0]->m_xPosition, V_PFXEntityEffect(2, 0, 0));
	pxSingle->Stop(true);
	EXPECT_EQ(pxSingle->m_ppxPhotons, nullptr);
	E_PFXEntityEffect* pxDark = Make(kusSeen | E_PFXEntityEffect::kusNoLights);
	EXPECT_EQ(pxDark->m_ppxPhotons, nullptr) << "0x0040: no lights";
}

// Start and SetAge on an effect without a template do nothing (it was destroyed at construction).
TEST_F(Kelvo_PFX_Entity_EffectTest, NoTemplateIgnoresStartAndSetAge)
{
	E_PFXEntityEffect* pxEffect = new E_PFXEntityEffect(V_PFXEntityEffect(0, 0, 0), g_xIdentity, 0xBAD, nullptr, kusSeen);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	pxEffect->Start();
	pxEffect->SetAge(0.5f);
	pxEffect->SetPosition(V_PFXEntityEffect(1, 0, 0), false);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_EQ(pxEffect->m_fAge, 0.0f);
	EXPECT_EQ(pxEffect->m_xPosition, V_PFXEntityEffect(0, 0, 0));
}

namespace
{
typedef Tool_SoundEventChunkWriter SoundEventChunkWriter;

// Effects that sound: the core tones "fx_tone" (0.2 s) and "fx_hum" (looping), events "fx_blip" of
// the tone and "fx_drone" (endless) of the hum, one listener at the origin; the emitter releases
// nothing, so the shared generator is drawn only for the sound.
class Kelvo_PFX_Entity_EffectSoundTest : public Kelvo_PFX_Entity_EffectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PFX_Entity_EffectTest::SetUp();
		Test_ConstantCurve(m_pxSource->m_xReleaseRate, 0.0f);
		Kelvo_Sound_System::s_iNumSplitScreens = 1;
		Kelvo_Sound_System::s_axSoundCentre[0] = V_PFXEntityEffect(0, 0, 0);
		Kelvo_Sound_System::s_axSoundOrientation[0].Identity();
		Tool_ChunkWriter w;
		SoundEventChunkWriter::Sample xBlip, xHum;
		xBlip.m_xName = "blip", xBlip.m_uSoundHash = Kelvo_GetHashID("fx_tone");
		xHum.m_xName = "hum", xHum.m_uSoundHash = Kelvo_GetHashID("fx_hum"), xHum.m_bLooping = true;
		SoundEventChunkWriter::WriteSample(w, xBlip);
		SoundEventChunkWriter::WriteSample(w, xHum);
		SoundEventChunkWriter::Event xOnce, xDrone;
		xOnce.m_xName = "fx_blip", xOnce.m_axItems = {{Kelvo_GetHashID("blip"), 0}};
		xDrone.m_xName = "fx_drone", xDrone.m_axItems = {{Kelvo_GetHashID("hum"), 0}};
		xOnce.m_i3dType = xDrone.m_i3dType = 1;
		xDrone.m_bEndlessPlayback = true;
		SoundEventChunkWriter::WriteEvent(w, xOnce);
		SoundEventChunkWriter::WriteEvent(w, xDrone);
		w.Terminator();
		ASSERT_TRUE(m_xSound.LoadLevelFile(w.Data())) << m_xSound.Disc().LoadLog();
		Kelvo_Random::s_xSharedGenerator.Seed(5, 0);
	}
	// The template sounds the tone, its pitch drawn from 0.5 to 1.5 and its delay from the range.
	void Sound(bool bLoops, f32 fMinDelay, f32 fMaxDelay)
	{
		delete m_pxTemplate->m_pxSound;
		auto* pxSound = new Kelvo_PFX_Effect_SoundProperties;
		pxSound->m_iNumberOfSounds = 1;
		pxSound->m_puSoundHash = new u32[1]{Kelvo_GetHashID("fx_tone")};
		pxSound->m_fMinPitch = 0.5f, pxSound->m_fMaxPitch = 1.5f;
		pxSound->m_fMinTimeDelay = fMinDelay, pxSound->m_fMaxTimeDelay = fMaxDelay;
		pxSound->m_fInnerRange = 3.0f, pxSound->m_fOuterRange = 40.0f, pxSound->m_fVolume = 0.5f;
		m_pxTemplate->m_pxSound = pxSound;
		m_pxTemplate->m_uFlags |= ET::kuHasSound | ET::kuUseSoundRadiusAndVolume;
		m_pxTemplate->m_uFlags = bLoops ? m_pxTemplate->m_uFlags | ET::kuSoundLoops : m_pxTemplate->m_uFlags & ~ET::kuSoundLoops;
	}
	// A frame of the particle system and of the sound, 0.1 s of it mixed.
	static void SoundFrame()
	{
		Frame();
		Kelvo_Sound_System::Update();
		Test_RenderSound(3200);
	}
	static const Kelvo_ActiveSoundSample* Playing(const E_PFXEntityEffect& rxEffect)
	{
		return rxEffect.m_iSoundID == -1 ? nullptr : Kelvo_Sound_System::GetActiveSound(rxEffect.m_iSoundID);
	}

	Test_SoundSystem m_xSound{{{400, "fx_tone", 880.0f, 0.2f}, {401, "fx_hum", 440.0f, 0.25f, true}}};
};
} // namespace

// The 3D sound waits out a delay drawn from its range, then plays at a pitch drawn from its range with
// the template's volume and ranges, following the effect. It loops only when the template's sound
// loops and its longest delay is exactly 0; a looping sound with a delay is played again after each
// delay, a one-shot one plays once a start.
TEST_F(Kelvo_PFX_Entity_EffectSoundTest, SoundDelayPitchAndLooping)
{
	struct Case
	{
		bool m_bLoops;
		f32 m_fMinDelay, m_fMaxDelay;
		bool m_bExpectLooping, m_bExpectAgain;
	} axCases[] = {
		{true, 0.0f, 0.0f, true, false},
		{true, 0.25f, 0.35f, false, true},
		{true, 0.0f, 0.001f, false, true},
		{false, 0.25f, 0.35f, false, false},
		{false, 0.0f, 0.0f, false, false},
	};
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << "loops " << c.m_bLoops << " delay " << c.m_fMinDelay << " to " << c.m_fMaxDelay);
		Sound(c.m_bLoops, c.m_fMinDelay, c.m_fMaxDelay);
		Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
		const f32 fDelay = c.m_fMinDelay + (c.m_fMaxDelay - c.m_fMinDelay) * xDraws.NextUnit();
		const f32 fPitch = 0.5f + xDraws.NextUnit();
		E_PFXEntityEffect* pxEffect = Make(kusSeen, V_PFXEntityEffect(1, 0, 2));
		EXPECT_EQ(pxEffect->m_iSoundID, -1) << "nothing before the first update";
		int iFrames = 0;
		while (pxEffect->m_iSoundID == -1 && iFrames < 10)
		{
			SoundFrame();
			++iFrames;
		}
		EXPECT_EQ(iFrames, int(fDelay / 0.1f) + 1) << "after the delay of " << fDelay << " s";
		const Kelvo_ActiveSoundSample* pxSound = Playing(*pxEffect);
		ASSERT_NE(pxSound, nullptr);
		EXPECT_FLOAT_EQ(pxSound->m_fPitch, fPitch);
		EXPECT_FLOAT_EQ(pxSound->m_fVolume, 0.5f);
		EXPECT_EQ(pxSound->m_x3dData.m_xSphericalData.m_fInnerRange, 3.0f);
		EXPECT_EQ(pxSound->m_x3dData.m_xSphericalData.m_fOuterRange, 40.0f);
		EXPECT_EQ(pxSound->Is(Kelvo_ActiveSoundSample::kuLooping), c.m_bExpectLooping);
		EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(pxEffect->m_iSoundID));
		pxEffect->SetPosition(V_PFXEntityEffect(4, 0, 2), false);
		SoundFrame();
		if (pxEffect->m_iSoundID != -1)
		{
			EXPECT_EQ(Playing(*pxEffect)->m_x3dData.m_xPosition, V_PFXEntityEffect(4, 0, 2)) << "follows the effect";
		}
		// The tone lasts 0.2 s; within the next second a looping sound with a delay comes back.
		bool bAgain = false;
		s32 iLast = pxEffect->m_iSoundID;
		for (int i = 0; i < 10; ++i)
		{
			SoundFrame();
			if (iLast == -1 && pxEffect->m_iSoundID != -1)
				bAgain = true;
			iLast = pxEffect->m_iSoundID;
		}
		EXPECT_EQ(bAgain, c.m_bExpectAgain);
		if (c.m_bExpectLooping)
		{
			EXPECT_TRUE(Kelvo_Sound_System::SoundIsPlaying(pxEffect->m_iSoundID)) << "still looping";
		}
		pxEffect->Stop(true);
		EXPECT_EQ(pxEffect->m_iSoundID, -1) << "an immediate stop ends the sound";
		Test_RemoveDestroyedEffects();
	}
}

// Stopping gently: a looping sound ends at once and the effect finishes; a one-shot sound still playing
// keeps the effect stopping until it has ended.
TEST_F(Kelvo_PFX_Entity_EffectSoundTest, GentleStopEndsLoopsAndWaitsForOneShots)
{
	m_pxTemplate->m_uFlags |= ET::kuLooping;
	Sound(true, 0.0f, 0.0f);
	E_PFXEntityEffect* pxLoop = Make();
	const u32 uLoop = pxLoop->m_uEffectID;
	SoundFrame();
	ASSERT_NE(pxLoop->m_iSoundID, -1);
	pxLoop->Stop(false);
	SoundFrame();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uLoop), nullptr) << "finished at once";
	EXPECT_EQ(Kelvo_Sound_System::GetNumberOfActiveSounds(), 0);

	Sound(false, 0.0f, 0.0f);
	E_PFXEntityEffect* pxOnce = Make();
	const u32 uOnce = pxOnce->m_uEffectID;
	SoundFrame();
	ASSERT_NE(pxOnce->m_iSoundID, -1);
	pxOnce->Stop(false);
	SoundFrame();
	ASSERT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uOnce), pxOnce);
	EXPECT_EQ(pxOnce->m_eState, KELVO_PFX_EFFECT_STOPPING) << "the 0.2 s tone still plays";
	for (int i = 0; i < 4; ++i)
		SoundFrame();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uOnce), nullptr);
	EXPECT_EQ(Kelvo_Sound_System::GetNumberOfActiveSounds(), 0);
}

// The template's sound event plays at the effect's start at its place and follows it; a looping event
// is stopped when the effect stops, a one-shot one is waited for and its handle given back once it has
// ended; a start while a one-shot event plays starts it again.
TEST_F(Kelvo_PFX_Entity_EffectSoundTest, SoundEventFollowedStoppedOrWaitedFor)
{
	typedef Kelvo_Sound_Event_System ES;
	m_pxTemplate->m_uFlags |= ET::kuLooping;
	m_pxTemplate->m_uSoundEvent = Kelvo_GetHashID("fx_drone");
	E_PFXEntityEffect* pxDrone = Make(kusSeen, V_PFXEntityEffect(0, 0, 3));
	const u32 uDrone = pxDrone->m_uEffectID;
	ASSERT_NE(pxDrone->m_iSoundEventHandle, -1);
	EXPECT_TRUE(ES::IsLooping(pxDrone->m_iSoundEventHandle));
	EXPECT_EQ(ES::GetInstance(pxDrone->m_iSoundEventHandle)->m_xPosition, V_PFXEntityEffect(0, 0, 3));
	pxDrone->SetPosition(V_PFXEntityEffect(2, 0, 3), false);
	SoundFrame();
	EXPECT_EQ(ES::GetInstance(pxDrone->m_iSoundEventHandle)->m_xPosition, V_PFXEntityEffect(2, 0, 3));
	const int iDrone = pxDrone->m_iSoundEventHandle;
	pxDrone->Start();
	EXPECT_EQ(pxDrone->m_iSoundEventHandle, iDrone) << "a looping event carries on through a restart";
	pxDrone->Stop(false);
	SoundFrame();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uDrone), nullptr) << "finished at once";
	EXPECT_EQ(ES::GetNumberInUse(), 0) << "the event stopped";

	m_pxTemplate->m_uSoundEvent = Kelvo_GetHashID("fx_blip");
	E_PFXEntityEffect* pxBlip = Make();
	const u32 uBlip = pxBlip->m_uEffectID;
	ASSERT_NE(pxBlip->m_iSoundEventHandle, -1);
	EXPECT_FALSE(ES::IsLooping(pxBlip->m_iSoundEventHandle));
	SoundFrame();
	pxBlip->Start();
	EXPECT_NE(pxBlip->m_iSoundEventHandle, -1) << "started again";
	EXPECT_EQ(ES::GetNumberInUse(), 1);
	pxBlip->Stop(false);
	SoundFrame();
	ASSERT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uBlip), pxBlip);
	EXPECT_EQ(pxBlip->m_eState, KELVO_PFX_EFFECT_STOPPING) << "waits for the event";
	for (int i = 0; i < 5 && Kelvo_PFX_System::s_xHandler.GetEntityEffect(uBlip); ++i)
		SoundFrame();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uBlip), nullptr);
	EXPECT_EQ(ES::GetNumberInUse(), 0) << "the instance freed";
}
