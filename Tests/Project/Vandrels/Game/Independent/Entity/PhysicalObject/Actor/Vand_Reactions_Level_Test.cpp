// Damage reactions, use and melee end to end, in process over the real loader: a level file from the
// writers holding a floor, the character fixture (its skin, clips and table), walker blueprints and four
// active actors: one that can die, one that cannot, and between them a Jorv-type actor with a Tovik-type
// one 1.5 m in front of it. Their client halves come through a test row of the client-creation table
// with the reaction chain as the actor builders will give it (heavy flinch, landing, lying dazed,
// getting up), a death volume's move, the revive, the use and a test melee move, and take their server
// halves' updates. Blows reach the server halves as damage messages, move starts the client halves as
// their senders' messages; frames of virtual time run the entity update, the physics step and the
// client updates.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_ReviveBuddy.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Use.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Tool_BlueprintChunkWriter BW;

typedef Tool_CharacterFixture Fixture;

constexpr u32 kuMortal = 520, kuDowned = 521, kuJorv_ReactionsLevel = 522, kuReactionsLevelTovik = 523;
// Jorv's place, and the Tovik-type actor's 1.5 m in front of it (+Z).
constexpr f32 kfJorvX = 0.75f, kfTovikZ = 1.5f;

// A melee move of the test's: the punch's clip, whose hit (flag 0x8) the melee base reports to the
// server half; started only by its message.
constexpr const char* kszTestMelee = "Test_Move_Melee";
constexpr u32 kuPunchEntry = 30;
class TestMelee : public Vand_Move_Melee
{
public:
	explicit TestMelee(Vand_Movement_System* pxParent) : Vand_Move_Melee(pxParent, Kelvo_GetHashID(kszTestMelee))
	{
		m_uAnimID = kuPunchEntry;
	}
};

// The client half: the reaction chain on the rig's model; it takes every update of its server half
// (health, dazed, whether it can die) and advances its model as drawing would.
class ReactingActor : public Vand_MovingClientActorTwin
{
public:
	explicit ReactingActor(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_MovingClientActorTwin(uGuid)
	{
		auto* pxFlinch = new Vand_Move_HeavyFlinch(m_pxMovementSystem);
		auto* pxLand = new Vand_Move_KnockdownLand(m_pxMovementSystem);
		auto* pxDazed = new Vand_Move_KnockdownDazed(m_pxMovementSystem);
		auto* pxGetUp = new Vand_Move_KnockdownGetUp(m_pxMovementSystem);
		pxFlinch->SetNextMoves({pxLand});
		pxLand->SetNextMoves({pxDazed});
		pxDazed->SetNextMoves({pxGetUp});
		new Vand_Move_DeathVolume(m_pxMovementSystem);
		new Vand_Move_ReviveBuddy(m_pxMovementSystem);
		new Vand_Move_Use(m_pxMovementSystem);
		new TestMelee(m_pxMovementSystem);
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new ReactingActor(pxMsg->GetFromGuid());
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		pxActor->SetSkin(Kelvo_GetHashID(Fixture::kszSkin));
		pxActor->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(Fixture::kszTable));
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE)
			return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
		if (pxMsg->GetMsgID() == Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT)
			if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Teleport>())
				m_axTeleports.push_back({pxData->m_xPosition.Get(), pxData->m_xOrientation.Get()});
		return Vand_MovingClientActorTwin::HandleMessage(pxMsg);
	}
	void Update() override
	{
		if (Kelvo_Animation* pxModel = GetModelAnimation())
			pxModel->UpdateTimers(-1.0f, false);
		Vand_MovingClientActorTwin::Update();
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		const std::string xName = pxMove ? pxMove->GetName() : "-";
		if (m_axTimeline.empty() || m_axTimeline.back().first != xName)
			m_axTimeline.push_back({xName, 0});
		++m_axTimeline.back().second;
		if (Kelvo_Animation* pxModel = GetModelAnimation())
			m_afAlpha.push_back(pxModel->m_xRGBA.m_fA);
	}
	std::vector<std::pair<std::string, int>> m_axTimeline; // each move in turn, with its frames
	std::vector<f32> m_afAlpha;
	std::vector<std::pair<Kelvo_Vector_3, Kelvo_Quat>> m_axTeleports; // its server half's, as told
};

// The server half of a usable object: the messages its user sends it.
class Lever : public Kelvo_Entity_Server
{
public:
	explicit Lever(u32 uGuid) : Kelvo_Entity_Server(uGuid) { Classification = Vand_ClientEntity_Interactive::CLASSIFICATION; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		m_ausSeen.push_back(pxMsg->GetMsgID());
		return true;
	}
	std::vector<u16> m_ausSeen;
};

// The others are civilians; with bJorvHostile the Jorv-type actor's blueprint is hostile to them.
// rxMore writes more entities into the level.
std::vector<u8> Level_ReactionsLevel(bool bJorvHostile = false, std::function<void(Tool_ChunkWriter&)> rxMore = {})
{
	BW::ActorSettings xMortal = Fixture::Actor("mortal"), xDowned = Fixture::Actor("downed"), xJorv = Fixture::Actor("jorv"),
					  xTovik = Fixture::Actor("tovik");
	xMortal.m_bCanDie = true;
	if (bJorvHostile)
		xJorv.m_aiReactions[VAND_ALLEGIANCE_CIVILIAN] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	xJorv.m_iCharacterType = VAND_CHARACTER_TYPE_JORV;
	xTovik.m_iCharacterType = VAND_CHARACTER_TYPE_TOVIK;
	return Vand_ActorLevelFile::Write(Vand_ActorLevelFile::Floor(), {xMortal, xDowned, xJorv, xTovik},
									  {{kuMortal, "mortal", Kelvo_Vector_3(-2, 0, 0)},
									   {kuDowned, "downed", Kelvo_Vector_3(2, 0, 0)},
									   {kuJorv_ReactionsLevel, "jorv", Kelvo_Vector_3(kfJorvX, 0, 0)},
									   {kuReactionsLevelTovik, "tovik", Kelvo_Vector_3(0, 0, kfTovikZ)}},
									  [&](Tool_ChunkWriter& rxFile) {
										  Fixture::Write(rxFile);
										  if (rxMore)
											  rxMore(rxFile);
									  });
}

class Vand_ReactionsLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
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
	// A blow of the damage from the front (the server half's own handling, as any sender's message).
	static void Blow(u32 uTo, f32 fDamage)
	{
		Vand_Msg_Damage xBlow{};
		xBlow.m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, -1.0f));
		xBlow.m_fDamage = fDamage;
		xBlow.m_uSourceEntity = 999;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xBlow), 0, &xBlow);
		pxMsg->SetToGuid(uTo);
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static ReactingActor* Client(u32 uGuid) { return dynamic_cast<ReactingActor*>(Kelvo_Entity_Client::s_xList.Find(uGuid)); }
	static std::vector<std::string> Moves(const ReactingActor& rxActor)
	{
		std::vector<std::string> ax;
		for (const auto& rx : rxActor.m_axTimeline)
			ax.push_back(rx.first);
		return ax;
	}
	static int FramesOf(const ReactingActor& rxActor, const char* szMove)
	{
		for (const auto& rx : rxActor.m_axTimeline)
			if (rx.first == szMove)
				return rx.second;
		return 0;
	}

	// A move's start message to the client half, as its sender gives it (forced).
	static void StartMove(ReactingActor& rxActor, const char* szMove, const std::vector<u8>& aucTail = {}, u32 uSize = 36)
	{
		std::vector<u8> auc(uSize, 0);
		const u32 auWords[3] = {0u, Kelvo_GetHashID(szMove), 0x80000000u};
		for (u32 w = 0; w < 3; ++w)
			for (u32 b = 0; b < 4; ++b)
				auc[4 * w + b] = u8(auWords[w] >> (24 - 8 * b));
		std::copy(aucTail.begin(), aucTail.end(), auc.begin() + 36);
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Move::MSG_MOVE_START, u16(auc.size()), 0, auc.data());
		ASSERT_NE(pxMsg, nullptr);
		pxMsg->SetToGuid(rxActor.GetGuid());
		EXPECT_TRUE(rxActor.HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// Big-endian words.
	static std::vector<u8> Words(std::initializer_list<u32> auWords)
	{
		std::vector<u8> auc;
		for (u32 u : auWords)
			for (u32 b = 0; b < 4; ++b)
				auc.push_back(u8(u >> (24 - 8 * b)));
		return auc;
	}
	static u32 Bits(f32 f)
	{
		u32 u;
		std::memcpy(&u, &f, 4);
		return u;
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, ServerActor::CLASSIFICATION, &ReactingActor::Create};
};
} // namespace

// 75 damage knocks the actor that can die down: the heavy flinch, the landing, two seconds dazed and
// getting up, no longer dazed; a killing blow then runs the chain to lying dazed, fading with the dazed
// loop, and switches it off. The actor that cannot die lies downed for 10 s and gets up with its health
// restored.
TEST_F(Vand_ReactionsLevel, BlowsKnockDownKillAndDownTheLevelsActors)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	ReactingActor* pxMortal = Client(kuMortal);
	ReactingActor* pxDowned = Client(kuDowned);
	ASSERT_NE(pxMortal, nullptr);
	ASSERT_NE(pxDowned, nullptr);
	ServerActor* pxMortalServer = ServerActor::FindEntity(kuMortal);
	ServerActor* pxDownedServer = ServerActor::FindEntity(kuDowned);
	ASSERT_NE(pxMortalServer, nullptr);
	ASSERT_NE(pxDownedServer, nullptr);
	EXPECT_TRUE(pxMortalServer->CanDie());
	EXPECT_FALSE(pxDownedServer->CanDie());
	pxMortal->m_axTimeline.clear();
	pxDowned->m_axTimeline.clear();

	Blow(kuMortal, 75.0f);
	Blow(kuDowned, 150.0f);
	Frames(1);
	EXPECT_FLOAT_EQ(pxMortalServer->m_fHealth, 25.0f);
	EXPECT_TRUE(pxMortalServer->IsDazed());
	Frames(6 * 60);
	const std::vector<std::string> axChain = {"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand", "Vand_Move_KnockdownDazed",
											  "Vand_Move_KnockdownGetUp", "-"};
	EXPECT_EQ(Moves(*pxMortal), axChain);
	EXPECT_NEAR(FramesOf(*pxMortal, "Vand_Move_HeavyFlinch"), 18, 1) << "0.3 s";
	EXPECT_NEAR(FramesOf(*pxMortal, "Vand_Move_KnockdownDazed"), 120, 2) << "2.0 s";
	EXPECT_FALSE(pxMortalServer->IsDazed()) << "up again";
	EXPECT_FLOAT_EQ(pxMortalServer->m_fHealth, 25.0f);

	// The killing blow.
	pxMortal->m_axTimeline.clear();
	pxMortal->m_afAlpha.clear();
	Blow(kuMortal, 50.0f);
	Frames(5 * 60);
	EXPECT_LE(pxMortalServer->m_fHealth, 0.0f);
	EXPECT_EQ(Moves(*pxMortal), (std::vector<std::string>{"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand",
															"Vand_Move_KnockdownDazed", "-"}))
		<< "the dead do not get up";
	ASSERT_FALSE(pxMortal->m_afAlpha.empty());
	f32 fLeast = 1.0f;
	for (f32 f : pxMortal->m_afAlpha)
		fLeast = std::min(fLeast, f);
	EXPECT_LT(fLeast, 0.05f) << "faded with the dazed loop";
	EXPECT_FALSE(pxMortalServer->IsActive()) << "switched off";

	// The actor that cannot die: downed, lying 10 s, then up with its health restored.
	EXPECT_EQ(Moves(*pxDowned).front(), "Vand_Move_HeavyFlinch");
	Frames(6 * 60);
	EXPECT_EQ(Moves(*pxDowned), axChain);
	EXPECT_NEAR(FramesOf(*pxDowned, "Vand_Move_KnockdownDazed"), 600, 2) << "10 s";
	EXPECT_FALSE(pxDownedServer->IsDazed());
	EXPECT_GT(pxDownedServer->m_fHealth, 1.0f) << "health restored";
}

// The actor that cannot die falls into a death volume (its start message as the volume sends it): the
// fall loops for 2.0 s, dazed meanwhile, and it is put back at the volume's respawn point facing its
// heading, no longer dazed: its server half takes the teleport and tells its client half once.
TEST_F(Vand_ReactionsLevel, AFallDeathPutsTheActorBackAtTheRespawnPoint)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	ReactingActor* pxDowned = Client(kuDowned);
	ASSERT_NE(pxDowned, nullptr);
	ServerActor* pxServer = ServerActor::FindEntity(kuDowned);
	ASSERT_NE(pxServer, nullptr);
	pxDowned->m_axTimeline.clear();
	const Kelvo_Vector_3 xRespawn(4.0f, 0.0f, -3.0f);
	const f32 fHeading = 1.0f;
	StartMove(*pxDowned, "Vand_Move_DeathVolume",
			  Words({VAND_DEATHVOLUMETYPE_FALL, Bits(xRespawn.x), Bits(xRespawn.y), Bits(xRespawn.z), Bits(fHeading)}), 56);
	Frames(1);
	EXPECT_TRUE(pxServer->IsDazed()) << "dazed while it falls";
	Frames(3 * 60);
	EXPECT_EQ(Moves(*pxDowned), (std::vector<std::string>{"Vand_Move_DeathVolume", "-"}));
	EXPECT_NEAR(FramesOf(*pxDowned, "Vand_Move_DeathVolume"), 120, 2) << "the fall loops 2.0 s";
	EXPECT_FALSE(pxServer->IsDazed());
	ASSERT_EQ(pxDowned->m_axTeleports.size(), 1u);
	const auto& [xAt, xOri] = pxDowned->m_axTeleports.front();
	EXPECT_NEAR((xAt - xRespawn).Magnitude(), 0.0f, 1e-4f);
	EXPECT_NEAR(2.0f * std::atan2(xOri.y, xOri.w), fHeading, 1e-4f) << "facing the heading";
	EXPECT_GT(pxServer->m_fHealth, 0.0f) << "not killed";
}

// A falling death volume of the level around the downed actor sends it through the fall and puts it
// back at the first active respawn point of its list (an inactive one before it passed over), facing
// that point's heading; while it falls, dazed, the volume leaves it alone, and once back it stays.
TEST_F(Vand_ReactionsLevel, ADeathVolumeOfTheLevelPutsTheActorBackAtItsFirstActivePoint)
{
	const Kelvo_Vector_3 xRespawn(4.0f, 0.0f, -3.0f);
	const f32 fHeading = 1.0f;
	auto Extra = [&](Tool_ChunkWriter& rxFile) {
		Tool_SpawnerWriter::StartPoint xOff, xOn;
		xOff.m_uFlags = 0;
		xOn.m_afPosition[0] = xRespawn.x;
		xOn.m_afPosition[2] = xRespawn.z;
		xOn.m_afOrientation[0] = xOn.m_afOrientation[8] = std::cos(fHeading);
		xOn.m_afOrientation[2] = std::sin(fHeading);
		xOn.m_afOrientation[6] = -std::sin(fHeading);
		Tool_EntityChunkWriter::WriteEntity(rxFile, 540, Tool_PlayerWriter::kusRespawnClassification, 0,
											Tool_PlayerWriter::RespawnRecord(0, xOff));
		Tool_EntityChunkWriter::WriteEntity(rxFile, 541, Tool_PlayerWriter::kusRespawnClassification, 0,
											Tool_PlayerWriter::RespawnRecord(0, xOn));
		Tool_GameObjectWriter::DeathVolume xVolume;
		xVolume.m_auRespawnPoints = {540, 541};
		xVolume.m_afPosition[0] = 2.0f;
		xVolume.m_axBoxes[0].m_afBounds[2] = -3.0f;
		xVolume.m_uType = VAND_DEATHVOLUMETYPE_FALL;
		Tool_EntityChunkWriter::WriteEntity(rxFile, 542, 0x8016, 0, Tool_GameObjectWriter::WriteDeathVolume(4, xVolume));
	};
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel(false, Extra)));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	ReactingActor* pxDowned = Client(kuDowned);
	ASSERT_NE(pxDowned, nullptr);
	Frames(3 * 60);
	EXPECT_EQ(Moves(*pxDowned).front(), "Vand_Move_DeathVolume");
	EXPECT_NEAR(FramesOf(*pxDowned, "Vand_Move_DeathVolume"), 120, 3) << "one fall, not restarted";
	ASSERT_EQ(pxDowned->m_axTeleports.size(), 1u);
	const auto& [xAt, xOri] = pxDowned->m_axTeleports.front();
	EXPECT_NEAR((xAt - xRespawn).Magnitude(), 0.0f, 1e-4f);
	EXPECT_NEAR(2.0f * std::atan2(xOri.y, xOri.w), fHeading, 1e-4f) << "facing the point's heading";
	for (const u32 uOther : {kuMortal, kuJorv_ReactionsLevel, kuReactionsLevelTovik})
		EXPECT_TRUE(Client(uOther)->m_axTeleports.empty()) << uOther;
}

// A Tovik-type actor knocked down stays down, dazed, until the Jorv-type actor beside it revives it: its
// server half finds it revivable and starts the revive on its saviour, who walks up, plays the revive
// and restores its health (0x801E); then it gets up, no longer dazed.
TEST_F(Vand_ReactionsLevel, ADownedTovikIsRevivedByJorv)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	ReactingActor* pxTovik = Client(kuReactionsLevelTovik);
	ReactingActor* pxJorv = Client(kuJorv_ReactionsLevel);
	ASSERT_NE(pxTovik, nullptr);
	ASSERT_NE(pxJorv, nullptr);
	ServerActor* pxTovikServer = ServerActor::FindEntity(kuReactionsLevelTovik);
	ServerActor* pxJorvServer = ServerActor::FindEntity(kuJorv_ReactionsLevel);
	ASSERT_NE(pxTovikServer, nullptr);
	ASSERT_NE(pxJorvServer, nullptr);
	EXPECT_EQ(pxTovik->m_eCharacterType, VAND_CHARACTER_TYPE_TOVIK);
	pxTovik->m_axTimeline.clear();
	pxJorv->m_axTimeline.clear();

	Blow(kuReactionsLevelTovik, 150.0f);
	Frames(5 * 60);
	EXPECT_EQ(Moves(*pxTovik), (std::vector<std::string>{"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand",
														  "Vand_Move_KnockdownDazed"}))
		<< "still down after five seconds";
	EXPECT_TRUE(pxTovikServer->IsDazed());
	EXPECT_GT(pxTovikServer->m_fHealth, 0.0f);
	EXPECT_LE(pxTovikServer->m_fHealth, ServerActor::kfRevivableHealth);

	ASSERT_TRUE(pxTovikServer->CanBeRevived(pxJorvServer));
	pxJorv->m_axTimeline.clear();
	pxTovikServer->Revive(pxJorvServer);
	Frames(3 * 60);
	EXPECT_EQ(Moves(*pxJorv), (std::vector<std::string>{"Vand_Move_ReviveBuddy", "-"}));
	EXPECT_NEAR(FramesOf(*pxJorv, "Vand_Move_ReviveBuddy"), 30, 2) << "the revive's 0.5 s";
	EXPECT_FLOAT_EQ(pxTovikServer->m_fHealth, pxTovikServer->m_fInitialHealth) << "restored";
	EXPECT_EQ(Moves(*pxTovik), (std::vector<std::string>{"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand",
														  "Vand_Move_KnockdownDazed", "Vand_Move_KnockdownGetUp", "-"}));
	EXPECT_FALSE(pxTovikServer->IsDazed());
}

// The test melee move on the Jorv-type actor: when its punch clip crosses the hit, the melee base tells
// the server half, whose fan (2 m, a quarter turn either side of its heading, +Z) hurts the Tovik-type
// actor 1.5 m in front of it once, by a punch; the actors beside it are outside the fan. The fan
// measures its targets' bodies by the extents of their box types.
TEST_F(Vand_ReactionsLevel, AMeleeMovesHitMakesTheFanHurtTheActorInFrontOnce)
{
	const Vand_ActorExtentsScope xExtents;
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel(true)));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	Frames(2);
	ReactingActor* pxJorv = Client(kuJorv_ReactionsLevel);
	ASSERT_NE(pxJorv, nullptr);
	pxJorv->m_axTimeline.clear();
	StartMove(*pxJorv, kszTestMelee);
	Frames(60);
	ASSERT_FALSE(pxJorv->m_axTimeline.empty());
	EXPECT_EQ(pxJorv->m_axTimeline.back().first, "-") << "the punch is over";
	EXPECT_NEAR(pxJorv->m_axTimeline.front().second, 30, 2) << "the punch clip's 0.5 s";
	for (const auto& [uGuid, fHealth] : {std::pair<u32, f32>{kuReactionsLevelTovik, 100.0f - Vand_Damage_System::s_fPunchDamage},
										 {kuMortal, 100.0f},
										 {kuDowned, 100.0f},
										 {kuJorv_ReactionsLevel, 100.0f}})
	{
		const ServerActor* pxServer = ServerActor::FindEntity(uGuid);
		ASSERT_NE(pxServer, nullptr) << uGuid;
		EXPECT_FLOAT_EQ(pxServer->m_fHealth, fHealth) << uGuid;
	}
}

// The Jorv-type actor uses an object whose use origin is 10 units behind it: it walks there in 2.0 s,
// triggers the object once on arrival and, the use over, tells it so (124).
TEST_F(Vand_ReactionsLevel, AUseWalksToTheObjectTriggersItOnceAndEnds)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ReactionsLevel()));
	Frames(2);
	ReactingActor* pxJorv = Client(kuJorv_ReactionsLevel);
	ASSERT_NE(pxJorv, nullptr);
	constexpr u32 kuLever = 530;
	const Kelvo_Vector_3 xOrigin(kfJorvX, 0.0f, -10.0f);
	auto* pxLever = new Lever(kuLever);
	auto* pxLeverClient = new Vand_ClientEntity_Interactive(kuLever);
	pxLeverClient->m_xOriginPos = xOrigin;
	pxLeverClient->m_xOriginOri = Kelvo_Matrix_3x3(-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f); // facing -Z
	pxJorv->m_axTimeline.clear();
	StartMove(*pxJorv, "Vand_Move_Use", Words({kuLever, 0u}), 44);
	int iFrames = 0;
	for (; iFrames < 3 * 60 && pxLever->m_ausSeen.empty(); ++iFrames)
		Frames(1);
	EXPECT_NEAR(iFrames, 120, 2) << "10 units at 5 a second";
	EXPECT_NEAR((pxJorv->GetCurrentPosition() - xOrigin).Magnitude(), 0.0f, 0.05f) << "at the use origin";
	EXPECT_NEAR(pxJorv->GetCurrentOrientation().e33, -1.0f, 1e-3f) << "facing the origin's way";
	Frames(60);
	EXPECT_EQ(pxLever->m_ausSeen, (std::vector<u16>{Vand_Move_Use::MSG_TRIGGER, Vand_Move_Use::MSG_USE_FINISHED}));
	EXPECT_EQ(Moves(*pxJorv), (std::vector<std::string>{"Vand_Move_Use", "-"}));
	delete pxLeverClient; // an unclassified client entity: the level's end leaves it
}
