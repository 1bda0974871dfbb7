// Control moving between humans and buddies: the buddies a character finds, the health handed over,
// the mob's followed actor, and the per-player melee variables that follow the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
constexpr u32 kuTovik = 2000, kuJorv = 2001;
typedef Vand_ServerEntity_Player P;

class Vand_ServerPlayerOwnership : public Vand_ServerPlayerTest
{
protected:
	static std::string Entry(u16 usID, u32 uTo, u32 uFrom, const std::string& xWords = "")
	{
		char acEntry[64];
		std::snprintf(acEntry, sizeof(acEntry), "%#x to %u from %u", usID, uTo, uFrom);
		return acEntry + (xWords.empty() ? "" : ": " + xWords);
	}
	static std::string Words(std::initializer_list<u32> auWords)
	{
		std::string x;
		for (u32 u : auWords)
			x += (x.empty() ? "" : " ") + std::to_string(u);
		return x;
	}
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
};

struct MeleeVarRow
{
	const char* m_szSuffix;
	f32 Vand_Player_Metrics::* m_pfField;
	f32 m_fMax;
};
const MeleeVarRow kaxMeleeVars[] = {
	{"NormalAttackDamage", &Vand_Player_Metrics::m_fNormalPunchDamage, 100.0f},
	{"NormalAttackRange", &Vand_Player_Metrics::m_fNormalPunchRange, 10.0f},
	{"NormalAttackHeight", &Vand_Player_Metrics::m_fNormalPunchHeight, 10.0f},
	{"NormalAttackAngle", &Vand_Player_Metrics::m_fNormalPunchHalfAngle, 3.2f},
	{"PowerAttackDamage", &Vand_Player_Metrics::m_fComboEndPunchDamage, 100.0f},
	{"PowerAttackRange", &Vand_Player_Metrics::m_fComboEndPunchRange, 10.0f},
	{"PowerAttackHeight", &Vand_Player_Metrics::m_fComboEndPunchHeight, 10.0f},
	{"PowerAttackAngle", &Vand_Player_Metrics::m_fComboEndPunchHalfAngle, 3.2f},
	{"UnblockableAttackDamage", &Vand_Player_Metrics::m_fComboEndJumpDamage, 100.0f},
	{"UnblockableAttackRange", &Vand_Player_Metrics::m_fComboEndJumpRange, 10.0f},
	{"UnblockableAttackHeight", &Vand_Player_Metrics::m_fComboEndJumpHeight, 10.0f},
	{"UnblockableAttackAngle", &Vand_Player_Metrics::m_fComboEndJumpHalfAngle, 3.2f},
	{"RadialAttackDamage", &Vand_Player_Metrics::m_fRadialAttackDamage, 100.0f},
	{"RadialAttackRange", &Vand_Player_Metrics::m_fRadialAttackRange, 10.0f},
	{"RadialAttackHeight", &Vand_Player_Metrics::m_fRadialAttackHeight, 10.0f},
	{"JumpAttackDamage", &Vand_Player_Metrics::m_fJumpAttackDamage, 100.0f},
	{"JumpAttackRange", &Vand_Player_Metrics::m_fJumpAttackRange, 10.0f},
	{"JumpAttackHeight", &Vand_Player_Metrics::m_fJumpAttackHeight, 10.0f},
	{"JumpAttackAngle", &Vand_Player_Metrics::m_fJumpAttackHalfAngle, 3.2f},
};
} // namespace

// Each search walks the whole buddy list and keeps the last match in list order (buckets by GUID);
// the other buddy is one of any other type.
TEST_F(Vand_ServerPlayerOwnership, TheBuddiesAreTheLastMatchesInListOrder)
{
	P* pxTovik = MakePlayer(kuTovik, VAND_CHARACTER_TYPE_TOVIK, P::CLASSIFICATION_TOVIK);
	EXPECT_EQ(pxTovik->FindOwnBuddy(), nullptr);
	EXPECT_EQ(pxTovik->FindOtherBuddy(), nullptr);
	std::vector<Vand_ServerActor_NPC*> apxBuddies;
	for (VAND_CHARACTER_TYPE eType : {VAND_CHARACTER_TYPE_TOVIK, VAND_CHARACTER_TYPE_JORV, VAND_CHARACTER_TYPE_TOVIK,
									  VAND_CHARACTER_TYPE_HALDA})
		apxBuddies.push_back(MakeNPC(eType));
	Vand_ServerActor_NPC *pxLastTovik = nullptr, *pxLastOther = nullptr;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
		(xIt.GetCurrent()->m_eCharacterType == VAND_CHARACTER_TYPE_TOVIK ? pxLastTovik : pxLastOther) = xIt.GetCurrent();
	EXPECT_EQ(pxTovik->FindOwnBuddy(), pxLastTovik);
	EXPECT_EQ(pxTovik->FindOtherBuddy(), pxLastOther);
	EXPECT_NE(pxLastTovik, nullptr);
	EXPECT_NE(pxLastOther, nullptr);
}

// Handed to its buddy, a character gives it its initial health, health and last damage time; at
// 0.005 the buddy is dazed and sent the forced knockdown-dazed move. Taking it back, the character
// takes the health and time but keeps its own initial health.
TEST_F(Vand_ServerPlayerOwnership, HealthTravelsWithTheHandOverAndADownedCharacterLeavesADownedBuddy)
{
	P* pxTovik = MakePlayer(kuTovik, VAND_CHARACTER_TYPE_TOVIK, P::CLASSIFICATION_TOVIK);
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_TOVIK);
	Vand_ServerActor_NPC* pxOther = MakeNPC(VAND_CHARACTER_TYPE_JORV);
	for (const f32 fHealth : {40.0f, 0.01f, 0.005f})
	{
		SCOPED_TRACE(fHealth);
		s_axServerTrace.clear();
		pxBuddy->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		pxTovik->m_fInitialHealth = 125.0f;
		pxTovik->m_fHealth = fHealth;
		pxTovik->m_fLastDamageTime = 7.0f;
		pxTovik->SyncToBuddy();
		EXPECT_EQ(pxBuddy->m_fInitialHealth, 125.0f);
		EXPECT_EQ(pxBuddy->m_fHealth, fHealth);
		EXPECT_EQ(pxBuddy->m_fLastDamageTime, 7.0f);
		const bool bDowned = fHealth < 0.01f;
		EXPECT_EQ(pxBuddy->IsDazed(), bDowned);
		const std::vector<std::string> axExpected = {
			Entry(Vand_ServerEntity_Actor::MSG_MOVE_START, pxBuddy->GetGuid(), kuTovik,
				  Words({0, Kelvo_GetHashID("Vand_Move_KnockdownDazed"), 0x80000000u, 0, 0, 0, 0, 0, 0}))};
		EXPECT_EQ(s_axServerTrace, bDowned ? axExpected : std::vector<std::string>{});
	}
	EXPECT_EQ(pxOther->m_fHealth, 100.0f) << "another character's buddy";

	pxBuddy->m_fHealth = 60.0f;
	pxBuddy->m_fInitialHealth = 80.0f;
	pxBuddy->m_fLastDamageTime = 9.0f;
	pxTovik->SyncFromBuddy();
	EXPECT_EQ(pxTovik->m_fHealth, 60.0f);
	EXPECT_EQ(pxTovik->m_fLastDamageTime, 9.0f);
	EXPECT_EQ(pxTovik->m_fInitialHealth, 125.0f);
}

// Every member in the mob (and only those) is told the followed actor in bytes 8 to 11, the rest 0;
// a member stores it, and a payload shorter than 16 bytes changes nothing.
TEST_F(Vand_ServerPlayerOwnership, TheMobIsToldWhomToFollowAndRemembersIt)
{
	P* pxHalda = MakePlayer(kuTovik, VAND_CHARACTER_TYPE_HALDA, P::CLASSIFICATION_HALDA);
	Vand_ServerActor_NPC* pxMember = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
	Vand_ServerActor_NPC* pxLeft = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true);
	pxLeft->SetIsInMob(false);
	pxHalda->SetMobToFollowActor(4321);
	EXPECT_EQ(s_axServerTrace, (std::vector<std::string>{Entry(Vand_Msg_MobFollow::MSG_ID, pxMember->GetGuid(), kuTovik,
																Words({0, 0, 4321, 0}))}));
	EXPECT_EQ(pxMember->m_uMobFollowGuid, 4321u);
	EXPECT_EQ(pxLeft->m_uMobFollowGuid, Kelvo_Network::NO_GUID);

	const u8 aucShort[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x39, 0, 0, 0};
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_MobFollow::MSG_ID, sizeof(aucShort), 0, aucShort);
	EXPECT_TRUE(pxMember->HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(pxMember->m_uMobFollowGuid, 4321u);
	EXPECT_TRUE(pxMember->CanSwitch());
}

// The nineteen variables point into the character's own metrics with their own maxima (minimum 0.1);
// registering again first removes the old names, so an owner change leaves none of the old prefix;
// "Player2." serves every owner but 1000; the variables go with the character.
TEST_F(Vand_ServerPlayerOwnership, TheMeleeVariablesFollowTheOwnerAndAreNeverRegisteredTwice)
{
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(kuTovik, VAND_CHARACTER_TYPE_TOVIK);
	pxTwin->AddActivePlayerCommands(1000);
	pxTwin->AddActivePlayerCommands(1000);
	EXPECT_EQ(pxTwin->m_uActivePlayerCommandsGuid, 1000u);
	f32 fValue = 0.2f;
	for (const MeleeVarRow& r : kaxMeleeVars)
	{
		const std::string xName = std::string("Player1.Melee.") + r.m_szSuffix;
		SCOPED_TRACE(xName);
		EXPECT_FALSE(IsRegistered(std::string("Player2.Melee.") + r.m_szSuffix));
		Test_ConsoleRun(xName + " " + std::to_string(fValue));
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, fValue);
		Test_ConsoleRun(xName + " " + std::to_string(r.m_fMax));
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, r.m_fMax);
		Test_ConsoleRun(xName + " " + std::to_string(r.m_fMax + 0.5f));
		Test_ConsoleRun(xName + " 0.05");
		EXPECT_FLOAT_EQ(pxTwin->m_xMetrics.*r.m_pfField, r.m_fMax) << "outside 0.1 to the maximum";
		fValue += 0.1f;
	}
	EXPECT_FALSE(IsRegistered("Player1.Melee.RadialAttackPowerCost"));
	EXPECT_FALSE(IsRegistered("Player2.Melee.RadialAttackPowerCost"));

	for (const u32 uOwner : {1001u, 1005u})
	{
		pxTwin->AddActivePlayerCommands(uOwner);
		EXPECT_FALSE(IsRegistered("Player1.Melee.NormalAttackDamage")) << uOwner;
		EXPECT_TRUE(IsRegistered("Player2.Melee.NormalAttackDamage")) << uOwner;
	}
	pxTwin->RemoveActivePlayerCommands();
	EXPECT_EQ(pxTwin->m_uActivePlayerCommandsGuid, Kelvo_Network::NO_GUID);
	EXPECT_FALSE(IsRegistered("Player2.Melee.JumpAttackAngle"));

	pxTwin->AddActivePlayerCommands(1000);
	delete pxTwin;
	EXPECT_FALSE(IsRegistered("Player1.Melee.JumpAttackAngle")) << "gone with the character";
}
