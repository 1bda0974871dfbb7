// Downed characters over the real level start, in the player fixture: lethal blows reach the server
// characters as damage messages; the characters cannot die, so each goes down (dazed at the downed
// health) and its client half lies in the knockdown chain. With two local players the checkpoint is
// asked for only when both lie down at once; the frame after, the game core loads it back.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr const char* kszCheckpointLoad = "Vand_LoadAndSave::DoLoad(mid-level)";

class Vand_PlayersDownedLevel : public Vand_PlayerLevelTest
{
protected:
	// A lethal blow from the front, as any sender's damage message.
	static void Blow(u32 uTo)
	{
		Vand_Msg_Damage xBlow{};
		xBlow.m_xDirection.Set(V(0.0f, 0.0f, -1.0f));
		xBlow.m_fDamage = 1000.0f;
		xBlow.m_uSourceEntity = 999;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xBlow), 0, &xBlow);
		ASSERT_NE(pxMsg, nullptr);
		pxMsg->SetToGuid(uTo);
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static std::string MoveOf(u32 uGuid)
	{
		const Vand_ClientEntity_Player* pxPlayer = Client(uGuid);
		const Vand_Move* pxMove = pxPlayer && pxPlayer->GetMovementSystem() ? pxPlayer->GetMovementSystem()->GetCurrentMove() : nullptr;
		return pxMove ? pxMove->GetName() : "-";
	}
};
} // namespace

// Tovik and Jorv, each owned by a local player: one downed is no reason to go back; both downed, the
// dazed move asks for the checkpoint, and the game core loads it.
TEST_F(Vand_PlayersDownedLevel, TwoDownedPlayersRequestTheCheckpoint)
{
	StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f)}, {1, kusJorv, V(3.0f, 0.0f, 0.0f)}}, 2);
	Frames(3);
	ClearTrace();

	Blow(2000);
	Frames(3 * 60);
	ASSERT_NE(Server(2000), nullptr);
	EXPECT_TRUE(Server(2000)->IsDazed()) << "a playable character goes down instead of dying";
	EXPECT_EQ(MoveOf(2000), "Vand_Move_KnockdownDazed") << "Tovik lies down";
	ASSERT_NE(Client(2000), nullptr);
	EXPECT_LT(Client(2000)->m_fHealth, 0.01f);
	EXPECT_EQ(Find(kszCheckpointLoad), -1) << "Jorv still stands";

	Blow(2001);
	for (u32 uFrame = 0; uFrame < 3 * 60 && Find(kszCheckpointLoad) < 0; ++uFrame)
		Frames(1);
	EXPECT_GE(Find(kszCheckpointLoad), 0) << "both down: back to the checkpoint";
}
