// The client actor's companion moves: the move set of an AI-driven companion (the three punches, the
// hit reactions, the walk's jump and ladder moves) and the companion's own sounds on them.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

void Vand_ClientEntity_Actor::SetupBuddyMoves()
{
	if (!m_pxMovementSystem)
		m_pxMovementSystem = new Vand_Movement_System(this);
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	// Each move files itself with the system, which owns it from here on. The punches answer the
	// actor's one punch request, which the companion's server half sends.
	auto* pxPunch = new Vand_Move_Punch(pxSystem);
	auto* pxPunch2 = new Vand_Move_Punch_Combo_2(pxSystem);
	auto* pxPunch3 = new Vand_Move_Punch_Combo_3(pxSystem);
	pxPunch->m_bIsBuddyAI = pxPunch2->m_bIsBuddyAI = pxPunch3->m_bIsBuddyAI = true;
	pxPunch->SetNextMoves({pxPunch2});
	pxPunch2->SetNextMoves({pxPunch3});
	AddFlinchAndKnockdownMoves();
	auto* pxJump = new Vand_NPC_Move_Jump(pxSystem);
	auto* pxLand = new Vand_NPC_Move_Land(pxSystem);
	auto* pxEnter = new Vand_NPC_Move_LadderEnter(pxSystem);
	auto* pxUp = new Vand_NPC_Move_LadderClimbUp(pxSystem);
	auto* pxDown = new Vand_NPC_Move_LadderClimbDown(pxSystem);
	auto* pxExit = new Vand_NPC_Move_LadderExit(pxSystem);
	pxJump->SetNextMoves({pxLand});
	pxEnter->SetNextMoves({pxUp, pxDown});
	pxUp->SetNextMoves({pxExit});
	pxDown->SetNextMoves({pxExit});
	// The reactions, the jump and the ladder start only by the server's or the AI's messages.
	pxSystem->AddInitialMove(pxPunch);
}

void Vand_ClientEntity_Actor::SetupBuddy(u16 usClassification, u32 uFlinchSound, u32 uJumpSound)
{
	Classification = usClassification;
	m_uCurrentAnimTablePage = 0;
	m_bClientControlsShapeSkinAndAnim = true;
	SetupBuddyMoves();
	SetFlinchSoundEventHashID(uFlinchSound);
	if (auto* pxJump = static_cast<Vand_NPC_Move_Jump*>(m_pxMovementSystem->GetMove(Vand_Msg_Move_Start::kuNPCJumpID)))
		pxJump->m_pxSoundEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uJumpSound, false);
	AddToUpdateableList();
}
