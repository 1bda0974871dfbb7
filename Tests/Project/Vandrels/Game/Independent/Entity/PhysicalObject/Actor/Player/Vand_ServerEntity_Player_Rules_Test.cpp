// The server player's rules: the use target and the revive targets, the thought bubble, immunity and
// the damage filter, power, berserk mode and the health upgrade.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
constexpr u32 kuServerEntityPlayerRulesTovik = 2000, kuJorv_ServerEntityPlayerRules = 2001;
constexpr u32 NO_GUID_ServerEntityPlayerRules = Kelvo_Network::NO_GUID;
typedef Vand_ServerEntity_Player P_ServerEntityPlayerRules;

class Vand_ServerPlayerRules : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_pxPlayer = MakePlayer(kuServerEntityPlayerRulesTovik, VAND_CHARACTER_TYPE_TOVIK, P_ServerEntityPlayerRules::CLASSIFICATION_TOVIK);
		m_pxTwin = MakeTwin(kuServerEntityPlayerRulesTovik, VAND_CHARACTER_TYPE_TOVIK);
		m_xSavedUpgrades = Vand_PlayerUpgrades::m_xFlags;
	}
	void TearDown() override
	{
		Vand_PlayerUpgrades::m_xFlags = m_xSavedUpgrades;
		P_ServerEntityPlayerRules::s_bImmuneToDamage = false;
		P_ServerEntityPlayerRules::s_bFullPower = false;
		Vand_ServerPlayerTest::TearDown();
	}
	// The bubble messages (0x8005) the twin received, as their eight bytes.
	std::vector<std::vector<u8>> Bubbles() const
	{
		std::vector<std::vector<u8>> aaucBubbles;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : m_pxTwin->Received(Vand_Msg_ThoughtBubble::MSG_ID))
			aaucBubbles.push_back(pxReceived->m_aucPayload);
		return aaucBubbles;
	}

	Vand_ServerEntity_Player* m_pxPlayer = nullptr;
	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
	PlayerUpgradeFlagsUnion m_xSavedUpgrades{};
};

struct UsableSpec
{
	u32 m_uGuid, m_uPriority;
	bool m_bAccepts;
	u32 m_uNeeded;
};
} // namespace

// The highest priority wins strictly (ties keep the first in list order, buckets 3000 & 3 ascending),
// priority 0 is never chosen, a refusal never makes the target, and the needed character is the last
// refusal's, kept across the walk.
TEST_F(Vand_ServerPlayerRules, TheUseTargetIsTheFirstObjectOfTheHighestPriorityThatAccepts)
{
	struct Row
	{
		const char* m_szName;
		std::vector<UsableSpec> m_axObjects;
		u32 m_uTarget, m_uNeeded;
	};
	const Row axRows[] = {
		{"tie keeps the first", {{3000, 5, true, 0}, {3001, 5, true, 0}}, 3000, 0},
		{"a higher one later wins", {{3000, 5, true, 0}, {3001, 6, true, 0}}, 3001, 0},
		{"priority 0 is never chosen", {{3000, 0, true, 0}}, NO_GUID_ServerEntityPlayerRules, 0},
		{"a refusal is passed over", {{3000, 9, false, 3}, {3001, 5, true, 0}}, 3001, 3},
		{"the last refusal counts", {{3000, 5, false, 2}, {3001, 5, false, 3}, {3002, 5, false, 0}}, NO_GUID_ServerEntityPlayerRules, 3},
		{"nothing to use", {}, NO_GUID_ServerEntityPlayerRules, 0},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.m_szName);
		std::vector<Vand_ServerPlayerTest_Usable*> apxObjects;
		for (const UsableSpec& o : r.m_axObjects)
			apxObjects.push_back(new Vand_ServerPlayerTest_Usable(o.m_uGuid, o.m_uPriority, o.m_bAccepts, o.m_uNeeded));
		m_pxPlayer->m_uUseGuid = 12345;
		m_pxPlayer->Update();
		EXPECT_EQ(m_pxPlayer->m_uUseGuid, r.m_uTarget);
		EXPECT_EQ(m_pxPlayer->m_uUsableVandrelNeeded, r.m_uNeeded);
		for (Vand_ServerPlayerTest_Usable* pxObject : apxObjects)
			delete pxObject;
	}
}

// Reviving wins over using whenever an object refused; a downed partner wins over a downed buddy; the
// mob is looked at only when nothing else was found. Whatever is revived clears the needed character.
TEST_F(Vand_ServerPlayerRules, ReviveTargetsWinOverRefusingObjectsAndThePartnerOverTheBuddy)
{
	Vand_ServerEntity_Player* pxPartner = MakePlayer(kuJorv_ServerEntityPlayerRules, VAND_CHARACTER_TYPE_JORV, P_ServerEntityPlayerRules::CLASSIFICATION_JORV, {0, 0, 1});
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_JORV, false, {0.5f, 0, 1});
	Vand_ServerActor_NPC* pxMember = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, true, {-0.5f, 0, 1});
	struct Row
	{
		const char* m_szName;
		UsableSpec m_xObject;
		bool m_bPartnerDown, m_bBuddyDown, m_bMemberDown;
		u32 m_uTarget, m_uNeeded;
	};
	const Row axRows[] = {
		{"an accepting object keeps its place", {3000, 5, true, 0}, true, true, true, 3000, 0},
		{"a refusal lets the partner win", {3000, 5, false, 3}, true, true, true, kuJorv_ServerEntityPlayerRules, 0},
		{"a refusal lets the buddy win", {3000, 5, false, 3}, false, true, true, pxBuddy->GetGuid(), 0},
		{"the mob only when nothing else", {3000, 5, false, 3}, false, false, true, pxMember->GetGuid(), 0},
		{"nobody down: the bubble stays", {3000, 5, false, 3}, false, false, false, NO_GUID_ServerEntityPlayerRules, 3},
		{"no object: the mob member", {3000, 0, true, 0}, false, false, true, pxMember->GetGuid(), 0},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.m_szName);
		auto* pxObject = new Vand_ServerPlayerTest_Usable(r.m_xObject.m_uGuid, r.m_xObject.m_uPriority, r.m_xObject.m_bAccepts,
														  r.m_xObject.m_uNeeded);
		for (auto [pxActor, bDown] : {std::pair<Vand_ServerEntity_Actor*, bool>{pxPartner, r.m_bPartnerDown},
									   {pxBuddy, r.m_bBuddyDown}, {pxMember, r.m_bMemberDown}})
		{
			pxActor->m_fHealth = 100.0f;
			pxActor->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
			if (bDown)
				Down(*pxActor);
		}
		m_pxPlayer->Update();
		EXPECT_EQ(m_pxPlayer->m_uUseGuid, r.m_uTarget);
		EXPECT_EQ(m_pxPlayer->m_uUsableVandrelNeeded, r.m_uNeeded);
		delete pxObject;
	}
}

// The bubble is told only when the needed character changes: 0 -> 3 -> 3 -> 0 sends the showing
// message once (texture 6, bytes 1 to 3 zero) and then the hiding one (all zero).
TEST_F(Vand_ServerPlayerRules, TheThoughtBubbleIsToldOnlyWhenTheNeededCharacterChanges)
{
	auto* pxObject = new Vand_ServerPlayerTest_Usable(3000, 5, false, 0);
	for (const u32 uNeeded : {0u, 3u, 3u, 0u})
	{
		pxObject->m_uNeeded = uNeeded;
		m_pxPlayer->Update();
	}
	const std::vector<std::vector<u8>> aaucExpected = {{1, 0, 0, 0, 0, 0, 0, 6}, {0, 0, 0, 0, 0, 0, 0, 0}};
	EXPECT_EQ(Bubbles(), aaucExpected);
	for (const Kelvo_PhysicalObjectTest_Received* pxReceived : m_pxTwin->Received(Vand_Msg_ThoughtBubble::MSG_ID))
		EXPECT_EQ(pxReceived->m_uFrom, kuServerEntityPlayerRulesTovik);
}

// An inactive character counts its immunity down (below 0 if the step overshoots) and stops there: its
// use target and bubble stay as they were.
TEST_F(Vand_ServerPlayerRules, AnInactiveCharacterOnlyCountsItsImmunityDown)
{
	new Vand_ServerPlayerTest_Usable(3000, 5, false, 3);
	m_pxPlayer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	m_pxPlayer->m_uUseGuid = 12345;
	m_pxPlayer->m_fImmunityTimer = 0.3f;
	m_pxPlayer->Update();
	EXPECT_FLOAT_EQ(m_pxPlayer->m_fImmunityTimer, -0.2f);
	m_pxPlayer->Update();
	EXPECT_FLOAT_EQ(m_pxPlayer->m_fImmunityTimer, -0.2f) << "counted only while above 0";
	EXPECT_EQ(m_pxPlayer->m_uUseGuid, 12345u);
	EXPECT_EQ(m_pxPlayer->m_uUsableVandrelNeeded, 0u);
	EXPECT_TRUE(Bubbles().empty());
}

// No damage while the twin runs the use move; otherwise a blow flagged 0x10 passes immunity, and
// immunity (the power-up's timer or "Player.ImmuneToDamage") stops every other blow.
TEST_F(Vand_ServerPlayerRules, DamageIsFilteredByTheUseMoveAndByImmunity)
{
	struct Row
	{
		const char* m_szMove;
		bool m_bPowerUp, m_bImmuneVar;
		u32 m_uFlags;
		bool m_bHurt;
	};
	const Row axRows[] = {
		{nullptr, false, false, 0, true},
		{nullptr, true, false, 0, false},
		{nullptr, false, true, 0, false},
		{nullptr, true, false, Vand_Msg_Damage::kuKill, true},
		{"Vand_Move_Use", false, false, 0, false},
		{"Vand_Move_Use", false, false, Vand_Msg_Damage::kuKill, false},
		{"Vand_Move_Melee_Idle", false, false, 0, true},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(testing::Message() << (r.m_szMove ? r.m_szMove : "-") << " power-up " << r.m_bPowerUp << " var "
										<< r.m_bImmuneVar << " flags " << r.m_uFlags);
		m_pxTwin->SetMove(r.m_szMove);
		m_pxPlayer->m_fHealth = 100.0f;
		m_pxPlayer->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		m_pxPlayer->m_fImmunityTimer = 0.0f;
		if (r.m_bPowerUp)
		{
			m_pxPlayer->TriggerPowerUp();
			EXPECT_EQ(m_pxPlayer->m_fImmunityTimer, P_ServerEntityPlayerRules::s_fImmunityPowerupDuration);
		}
		P_ServerEntityPlayerRules::s_bImmuneToDamage = r.m_bImmuneVar;
		EXPECT_EQ(m_pxPlayer->IsImmune(), r.m_bPowerUp || r.m_bImmuneVar);
		const Vand_Msg_Damage xBlow = Blow(10.0f, 999, r.m_uFlags);
		m_pxPlayer->TakeDamageByMessage(&xBlow);
		EXPECT_EQ(m_pxPlayer->m_fHealth < 100.0f, r.m_bHurt);
	}
}

TEST_F(Vand_ServerPlayerRules, PowerIsClampedBetweenZeroAndTheInitialHealth)
{
	struct Row
	{
		f32 m_fPower, m_fAdd, m_fUse, m_fExpected;
	};
	const Row axRows[] = {{80, 30, 0, 100}, {80, 20, 0, 100}, {80, 10, 0, 90}, {20, 0, 30, 0}, {20, 0, 20, 0}, {20, 0, 5, 15}};
	for (const Row& r : axRows)
	{
		m_pxPlayer->m_fPower = r.m_fPower;
		m_pxPlayer->AddPower(r.m_fAdd);
		m_pxPlayer->UsePower(r.m_fUse);
		EXPECT_EQ(m_pxPlayer->m_fPower, r.m_fExpected) << r.m_fPower << " + " << r.m_fAdd << " - " << r.m_fUse;
	}
	P_ServerEntityPlayerRules::s_bFullPower = true;
	m_pxPlayer->Update();
	EXPECT_EQ(m_pxPlayer->m_fPower, 100.0f) << "Player.FullPower";
}

// Berserk starts at exactly half the initial health (the default percent) with the twin idle or in the
// melee idle, not below, not during another move, not twice, not without a twin.
TEST_F(Vand_ServerPlayerRules, BerserkStartsAtTheMinimumPowerOnlyFromIdle)
{
	struct Row
	{
		f32 m_fPower;
		const char* m_szMove;
		bool m_bAlready;
		bool m_bStarts;
	};
	const Row axRows[] = {
		{50.0f, nullptr, false, true},
		{49.9f, nullptr, false, false},
		{50.0f, "Vand_Move_Melee_Idle", false, true},
		{100.0f, "Vand_Move_Punch1", false, false},
		{100.0f, nullptr, true, false},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(testing::Message() << r.m_fPower << " " << (r.m_szMove ? r.m_szMove : "-") << " " << r.m_bAlready);
		m_pxTwin->m_axReceived.clear();
		m_pxTwin->SetMove(r.m_szMove);
		m_pxPlayer->m_fPower = r.m_fPower;
		m_pxPlayer->SetPlayerFlag(P_ServerEntityPlayerRules::kuBerserkModeActive, r.m_bAlready);
		m_pxPlayer->RequestBerserk();
		EXPECT_EQ(m_pxPlayer->IsBerserk(), r.m_bStarts || r.m_bAlready);
		const auto apxStarts = m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_MOVE_START);
		ASSERT_EQ(apxStarts.size(), r.m_bStarts ? 1u : 0u);
		if (!r.m_bStarts)
			continue;
		// The go-berserk move, forced, guaranteed; flags, direction and target otherwise 0.
		Vand_Msg_Move_Start xExpected;
		std::memset(static_cast<void*>(&xExpected), 0, sizeof(xExpected));
		xExpected.m_uID = Move("Vand_Move_GoBerserk");
		xExpected.m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		ASSERT_EQ(apxStarts[0]->m_aucPayload.size(), sizeof(xExpected));
		EXPECT_EQ(std::memcmp(apxStarts[0]->m_aucPayload.data(), &xExpected, sizeof(xExpected)), 0);
		EXPECT_TRUE(apxStarts[0]->m_bGuaranteed);
		EXPECT_EQ(apxStarts[0]->m_uFrom, kuServerEntityPlayerRulesTovik);
	}

	Vand_ServerEntity_Player* pxJorv = MakePlayer(kuJorv_ServerEntityPlayerRules, VAND_CHARACTER_TYPE_JORV, P_ServerEntityPlayerRules::CLASSIFICATION_JORV);
	pxJorv->m_fPower = 100.0f;
	pxJorv->RequestBerserk();
	EXPECT_FALSE(pxJorv->IsBerserk()) << "no twin";
}

// At 5 per second berserk lasts 10 s from power 50, then ends with the power at 0; a death ends it too
// and is counted.
TEST_F(Vand_ServerPlayerRules, BerserkDrainsThePowerAndEndsAtZeroOrAtDeath)
{
	m_pxPlayer->m_fPower = 50.0f;
	m_pxPlayer->RequestBerserk();
	ASSERT_TRUE(m_pxPlayer->IsBerserk());
	for (int i = 0; i < 19; ++i)
		m_pxPlayer->Update();
	EXPECT_TRUE(m_pxPlayer->IsBerserk());
	EXPECT_EQ(m_pxPlayer->m_fPower, 2.5f);
	m_pxPlayer->Update();
	EXPECT_FALSE(m_pxPlayer->IsBerserk()) << "after 10 s";
	EXPECT_EQ(m_pxPlayer->m_fPower, 0.0f);

	m_pxPlayer->SetPlayerFlag(P_ServerEntityPlayerRules::kuBerserkModeActive, true);
	const u32 uDeaths = Vand_Game_Core::s_uNumDeaths;
	m_pxPlayer->MakeDeadByMessage(nullptr);
	EXPECT_FALSE(m_pxPlayer->IsBerserk());
	EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, uDeaths + 1);
}

// The health keeps its share of the initial health: active, the character's own; inactive, its
// buddy's, the character's health staying. An initial health of 0 (blueprint data) gives the new
// initial health rather than infinity or not-a-number.
TEST_F(Vand_ServerPlayerRules, TheHealthUpgradeRescalesTheHealthOfTheCharacterOrItsBuddy)
{
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_TOVIK);
	Vand_ServerActor_NPC* pxOtherBuddy = MakeNPC(VAND_CHARACTER_TYPE_JORV);
	pxOtherBuddy->m_fHealth = 10.0f;
	struct Row
	{
		bool m_bActive;
		f32 m_fHealth, m_fInitial, m_fBuddyHealth, m_fBuddyInitial;
		u32 m_uLevel;
		f32 m_fExpectedHealth, m_fExpectedBuddyHealth;
	};
	const Row axRows[] = {
		{true, 50, 100, 40, 100, 1, 62.5f, 40},
		{true, 80, 100, 40, 100, 3, 140, 40},
		{true, 50, 0, 40, 100, 1, 125, 40},
		{false, 50, 100, 40, 100, 1, 50, 50},
		{false, 50, 100, 40, 0, 2, 50, 150},
		{false, 50, 100, 30, -5, 0, 50, 100},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(testing::Message() << "active " << r.m_bActive << " level " << r.m_uLevel << " initial " << r.m_fInitial
										<< " buddy initial " << r.m_fBuddyInitial);
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags =
			Vand_PlayerUpgrades::kuStartingFlags | r.m_uLevel << PlayerUpgradeFlagsUnion::kuHealthLevelShift;
		ASSERT_EQ(Vand_PlayerUpgrades::GetHealthLevel(), r.m_uLevel);
		m_pxPlayer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, r.m_bActive);
		m_pxPlayer->m_fHealth = r.m_fHealth;
		m_pxPlayer->m_fInitialHealth = r.m_fInitial;
		pxBuddy->m_fHealth = r.m_fBuddyHealth;
		pxBuddy->m_fInitialHealth = r.m_fBuddyInitial;
		m_pxPlayer->RefreshFromUpgrades();
		const f32 fNew = 100.0f + 25.0f * f32(r.m_uLevel);
		EXPECT_EQ(m_pxPlayer->m_fHealth, r.m_fExpectedHealth);
		EXPECT_EQ(m_pxPlayer->m_fInitialHealth, fNew);
		EXPECT_EQ(pxBuddy->m_fHealth, r.m_fExpectedBuddyHealth);
		EXPECT_EQ(pxBuddy->m_fInitialHealth, r.m_bActive ? r.m_fBuddyInitial : fNew);
	}
	EXPECT_EQ(pxOtherBuddy->m_fHealth, 10.0f) << "another character's buddy";
	EXPECT_EQ(pxOtherBuddy->m_fInitialHealth, 100.0f);
}

// The game core's upgrade message stores the upgrades, then refreshes every character: the one on
// stage rescales its own health, the one left to its buddy the buddy's.
TEST_F(Vand_ServerPlayerRules, TheUpgradeMessageRefreshesEveryCharacter)
{
	Vand_ServerEntity_Player* pxJorv = MakePlayer(kuJorv_ServerEntityPlayerRules, VAND_CHARACTER_TYPE_JORV, P_ServerEntityPlayerRules::CLASSIFICATION_JORV);
	pxJorv->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	Vand_ServerActor_NPC* pxJorvBuddy = MakeNPC(VAND_CHARACTER_TYPE_JORV);
	pxJorvBuddy->m_fHealth = 20.0f;
	m_pxPlayer->m_fHealth = 50.0f;
	Vand_MsgData_Upgrades xUpgrades{};
	xUpgrades.m_uFlags = Vand_PlayerUpgrades::kuStartingFlags | 1u << PlayerUpgradeFlagsUnion::kuHealthLevelShift;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(0x8015, sizeof(xUpgrades), 0, &xUpgrades);
	Vand_Server::MessageHandler(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(m_pxPlayer->m_fHealth, 62.5f);
	EXPECT_EQ(m_pxPlayer->m_fInitialHealth, 125.0f);
	EXPECT_EQ(pxJorv->m_fHealth, 100.0f);
	EXPECT_EQ(pxJorv->m_fInitialHealth, 125.0f);
	EXPECT_EQ(pxJorvBuddy->m_fHealth, 25.0f);
	EXPECT_EQ(pxJorvBuddy->m_fInitialHealth, 125.0f);
}
