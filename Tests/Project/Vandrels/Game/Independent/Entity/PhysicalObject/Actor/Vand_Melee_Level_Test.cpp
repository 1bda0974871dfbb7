// Melee moves end to end, in process over the real loader: a level file from the writers holding a floor,
// the character fixture (its skin, clips and table; the attacks cross the hit, flag 0x8, 0.2 s in) and a
// player character's server half; its client half comes through a test row of the client-creation table
// as a player of the least class with the combo and the radial attack as the player's move set will build
// them, its skin and table the blueprint's. Requests are scripted per frame at 60 Hz of virtual time; the
// server half records the attack messages it handles and the power it is asked to use.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee_Idle.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Radial_Attack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Vand_ClientEntity_Player Player_MeleeLevel;
typedef Tool_BlueprintChunkWriter BW;

constexpr u32 kuFighter = 2000;

// The server half: the begin-attack payloads it handles and the power it is asked to use.
class Fighter : public ServerActor
{
public:
	explicit Fighter(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), ServerActor(uGuid) {}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxActor = new Fighter(rxData.GetGuid());
		pxActor->InitialiseFromChunkBuffer(rxData.Cursor());
		s_pxLast = pxActor;
		return pxActor;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_BEGIN_MELEE || pxMsg->GetMsgID() == MSG_END_MELEE)
		{
			const u8* puc = static_cast<const u8*>(pxMsg->GetData());
			m_axAttacks.push_back({pxMsg->GetMsgID(), std::vector<u8>(puc, puc + pxMsg->GetDataSize())});
		}
		return ServerActor::HandleMessage(pxMsg);
	}
	void UsePower(f32 fPower) override { m_afPowerUsed.push_back(fPower); }
	std::vector<std::pair<u16, std::vector<u8>>> m_axAttacks;
	std::vector<f32> m_afPowerUsed;
	static inline Fighter* s_pxLast = nullptr;
};

// The client half: a player of the least class with the combo (the first punch its initial move) and
// the radial attack after the second punch; each frame the script sets its requests, its model advances
// as drawing would and its moves run.
class ScriptedPlayer : public Player_MeleeLevel
{
public:
	explicit ScriptedPlayer(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Player_MeleeLevel(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
		auto* pxPunch = new Vand_Move_Punch(m_pxMovementSystem);
		auto* pxPunch2 = new Vand_Move_Punch_Combo_2(m_pxMovementSystem);
		auto* pxPunch3 = new Vand_Move_Punch_Combo_3(m_pxMovementSystem);
		auto* pxRadial = new Vand_Move_Radial_Attack(m_pxMovementSystem);
		auto* pxStance = new Vand_Move_Melee_Idle(m_pxMovementSystem);
		pxPunch->SetNextMoves({pxStance, pxPunch2});
		pxPunch2->SetNextMoves({pxStance, pxPunch3, pxRadial});
		pxPunch3->SetNextMoves({pxStance});
		pxRadial->SetNextMoves({pxStance});
		pxStance->SetNextMoves({pxPunch});
		m_pxMovementSystem->AddInitialMove(pxPunch);
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new ScriptedPlayer(pxMsg->GetFromGuid());
		pxActor->Vand_ClientEntity_Actor::InitialiseFromUpdateMsg(pxMsg);
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	void Update() override
	{
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		const std::string xNow = pxMove ? pxMove->GetName() : "-";
		if (m_pfnScript)
			m_pfnScript(*this, xNow);
		if (Kelvo_Animation* pxModel = GetModelAnimation())
		{
			pxModel->UpdateTimers(-1.0f, false);
			m_iHitFrames += (pxModel->GetFlagsForAllAnimsLastFrame() & Vand_Move_Melee::kuAttackFlag) ? 1 : 0;
		}
		Player_MeleeLevel::Update();
		pxMove = m_pxMovementSystem->GetCurrentMove();
		const std::string xThen = pxMove ? pxMove->GetName() : "-";
		if (m_axTimeline.empty() || m_axTimeline.back() != xThen)
			m_axTimeline.push_back(xThen);
	}
	// Its server half is an actor: its updates are the actor's 140 bytes.
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return pxMsg->GetMsgID() == MSG_CLIENT_UPDATE ? Vand_ClientEntity_Actor::HandleMessage(pxMsg) : Player_MeleeLevel::HandleMessage(pxMsg);
	}
	void Ask(u32 uFlags)
	{
		for (u32 u : {kuPlayerPunch1Requested, kuPlayerPunch2Requested, kuPlayerPunch3Requested, kuRadialAttackRequested})
			SetPlayerFlag(u, (uFlags & u) != 0);
	}
	void (*m_pfnScript)(ScriptedPlayer&, const std::string&) = nullptr;
	std::vector<std::string> m_axTimeline;
	int m_iHitFrames = 0;
};

std::vector<u8> Level_MeleeLevel()
{
	BW::ActorSettings xFighter;
	xFighter.m_xName = "fighter";
	xFighter.m_xSkin = Tool_CharacterFixture::kszSkin;
	xFighter.m_xAnimTable = Tool_CharacterFixture::kszTable;
	return Vand_ActorLevelFile::Write(Vand_ActorLevelFile::Floor(), {xFighter}, {{kuFighter, "fighter", Kelvo_Vector_3(0, 0, 0), false}},
									  [](Tool_ChunkWriter& rxFile) { Tool_CharacterFixture::Write(rxFile); });
}

class Vand_MeleeLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		Fighter::s_pxLast = nullptr;
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
	}
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			RunFrame(HOST_TICKS_PER_FRAME);
	}
	static std::vector<u16> Ids(const Fighter& rxServer)
	{
		std::vector<u16> aus;
		for (const auto& rx : rxServer.m_axAttacks)
			aus.push_back(rx.first);
		return aus;
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, ServerActor::CLASSIFICATION, &Fighter::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, ServerActor::CLASSIFICATION, &ScriptedPlayer::Create};
};

// The player presses punch, then the second punch, then the third, each held until its move is current.
void ComboScript(ScriptedPlayer& rxPlayer, const std::string& xNow)
{
	if (xNow == "-")
		rxPlayer.Ask(Player_MeleeLevel::kuPlayerPunch1Requested);
	else if (xNow == "Vand_Move_Punch")
		rxPlayer.Ask(Player_MeleeLevel::kuPlayerPunch2Requested);
	else if (xNow == "Vand_Move_Punch_Combo_2")
		rxPlayer.Ask(Player_MeleeLevel::kuPlayerPunch3Requested);
	else
		rxPlayer.Ask(0);
}
// Punch, second punch, then the radial attack.
void RadialScript(ScriptedPlayer& rxPlayer, const std::string& xNow)
{
	if (xNow == "-" && rxPlayer.m_axTimeline.size() < 2)
		rxPlayer.Ask(Player_MeleeLevel::kuPlayerPunch1Requested);
	else if (xNow == "Vand_Move_Punch")
		rxPlayer.Ask(Player_MeleeLevel::kuPlayerPunch2Requested);
	else if (xNow == "Vand_Move_Punch_Combo_2")
		rxPlayer.Ask(Player_MeleeLevel::kuRadialAttackRequested);
	else
		rxPlayer.Ask(0);
}
} // namespace

// The combo runs punch, second punch, third punch, the stance and back to none, each begin-attack
// message reaching the server half on a hit frame, the punches' and the finisher's bytes as pinned.
TEST_F(Vand_MeleeLevel, TheComboRunsItsPunchesAndTheServerHearsEachHit)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_MeleeLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	auto* pxPlayer = dynamic_cast<ScriptedPlayer*>(Kelvo_Entity_Client::s_xList.Find(kuFighter));
	ASSERT_NE(pxPlayer, nullptr);
	ASSERT_NE(Fighter::s_pxLast, nullptr);
	pxPlayer->m_axTimeline.clear();
	pxPlayer->m_pfnScript = ComboScript;
	Frames(60);
	pxPlayer->m_pfnScript = nullptr;
	pxPlayer->Ask(0);
	Frames(6 * 60);
	EXPECT_EQ(pxPlayer->m_axTimeline, (std::vector<std::string>{"Vand_Move_Punch", "Vand_Move_Punch_Combo_2", "Vand_Move_Punch_Combo_3",
																  "Vand_Move_Melee_Idle", "-"}));
	const Fighter& rxServer = *Fighter::s_pxLast;
	EXPECT_GE(pxPlayer->m_iHitFrames, 3);
	EXPECT_EQ(Ids(rxServer), std::vector<u16>(size_t(pxPlayer->m_iHitFrames), ServerActor::MSG_BEGIN_MELEE)) << "one a hit frame";
	ASSERT_FALSE(rxServer.m_axAttacks.empty());
	// The punch: 30, 2, 2, pi/4, no flags, normal damage, no cost, at once; the finisher 75 and flag 0x1.
	const std::vector<u8> aucPunch = {0x41, 0xF0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x49, 0x0F, 0xDB,
									  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
	std::vector<u8> aucFinisher = aucPunch;
	aucFinisher[0] = 0x42;
	aucFinisher[1] = 0x96;
	aucFinisher[19] = 1;
	EXPECT_EQ(rxServer.m_axAttacks.front().second, aucPunch);
	EXPECT_EQ(rxServer.m_axAttacks.back().second, aucFinisher);
}

// The radial attack after the second punch: refused with 14.9 power against its cost of 15 (the second
// punch plays out into the stance), started with 15, whose begin message asks the server for 15 and
// whose end follows when it finishes.
TEST_F(Vand_MeleeLevel, TheRadialAttackNeedsItsPower)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_MeleeLevel()));
	Frames(2);
	auto* pxPlayer = dynamic_cast<ScriptedPlayer*>(Kelvo_Entity_Client::s_xList.Find(kuFighter));
	ASSERT_NE(pxPlayer, nullptr);
	ASSERT_NE(Fighter::s_pxLast, nullptr);
	for (f32 fPower : {14.9f, 15.0f})
	{
		SCOPED_TRACE(fPower);
		pxPlayer->m_axTimeline.clear();
		Fighter::s_pxLast->m_axAttacks.clear();
		Fighter::s_pxLast->m_afPowerUsed.clear();
		pxPlayer->m_fPower = fPower;
		pxPlayer->m_pfnScript = RadialScript;
		Frames(90);
		pxPlayer->m_pfnScript = nullptr;
		pxPlayer->Ask(0);
		Frames(6 * 60);
		const bool bStarted = fPower >= 15.0f;
		std::vector<std::string> axExpected = {"Vand_Move_Punch", "Vand_Move_Punch_Combo_2"};
		if (bStarted)
			axExpected.push_back("Vand_Move_Radial_Attack");
		axExpected.insert(axExpected.end(), {"Vand_Move_Melee_Idle", "-"});
		EXPECT_EQ(pxPlayer->m_axTimeline, axExpected);
		const std::vector<u16> ausIds = Ids(*Fighter::s_pxLast);
		ASSERT_FALSE(ausIds.empty());
		EXPECT_EQ(ausIds.back(), bStarted ? ServerActor::MSG_END_MELEE : ServerActor::MSG_BEGIN_MELEE);
		const std::vector<f32>& afUsed = Fighter::s_pxLast->m_afPowerUsed;
		ASSERT_FALSE(afUsed.empty());
		EXPECT_EQ(afUsed.back(), bStarted ? 15.0f : 0.0f) << "the radial attack's begin asks for its cost";
	}
}
