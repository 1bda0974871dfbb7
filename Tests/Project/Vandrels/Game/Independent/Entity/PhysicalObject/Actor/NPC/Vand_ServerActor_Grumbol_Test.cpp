// The Grumbol boss over the real message layer: its construction (flaps on their markers, flap 0
// armed, the switch parked), the flap states as a timeline of hits, switch uses and game time, the
// projectile rules of the boss and its flaps, the laser target message, the lasers' eyes and scatter,
// and the factory and client rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_GrumbolFlap.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_GrumbolFlap.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Vand_ServerActor_Grumbol Grumbol;
typedef Kelvo_Vector_3 V;
constexpr u32 kuBoss = 800;

// The boss with the laser launches it sends itself kept instead of made into projectiles.
class RecordingGrumbol : public Grumbol
{
public:
	explicit RecordingGrumbol(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Grumbol(uGuid) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID)
		{
			m_axLaunches.push_back(*pxMsg->GetPayload<Vand_Msg_CreateProjectile>());
			return true;
		}
		return Grumbol::HandleMessage(pxMsg);
	}
	std::vector<Vand_Msg_CreateProjectile> m_axLaunches;
};

class Vand_Grumbol : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		AddBlocks(3);
	}
	// A boss whose wire events 10121 to 10123 fire blocks 0 to 2, with a brain that only records.
	static RecordingGrumbol* MakeBoss()
	{
		auto* pxBoss = new RecordingGrumbol(kuBoss);
		GiveBrain(*pxBoss);
		pxBoss->m_fHealth = 100.0f;
		Vand_PhysicalObjectTest_Object::SetEventsOf(*pxBoss, {{10121, 0}, {10122, 1}, {10123, 2}});
		return pxBoss;
	}
	// Damage of the type from the sender, handed to the entity; its answer.
	static bool Hit(Kelvo_Entity& rxTo, u32 uFrom, u32 uType = VAND_DT_PROJECTILE, u32 uSource = 999)
	{
		Vand_Msg_Damage xDamage = Blow(10.0f, uSource, 0, uType);
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xDamage), 0, &xDamage);
		pxMsg->To = rxTo.GetGuid();
		pxMsg->From = uFrom;
		const bool bHandled = rxTo.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	// One boss update of the game time given.
	static void Step(Grumbol& rxBoss, f32 fSeconds = 0.1f)
	{
		Kelvo_Timers::s_fGameTime = fSeconds;
		rxBoss.Update();
	}
	static GRUMBOL_FLAP_STATE State(const Grumbol& rxBoss, u32 i) { return rxBoss.m_xFlaps[i].m_eState; }
	// The armed flap opened by two hits and brought to the open state.
	static void Open(Grumbol& rxBoss, u32 i)
	{
		Hit(rxBoss, rxBoss.m_xFlaps[i].m_uFlapGuid);
		Hit(rxBoss, rxBoss.m_xFlaps[i].m_uFlapGuid);
		ASSERT_EQ(State(rxBoss, i), GRUMFS_OPENING);
		Step(rxBoss);
		ASSERT_EQ(State(rxBoss, i), GRUMFS_OPEN);
	}
	// A user starting and then finishing with the switch.
	static void UseSwitch(Grumbol& rxBoss)
	{
		Vand_ServerEntity_Interactive* pxSwitch = Vand_ServerEntity_Interactive::FindEntity(rxBoss.m_uSwitchGuid);
		ASSERT_NE(pxSwitch, nullptr);
		pxSwitch->m_uUser = 2000;
		Step(rxBoss);
		pxSwitch->m_uUser = 999;
		Step(rxBoss);
	}
	static bool HitBodyLive(const Grumbol& rxBoss, u32 i)
	{
		return rxBoss.m_xFlaps[i].m_pxPhysicsObject && !rxBoss.m_xFlaps[i].m_pxPhysicsObject->IsIgnore();
	}
};
} // namespace

// Three flaps hang on their markers with their angles, only flap 0's hit body is live, the switch
// waits hidden out of the way; the body sphere and the four boxes belong to the boss.
TEST_F(Vand_Grumbol, ConstructionArmsFlapZeroAndParksTheSwitch)
{
	RecordingGrumbol* pxBoss = MakeBoss();
	EXPECT_EQ(pxBoss->GetClassification(), 0x8021);
	EXPECT_EQ(pxBoss->m_uSkinID, 0xfd1ca1c8u);
	EXPECT_EQ(pxBoss->m_uAnimTableHashID, 0xfd1ca1c8u);
	EXPECT_TRUE(pxBoss->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin);
	EXPECT_EQ(pxBoss->m_uCurrentSelectedTargetGuid, 999u);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 0u);
	ASSERT_NE(pxBoss->m_pxPhysicsObjects[0], nullptr);
	EXPECT_EQ(pxBoss->m_pxPhysicsObjects[0]->GetCollisionProxy(), COLLISION_PROXY_SPHERE);
	for (u32 i = 1; i < Grumbol::kuNumPhysicsObjects; ++i)
		EXPECT_EQ(pxBoss->m_pxPhysicsObjects[i], nullptr);
	const f32 afAngles[] = {1.2f, 2.25f, 1.5f};
	for (u32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		const Grumbol_Flap& rxFlap = pxBoss->m_xFlaps[i];
		const Vand_ServerEntity_GrumbolFlap* pxFlap = Vand_ServerEntity_GrumbolFlap::FindEntity(rxFlap.m_uFlapGuid);
		ASSERT_NE(pxFlap, nullptr);
		EXPECT_EQ(pxFlap->GetClassification(), 0x8028);
		EXPECT_EQ(pxFlap->m_fHealth, 100.0f);
		EXPECT_EQ(pxFlap->m_uSkinID, Grumbol::s_xGrumbolFlapTable[i].m_uSkin);
		EXPECT_EQ(pxFlap->m_uParentGuid, kuBoss);
		EXPECT_EQ(pxFlap->m_uParentMarkerHashID, Grumbol::s_xGrumbolFlapTable[i].m_uMarker);
		EXPECT_EQ(rxFlap.m_fFlapAngle, afAngles[i]);
		EXPECT_EQ(rxFlap.m_eState, GRUMFS_CLOSED);
		ASSERT_NE(rxFlap.m_pxPhysicsObject, nullptr);
		EXPECT_EQ(rxFlap.m_pxPhysicsObject->GetCollisionProxy(), COLLISION_PROXY_OBB);
		EXPECT_EQ(HitBodyLive(*pxBoss, i), i == 0);
		ASSERT_NE(pxBoss->m_pxCollisionObjects[i], nullptr);
	}
	ASSERT_NE(pxBoss->m_pxCollisionObjects[3], nullptr);
	EXPECT_EQ(pxBoss->m_pxCollisionObjects[3]->m_xBoundingBox.MaxX, 2.0f);
	EXPECT_EQ(pxBoss->m_pxCollisionObjects[0]->m_xBoundingBox.MaxZ, 1.75f);
	const Vand_ServerEntity_Interactive* pxSwitch = Vand_ServerEntity_Interactive::FindEntity(pxBoss->m_uSwitchGuid);
	ASSERT_NE(pxSwitch, nullptr);
	EXPECT_EQ(pxSwitch->m_uSkinID, Grumbol::kuSwitchSkin);
	EXPECT_EQ(pxSwitch->GetPosition(), V(0, 1000, 0));
	EXPECT_TRUE(pxSwitch->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden);
	EXPECT_EQ(pxBoss->GetKilledFlapCount(), 0u);
}

// Two hits from the armed flap open it; a hit sent by another flap counts for nobody; a third hit on
// the open flap changes nothing. Left alone for 10 s of game time it closes, and its count restarts.
TEST_F(Vand_Grumbol, TwoHitsOpenTheArmedFlapAndTenSecondsCloseIt)
{
	RecordingGrumbol* pxBoss = MakeBoss();
	const u32 uFlap0 = pxBoss->m_xFlaps[0].m_uFlapGuid, uFlap1 = pxBoss->m_xFlaps[1].m_uFlapGuid;
	EXPECT_TRUE(Hit(*pxBoss, uFlap1));
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 0u) << "flap 1 is not armed";
	EXPECT_TRUE(Hit(*pxBoss, 999));
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 0u);
	EXPECT_TRUE(Hit(*pxBoss, uFlap0));
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 1u);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_CLOSED);
	EXPECT_TRUE(Hit(*pxBoss, uFlap0));
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_OPENING);
	EXPECT_EQ(pxBoss->m_fHealth, 100.0f) << "projectiles never hurt the boss";
	Step(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_OPEN);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 1u);
	EXPECT_EQ(pxBoss->m_xFlaps[0].m_fOpenTimer, 10.0f);
	EXPECT_TRUE(Hit(*pxBoss, uFlap0));
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 2u) << "an open flap takes no hits; the count is kept while open";
	for (int i = 0; i < 9; ++i)
		Step(*pxBoss, 1.0f);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_OPEN) << "1 s still to go";
	Step(*pxBoss, 1.0f);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_CLOSING);
	Step(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_CLOSED);
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 0u);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 0u);
	EXPECT_TRUE(Fired().empty());
	Hit(*pxBoss, uFlap0);
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 1u) << "the closed flap counts again";
}

// A use counts only from its start to its end: the wire is ripped, the flap parked and dead, its
// event fired and the next flap armed; a use still going when the time runs out closes the flap
// normally. After the third flap the open state stays 3 and three flaps are counted dead.
TEST_F(Vand_Grumbol, UsingTheSwitchKillsTheFlapAndArmsTheNext)
{
	RecordingGrumbol* pxBoss = MakeBoss();
	Clear();
	Open(*pxBoss, 0);
	Vand_ServerEntity_Interactive* pxSwitch = Vand_ServerEntity_Interactive::FindEntity(pxBoss->m_uSwitchGuid);
	ASSERT_NE(pxSwitch, nullptr);
	pxSwitch->m_uUser = 2000;
	Step(*pxBoss);
	EXPECT_EQ(pxBoss->m_uSwitchInUseState, 1u);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_OPEN) << "a use still going";
	pxSwitch->m_uUser = 999;
	Step(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_DEAD);
	EXPECT_EQ(pxBoss->m_uSwitchInUseState, 0u);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 2u);
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 0u);
	EXPECT_EQ(pxBoss->GetKilledFlapCount(), 1u);
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	const Vand_ServerEntity_GrumbolFlap* pxFlap0 = Vand_ServerEntity_GrumbolFlap::FindEntity(pxBoss->m_xFlaps[0].m_uFlapGuid);
	ASSERT_NE(pxFlap0, nullptr);
	EXPECT_EQ(pxFlap0->m_uParentGuid, 999u);
	EXPECT_EQ(pxFlap0->GetPosition(), V(0, 1000, 0));
	EXPECT_FALSE(HitBodyLive(*pxBoss, 0));
	EXPECT_TRUE(HitBodyLive(*pxBoss, 1));
	EXPECT_FALSE(pxSwitch->IsActive());
	EXPECT_EQ(pxSwitch->GetPosition(), V(0, 1000, 0));

	// Flap 1: a user still at the switch when the 10 s run out.
	Open(*pxBoss, 1);
	pxSwitch->m_uUser = 2000;
	for (int i = 0; i < 10; ++i)
		Step(*pxBoss, 1.0f);
	EXPECT_EQ(State(*pxBoss, 1), GRUMFS_CLOSING);
	Step(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 1), GRUMFS_CLOSED);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 0u);
	pxSwitch->m_uUser = 999;

	Clear();
	Open(*pxBoss, 1);
	UseSwitch(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 1), GRUMFS_DEAD);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 2u);
	Open(*pxBoss, 2);
	UseSwitch(*pxBoss);
	EXPECT_EQ(State(*pxBoss, 2), GRUMFS_DEAD);
	EXPECT_EQ(Fired(), (std::vector<u16>{1, 2}));
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 3u);
	EXPECT_EQ(pxBoss->GetKilledFlapCount(), 3u);
	Step(*pxBoss);
	EXPECT_EQ(pxBoss->m_uFlapOpenState, 3u);
	EXPECT_TRUE(Hit(*pxBoss, pxBoss->m_xFlaps[2].m_uFlapGuid)) << "no closed flap: still handled";
}

// A flap passes a projectile's hit on to the boss with itself as sender and takes no damage; other
// damage stops at the flap. Damage without a payload is refused; 0x801a names the laser target.
TEST_F(Vand_Grumbol, FlapsForwardProjectilesAndTheTargetMessageSelects)
{
	RecordingGrumbol* pxBoss = MakeBoss();
	Vand_ServerEntity_GrumbolFlap* pxFlap0 = Vand_ServerEntity_GrumbolFlap::FindEntity(pxBoss->m_xFlaps[0].m_uFlapGuid);
	ASSERT_NE(pxFlap0, nullptr);
	EXPECT_TRUE(Hit(*pxFlap0, 999, VAND_DT_NORMAL));
	EXPECT_EQ(pxBoss->m_uFlapHitCount, 0u) << "only projectiles go on";
	EXPECT_TRUE(Hit(*pxFlap0, 999));
	EXPECT_TRUE(Hit(*pxFlap0, 999));
	EXPECT_EQ(State(*pxBoss, 0), GRUMFS_OPENING);
	EXPECT_EQ(pxFlap0->m_fHealth, 100.0f);
	EXPECT_EQ(pxBoss->m_fHealth, 100.0f);

	EXPECT_FALSE(Deliver(*pxBoss, Vand_Msg_Damage::MSG_ID));
	EXPECT_FALSE(Deliver(*pxBoss, Grumbol::MSG_SELECT_TARGET));
	EXPECT_EQ(pxBoss->m_uCurrentSelectedTargetGuid, 999u);
	EXPECT_TRUE(Deliver(*pxBoss, Grumbol::MSG_SELECT_TARGET, {0, 0, 0x01, 0x02}));
	EXPECT_EQ(pxBoss->m_uCurrentSelectedTargetGuid, 0x0102u);
	EXPECT_EQ(pxBoss->ChooseDamageFlinchMove(nullptr), 0u);
}

// Lasers leave the two eyes in turn, aimed at the point moved by -3 + 6 d on X (the second draw) and Z (the first),
// 0.3 higher; kind 16, no target, speed 30, power 0.3. Without the twin, or without the eye marker,
// nothing is sent.
TEST_F(Vand_Grumbol, LasersAlternateEyesAndScatterByTwoDraws)
{
	RecordingGrumbol* pxBoss = MakeBoss();
	pxBoss->FireLaser(V(0, 0, 10));
	EXPECT_TRUE(pxBoss->m_axLaunches.empty()) << "no twin";

	const u32 uSkin = AddRiggedSkin("grumbol_eyes", {Grumbol::kauEyeMarkers[0], Grumbol::kauEyeMarkers[1]});
	auto* pxTwin = new Vand_ClientActor_Grumbol(kuBoss);
	pxTwin->m_bClientControlsShapeSkinAndAnim = true;
	pxTwin->SetSkin(uSkin);
	Kelvo_Animation* pxModel = pxTwin->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	pxModel->GetSkin()->MarkerPoint[0].Position = V(1, 0, 0);
	pxModel->GetSkin()->MarkerPoint[1].Position = V(-1, 0, 0);
	pxModel->UpdateTimers(-1.0f, false);
	pxModel->Render(V(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1),
					Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
	V xEyes[2];
	ASSERT_TRUE(pxTwin->GetShapeInstance().GetMarkerLocationFromHash(Grumbol::kauEyeMarkers[0], &xEyes[0], nullptr, true, -1));
	ASSERT_TRUE(pxTwin->GetShapeInstance().GetMarkerLocationFromHash(Grumbol::kauEyeMarkers[1], &xEyes[1], nullptr, true, -1));
	ASSERT_NE(xEyes[0], xEyes[1]);

	const Kelvo_RandomGenerator xSaved = Kelvo_Random::s_xSharedGenerator;
	Kelvo_Random::s_xSharedGenerator.Seed(1234, 5678);
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	int iFirstEye = -1;
	for (int iShot = 0; iShot < 3; ++iShot)
	{
		SCOPED_TRACE(iShot);
		const f32 d1 = xCopy.NextUnit(), d2 = xCopy.NextUnit();
		pxBoss->FireLaser(V(4, 2, 20));
		ASSERT_EQ(pxBoss->m_axLaunches.size(), size_t(iShot + 1));
		const Vand_Msg_CreateProjectile& rxLaunch = pxBoss->m_axLaunches.back();
		const V xStart = rxLaunch.m_xPosition.Get();
		// The counter is one for every boss of the program: in a fresh program the first shot leaves
		// 0x149817b0; here each shot leaves the other eye than the one before.
		if (iShot == 0)
			iFirstEye = (xStart - xEyes[0]).Magnitude() < 1e-4f ? 0 : 1;
		EXPECT_LT((xStart - xEyes[(iFirstEye + iShot) % 2]).Magnitude(), 1e-4f);
		V xAim = V(4 - 3 + 6 * d2, 2, 20 - 3 + 6 * d1) - xStart;
		xAim.y -= 0.3f;
		xAim.Normalise();
		EXPECT_LT((rxLaunch.m_xDirection.Get() - xAim).Magnitude(), 1e-4f);
		EXPECT_EQ(u32(rxLaunch.m_eType), u32(VAND_PROJECTILE_GRUMBOL_LASER));
		EXPECT_EQ(u32(rxLaunch.m_uTargetGuid), 999u);
		EXPECT_EQ(f32(rxLaunch.m_fSpeed), 30.0f);
		EXPECT_EQ(f32(rxLaunch.m_fPower), 0.3f);
	}
	Kelvo_Random::s_xSharedGenerator = xSaved;

	pxModel->GetSkin()->MarkerPoint[0].uNameHash = 1;
	pxModel->GetSkin()->MarkerPoint[1].uNameHash = 2;
	pxBoss->FireLaser(V(0, 0, 10));
	EXPECT_EQ(pxBoss->m_axLaunches.size(), 3u) << "no eye marker";
}

// The rows: the boss and the flap in the level factory, their twins made from client updates.
TEST_F(Vand_Grumbol, FactoryAndClientRows)
{
	EXPECT_NE(Kelvo_Chunk_Entity::s_xProjectServerCreators.Get(0x8021), nullptr);
	EXPECT_NE(Kelvo_Chunk_Entity::s_xProjectServerCreators.Get(0x8028), nullptr);
	std::vector<u8> aucUpdate(sizeof(Vand_Message_NPC_ClientUpdate), 0);
	EXPECT_TRUE(DeliverClientUpdate(0x8021, 810, aucUpdate));
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(810);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->GetClassification(), 0x8021);
	EXPECT_EQ(pxTwin->GetCurrentAnimTablePage(), 0u);

	auto* pxFlap = Vand_ServerEntity_GrumbolFlap::Create();
	const Vand_ClientEntity_GrumbolFlap* pxFlapTwin = Vand_ClientEntity_GrumbolFlap::FindEntity(pxFlap->GetGuid());
	ASSERT_NE(pxFlapTwin, nullptr) << "the first client update makes the twin";
	EXPECT_EQ(pxFlapTwin->GetClassification(), 7);
}
