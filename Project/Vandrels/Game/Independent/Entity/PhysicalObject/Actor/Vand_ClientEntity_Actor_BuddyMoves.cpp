// The client actor's companion moves: the walk's jump and ladder moves of an AI-driven companion.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

void Vand_ClientEntity_Actor::SetupBuddyMoves()
{
	if (!m_pxMovementSystem)
		return;
	auto* pxJump = new Vand_NPC_Move_Jump(m_pxMovementSystem);
	auto* pxLand = new Vand_NPC_Move_Land(m_pxMovementSystem);
	auto* pxEnter = new Vand_NPC_Move_LadderEnter(m_pxMovementSystem);
	auto* pxUp = new Vand_NPC_Move_LadderClimbUp(m_pxMovementSystem);
	auto* pxDown = new Vand_NPC_Move_LadderClimbDown(m_pxMovementSystem);
	auto* pxExit = new Vand_NPC_Move_LadderExit(m_pxMovementSystem);
	pxJump->SetNextMoves({pxLand});
	pxEnter->SetNextMoves({pxUp, pxDown});
	pxUp->SetNextMoves({pxExit});
	pxDown->SetNextMoves({pxExit});
}
