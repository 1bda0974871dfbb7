// The dash attack's move starts, sent by the character's dash behaviour over the message layer, reach
// the non-player character's client moves: the wind-up aimed at its target, the charge and the miss.
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackCharge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackHit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackMiss.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackRun.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dash.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuNPCDashTarget = 301;

// A client actor with the dash moves (or none), standing where it is put.
class Vand_NPCDashClient : public Vand_ClientEntity_Actor
{
public:
	Vand_NPCDashClient(u32 uGuid, bool bMoves) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		if (!bMoves)
			return;
		m_pxMovementSystem = new Vand_Movement_System(this);
		m_pxCharge = new Vand_NPC_Move_DashAttackCharge(m_pxMovementSystem);
		new Vand_NPC_Move_DashAttackRun(m_pxMovementSystem);
		new Vand_NPC_Move_DashAttackHit(m_pxMovementSystem);
		new Vand_NPC_Move_DashAttackMiss(m_pxMovementSystem);
	}
	void Put(const Kelvo_Vector_3& xAt) { Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)); }
	const char* Current() const
	{
		const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
		return pxMove ? pxMove->GetName() : "-";
	}

	Vand_NPC_Move_DashAttackCharge* m_pxCharge = nullptr;
};

class Vand_NPCMovesFromDash : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {Quor_Project_Behaviour_Shared_GetToPosition::TYPE};
		m_pxClient = new Vand_NPCDashClient(kuSelf, true);
		m_pxBrain->m_pxMyClientActor = m_pxClient;
		m_pxTargetClient = new Vand_NPCDashClient(kuNPCDashTarget, false);
		SetWeapon(Vand_ServerActor_NPC::WEAPON_DASH, 4.5f, 5.0f);
	}

	Vand_NPCDashClient* m_pxClient = nullptr;
	Vand_NPCDashClient* m_pxTargetClient = nullptr;
};
} // namespace

// Within reach the wind-up starts at once and turns the client half towards 301 (at +X); after the
// wind-up the charge replaces it, and the miss ends the dash.
TEST_F(Vand_NPCMovesFromDash, TheDashStartsReachTheClientMoves)
{
	typedef Quor_Project_Behaviour_Dash Dash;
	See(V(1, 0, 0));
	m_pxTargetClient->Put(V(1, 0, 0));
	std::vector<u8> aucPayload(16, 0);
	Dash* pxDash = Make<Dash>(Dash::TYPE, true, Quor_Msg_Create_Dash_Behaviour::MSG_ID, aucPayload);
	ASSERT_NE(pxDash, nullptr);
	Tick(pxDash);
	ASSERT_EQ(pxDash->m_eState, Dash::AIM);
	ASSERT_STREQ(m_pxClient->Current(), "Vand_NPC_Move_DashAttackCharge");
	EXPECT_EQ(m_pxClient->m_pxCharge->m_uTargetGuid, kuNPCDashTarget);
	Kelvo_Timers::s_fGameTime = 0.1f;
	m_pxClient->m_pxMovementSystem->Update();
	Kelvo_Matrix_3x3 xFacing;
	m_pxClient->m_pxCharge->m_xTargetOrient.ToMatrix(xFacing);
	EXPECT_NEAR(xFacing.Heading(), 1.5707963f, 1e-4f) << "turned to the target";

	for (int i = 0; i < 7 && pxDash->m_eState == Dash::AIM; ++i)
		Tick(pxDash, 0.5f);
	ASSERT_EQ(pxDash->m_eState, Dash::CHARGE);
	EXPECT_STREQ(m_pxClient->Current(), "Vand_NPC_Move_DashAttackRun");
	for (int i = 0; i < 20 && pxDash->m_eState == Dash::CHARGE; ++i)
		Tick(pxDash);
	ASSERT_EQ(pxDash->m_eState, Dash::FINISH);
	EXPECT_STREQ(m_pxClient->Current(), "Vand_NPC_Move_DashAttackMiss");
}
