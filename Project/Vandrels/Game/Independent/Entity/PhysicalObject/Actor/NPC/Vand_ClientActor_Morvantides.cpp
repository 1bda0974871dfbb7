/*
 * Registers a creator for classification 0x8026 that leads through Create to CreateTwin, which
 * makes the actor with MakeMorvantides and fills it from the message. The class changes nothing
 * but the classification; its moves and behaviour are the NPC's.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Morvantides.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateMorvantidesFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_Morvantides::Create(pxMsg); }
Vand_ClientActor_NPC* MakeMorvantides(u32 uGuid) { return new Vand_ClientActor_Morvantides(uGuid); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_Morvantides::CLASSIFICATION,
							  CreateMorvantidesFromUpdate);

Vand_ClientActor_Morvantides::Vand_ClientActor_Morvantides(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
{
	// Overwrites the NPC's 0x8003, which the base constructor has stored by this point.
	Classification = CLASSIFICATION;
}

Vand_ClientActor_Morvantides::~Vand_ClientActor_Morvantides() = default;

Kelvo_Entity_Client* Vand_ClientActor_Morvantides::Create(const Kelvo_Message* pxMsg) { return CreateTwin(pxMsg, MakeMorvantides); }
