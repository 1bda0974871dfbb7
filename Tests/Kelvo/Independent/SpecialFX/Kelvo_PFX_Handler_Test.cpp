// The effect handler: ids from 1 over the whole run, the dense array and the tree agreeing through
// removals, the render passes by type, the update loop, nothing drawn unseen or untextured, heat
// haze refused by the platform and the PFX switch.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
typedef Kelvo_PFX_System S_PFXHandler;

// An effect that counts its updates and draws, and can make another effect while it updates.
class Counted : public Kelvo_PFX_Effect
{
public:
	explicit Counted(u16 usFlags = 0) : Kelvo_PFX_Effect(usFlags) {}
	void Update() override
	{
		++m_iUpdates;
		if (m_bSpawn)
		{
			m_bSpawn = false;
			new Counted;
		}
	}
	void Render() override { ++m_iRenders; }
	int m_iUpdates = 0, m_iRenders = 0;
	bool m_bSpawn = false;
};

class Kelvo_PFX_HandlerTest : public ::testing::Test
{
protected:
	void SetUp() override { S_PFXHandler::Initialise(); }
	void TearDown() override
	{
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
		S_PFXHandler::Shutdown();
	}
	static Kelvo_PFX_Handler& H() { return S_PFXHandler::s_xHandler; }
	// Every slot's effect found by its id at that slot, and the slot's tree node the effect's.
	static void ExpectArrayAndTreeAgree()
	{
		EXPECT_EQ(H().m_xEffectTree.m_iNumberOfNodes, s32(H().m_uNumEffects));
		for (u32 i = 0; i < H().m_uNumEffects; ++i)
		{
			EXPECT_EQ(H().m_xEffectTree.Find(H().m_ppxEffects[i]->m_uEffectID), s32(i)) << i;
			EXPECT_EQ(H().m_apxSlotNodes[i], H().m_xEffectTree.FindNode(H().m_ppxEffects[i]->m_uEffectID)) << i;
		}
		for (u32 i = H().m_uNumEffects; i < Kelvo_PFX_Handler::kuMaxEffects; ++i)
			EXPECT_EQ(H().m_apxSlotNodes[i], nullptr) << i;
	}
};
} // namespace

TEST_F(Kelvo_PFX_HandlerTest, IdsCountOnOverResetsAndLookupsFollowTheFlags)
{
	Counted* pxFirst = new Counted;
	EXPECT_EQ(pxFirst->m_uEffectID, 1u);
	Test_AddEffectTemplate(0xE1);
	Kelvo_PFX_Entity_Effect* pxEntity =
		new Kelvo_PFX_Entity_Effect(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0xE1, nullptr, 0);
	EXPECT_EQ(pxEntity->m_uEffectID, 2u);
	EXPECT_EQ(H().GetEffect(1), pxFirst);
	EXPECT_EQ(H().GetEntityEffect(1), nullptr) << "not an entity effect";
	EXPECT_EQ(H().GetEntityEffect(2), pxEntity);
	EXPECT_EQ(H().GetEffect(0), nullptr);
	EXPECT_TRUE(H().StopEntityEffect(2, false));
	EXPECT_EQ(pxEntity->m_eState, KELVO_PFX_EFFECT_STOPPING);
	EXPECT_FALSE(H().StopEntityEffect(1, false));

	unsigned int uUnknown = 77;
	H().DestroyEffect(uUnknown);
	EXPECT_EQ(uUnknown, 0u);
	EXPECT_EQ(H().m_uNumEffects, 2u);

	S_PFXHandler::Reset();
	EXPECT_EQ(H().m_uNumEffects, 0u);
	EXPECT_EQ(H().GetEffect(1), nullptr);
	EXPECT_EQ((new Counted)->m_uEffectID, 3u) << "a level reset keeps the count";
}

// Effects 0 to 3 of the normal type, 0 and 3 destroyed: the pass leaves the two others in slots 0 and
// 1, each found by its id; a destroyed sky-box effect waits for a sky-box pass.
TEST_F(Kelvo_PFX_HandlerTest, RenderPassesRemoveTheirTypesDestroyedEffects)
{
	Counted* apx[4];
	for (Counted*& rpx : apx)
		rpx = new Counted;
	Counted* pxSky = new Counted(Kelvo_PFX_Effect::kusSkybox);
	unsigned int uFirst = apx[0]->m_uEffectID, uLast = apx[3]->m_uEffectID, uSky = pxSky->m_uEffectID;
	H().DestroyEffect(uFirst);
	H().DestroyEffect(uLast);
	H().DestroyEffect(uSky);
	EXPECT_EQ(uFirst, 0u);
	S_PFXHandler::Render(KELVO_PFX_RENDER_NORMAL);
	ASSERT_EQ(H().m_uNumEffects, 3u);
	ExpectArrayAndTreeAgree();
	EXPECT_EQ(H().GetEffect(apx[1]->m_uEffectID), apx[1]);
	EXPECT_EQ(H().GetEffect(apx[2]->m_uEffectID), apx[2]);
	EXPECT_EQ(apx[1]->m_iRenders + apx[2]->m_iRenders, 2);
	EXPECT_EQ(H().GetEffect(5), pxSky) << "found until a sky-box pass";
	EXPECT_EQ(pxSky->m_iRenders, 0);
	EXPECT_EQ(H().GetEffect(1), nullptr);
	EXPECT_EQ(H().GetEffect(4), nullptr);
	S_PFXHandler::Render(KELVO_PFX_RENDER_SKYBOX);
	EXPECT_EQ(H().GetEffect(5), nullptr);
	EXPECT_EQ(H().m_uNumEffects, 2u);
	ExpectArrayAndTreeAgree();
	EXPECT_EQ(S_PFXHandler::s_eCurrentRenderType, KELVO_PFX_RENDER_TYPE_INVALID);

	// With the PFX switch off nothing is drawn or removed.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = false;
	unsigned int uSecond = apx[1]->m_uEffectID;
	H().DestroyEffect(uSecond);
	S_PFXHandler::Render(KELVO_PFX_RENDER_NORMAL);
	EXPECT_EQ(H().m_uNumEffects, 2u);
	EXPECT_EQ(apx[2]->m_iRenders, 1);
}

TEST_F(Kelvo_PFX_HandlerTest, UpdatesRunningAndStoppingEffectsAndOnesMadeMeanwhile)
{
	Counted* pxRunning = new Counted;
	Counted* pxStopping = new Counted;
	Counted* pxStandby = new Counted;
	Counted* pxDestroyed = new Counted;
	pxStopping->m_eState = KELVO_PFX_EFFECT_STOPPING;
	pxStandby->m_eState = KELVO_PFX_EFFECT_STANDBY;
	pxDestroyed->m_eState = KELVO_PFX_EFFECT_DESTROYED;
	pxRunning->m_bSpawn = true;
	S_PFXHandler::Update();
	EXPECT_EQ(pxRunning->m_iUpdates, 1);
	EXPECT_EQ(pxStopping->m_iUpdates, 1);
	EXPECT_EQ(pxStandby->m_iUpdates + pxDestroyed->m_iUpdates, 0);
	ASSERT_EQ(H().m_uNumEffects, 5u);
	EXPECT_EQ(static_cast<Counted*>(H().m_ppxEffects[4])->m_iUpdates, 1) << "made during the loop, updated in it";

	for (u32 i = H().m_uNumEffects; i < Kelvo_PFX_Handler::kuMaxEffects; ++i)
		new Counted;
	EXPECT_FALSE(S_PFXHandler::CanCreateEffect());
	EXPECT_EQ(Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1, nullptr, 0), 0u);
	S_PFXHandler::Render(KELVO_PFX_RENDER_NORMAL);
	EXPECT_TRUE(S_PFXHandler::CanCreateEffect()) << "the destroyed one removed";
	ExpectArrayAndTreeAgree();

	S_PFXHandler::AddEffectTemplate(0x7E, new Kelvo_PFX_Effect_Template);
	const u32 uNext = S_PFXHandler::s_uNextEffectID;
	S_PFXHandler::ClearAllEffects();
	EXPECT_EQ(H().m_uNumEffects, 0u);
	EXPECT_NE(S_PFXHandler::GetEffectTempByHash(0x7E), nullptr) << "templates stay";
	EXPECT_EQ(S_PFXHandler::s_uNextEffectID, uNext);
}

// Nothing is drawn for an effect no camera sees, nor for a template whose texture is unknown; heat
// haze is refused by this platform.
TEST_F(Kelvo_PFX_HandlerTest, UnseenEffectsUnknownTexturesAndHeatHaze)
{
	auto* pxA = new Kelvo_PFX_Particle_Template;
	S_PFXHandler::AddParticleTemplate(0xA, pxA);
	Counted* pxEffect = new Counted;
	pxEffect->m_uCameraFlagsFrameStamp = Kelvo_Timers::s_uFrameNumber;
	const Kelvo_RGBA xWhite(1, 1, 1, 1);
	const Kelvo_PFX_Particle xParticle = {Kelvo_Vector_3(0, 0, 5), Kelvo_Vector_3(0, 0, 0), 0.5f, 0.5f};
	Kelvo_Render::s_uNumParticlesRendered = 0;
	pxEffect->m_ucCameraFlags = 0;
	pxA->m_iTextureHandle = 1;
	pxEffect->RenderParticles(&xParticle, 1, pxA, xWhite, nullptr);
	pxEffect->m_ucCameraFlags = 1;
	pxA->m_iTextureHandle = -1;
	pxEffect->RenderParticles(&xParticle, 1, pxA, xWhite, nullptr);
	EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 0u);

	Kelvo_PFX_Source xSource(pxEffect, Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0, Kelvo_PFX_Volume());
	EXPECT_TRUE(S_PFXHandler::AddHeatHazeSource(&xSource)) << "this platform draws no heat haze";
	EXPECT_EQ(H().m_uNumHeatHazeSources, 0u);
}
