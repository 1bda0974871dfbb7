// The particle system end to end, in process over the real loader: the demo level's templates found
// by their names' hashes with the fields their sources give, and a thousand effects made and destroyed
// a hundred a frame through the real handler, each found until its removal pass and never after, the
// dense array, the tree and the slots' nodes agreeing after every pass.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SoundProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_LevelSystems.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_PFX_System S_ParticleTemplatesEndToEnd;

// The demo disc as the build makes it, with the systems a level loads into and the particle system.
class ParticleTemplates_EndToEnd : public ::testing::Test
{
protected:
	ParticleTemplates_EndToEnd()
	{
		S_ParticleTemplatesEndToEnd::Initialise();
		// The "Render.Enable.PFX" switch as the renderer's start-up leaves it.
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
	}
	~ParticleTemplates_EndToEnd() override
	{
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = m_bPFXWasEnabled;
		S_ParticleTemplatesEndToEnd::Shutdown();
	}

	bool m_bPFXWasEnabled = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX];
	Test_Disc m_xDisc{std::string(Test_BinaryDir()) + "/disc"};
	Test_LevelSystems m_xSystems;
};

u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }

// An effect of the normal pass that counts its draws.
class Churned : public Kelvo_PFX_Effect
{
public:
	void Render() override { ++m_iRenders; }
	int m_iRenders = 0;
};

// Every slot's effect found by its id at that slot, through the tree and through the slot's node.
void ExpectArrayTreeAndNodesAgree(u32 uFrame)
{
	const Kelvo_PFX_Handler& rxHandler = S_ParticleTemplatesEndToEnd::s_xHandler;
	ASSERT_EQ(rxHandler.m_xEffectTree.m_iNumberOfNodes, s32(rxHandler.m_uNumEffects)) << "frame " << uFrame;
	for (u32 i = 0; i < rxHandler.m_uNumEffects; ++i)
	{
		const unsigned int uID = rxHandler.m_ppxEffects[i]->m_uEffectID;
		EXPECT_EQ(rxHandler.m_xEffectTree.Find(uID), s32(i)) << "frame " << uFrame << " slot " << i;
		ASSERT_NE(rxHandler.m_apxSlotNodes[i], nullptr) << "frame " << uFrame << " slot " << i;
		EXPECT_EQ(rxHandler.m_apxSlotNodes[i]->m_xKey, uID) << "frame " << uFrame << " slot " << i;
		EXPECT_EQ(rxHandler.m_apxSlotNodes[i]->m_iIndex, s32(i)) << "frame " << uFrame << " slot " << i;
	}
}
} // namespace

TEST_F(ParticleTemplates_EndToEnd, TheDemoLevelsTemplatesAreFoundByHashWithTheirSourcesFields)
{
	ASSERT_TRUE(LoadKelvoFile("Envs\\Demo.wii"));
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	// The spark: the discs' picture (found by its name without extension) in four quarter frames.
	const Kelvo_PFX_Particle_Template* pxSpark = S_ParticleTemplatesEndToEnd::GetParticleTempByHash(Hash("demo_spark"));
	ASSERT_NE(pxSpark, nullptr);
	EXPECT_GE(pxSpark->m_iTextureHandle, 0);
	EXPECT_EQ(pxSpark->m_iTextureHandle, Kelvo_Texture_Management::GetIndexFromHashID(Hash("demo_discs")));
	ASSERT_EQ(pxSpark->m_uNumTextureFrames, 4u);
	const f32 afThird[4] = {0.0f, 0.5f, 0.5f, 1.0f};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(pxSpark->m_pxTextureFrames[2].m_afTextureUVs[i], afThird[i]) << i;
	EXPECT_EQ(pxSpark->m_pxTextureFrames[3].m_fTime, 0.75f);
	EXPECT_EQ(pxSpark->m_eTranslucency, 5);
	EXPECT_EQ(pxSpark->m_fMinLifetime, 1.5f);
	EXPECT_EQ(pxSpark->m_fMaxLifetimeDiff, 0.5f);
	EXPECT_EQ(pxSpark->m_fFPS, 4.0f);
	EXPECT_EQ(pxSpark->m_fFarFadeDistance, 40.0f);
	EXPECT_EQ(pxSpark->m_fFarZeroDistance, 60.0f);
	EXPECT_EQ(pxSpark->m_fNearFadeDistance, 0.0f);
	// CrossfadeTextureFrames, UseFPS, LoopAnimation, RandomLifetime, FarCameraFade.
	EXPECT_EQ(pxSpark->m_uFlags, 0x00000400u | 0x08000000u | 0x10000000u | 0x00004000u | 0x00000800u);
	EXPECT_FLOAT_EQ(pxSpark->m_xSize.GetValue(0.0f), 0.2f);
	EXPECT_FLOAT_EQ(pxSpark->m_xColour.GetValue(1.0f).m_fA, 0.0f);

	// The glow: lit, unturned (a random turn would draw from the shared generator as it is drawn).
	const Kelvo_PFX_Particle_Template* pxGlow = S_ParticleTemplatesEndToEnd::GetParticleTempByHash(Hash("demo_glow"));
	ASSERT_NE(pxGlow, nullptr);
	EXPECT_EQ(pxGlow->m_uFlags, 0x80000000u);
	EXPECT_EQ(pxGlow->m_fLightingScale, 1.5f);
	EXPECT_EQ(pxGlow->m_uNumTextureFrames, 1u);

	// The rate emitter of sparks: turbulence, directional gravity down (+Y), looping.
	const Kelvo_PFX_Source_Template* pxRate = S_ParticleTemplatesEndToEnd::GetSourceTempByHash(Hash("demo_spark_rate"));
	ASSERT_NE(pxRate, nullptr);
	EXPECT_EQ(pxRate->m_uParticleTemplateHash, Hash("demo_spark"));
	EXPECT_EQ(pxRate->m_uFlags, 0x01000000u | 0x00200000u | 0x02000000u);
	EXPECT_EQ(pxRate->m_xGravityVector.y, 1.0f);
	EXPECT_EQ(pxRate->m_fDuration, 2.0f);
	EXPECT_EQ(pxRate->m_fTurbulenceFrequency, 0.5f);
	EXPECT_EQ(pxRate->m_fTimeScale, 1.0f);
	EXPECT_EQ(pxRate->m_uMaxParticles, 64u);
	EXPECT_EQ(pxRate->m_iSpawnSourceIndex, -1);
	EXPECT_FLOAT_EQ(pxRate->m_xReleaseRate.GetValue(1.0f), 30.0f);
	EXPECT_FLOAT_EQ(pxRate->m_xTurbulenceStrength.GetValue(0.5f), 1.5f);

	// The burst of glows.
	const Kelvo_PFX_Source_Template* pxBurst = S_ParticleTemplatesEndToEnd::GetSourceTempByHash(Hash("demo_glow_burst"));
	ASSERT_NE(pxBurst, nullptr);
	EXPECT_TRUE(S_ParticleTemplatesEndToEnd::DoesSourceHashExist(Hash("demo_glow_burst")));
	EXPECT_EQ(pxBurst->m_uParticleTemplateHash, Hash("demo_glow"));
	EXPECT_EQ(pxBurst->m_uFlags, 0x04000000u);
	EXPECT_EQ(pxBurst->m_fAirResistance, 0.8f);
	EXPECT_EQ(pxBurst->m_uMaxParticles, 16u);

	// The fountain: looping and pre-generating, its sparks from a box, its looping tone with its ranges.
	const Kelvo_PFX_Effect_Template* pxFountain = S_ParticleTemplatesEndToEnd::GetEffectTempByHash(Hash("demo_fountain"));
	ASSERT_NE(pxFountain, nullptr);
	EXPECT_EQ(pxFountain->m_uFlags, 0x40000000u | 0x02000000u | 0x04000000u | 0x01000000u | 0x00200000u);
	EXPECT_EQ(pxFountain->m_fLifeTime, 2.0f);
	ASSERT_NE(pxFountain->m_pxSound, nullptr);
	ASSERT_EQ(pxFountain->m_pxSound->m_iNumberOfSounds, 1);
	EXPECT_EQ(pxFountain->m_pxSound->m_puSoundHash[0], Hash("demo_fx_tone.wav"));
	EXPECT_NE(Kelvo_Sound_System::GetSoundIDFromHash(pxFountain->m_pxSound->m_puSoundHash[0]), KELVO_SID_NO_SOUND)
		<< "a sample the level loads";
	EXPECT_EQ(pxFountain->m_pxSound->m_fMaxTimeDelay, 0.0f);
	EXPECT_EQ(pxFountain->m_pxSound->m_fOuterRange, 40.0f);
	ASSERT_EQ(pxFountain->m_uNumSources, 1u);
	const Kelvo_PFX_Effect_SourceProperties& rxBox = pxFountain->m_pxSources[0];
	EXPECT_EQ(rxBox.m_uTemplate, Hash("demo_spark_rate"));
	EXPECT_EQ(rxBox.m_xOffset.y, -0.2f);
	ASSERT_EQ(rxBox.m_xVolume.m_eType, Kelvo_Volume_Cuboid);
	EXPECT_EQ(rxBox.m_xVolume.m_xCuboidDesc.m_xBB.MinX, -0.3f);
	EXPECT_EQ(rxBox.m_xVolume.m_xCuboidDesc.m_xBB.MaxZ, 0.3f);
	EXPECT_FALSE(rxBox.m_xVolume.SpawnsOnSurface());

	// The flash: drawn in order with the game's first project flag, a light and a sound at half volume.
	const Kelvo_PFX_Effect_Template* pxFlash = S_ParticleTemplatesEndToEnd::GetEffectTempByHash(Hash("demo_flash"));
	ASSERT_NE(pxFlash, nullptr);
	EXPECT_EQ(pxFlash->m_uFlags, 0x20000000u | 0x80u | 0x80000000u | 0x04000000u | 0x00200000u);
	ASSERT_NE(pxFlash->m_pxSound, nullptr);
	ASSERT_EQ(pxFlash->m_pxSound->m_iNumberOfSounds, 1);
	EXPECT_EQ(pxFlash->m_pxSound->m_puSoundHash[0], Hash("demo_step_run"));
	EXPECT_NE(Kelvo_Sound_System::GetSoundIDFromHash(pxFlash->m_pxSound->m_puSoundHash[0]), KELVO_SID_NO_SOUND)
		<< "the run's footstep, which the level loads";
	EXPECT_EQ(pxFlash->m_pxSound->m_fMaxPitch, 1.1f);
	EXPECT_EQ(pxFlash->m_pxSound->m_fVolume, 0.5f);
	EXPECT_EQ(pxFlash->m_pxSound->m_fOuterRange, 30.0f);
	EXPECT_FLOAT_EQ(pxFlash->m_xPhotonRadius.GetValue(0.0f), 4.0f);
	ASSERT_EQ(pxFlash->m_uNumSources, 1u);
	EXPECT_EQ(pxFlash->m_pxSources[0].m_uTemplate, Hash("demo_glow_burst"));
	ASSERT_EQ(pxFlash->m_pxSources[0].m_xVolume.m_eType, Kelvo_Volume_Sphere);
	EXPECT_EQ(pxFlash->m_pxSources[0].m_xVolume.m_xSphereDesc.m_fRadius, 0.25f);
	EXPECT_TRUE(pxFlash->m_pxSources[0].m_xVolume.SpawnsOnSurface());
}

// A hundred effects made a frame until a thousand were made, and from the fourth frame the hundred
// oldest destroyed each frame: a destroyed effect is found (marked) until the frame's normal pass and
// never after, every live one is found and drawn, and the handler's tables agree after every pass.
TEST_F(ParticleTemplates_EndToEnd, AThousandEffectsChurnedAHundredAFrameThroughTheHandler)
{
	std::deque<unsigned int> auLive;
	std::set<unsigned int> auMade;
	std::vector<unsigned int> auRemoved;
	u32 uMade = 0, uFrame = 0;
	while (uMade < 1000 || !auLive.empty())
	{
		ASSERT_LT(uFrame, 20u);
		if (uMade < 1000)
			for (u32 i = 0; i < 100; ++i, ++uMade)
			{
				Churned* pxEffect = new Churned;
				ASSERT_NE(pxEffect->m_uEffectID, 0u);
				EXPECT_TRUE(auMade.insert(pxEffect->m_uEffectID).second) << "id " << pxEffect->m_uEffectID << " given twice";
				auLive.push_back(pxEffect->m_uEffectID);
			}
		std::vector<unsigned int> auDying;
		if (uFrame >= 3 || uMade == 1000)
			for (u32 i = 0; i < 100 && !auLive.empty(); ++i)
			{
				unsigned int uID = auLive.front();
				auLive.pop_front();
				auDying.push_back(uID);
				S_ParticleTemplatesEndToEnd::s_xHandler.DestroyEffect(uID);
				EXPECT_EQ(uID, 0u);
			}
		for (unsigned int uID : auDying)
		{
			const Kelvo_PFX_Effect* pxDying = S_ParticleTemplatesEndToEnd::s_xHandler.GetEffect(uID);
			ASSERT_NE(pxDying, nullptr) << "id " << uID << " before its pass, frame " << uFrame;
			EXPECT_EQ(pxDying->m_eState, KELVO_PFX_EFFECT_DESTROYED);
		}
		S_ParticleTemplatesEndToEnd::Update();
		S_ParticleTemplatesEndToEnd::Render(KELVO_PFX_RENDER_NORMAL);
		ExpectArrayTreeAndNodesAgree(uFrame);
		for (unsigned int uID : auDying)
			EXPECT_EQ(S_ParticleTemplatesEndToEnd::s_xHandler.GetEffect(uID), nullptr) << "id " << uID << " after its pass, frame " << uFrame;
		for (unsigned int uID : auRemoved)
			EXPECT_EQ(S_ParticleTemplatesEndToEnd::s_xHandler.GetEffect(uID), nullptr) << "id " << uID << " removed earlier, frame " << uFrame;
		for (unsigned int uID : auLive)
		{
			const Churned* pxLive = static_cast<const Churned*>(S_ParticleTemplatesEndToEnd::s_xHandler.GetEffect(uID));
			ASSERT_NE(pxLive, nullptr) << "id " << uID << " live, frame " << uFrame;
			EXPECT_EQ(pxLive->m_uEffectID, uID);
			EXPECT_GE(pxLive->m_iRenders, 1);
		}
		EXPECT_EQ(S_ParticleTemplatesEndToEnd::s_xHandler.m_uNumEffects, auLive.size());
		auRemoved.insert(auRemoved.end(), auDying.begin(), auDying.end());
		++uFrame;
	}
	EXPECT_EQ(auMade.size(), 1000u);
	EXPECT_EQ(auRemoved.size(), 1000u);
	EXPECT_EQ(S_ParticleTemplatesEndToEnd::s_xHandler.m_uNumEffects, 0u);
	EXPECT_EQ(S_ParticleTemplatesEndToEnd::s_xHandler.m_xEffectTree.m_pxFirstRoot, nullptr);
}
