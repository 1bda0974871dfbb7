// Damage reactions end to end, in process over the real loader: a level file from the writers holding a
// floor, a walker blueprint and two active actors, one that can die and one that cannot. Their client
// halves come through a test row of the client-creation table with the reaction chain as the actor
// builders will give it (heavy flinch, landing, lying dazed, getting up) and take their server halves'
// updates. Blows reach the server halves as damage messages; frames of virtual time run the entity
// update, the physics step and the client updates.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor ServerActor;
typedef Tool_BlueprintChunkWriter BW;

constexpr u32 kuMortal = 520, kuDowned = 521;
constexpr u32 kuTable = 0x7AB1E300;
// The entries the chain plays: 0.5 s clips, the dazed loop a second.
constexpr u32 kauEntries[] = {41, 45, 46, 47};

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
	}
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxActor = new ReactingActor(pxMsg->GetFromGuid());
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		pxActor->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		pxActor->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable);
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE)
			return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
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
};

std::vector<u8> Level()
{
	BW::ActorSettings xMortal, xDowned;
	xMortal.m_xName = "mortal";
	xMortal.m_xSkin = xDowned.m_xSkin = Test_AnimationRig::kszSkin;
	xMortal.m_bCanDie = true;
	xDowned.m_xName = "downed";
	return Vand_ActorLevelFile::Write(Vand_ActorLevelFile::Floor(), {xMortal, xDowned},
									  {{kuMortal, "mortal", Kelvo_Vector_3(-2, 0, 0)}, {kuDowned, "downed", Kelvo_Vector_3(2, 0, 0)}});
}

class Vand_ReactionsLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_pxRig = new Test_AnimationRig;
		std::vector<Tool_HierarchyWriter::Anim> axClips;
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable, 64, 1);
		for (u32 uEntry : kauEntries)
		{
			const std::string xName = "r" + std::to_string(uEntry);
			axClips.push_back(Test_AnimationRig::Clip(xName, {{{0, 0}}}, uEntry == 46 ? 1.0f : 0.5f));
			pxTable->WriteEntry(0, uEntry, 0, Kelvo_GetHashID(xName.c_str()));
		}
		pxTable->m_uNoOfWeaponStates = 1;
		m_pxRig->Load(axClips);
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		delete m_pxRig;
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

	Test_AnimationRig* m_pxRig = nullptr;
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
	ASSERT_TRUE(m_xWorld.LoadBytes(Level()));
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
