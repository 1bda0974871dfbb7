// The fifth character's server half: Halda's server frame makes him with GUID 2004 whenever he is
// missing and tells him at once to be inactive; he wears his skin with a collision object for it, takes
// no damage and is never saved.
#include <algorithm>

#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ServerEntity_Tillow.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef Vand_ServerEntity_Tillow Tillow_ServerEntityTillow;
constexpr u32 kuHalda = 2003;

class Vand_ServerTillow : public Vand_ServerPlayerTest
{
protected:
	Vand_ServerEntity_Halda* MakeHalda()
	{
		auto* pxHalda = new Vand_ServerEntity_Halda(kuHalda);
		pxHalda->m_eCharacterType = VAND_CHARACTER_TYPE_HALDA;
		pxHalda->m_fHealth = pxHalda->m_fInitialHealth = 100.0f;
		pxHalda->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		return pxHalda;
	}
	static int Deactivations()
	{
		return int(std::count(s_axServerTrace.begin(), s_axServerTrace.end(), "0x4 to 2004 from 2003"));
	}
};
} // namespace

// Halda's first frame makes him (from no blueprint on this level: the constructor's defaults) and
// deactivates him; the next frames find him; once he is destroyed the next frame makes him again.
TEST_F(Vand_ServerTillow, HaldasFrameMakesHimWheneverHeIsMissingAndInactive)
{
	Vand_ServerEntity_Halda* pxHalda = MakeHalda();
	ASSERT_EQ(Tillow_ServerEntityTillow::Find(), nullptr);
	pxHalda->Update();
	Tillow_ServerEntityTillow* pxTillow = Tillow_ServerEntityTillow::Find();
	ASSERT_NE(pxTillow, nullptr);
	EXPECT_EQ(pxTillow->GetGuid(), 2004u);
	EXPECT_EQ(pxTillow->GetClassification(), 0x800C);
	EXPECT_EQ(pxTillow->m_uActorBlueprintHashID, 0x973783AFu);
	EXPECT_EQ(pxTillow->m_uSkinID, 0x7BD141D9u);
	EXPECT_NE(pxTillow->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin, 0u);
	EXPECT_EQ(pxTillow->m_eBoundingBoxType, u32(VAND_BB_TYPE_TILLOW));
	EXPECT_EQ(Deactivations(), 1) << "told by Halda to be inactive";
	EXPECT_FALSE(pxTillow->IsActive());

	pxHalda->Update();
	pxHalda->Update();
	EXPECT_EQ(Tillow_ServerEntityTillow::Find(), pxTillow);
	EXPECT_EQ(Deactivations(), 1);

	pxTillow->SetAsDestroyed();
	pxHalda->Update();
	Tillow_ServerEntityTillow* pxAgain = Tillow_ServerEntityTillow::Find();
	ASSERT_NE(pxAgain, nullptr);
	EXPECT_NE(pxAgain, pxTillow);
	EXPECT_EQ(Deactivations(), 2);
}

// Blows change nothing; he is never written to a save; no message is not his.
TEST_F(Vand_ServerTillow, HeTakesNoDamageAndIsNeverSaved)
{
	auto* pxTillow = new Tillow_ServerEntityTillow;
	pxTillow->m_fHealth = pxTillow->m_fInitialHealth = 100.0f;
	Vand_Msg_Damage xDamage{};
	xDamage.m_fDamage = 60.0f;
	pxTillow->TakeDamageByMessage(&xDamage);
	EXPECT_EQ(pxTillow->m_fHealth, 100.0f);
	EXPECT_FALSE(pxTillow->CanBeSavedToChunk());
	EXPECT_FALSE(pxTillow->HandleMessage(nullptr));
	pxTillow->SetPosition({1, -2, 3});
	EXPECT_EQ(pxTillow->GetVTPosition(), Kelvo_Vector_3(1, -2, 3));
}
