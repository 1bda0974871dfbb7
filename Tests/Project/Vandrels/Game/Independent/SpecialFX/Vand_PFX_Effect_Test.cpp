// The game's effects: the project flags giving the project pass, an outline id from the game look's
// counter and the outline style; the batch ids of each style as the renderer asks for them; and the
// particle object on the caller's points, before and after its owner places it, frozen by its update
// and by clearing its active flag.
#include <gtest/gtest.h>

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
typedef Kelvo_Vector_3 V;
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

class Vand_PFX_EffectTest : public ::testing::Test
{
protected:
	Vand_PFX_EffectTest() { Kelvo_PFX_System::Initialise(); }
	~Vand_PFX_EffectTest() override
	{
		Kelvo_PFX_System::Shutdown();
		Vand_SpecialFX::s_uDynamicIDCounter = m_uCounter;
	}
	// An effect template of the flags with n emitters (the test's source each).
	static void AddTemplate(u32 uHash, u32 uFlags, u32 uEmitters)
	{
		Kelvo_PFX_Effect_Template* pxTemplate = Test_AddEffectTemplate(uHash, 1.0f, true);
		ASSERT_NE(pxTemplate, nullptr);
		pxTemplate->m_uFlags |= uFlags;
		if (uEmitters == 2)
		{
			delete[] pxTemplate->m_pxSources;
			pxTemplate->m_pxSources = new Kelvo_PFX_Effect_SourceProperties[2];
			pxTemplate->m_pxSources[0].m_uTemplate = pxTemplate->m_pxSources[1].m_uTemplate = kuTestSourceTemplate;
			pxTemplate->m_uNumSources = 2;
		}
	}
	static Vand_PFX_Effect* Made(u32 uHash)
	{
		const u32 uID = Vand_PFX_Effect::Create(V(0, 0, 0), kxIdentity, uHash, nullptr, 0x000F);
		return uID ? dynamic_cast<Vand_PFX_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(uID)) : nullptr;
	}

	u32 m_uCounter = Vand_SpecialFX::s_uDynamicIDCounter;
};
} // namespace

TEST_F(Vand_PFX_EffectTest, TheGamesProjectFlagsGiveTheProjectPassAnOutlineIdAndAStyle)
{
	const struct
	{
		u32 m_uFlags, m_uEmitters;
		bool m_bProject;
		VAND_PFX_OUTLINE_STYLE m_eStyle;
	} axCases[] = {
		{0x00, 1, false, VAND_PFX_OUTLINE_EFFECT_ID},	{0x80, 1, true, VAND_PFX_OUTLINE_EFFECT_ID},
		{0x40, 1, true, VAND_PFX_OUTLINE_PARTICLE_ID},	{0x60, 2, true, VAND_PFX_OUTLINE_PARTICLE_ID},
		{0x20, 1, true, VAND_PFX_OUTLINE_EFFECT_ID},	{0x20, 2, true, VAND_PFX_OUTLINE_SOURCE_ID},
		{0x01, 2, false, VAND_PFX_OUTLINE_EFFECT_ID},
	};
	Vand_SpecialFX::s_uDynamicIDCounter = 40;
	u32 uHash = 0x5EED0000u, uLastID = 0;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.m_uFlags << " with " << c.m_uEmitters << " emitters");
		AddTemplate(++uHash, c.m_uFlags, c.m_uEmitters);
		const Vand_PFX_Effect* pxEffect = Made(uHash);
		ASSERT_NE(pxEffect, nullptr);
		EXPECT_EQ((pxEffect->m_usPFXFlags & Kelvo_PFX_Effect::kusProject) != 0, c.m_bProject);
		EXPECT_EQ(pxEffect->GetRenderType(), c.m_bProject ? KELVO_PFX_RENDER_PROJECT : KELVO_PFX_RENDER_NORMAL);
		EXPECT_EQ(pxEffect->m_eOutlineStyle, c.m_eStyle);
		EXPECT_TRUE(pxEffect->m_bActive);
		if (!c.m_bProject)
		{
			EXPECT_EQ(pxEffect->m_uOutlineID, 0u);
			continue;
		}
		// A counter in bits 8 to 15 with 1 below, a new one for each effect.
		EXPECT_EQ(pxEffect->m_uOutlineID & 0xFFFF00FFu, 1u);
		EXPECT_NE(pxEffect->m_uOutlineID, uLastID);
		uLastID = pxEffect->m_uOutlineID;
	}
	EXPECT_EQ(Vand_PFX_Effect::Create(V(0, 0, 0), kxIdentity, 0xBADu, nullptr, 0x000F), 0u) << "no template";
}

TEST_F(Vand_PFX_EffectTest, BatchIdsPerEmitterDifferOnlyInTheirLowByte)
{
	AddTemplate(1, 0x20, 2);
	Vand_PFX_Effect* pxEffect = Made(1);
	ASSERT_NE(pxEffect, nullptr);
	pxEffect->m_uOutlineID = 0x3701;
	// 0x12 ^ 0x34 ^ 0x56 ^ 0x78 = 0x08, bit 0 set: 0x09; 0xA0 ^ 0 ^ 0 ^ 0x01 = 0xA1.
	EXPECT_EQ(pxEffect->GetOutlineID(0x12345678u), 0x3709u);
	EXPECT_EQ(pxEffect->GetOutlineID(0x010000A0u), 0x37A1u);
	bool bPerParticle = true;
	EXPECT_EQ(Kelvo_PFX_Effect::Project_GetOutlineID(*pxEffect, 0x12345678u, bPerParticle), 0x3709u);
	EXPECT_FALSE(bPerParticle);

	// The per-particle and whole-effect styles answer the effect's id, the first asking for one a particle.
	pxEffect->m_eOutlineStyle = VAND_PFX_OUTLINE_PARTICLE_ID;
	EXPECT_EQ(Kelvo_PFX_Effect::Project_GetOutlineID(*pxEffect, 0x12345678u, bPerParticle), 0x3701u);
	EXPECT_TRUE(bPerParticle);
	pxEffect->m_eOutlineStyle = VAND_PFX_OUTLINE_EFFECT_ID;
	EXPECT_EQ(Kelvo_PFX_Effect::Project_GetOutlineID(*pxEffect, 0x12345678u, bPerParticle), 0x3701u);
	EXPECT_FALSE(bPerParticle);
	// An engine effect has no outline of its own.
	const Kelvo_PFX_Effect* pxEngine = new Kelvo_PFX_Effect(0x000F); // the handler's from here
	EXPECT_EQ(Kelvo_PFX_Effect::Project_GetOutlineID(*pxEngine, 1u, bPerParticle), 0u);
	EXPECT_FALSE(bPerParticle);
}

TEST_F(Vand_PFX_EffectTest, AParticleObjectSitsOnItsPointsAndFollowsItsOwnerWhileActive)
{
	AddTemplate(2, 0, 1);
	static const V axPoints[3] = {V(1, 0, 0), V(0, 2, 0), V(0, 0, -3)};
	const u32 uID = Vand_PFX_ParticleObject::Create(axPoints, 3, 2);
	ASSERT_NE(uID, 0xFFFFFFFFu);
	auto* pxObject = dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(uID));
	ASSERT_NE(pxObject, nullptr);
	EXPECT_EQ(pxObject->m_pxParticleTemplate, Kelvo_PFX_System::GetParticleTempByHash(kuTestParticleTemplate));
	// Before its first placing: the points themselves, in the zero box at the origin.
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(pxObject->m_pxParticles[i].m_xPosition, axPoints[i]);
		EXPECT_EQ(pxObject->m_pxParticles[i].m_fAge, 0.5f);
	}
	EXPECT_NE(pxObject->m_pxParticles[0].m_fSeed, pxObject->m_pxParticles[1].m_fSeed);
	EXPECT_EQ(pxObject->m_xBB.MinX, 0.0f);
	EXPECT_EQ(pxObject->m_xBB.MaxZ, 0.0f);

	// A quarter turn about Y (x to -z, z to x) at (10, 0, 0): each row dotted with the point.
	const Kelvo_Matrix_3x3 xTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxObject->SetPosition(V(10, 0, 0), xTurn);
	EXPECT_EQ(pxObject->m_pxParticles[0].m_xPosition, V(10, 0, -1));
	EXPECT_EQ(pxObject->m_pxParticles[1].m_xPosition, V(10, 2, 0));
	EXPECT_EQ(pxObject->m_pxParticles[2].m_xPosition, V(7, 0, 0));
	EXPECT_EQ(pxObject->m_xBB.MinX, 7.0f);
	EXPECT_EQ(pxObject->m_xBB.MaxX, 10.0f);
	EXPECT_EQ(pxObject->m_xBB.MinZ, -1.0f);
	EXPECT_EQ(pxObject->m_xBB.MaxY, 2.0f);
	EXPECT_EQ(pxObject->m_xObjectPosition, V(10, 0, 0));

	// Its update changes nothing; cleared, it keeps its particles where they were but takes the place.
	pxObject->Update();
	EXPECT_EQ(pxObject->m_pxParticles[2].m_fAge, 0.5f);
	EXPECT_EQ(pxObject->m_eState, KELVO_PFX_EFFECT_RUNNING);
	pxObject->m_bActive = false;
	pxObject->SetPosition(V(0, 5, 0), kxIdentity);
	EXPECT_EQ(pxObject->m_pxParticles[2].m_xPosition, V(7, 0, 0));
	EXPECT_EQ(pxObject->m_xBB.MinX, 7.0f);
	EXPECT_EQ(pxObject->m_xObjectPosition, V(0, 5, 0));

	// Without its template the object is made, already destroyed, and its id is still answered.
	const u32 uMissing = Vand_PFX_ParticleObject::Create(axPoints, 3, 0xBADu);
	ASSERT_NE(uMissing, 0xFFFFFFFFu);
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(uMissing)->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	// No points: nothing allocated.
	const u32 uEmpty = Vand_PFX_ParticleObject::Create(axPoints, 0, 2);
	EXPECT_EQ(dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(uEmpty))->m_pxParticles, nullptr);
}
