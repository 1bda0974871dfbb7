// One human switching between the level's two characters over the real client halves: the owner
// messages hide the character left and show the one taken, and move the first player's melee
// variables into the metrics of the character now owned, registered once.
#include <string>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
constexpr u32 NO_GUID_PlayerSwitchLevel = Kelvo_Network::NO_GUID;

class Vand_PlayerSwitchLevel : public Vand_PlayerLevelTest
{
protected:
	// Whether the console holds the variable (a second registration of the name is refused).
	static bool IsRegistered(const std::string& xName)
	{
		const std::u16string xWide = Test_Widen(xName);
		f32 fProbe = 0.0f;
		if (!Kelvo_CommandConsole::AddVar(xWide.c_str(), &fProbe, 0.0f, 1.0f, Kelvo_CommandConsole::REMOVE_AT_RESET, 0))
			return true;
		Kelvo_CommandConsole::RemoveVar(xWide.c_str());
		return false;
	}
	static f32 Damage(u32 uGuid) { return Client(uGuid)->m_xMetrics.m_fNormalPunchDamage; }
};
} // namespace

// Tovik to Jorv, back and to Jorv again: after each switch "Player1.Melee." sets the taken
// character's metrics and leaves the other's as they were, and no "Player2." name exists.
TEST_F(Vand_PlayerSwitchLevel, TheMeleeVariablesFollowEachSwitch)
{
	StartPlayers({{0, kusTovik}, {1, kusJorv, Kelvo_Vector_3(3.0f, 0.0f, 0.0f)}}, 1);
	Frames(1);
	ASSERT_TRUE(Client(2000) && Client(2001));
	EXPECT_EQ(Client(2000)->m_uActivePlayerCommandsGuid, 1000u);
	EXPECT_EQ(Client(2001)->m_uActivePlayerCommandsGuid, NO_GUID_PlayerSwitchLevel);
	const struct
	{
		u32 m_uFrom, m_uTo;
		f32 m_fDamage;
	} axSwitches[] = {{2000, 2001, 42.0f}, {2001, 2000, 43.0f}, {2000, 2001, 44.0f}};
	for (const auto& s : axSwitches)
	{
		SCOPED_TRACE(std::to_string(s.m_uFrom) + " to " + std::to_string(s.m_uTo));
		EXPECT_TRUE(Server(s.m_uTo)->SetUnderHumanControl(1000, Server(s.m_uFrom), true));
		Frames(1);
		EXPECT_EQ(Server(s.m_uFrom)->m_uOwnerGUID, NO_GUID_PlayerSwitchLevel);
		EXPECT_EQ(Server(s.m_uTo)->m_uOwnerGUID, 1000u);
		EXPECT_TRUE(Client(s.m_uFrom)->IsInvisible());
		EXPECT_FALSE(Client(s.m_uTo)->IsInvisible());
		EXPECT_EQ(Client(s.m_uFrom)->m_uActivePlayerCommandsGuid, NO_GUID_PlayerSwitchLevel);
		EXPECT_EQ(Client(s.m_uTo)->m_uActivePlayerCommandsGuid, 1000u);
		const f32 fLeft = Damage(s.m_uFrom);
		Test_ConsoleRun("Player1.Melee.NormalAttackDamage " + std::to_string(s.m_fDamage));
		EXPECT_EQ(Damage(s.m_uTo), s.m_fDamage);
		EXPECT_EQ(Damage(s.m_uFrom), fLeft);
		EXPECT_FALSE(IsRegistered("Player2.Melee.NormalAttackDamage"));
	}
}
