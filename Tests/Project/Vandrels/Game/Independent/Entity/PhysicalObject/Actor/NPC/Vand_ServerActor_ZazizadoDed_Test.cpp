// The stubborn ape boss over the real message layer and real barrels: its construction and rows, the
// forced target's duration, the brain paused on each hit and resumed once, a carried barrel knocked
// away by a hit, the grab and the throw it sends itself, and a second grab that leaves one barrel.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Vand_ServerActor_ZazizadoDed Ape;
typedef Kelvo_Vector_3 V;
constexpr u32 kuApe = 820;

// The ape with the barrel launches it sends itself kept, and then made as usual.
class RecordingApe : public Ape
{
public:
	explicit RecordingApe(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Ape(uGuid) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID)
			m_axLaunches.push_back(*pxMsg->GetPayload<Vand_Msg_CreateProjectile>());
		return Ape::HandleMessage(pxMsg);
	}
	std::vector<Vand_Msg_CreateProjectile> m_axLaunches;
};

// A brain that keeps the pause byte of every message 42 it is handed.
class PauseBrain : public Vand_ActorTest_Brain
{
public:
	using Vand_ActorTest_Brain::Vand_ActorTest_Brain;
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == Quor_Brain::MSG_PAUSE)
		{
			EXPECT_EQ(pxMsg->GetDataSize(), 8u);
			m_aiPauses.push_back(pxMsg->GetPayload<Quor_Msg_Set_Paused>()->m_bPause);
		}
		return Vand_ActorTest_Brain::HandleMessage(pxMsg);
	}
	std::vector<int> m_aiPauses;
};

class Vand_ZazizadoDed : public Vand_ActorTest
{
protected:
	RecordingApe* MakeApe(const V& xAt = {0, 0, 0})
	{
		auto* pxApe = new RecordingApe(kuApe);
		SetUpActor(*pxApe, VAND_CHARACTER_TYPE_GENERIC_ACTOR, xAt, true);
		if (pxApe->m_pxBrain)
		{
			pxApe->m_pxBrain->Shutdown();
			delete pxApe->m_pxBrain;
		}
		m_pxBrain = new PauseBrain(pxApe);
		pxApe->m_pxBrain = m_pxBrain;
		return pxApe;
	}
	static void Step(Ape& rxApe, f32 fSeconds)
	{
		Kelvo_Timers::s_fGameTime = fSeconds;
		rxApe.Update();
	}
	static void Hit(Ape& rxApe)
	{
		const Vand_Msg_Damage xDamage = Blow(1.0f, 2000);
		rxApe.TakeDamageByMessage(&xDamage);
	}
	static bool Send(Ape& rxApe, u16 usMsgID, const std::vector<u8>& aucPayload)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, u32(aucPayload.size()), 0, aucPayload.empty() ? nullptr : aucPayload.data());
		pxMsg->To = pxMsg->From = rxApe.GetGuid();
		const bool bHandled = rxApe.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	static bool BarrelLive(u32 uGuid) { return Vand_ServerEntity_Projectile::FindProjectile(uGuid) != nullptr; }
	static bool BarrelTwinLive(u32 uGuid) { return Kelvo_ClientEntity_PhysicalObject::FindEntity(uGuid) != nullptr; }

	PauseBrain* m_pxBrain = nullptr;
};
} // namespace

// The ape is an NPC under 0x8020 with its skin (and the skin's flag), nothing forced, nothing
// carried, and never a flinch; both factory rows exist and the twin takes page 0 of its table.
TEST_F(Vand_ZazizadoDed, ConstructionAndRows)
{
	auto* pxFresh = new Ape(822);
	EXPECT_EQ(pxFresh->m_uSkinID, 0x17a16u);
	EXPECT_NE(pxFresh->m_uPhysicalObjectFlags & 0x400, 0u);
	delete pxFresh;
	RecordingApe* pxApe = MakeApe(); // with the test skin, for the twin's model
	EXPECT_EQ(pxApe->GetClassification(), 0x8020);
	EXPECT_EQ(pxApe->m_uCurrentSelectedTargetGuid, 999u);
	EXPECT_EQ(pxApe->m_fCurrentSelectedTargetTime, 0.0f);
	EXPECT_EQ(pxApe->m_fPausedTimer, 0.0f);
	EXPECT_EQ(pxApe->m_uCarryingBarrel, 999u);
	const Vand_Msg_Damage xBlow = Blow(50.0f, 2000);
	EXPECT_EQ(pxApe->ChooseDamageFlinchMove(&xBlow), 0u);

	EXPECT_NE(Kelvo_Chunk_Entity::s_xProjectServerCreators.Get(0x8020), nullptr);
	std::vector<u8> aucUpdate(sizeof(Vand_Message_NPC_ClientUpdate), 0);
	EXPECT_TRUE(DeliverClientUpdate(0x8020, 821, aucUpdate));
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(821);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->GetClassification(), 0x8020);
	EXPECT_EQ(pxTwin->GetCurrentAnimTablePage(), 0u);
}

// A target forced for 2.0 s holds through 1.75 s of game time and is cleared on the frame that
// reaches 2.0 s; a select without its payload is handled and changes nothing.
TEST_F(Vand_ZazizadoDed, TheForcedTargetLastsItsDuration)
{
	RecordingApe* pxApe = MakeApe();
	EXPECT_TRUE(Send(*pxApe, 0x801a, {0, 0, 0x07, 0xD0, 0x40, 0x00, 0x00, 0x00})); // 2000 for 2.0 s
	EXPECT_EQ(pxApe->m_uCurrentSelectedTargetGuid, 2000u);
	EXPECT_EQ(pxApe->m_fCurrentSelectedTargetTime, 2.0f);
	for (int i = 0; i < 7; ++i)
		Step(*pxApe, 0.25f);
	EXPECT_EQ(pxApe->m_uCurrentSelectedTargetGuid, 2000u);
	EXPECT_TRUE(Send(*pxApe, 0x801a, {}));
	EXPECT_EQ(pxApe->m_uCurrentSelectedTargetGuid, 2000u);
	EXPECT_EQ(pxApe->m_fCurrentSelectedTargetTime, 0.25f);
	Step(*pxApe, 0.25f);
	EXPECT_EQ(pxApe->m_uCurrentSelectedTargetGuid, 999u);
	EXPECT_EQ(pxApe->m_fCurrentSelectedTargetTime, 0.0f);
}

// Each hit pauses the brain and makes it stand still; a second hit 3 s after the first starts the
// 4.5 s again, so the brain is resumed 7.5 s after the first hit, once.
TEST_F(Vand_ZazizadoDed, TwoHitsThreeSecondsApartResumeOnceAfterTheSecond)
{
	RecordingApe* pxApe = MakeApe();
	m_pxBrain->m_uCodeAnimFlags = 0x80;
	Hit(*pxApe);
	EXPECT_EQ(m_pxBrain->m_aiPauses, std::vector<int>({1}));
	EXPECT_EQ(pxApe->m_fPausedTimer, 4.5f);
	EXPECT_EQ(m_pxBrain->m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle) << "stands still";
	for (int i = 0; i < 6; ++i)
		Step(*pxApe, 0.5f);
	Hit(*pxApe);
	EXPECT_EQ(pxApe->m_fPausedTimer, 4.5f);
	for (int i = 0; i < 8; ++i)
		Step(*pxApe, 0.5f);
	EXPECT_EQ(m_pxBrain->m_aiPauses, std::vector<int>({1, 1})) << "4.0 s after the second hit";
	Step(*pxApe, 0.5f);
	EXPECT_EQ(m_pxBrain->m_aiPauses, std::vector<int>({1, 1, 0}));
	for (int i = 0; i < 10; ++i)
		Step(*pxApe, 0.5f);
	EXPECT_EQ(m_pxBrain->m_aiPauses, std::vector<int>({1, 1, 0})) << "resumed once";
}

// The grab sends a barrel of speed 0 from 2 m above the ape pointing up, and the barrel rides the
// hand marker; a hit destroys it and its twin; a throw after that releases nothing.
TEST_F(Vand_ZazizadoDed, AHitWhileCarryingRemovesTheBarrelAndALaunchThenThrowsNothing)
{
	RecordingApe* pxApe = MakeApe(V(1, -1, 2));
	pxApe->GrabBarrel();
	ASSERT_EQ(pxApe->m_axLaunches.size(), 1u);
	const Vand_Msg_CreateProjectile& rxGrab = pxApe->m_axLaunches[0];
	EXPECT_EQ(u32(rxGrab.m_eType), u32(VAND_PROJECTILE_BARREL));
	EXPECT_EQ(u32(rxGrab.m_uTargetGuid), 999u);
	EXPECT_EQ(rxGrab.m_xPosition.Get(), V(1, -3, 2));
	EXPECT_EQ(rxGrab.m_xDirection.Get(), V(0, -1, 0));
	EXPECT_EQ(f32(rxGrab.m_fSpeed), 0.0f);
	EXPECT_EQ(f32(rxGrab.m_fPower), 0.0f);
	const u32 uBarrel = pxApe->m_uCarryingBarrel;
	ASSERT_TRUE(BarrelLive(uBarrel));
	const Vand_ServerEntity_Projectile* pxBarrel = Vand_ServerEntity_Projectile::FindProjectile(uBarrel);
	EXPECT_EQ(pxBarrel->m_uParentGuid, kuApe);
	EXPECT_EQ(pxBarrel->m_uParentMarkerHashID, 0xACC75FA6u);
	EXPECT_TRUE(BarrelTwinLive(uBarrel));

	Hit(*pxApe);
	EXPECT_EQ(pxApe->m_uCarryingBarrel, 999u);
	EXPECT_FALSE(BarrelLive(uBarrel));
	EXPECT_FALSE(BarrelTwinLive(uBarrel));
	pxApe->LaunchBarrel(V(1, -1, 12));
	EXPECT_EQ(pxApe->m_axLaunches.size(), 2u) << "the throw is still sent";
	EXPECT_EQ(pxApe->m_uCarryingBarrel, 999u);
	EXPECT_FALSE(BarrelLive(uBarrel));
}

// A throw aims from the ape's position 0.3 higher, at 30 m/s and power 0.3, and releases the barrel;
// a throw at the ape's own position goes straight up.
TEST_F(Vand_ZazizadoDed, TheThrowAimsLiftedAndStraightUpAtItself)
{
	RecordingApe* pxApe = MakeApe(V(0, 0, 0));
	const struct
	{
		V m_xAt;
		V m_xDirection;
	} axCases[] = {{V(0, 0, 10), V(0, -0.3f, 10)}, {V(0, 0, 0), V(0, -1, 0)}, {V(3, -4, 0), V(3, -4.3f, 0)}};
	for (const auto& c : axCases)
	{
		pxApe->GrabBarrel();
		const u32 uBarrel = pxApe->m_uCarryingBarrel;
		ASSERT_TRUE(BarrelLive(uBarrel));
		pxApe->LaunchBarrel(c.m_xAt);
		const Vand_Msg_CreateProjectile& rxThrow = pxApe->m_axLaunches.back();
		V xExpected = c.m_xDirection;
		xExpected.Normalise();
		const V xDirection = rxThrow.m_xDirection.Get();
		EXPECT_NEAR(xDirection.x, xExpected.x, 1e-6f);
		EXPECT_NEAR(xDirection.y, xExpected.y, 1e-6f);
		EXPECT_NEAR(xDirection.z, xExpected.z, 1e-6f);
		EXPECT_EQ(rxThrow.m_xPosition.Get(), V(0, -2, 0));
		EXPECT_EQ(f32(rxThrow.m_fSpeed), 30.0f);
		EXPECT_EQ(f32(rxThrow.m_fPower), 0.3f);
		EXPECT_EQ(pxApe->m_uCarryingBarrel, 999u);
		const Vand_ServerEntity_Projectile* pxBarrel = Vand_ServerEntity_Projectile::FindProjectile(uBarrel);
		ASSERT_NE(pxBarrel, nullptr) << "thrown, not destroyed";
		EXPECT_EQ(pxBarrel->m_uParentGuid, 999u);
	}
}

// A grab while carrying makes the new barrel the carried one and destroys the older with its twin,
// so barrels never pile up on the ape.
TEST_F(Vand_ZazizadoDed, ASecondGrabDestroysTheOlderBarrel)
{
	RecordingApe* pxApe = MakeApe();
	pxApe->GrabBarrel();
	const u32 uFirst = pxApe->m_uCarryingBarrel;
	ASSERT_TRUE(BarrelLive(uFirst));
	pxApe->GrabBarrel();
	const u32 uSecond = pxApe->m_uCarryingBarrel;
	EXPECT_NE(uSecond, uFirst);
	EXPECT_TRUE(BarrelLive(uSecond));
	EXPECT_TRUE(BarrelTwinLive(uSecond));
	EXPECT_EQ(Vand_ServerEntity_Projectile::FindProjectile(uSecond)->m_uParentGuid, kuApe);
	EXPECT_FALSE(BarrelLive(uFirst));
	EXPECT_FALSE(BarrelTwinLive(uFirst));
}
