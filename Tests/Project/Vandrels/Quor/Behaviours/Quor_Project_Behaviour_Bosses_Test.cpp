// The floating bosses' episodes, run frame by frame on the boss's own brain with fixed time slices of
// 0.125 s: Dorvenna's blasts, wait, egg, damaged-destructible rule and look-around choice; Morvantides'
// choice among the playable characters, his draw and fire paced by the 10-frame timeout, the one shot
// after 0.35 s and the stay. A boss's twin carries a model with the blasts' markers, so that each shot
// shows as a projectile-creation message the boss sends itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Dorvenna.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Morvantides.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dorvenna.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Morvantides.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Quor_Project_Behaviour_Dorvenna Dorvenna;
typedef Quor_Project_Behaviour_Morvantides Morvantides;
constexpr u32 kuBoss = 500;
constexpr f32 kfSlice = 0.125f;

std::vector<Vand_Msg_CreateProjectile> g_axEpisodeShots;
bool RecordShot(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID && pxMsg->To == pxMsg->From)
		if (const auto* pxShot = pxMsg->GetPayload<Vand_Msg_CreateProjectile>())
			g_axEpisodeShots.push_back(*pxShot);
	return false;
}

class Quor_BossEpisode : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		g_axEpisodeShots.clear();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordShot;
	}
	void TearDown() override
	{
		if (m_pxEpisode)
		{
			m_pxEpisode->DoDeactivate();
			m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
		}
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
		Quor_BehaviourTest::TearDown();
	}
	// The boss at the origin facing +Z, hostile to the enemies and the players, and its twin there
	// with a model holding every blast marker.
	template <class T> T* MakeBoss()
	{
		auto* pxBoss = new T(kuBoss);
		SetUpActor(*pxBoss, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0), false);
		pxBoss->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		pxBoss->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		auto* pxTwin = new Vand_MovingClientActorTwin(kuBoss);
		pxTwin->SetSkin(AddRiggedSkin("boss_markers", {Dorvenna::kuMarkerFirstBlast, Dorvenna::kuMarkerSecondBlast, Morvantides::kuMarkerShot}));
		pxTwin->Kelvo_Entity_Renderable::TeleportTo(V(0, -2, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Kelvo_Entity_System::BeginRender();
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
		m_pxBoss = pxBoss;
		return pxBoss;
	}
	// The episode of the type from the boss's brain, made with message 32800 (target and time) or
	// without one, and activated.
	template <class T> T* Push(u32 uType, bool bMessage, u32 uTarget = 999, f32 fTime = 0.0f)
	{
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Project_Brain::MSG_CREATE_BEHAVIOUR,
															   bMessage ? sizeof(Quor_Msg_Create_Behaviour_WithGuid) : 0, 0, nullptr);
		if (bMessage)
		{
			Quor_Msg_Create_Behaviour_WithGuid xData{0u, uType, uTarget, fTime};
			std::memcpy(pxMessage->GetData(), &xData, sizeof(xData));
		}
		m_pxEpisode = m_pxBoss->m_pxBrain->CreateBehaviour(uType, pxMessage);
		Kelvo_Network::DestroyMessage(pxMessage);
		EXPECT_NE(m_pxEpisode, nullptr);
		EXPECT_TRUE(m_pxEpisode && m_pxEpisode->DoActivate());
		return static_cast<T*>(m_pxEpisode);
	}
	// One frame of the episode.
	void Frame() const { m_pxEpisode->DoPerFrameUpdate(kfSlice); }
	// Frames until the state changes or the episode finishes (at most iMax); how many ran.
	template <class T> int FramesIn(const T& rxEpisode, int iMax = 100) const
	{
		const u32 eState = rxEpisode.m_eState;
		int i = 0;
		while (i < iMax && rxEpisode.m_eState == eState && !rxEpisode.IsFinished())
		{
			Frame();
			++i;
		}
		return i;
	}
	// A client twin of the entity standing at the place.
	static void TwinAt(u32 uGuid, const V& xAt)
	{
		auto* pxTwin = new Vand_MovingClientActorTwin(uGuid);
		pxTwin->Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}

	Vand_ServerActor_FloatingBoss* m_pxBoss = nullptr;
	Quor_Behaviour* m_pxEpisode = nullptr;
};
} // namespace

// Pushed with a target and 0.5 s: she turns to it in the attack pose, the first blast comes in the
// first frame in which the state has lasted 1.0 s, the second 0.15 s later (here the second frame);
// the time is then waited out, and the episode finishes the frame after, its pose and flags cleared.
TEST_F(Quor_BossEpisode, DorvennaBlastsTwiceThenWaitsOutTheTime)
{
	MakeBoss<Vand_ServerActor_Dorvenna>();
	TwinAt(301, V(0, -2, 8));
	auto* pxEpisode = Push<Dorvenna>(Dorvenna::TYPE, true, 301, 0.5f);
	EXPECT_EQ(pxEpisode->m_uForcedTargetGuid, 301u);
	Frame();
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_START));
	Frame();
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_FIRE1));
	EXPECT_EQ(m_pxBoss->m_uAnimToPlay, Dorvenna::kuAnimAttack);
	EXPECT_EQ(m_pxBoss->m_pxBrain->m_uCodeAnimFlags, 0x180u) << "the pose's 0x100 and the attack's 0x80";
	EXPECT_EQ(FramesIn(*pxEpisode), 8) << "1.0 s in eighths";
	ASSERT_EQ(g_axEpisodeShots.size(), 1u);
	EXPECT_EQ(FramesIn(*pxEpisode), 2) << "0.15 s";
	ASSERT_EQ(g_axEpisodeShots.size(), 2u);
	for (const Vand_Msg_CreateProjectile& rxShot : g_axEpisodeShots)
	{
		EXPECT_EQ(u32(rxShot.m_eType), u32(VAND_PROJECTILE_DORVENNA_FIRE));
		EXPECT_EQ(rxShot.m_xPosition.Get(), V(0, -2, 0));
		EXPECT_NEAR(rxShot.m_xDirection.Get().y, -0.3f / 8.0f, 1e-3f);
	}
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_WAIT));
	EXPECT_EQ(FramesIn(*pxEpisode), 5) << "0.5 s, until the time falls below 0";
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_BACK_TO_GAMESCENE));
	EXPECT_FALSE(pxEpisode->IsFinished());
	Frame();
	EXPECT_TRUE(pxEpisode->IsFinished());
	EXPECT_EQ(m_pxBoss->m_uAnimToPlay, 0u);
	EXPECT_EQ(m_pxBoss->m_pxBrain->m_uCodeAnimFlags, 0u);
	EXPECT_EQ(g_axEpisodeShots.size(), 2u);
}

// A negative time lays an egg first (the attack pose, then 2.0 s in the state) and the attack that
// follows gets the time as a positive one. A destructible target at full health is flamed; one already
// damaged is only waited out. A target that goes away during the attack sends her back at once.
TEST_F(Quor_BossEpisode, DorvennasEggDestructiblesAndLostTargets)
{
	MakeBoss<Vand_ServerActor_Dorvenna>();
	TwinAt(301, V(0, -2, 8));
	auto* pxEgg = Push<Dorvenna>(Dorvenna::TYPE, true, 301, -1.0f);
	Frame();
	EXPECT_EQ(pxEgg->m_eState, u32(Dorvenna::DVS_LAY_AN_EGG));
	EXPECT_EQ(FramesIn(*pxEgg), 16) << "2.0 s in the state";
	EXPECT_EQ(pxEgg->m_eState, u32(Dorvenna::DVS_UNSET));
	EXPECT_EQ(pxEgg->m_fForcedTargetTime, 1.0f);
	EXPECT_TRUE(g_axEpisodeShots.empty());
	Frame();
	EXPECT_EQ(pxEgg->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_START));

	auto* pxCrate = new Vand_ClientEntity_DestructibleObject(320);
	pxCrate->Kelvo_Entity_Renderable::TeleportTo(V(0, 0, 6), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	pxCrate->m_fInitialHealth = 100.0f;
	const struct
	{
		f32 m_fHealth;
		u32 m_eNext;
	} axCases[] = {{100.0f, Dorvenna::DVS_FLAME_TARGET_START}, {99.0f, Dorvenna::DVS_WAIT_FOR_A_BIT}};
	for (const auto& c : axCases)
	{
		m_pxEpisode->DoDeactivate();
		m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
		pxCrate->m_fHealth = c.m_fHealth;
		auto* pxEpisode = Push<Dorvenna>(Dorvenna::TYPE, true, 320, 0.25f);
		Frame();
		EXPECT_EQ(pxEpisode->m_eState, c.m_eNext) << c.m_fHealth;
	}
	EXPECT_EQ(FramesIn(*static_cast<Dorvenna*>(m_pxEpisode)), 3) << "0.25 s waited out";
	EXPECT_EQ(static_cast<Dorvenna*>(m_pxEpisode)->m_eState, u32(Dorvenna::DVS_BACK_TO_GAMESCENE));

	m_pxEpisode->DoDeactivate();
	m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
	auto* pxLost = Push<Dorvenna>(Dorvenna::TYPE, true, 320, 5.0f);
	pxCrate->m_fHealth = 100.0f;
	Frame();
	Frame();
	EXPECT_EQ(pxLost->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_FIRE1));
	delete pxCrate;
	Frame();
	EXPECT_EQ(pxLost->m_eState, u32(Dorvenna::DVS_BACK_TO_GAMESCENE));
	EXPECT_TRUE(g_axEpisodeShots.empty());
}

// Without a target she looks around: of the live, active hostile actors the one nearest the point
// 15 m ahead wins, even when another is nearer to her; one 15 m or more from that point is never
// picked. Without a message, and no one there, she looks around in the second frame and is finished
// in the third.
TEST_F(Quor_BossEpisode, DorvennaLooksAroundForTheActorNearestThePointAhead)
{
	MakeBoss<Vand_ServerActor_Dorvenna>();
	Vand_ServerEntity_Actor& rxNear = Actor(301);
	Vand_ServerEntity_Actor& rxOther = Actor(302);
	Actor(303).SetPosition(V(0, 0, -30));
	m_pxSelf->SetPosition(V(0, 0, -40));
	Actor(kuFriend).SetPosition(V(0, 0, 15));
	const struct
	{
		V m_xNear, m_xOther;
		f32 m_fOtherHealth;
		u32 m_uExpected;
	} axCases[] = {
		{V(1, 0, 14), V(0, 0, 3), 100.0f, 301},	  // nearer the point beats nearer the dragon
		{V(0, 0, 29.9f), V(0, 0, 40), 100.0f, 301}, // just within 15 m of the point
		{V(0, 0, 30), V(0, 0, -1), 100.0f, 999},	  // exactly 15 m and 16 m: neither
		{V(0, 0, 40), V(0, 0, 15), 0.0f, 999},	  // no health: skipped
	};
	auto* pxEpisode = Push<Dorvenna>(Dorvenna::TYPE, false);
	for (const auto& c : axCases)
	{
		rxNear.SetPosition(c.m_xNear);
		rxOther.SetPosition(c.m_xOther);
		rxOther.m_fHealth = c.m_fOtherHealth;
		EXPECT_EQ(pxEpisode->GetPlayerTarget(), c.m_uExpected) << c.m_xNear.z << " " << c.m_xOther.z;
	}
	Frame();
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_LOOK_AROUND));
	Frame();
	EXPECT_EQ(pxEpisode->m_eState, u32(Dorvenna::DVS_BACK_TO_GAMESCENE));
	EXPECT_FALSE(pxEpisode->IsFinished());
	Frame();
	EXPECT_TRUE(pxEpisode->IsFinished());

	rxNear.SetPosition(V(0, 0, 12));
	m_pxEpisode->DoDeactivate();
	m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
	auto* pxFound = Push<Dorvenna>(Dorvenna::TYPE, false);
	Frame();
	Frame();
	EXPECT_EQ(pxFound->m_uForcedTargetGuid, 301u);
	EXPECT_EQ(pxFound->m_eState, u32(Dorvenna::DVS_FLAME_TARGET_START));
}

// Of the four playable characters his sight holds, the nearest within 20 m with health above 0.01 is
// chosen, the earlier in the order Tovik, Halda, Jorv, Wenn on a tie; one only heard, one too weak or
// one 20 m away is not; with no one the episode ends at once.
TEST_F(Quor_BossEpisode, MorvantidesChoosesByTheCandidateOrder)
{
	MakeBoss<Vand_ServerActor_Morvantides>();
	const struct
	{
		u32 m_uGuid;
		VAND_CHARACTER_TYPE m_eType;
		u16 m_usClassification;
	} axCharacters[] = {{410, VAND_CHARACTER_TYPE_TOVIK, 0x800A}, {411, VAND_CHARACTER_TYPE_HALDA, 0x800D}, {412, VAND_CHARACTER_TYPE_JORV, 0x8009}};
	for (const auto& c : axCharacters)
		MakePlayer(c.m_uGuid, c.m_eType, c.m_usClassification, V(0, 0, 50));
	const struct
	{
		f32 m_afDistance[3]; // Tovik, Halda, Jorv; 0: not seen
		f32 m_fTovikHealth;
		bool m_bTovikOnlyHeard;
		u32 m_uExpected;
	} axCases[] = {
		{{12, 12, 0}, 100.0f, false, 2010},	 {{12, 12, 11}, 100.0f, false, 2011}, {{12, 13, 0}, 0.01f, false, 2013},
		{{5, 13, 0}, 100.0f, true, 2013},	 {{20, 0, 0}, 100.0f, false, 999},	  {{19.5f, 0, 0}, 0.02f, false, 2010},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << c.m_afDistance[0] << " " << c.m_afDistance[1] << " " << c.m_afDistance[2]);
		Quor_Project_Knowledge_System& rxKnowledge = *m_pxBoss->m_pxBrain->m_pxKnowledgeSystem;
		rxKnowledge.m_pxProjectVision->DestroyKnowledgeByGuid(410);
		rxKnowledge.m_pxProjectVision->DestroyKnowledgeByGuid(411);
		rxKnowledge.m_pxProjectVision->DestroyKnowledgeByGuid(412);
		for (int i = 0; i < 3; ++i)
		{
			Vand_ServerEntity_Actor& rxCharacter = Actor(axCharacters[i].m_uGuid);
			rxCharacter.SetPosition(V(0, 0, c.m_afDistance[i] > 0 ? c.m_afDistance[i] : 50));
			rxCharacter.m_fHealth = i == 0 ? c.m_fTovikHealth : 100.0f;
			if (c.m_afDistance[i] <= 0)
				continue;
			if (i == 0 && c.m_bTovikOnlyHeard)
				rxKnowledge.m_pxProjectHearing->AddKnowledge(&rxCharacter);
			else
				rxKnowledge.m_pxProjectVision->AddKnowledge(&rxCharacter);
		}
		if (m_pxEpisode)
		{
			m_pxEpisode->DoDeactivate();
			m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
		}
		auto* pxEpisode = Push<Morvantides>(Morvantides::TYPE, false);
		Frame();
		EXPECT_EQ(pxEpisode->m_uCurrentTargetGuid, c.m_uExpected);
		EXPECT_EQ(pxEpisode->m_eState, u32(c.m_uExpected == 999 ? Morvantides::MVS_BACK_TO_GAMESCENE : Morvantides::MVS_DRAW_WEAPON));
	}
}

// Draw and fire each take their request frame and then the 10 frames of the timeout (no controller is
// named by a boss's use GUID); the one shot comes in the first frame of the fire in which the state has
// lasted more than 0.35 s, from the shot marker at the target's twin. A stay of 0 ends in the first
// frame of the wait, and the episode finishes in the next with its pose and flags cleared. A target
// without a twin is not shot at, and the episode goes on as usual.
TEST_F(Quor_BossEpisode, MorvantidesDrawsFiresOnceAndStays)
{
	MakeBoss<Vand_ServerActor_Morvantides>();
	MakePlayer(410, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, -2, 10));
	TwinAt(410, V(0, -2, 10));
	for (bool bTwin : {true, false})
	{
		SCOPED_TRACE(bTwin ? "with the target's twin" : "without it");
		g_axEpisodeShots.clear();
		if (!bTwin)
		{
			delete Vand_ClientEntity_Actor::FindEntity(410);
			m_pxEpisode->DoDeactivate();
			m_pxBoss->m_pxBrain->DestroyBehaviour(m_pxEpisode);
		}
		auto* pxEpisode = Push<Morvantides>(Morvantides::TYPE, true, 2010, 0.0f);
		EXPECT_EQ(pxEpisode->m_uCurrentTargetGuid, 2010u);
		Frame();
		ASSERT_EQ(pxEpisode->m_eState, u32(Morvantides::MVS_DRAW_WEAPON));
		EXPECT_EQ(FramesIn(*pxEpisode), 11);
		EXPECT_EQ(m_pxBoss->m_uAnimToPlay, Morvantides::kuAnimDraw);
		ASSERT_EQ(pxEpisode->m_eState, u32(Morvantides::MVS_FIRE_WEAPON));
		Frame();
		EXPECT_EQ(m_pxBoss->m_uAnimToPlay, Morvantides::kuAnimFire);
		EXPECT_EQ(m_pxBoss->m_pxBrain->m_uCodeAnimFlags, 0x80u);
		Frame();
		EXPECT_TRUE(g_axEpisodeShots.empty()) << "0.25 s";
		Frame();
		ASSERT_EQ(g_axEpisodeShots.size(), bTwin ? 1u : 0u) << "0.375 s";
		if (bTwin)
		{
			EXPECT_EQ(g_axEpisodeShots[0].m_xPosition.Get(), V(0, -2, 0));
			EXPECT_NEAR(g_axEpisodeShots[0].m_xDirection.Get().z, 10.0f / std::sqrt(100.09f), 1e-4f);
		}
		EXPECT_EQ(FramesIn(*pxEpisode), 10);
		ASSERT_EQ(pxEpisode->m_eState, u32(Morvantides::MVS_WAIT_FOR_A_BIT));
		Frame();
		EXPECT_EQ(pxEpisode->m_eState, u32(Morvantides::MVS_BACK_TO_GAMESCENE)) << "a stay of 0";
		EXPECT_EQ(m_pxBoss->m_pxBrain->m_uCodeAnimFlags, 0x100u);
		Frame();
		EXPECT_TRUE(pxEpisode->IsFinished());
		EXPECT_EQ(m_pxBoss->m_uAnimToPlay, 0u);
		EXPECT_EQ(m_pxBoss->m_pxBrain->m_uCodeAnimFlags, 0u);
		EXPECT_EQ(g_axEpisodeShots.size(), bTwin ? 1u : 0u) << "one shot at most";
	}
}
