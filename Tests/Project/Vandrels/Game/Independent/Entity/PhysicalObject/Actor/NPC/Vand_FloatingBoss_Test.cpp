// The floating bosses Dorvenna and Morvantides: their bodies, their flinch choices by damage type,
// their twins made by the classifications' client rows, and the fire blast from a marker of the twin's
// model (and its dropping, with the message pool as it was, when the twin or marker is missing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Dorvenna.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Morvantides.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Dorvenna.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Morvantides.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuMarker = 0x37284A12u;

std::vector<Vand_Msg_CreateProjectile> g_axBossLaunches;
bool RecordBossLaunch(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID && pxMsg->To == pxMsg->From)
		if (const auto* pxLaunch = pxMsg->GetPayload<Vand_Msg_CreateProjectile>())
			g_axBossLaunches.push_back(*pxLaunch);
	return false;
}

// A twin whose model is placed at its position with no turn.
class BossTwin : public Vand_MovingClientActorTwin
{
public:
	explicit BossTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_MovingClientActorTwin(uGuid) {}
};

class Vand_FloatingBoss : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		g_axBossLaunches.clear();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordBossLaunch;
	}
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
		Vand_ActorTest::TearDown();
	}
	// An active boss at the place with health 100 (its own body, as made).
	template <class T> static T* MakeBoss(u32 uGuid, const V& xAt = {0, 0, 0})
	{
		auto* pxBoss = new T(uGuid);
		SetUpActor(*pxBoss, VAND_CHARACTER_TYPE_GENERIC_ACTOR, xAt, false);
		return pxBoss;
	}
	static int LiveMessages() { return Kelvo_Network::s_pxMessagePool->GetNumAllocated(); }
	static Vand_Message_NPC_ClientUpdate FirstUpdate()
	{
		Vand_Message_NPC_ClientUpdate xUpdate;
		std::memset(static_cast<void*>(&xUpdate), 0, sizeof(xUpdate));
		xUpdate.m_xAnimSequenceData = Quor_Gamescene_AnimSequenceData();
		xUpdate.m_fInitialHealth = 100.0f;
		xUpdate.m_uActorFlags = Vand_Message_Actor_ClientUpdate::kuIsActive;
		xUpdate.m_uSkinID = Kelvo_GetHashID(kszSkin);
		xUpdate.m_eCharacterType = u32(VAND_CHARACTER_TYPE_GENERIC_ACTOR);
		xUpdate.m_uUseGuid = 999u;
		xUpdate.m_iCurrentDialogueNameIndex = -1;
		return xUpdate;
	}
};
} // namespace

// Each boss floats (its body feels no gravity) on a sphere proxy, with its own classification and
// animation table; each classification's client row makes an NPC twin of its own class, filed among the
// NPCs (where the bosses' health bar looks for Dorvenna).
TEST_F(Vand_FloatingBoss, BodiesTablesAndTwins)
{
	auto* pxDorvenna = MakeBoss<Vand_ServerActor_Dorvenna>(500);
	auto* pxMorvantides = MakeBoss<Vand_ServerActor_Morvantides>(501);
	const struct
	{
		Vand_ServerActor_FloatingBoss* m_pxBoss;
		u16 m_usClassification;
		u32 m_uTable;
	} axCases[] = {{pxDorvenna, 0x8023, 0x4775C7CBu}, {pxMorvantides, 0x8026, 0x22CCB979u}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.m_usClassification);
		EXPECT_EQ(c.m_pxBoss->GetClassification(), c.m_usClassification);
		EXPECT_EQ(c.m_pxBoss->m_uAnimTableHashID, c.m_uTable);
		ASSERT_NE(c.m_pxBoss->m_pxDynamicObject, nullptr);
		EXPECT_FALSE(c.m_pxBoss->m_pxDynamicObject->FeelsGravity());
		EXPECT_EQ(c.m_pxBoss->m_pxDynamicObject->GetCollisionProxy(), COLLISION_PROXY_SPHERE);
		EXPECT_TRUE(DeliverClientUpdate(c.m_usClassification, c.m_pxBoss->GetGuid(), Payload(FirstUpdate())));
		const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(c.m_pxBoss->GetGuid());
		ASSERT_NE(pxTwin, nullptr);
		EXPECT_EQ(pxTwin->GetClassification(), c.m_usClassification);
	}
	EXPECT_NE(dynamic_cast<const Vand_ClientActor_Dorvenna*>(Vand_ClientActor_NPC::FindNPC(500)), nullptr);
	EXPECT_NE(dynamic_cast<const Vand_ClientActor_Morvantides*>(Vand_ClientActor_NPC::FindNPC(501)), nullptr);
}

// Dorvenna's twin holds her four flinches, none of them starting on its own; the heavy one is followed
// by the recovery.
TEST_F(Vand_FloatingBoss, DorvennasTwinHasHerFlinchMoves)
{
	MakeBoss<Vand_ServerActor_Dorvenna>(510);
	EXPECT_TRUE(DeliverClientUpdate(Vand_ClientActor_Dorvenna::CLASSIFICATION, 510, Payload(FirstUpdate())));
	Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(510);
	ASSERT_NE(pxTwin, nullptr);
	Vand_Movement_System& rxMoves = *pxTwin->m_pxMovementSystem;
	for (const char* szMove : {"Vand_NPC_Move_HoverDamageHeavy", "Vand_NPC_Move_HoverDamageRecover", "Vand_NPC_Move_FlyDamageMedium",
							   "Vand_NPC_Move_HoverDamageMedium"})
	{
		const Vand_Move* pxMove = rxMoves.GetMove(Move(szMove));
		ASSERT_NE(pxMove, nullptr) << szMove;
		EXPECT_EQ(rxMoves.m_xInitialMoveList.Find(pxMove), nullptr) << szMove;
	}
	const Vand_Move* pxHeavy = rxMoves.GetMove(Move("Vand_NPC_Move_HoverDamageHeavy"));
	ASSERT_EQ(pxHeavy->GetNextMoveCount(), 1u);
	EXPECT_EQ(pxHeavy->GetNextMove(0), rxMoves.GetMove(Move("Vand_NPC_Move_HoverDamageRecover")));
	MakeBoss<Vand_ServerActor_Morvantides>(511);
	EXPECT_TRUE(DeliverClientUpdate(Vand_ClientActor_Morvantides::CLASSIFICATION, 511, Payload(FirstUpdate())));
	ASSERT_NE(Vand_ClientActor_NPC::FindNPC(511), nullptr);
	EXPECT_EQ(Vand_ClientActor_NPC::FindNPC(511)->m_pxMovementSystem->GetMove(Move("Vand_NPC_Move_HoverDamageHeavy")), nullptr);
}

// Dorvenna's flinch by damage type: a gum shot flies her aside while a gamescene is the top of her
// brain and hovers her aside otherwise (no behaviour, or another on top), Tovik's ball knocks her
// heavily, and a punch or any other blow does not make her flinch. Morvantides flinches by the NPC's
// rule (a light blow, a light flinch).
TEST_F(Vand_FloatingBoss, DorvennasFlinchTable)
{
	const bool bHadPool = Quor_Project_Brain::s_pxBehaviourMempool != nullptr;
	Quor_Project_Brain::DetermineLargestBehaviourSize();
	Quor_Project_Brain::InitialiseMempools();
	auto* pxDorvenna = MakeBoss<Vand_ServerActor_Dorvenna>(520);
	Quor_Project_Brain& rxBrain = *pxDorvenna->m_pxBrain;
	Quor_Behaviour* pxSaved = rxBrain.m_pxFirstBehaviour;
	Quor_Behaviour* pxGamescene = rxBrain.CreateBehaviour(Quor_Behaviour::TYPE_GAMESCENE, nullptr);
	Quor_Behaviour* pxOther = rxBrain.CreateBehaviour(1012, nullptr);
	ASSERT_NE(pxGamescene, nullptr);
	ASSERT_NE(pxOther, nullptr);
	const u32 uFly = Move("Vand_NPC_Move_FlyDamageMedium"), uHover = Move("Vand_NPC_Move_HoverDamageMedium"),
			  uHeavy = Move("Vand_NPC_Move_HoverDamageHeavy");
	const struct
	{
		u32 m_eType;
		Quor_Behaviour* m_pxTop;
		u32 m_uMove;
	} axCases[] = {{VAND_DT_GUMMI, pxGamescene, uFly},	  {VAND_DT_GUMMI, nullptr, uHover},	  {VAND_DT_GUMMI, pxOther, uHover},
				   {VAND_DT_TOVIKBALL, pxGamescene, uHeavy}, {VAND_DT_TOVIKBALL, nullptr, uHeavy}, {VAND_DT_NORMAL, pxGamescene, 0},
				   {VAND_DT_NORMAL, nullptr, 0},			  {VAND_DT_MOB, nullptr, 0},			  {0xFFFFu, nullptr, 0}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.m_eType << (c.m_pxTop == pxGamescene ? " under a gamescene" : ""));
		rxBrain.m_pxFirstBehaviour = c.m_pxTop;
		const Vand_Msg_Damage xBlow = Blow(90.0f, 999, 0, c.m_eType);
		EXPECT_EQ(pxDorvenna->ChooseDamageFlinchMove(&xBlow), c.m_uMove);
	}
	rxBrain.m_pxFirstBehaviour = pxSaved;
	rxBrain.DestroyBehaviour(pxGamescene);
	rxBrain.DestroyBehaviour(pxOther);

	auto* pxMorvantides = MakeBoss<Vand_ServerActor_Morvantides>(521);
	const Vand_Msg_Damage xPunch = Blow(1.0f);
	EXPECT_EQ(pxMorvantides->ChooseDamageFlinchMove(&xPunch), pxMorvantides->Vand_ServerActor_NPC::ChooseDamageFlinchMove(&xPunch));
	EXPECT_EQ(pxMorvantides->ChooseDamageFlinchMove(&xPunch), Move("Vand_Move_LightFlinch"));
	if (!bHadPool)
		Quor_Project_Brain::ShutdownMempools();
}

// A blast leaves from the marker of the twin's model, kind 17 with no target, at 15 m/s with power
// 1.5, aimed 0.3 higher than the point; a point at the marker itself sends it straight up. Without a
// twin, or with a twin whose model lacks the marker, nothing is sent and the message pool is as it
// was.
TEST_F(Vand_FloatingBoss, FireFromTheMarker)
{
	auto* pxBoss = MakeBoss<Vand_ServerActor_Morvantides>(530, V(0, -5, 0));
	const int iBefore = LiveMessages();
	pxBoss->Fire(V(0, 0, 10), kuMarker);
	EXPECT_TRUE(g_axBossLaunches.empty()) << "no twin";
	EXPECT_EQ(LiveMessages(), iBefore);

	auto* pxTwin = new BossTwin(530);
	pxTwin->SetSkin(AddRiggedSkin("boss_marked", {kuMarker}));
	pxTwin->Kelvo_Entity_Renderable::TeleportTo(V(2, -5, 1), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	Kelvo_Entity_System::BeginRender();
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	V xMarker;
	ASSERT_TRUE(pxTwin->GetShapeInstance().GetMarkerLocationFromHash(kuMarker, &xMarker, nullptr, true, -1));

	pxBoss->Fire(V(0, 0, 0), 0x12345678u);
	EXPECT_TRUE(g_axBossLaunches.empty()) << "no such marker";
	EXPECT_EQ(LiveMessages(), iBefore);

	const V xAhead = xMarker + V(0, 0.3f, 4.0f);
	const struct
	{
		V m_xDestination;
		V m_xDirection;
	} axCases[] = {{xMarker, V(0, -1, 0)}, {xAhead, V(0, 0, 1)}, {xMarker + V(3, 0.3f, 4), V(0.6f, 0, 0.8f)}};
	for (const auto& c : axCases)
	{
		g_axBossLaunches.clear();
		pxBoss->Fire(c.m_xDestination, kuMarker);
		ASSERT_EQ(g_axBossLaunches.size(), 1u);
		const Vand_Msg_CreateProjectile& rxLaunch = g_axBossLaunches[0];
		EXPECT_EQ(u32(rxLaunch.m_eType), u32(VAND_PROJECTILE_DORVENNA_FIRE));
		EXPECT_EQ(u32(rxLaunch.m_uTargetGuid), 999u);
		EXPECT_EQ(rxLaunch.m_xPosition.Get(), xMarker);
		const V xDirection = rxLaunch.m_xDirection.Get();
		EXPECT_NEAR(xDirection.x, c.m_xDirection.x, 1e-5f);
		EXPECT_NEAR(xDirection.y, c.m_xDirection.y, 1e-5f);
		EXPECT_NEAR(xDirection.z, c.m_xDirection.z, 1e-5f);
		EXPECT_EQ(f32(rxLaunch.m_fSpeed), 15.0f);
		EXPECT_EQ(f32(rxLaunch.m_fPower), 1.5f);
	}
	EXPECT_EQ(LiveMessages(), iBefore);
}

// A boss whose health runs out (the floating ones and the ape) takes the physical object's death
// only: none of the character's death handling, so no power pickups however its drops are set (a
// plain character so set drops two).
TEST_F(Vand_FloatingBoss, DeathIsThePhysicalObjectsOnly)
{
	const auto Drops = [] {
		size_t uCount = 0;
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_PickupObject> xIt(Vand_ServerEntity_PickupObject::s_xList); !xIt.Done(); xIt.Next())
			++uCount;
		return uCount;
	};
	const auto Kill = [](Vand_ServerActor_NPC& rxNPC) {
		rxNPC.SetChunkedFlag(Vand_ServerActor_NPC::kuCanDie, true);
		rxNPC.m_uPowerDropType = 1;
		rxNPC.m_uMinNumberOfPowerDrops = 2;
		rxNPC.m_uMaxNumberOfPowerDrops = 2;
		const Vand_Msg_Damage xKill = Blow(500.0f);
		rxNPC.MakeDeadByMessage(&xKill);
	};
	Kill(*MakeBoss<Vand_ServerActor_Dorvenna>(540));
	Kill(*MakeBoss<Vand_ServerActor_Morvantides>(541));
	Kill(*MakeBoss<Vand_ServerActor_ZazizadoDed>(543));
	EXPECT_EQ(Drops(), 0u);
	auto* pxPlain = new Vand_ServerActor_NPC(542, -1);
	SetUpActor(*pxPlain, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0), true);
	Kill(*pxPlain);
	EXPECT_EQ(Drops(), 2u);
}
