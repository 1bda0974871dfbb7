/*
 * Registers CreateDorvennaFromUpdate under classification 0x8023, so a client update can make the
 * client actor. The call goes through Create to the shared CreateTwin, which checks the payload,
 * calls MakeDorvenna with the message's GUID and initialises the result. The constructor then adds
 * four damage moves to the movement system that the NPC constructor has already made.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Dorvenna.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_FlyDamageMedium.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageHeavy.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageMedium.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageRecover.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateDorvennaFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_Dorvenna::Create(pxMsg); }
Vand_ClientActor_NPC* MakeDorvenna(u32 uGuid) { return new Vand_ClientActor_Dorvenna(uGuid); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_Dorvenna::CLASSIFICATION,
							  CreateDorvennaFromUpdate);

// The physical object is a virtual base, so this most derived class has to pass it the GUID
// itself.
Vand_ClientActor_Dorvenna::Vand_ClientActor_Dorvenna(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
{
	// Replaces the 0x8003 that the NPC constructor has just stored.
	Classification = CLASSIFICATION;
	// Each move files itself with the system, which owns it; none starts on its own.
	auto* pxHeavy = new Vand_NPC_Move_HoverDamageHeavy(m_pxMovementSystem);
	auto* pxRecover = new Vand_NPC_Move_HoverDamageRecover(m_pxMovementSystem);
	new Vand_NPC_Move_FlyDamageMedium(m_pxMovementSystem);
	new Vand_NPC_Move_HoverDamageMedium(m_pxMovementSystem);
	// Only the heavy hover move is given a follower here, so pxRecover has to exist by now.
	pxHeavy->SetNextMoves({pxRecover});
}

Vand_ClientActor_Dorvenna::~Vand_ClientActor_Dorvenna() = default;

Kelvo_Entity_Client* Vand_ClientActor_Dorvenna::Create(const Kelvo_Message* pxMsg) { return CreateTwin(pxMsg, MakeDorvenna); }
