// The third character in a running level: the stun button read through his owner's controls, the
// saxophone drawn and blown, and the enemies round him stunned on the server side through the real
// damage messages.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

namespace
{
typedef Vand_Player_ControlData CD;
typedef Kelvo_Vector_3 V;
} // namespace

class Vand_WennLevel : public Vand_PlayerLevelTest
{
protected:
	Vand_WennLevel() : m_uSavedStunLevel(Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel) {}
	~Vand_WennLevel() override { Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = m_uSavedStunLevel; }
	u32 m_uSavedStunLevel;
};

// The first press draws the saxophone and stuns nobody; the next blows: the enemies behind and beside
// him within 5 m are stunned by 2.0 each, the one 8 m away is not.
TEST_F(Vand_WennLevel, TheStunButtonDrawsThenBlastsTheEnemiesRoundHim)
{
	Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = 1;
	constexpr u32 kuBehind = 600, kuBeside = 601, kuFar = 602;
	StartPlayers({{0, kusWenn}}, {{kuBehind, V(0.0f, 0.0f, -3.0f)}, {kuBeside, V(3.0f, 0.0f, 0.0f)}, {kuFar, V(0.0f, 0.0f, 8.0f)}}, 1,
				 WriteSkinBoxes);
	auto* pxWenn = dynamic_cast<Vand_ClientEntity_Wenn*>(Client(2000));
	ASSERT_NE(pxWenn, nullptr);
	// The fixture's player blueprint is peaceful to everyone; a player's is hostile to the enemies.
	Server(2000)->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	Frames(30);
	const auto Stun = [](u32 uGuid) {
		const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uGuid);
		return pxActor ? pxActor->m_fStunTimer : -1.0f;
	};
	ASSERT_EQ(Stun(kuBehind), 0.0f);

	// The controls of a frame reach the character in the next.
	Controls().m_uControlFlags = CD::kuSaxStun;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(1);
	EXPECT_NE(pxWenn->m_pxSaxAnimation, nullptr) << "drawn";
	Frames(1);
	EXPECT_EQ(Stun(kuBehind), 0.0f) << "drawing stuns nobody";
	Controls().m_uControlFlags = CD::kuSaxStun;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(2);
	EXPECT_LT(pxWenn->m_fSaxBreath, 0.0f) << "one blast's breath";
	// Two frames of stun have worn off since.
	EXPECT_NEAR(Stun(kuBehind), 2.0f, 0.1f);
	EXPECT_NEAR(Stun(kuBeside), 2.0f, 0.1f);
	EXPECT_EQ(Stun(kuFar), 0.0f);
}
