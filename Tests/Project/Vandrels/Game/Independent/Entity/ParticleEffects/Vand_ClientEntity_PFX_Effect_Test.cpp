// The game's client particle-effect entity: every classification-33 chunk makes one through the real
// loader, under the chunk's GUID, and the effects it starts are the game's kind with flags 15.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/ParticleEffects/Vand_ClientEntity_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
constexpr u32 kuTemplate = 0x100B, kuEffectGuid = 760;

class Vand_EffectEntity : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuTemplate, 1.0f, true);
	}
	void TearDown() override
	{
		Vand_GameObjectLevelTest::TearDown();
		Kelvo_PFX_System::Shutdown();
	}
};
} // namespace

// Two entities, one starting active: both clients are the game's class under their chunks' GUIDs;
// the active one's effect is the game's effect with flags 15, at the entity's place.
TEST_F(Vand_EffectEntity, EveryEffectChunkMakesTheGamesClientAndEffect)
{
	Tool_ParticleEffectWriter::Effect xEffect;
	xEffect.m_uTemplateHash = kuTemplate;
	xEffect.m_afPosition[0] = 2.0f;
	xEffect.m_uFlags = Tool_ParticleEffectWriter::kuActive;
	Tool_ParticleEffectWriter::Effect xIdle = xEffect;
	xIdle.m_uFlags = 0;
	ASSERT_TRUE(Load({{kuEffectGuid, 33, Tool_ParticleEffectWriter::EffectRecord(xEffect)},
					  {kuEffectGuid + 1, 33, Tool_ParticleEffectWriter::EffectRecord(xIdle)}}));
	for (u32 uGuid : {kuEffectGuid, kuEffectGuid + 1})
	{
		Kelvo_ClientEntity_PFX_Effect* pxClient = Kelvo_ClientEntity_PFX_Effect::s_xList.Find(uGuid);
		ASSERT_NE(pxClient, nullptr) << uGuid;
		EXPECT_NE(dynamic_cast<Vand_ClientEntity_PFX_Effect*>(pxClient), nullptr) << uGuid;
		pxClient->Render();
	}
	Kelvo_ClientEntity_PFX_Effect* pxActive = Kelvo_ClientEntity_PFX_Effect::s_xList.Find(kuEffectGuid);
	auto* pxRunning = dynamic_cast<Vand_PFX_Effect*>(Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxActive->m_iEffectID)));
	ASSERT_NE(pxRunning, nullptr);
	EXPECT_EQ(pxRunning->m_usPFXFlags, Kelvo_PFX_Effect::kusEntityEffect | 15) << "all four cameras, an entity's effect";
	EXPECT_EQ(Kelvo_ClientEntity_PFX_Effect::s_xList.Find(kuEffectGuid + 1)->m_iEffectID, 0) << "idle: no effect";
}
