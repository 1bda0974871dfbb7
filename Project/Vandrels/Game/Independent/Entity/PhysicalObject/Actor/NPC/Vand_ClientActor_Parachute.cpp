/*
 * Registers a creator for classification 0x802A that leads through Create to CreateTwin, which
 * makes the actor with MakeParachute and fills it from the message. Nothing but the classification
 * differs from a plain NPC here.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Parachute.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateParachuteFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_Parachute::Create(pxMsg); }
Vand_ClientActor_NPC* MakeParachute(u32 uGuid) { return new Vand_ClientActor_Parachute(uGuid); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_Parachute::CLASSIFICATION,
							  CreateParachuteFromUpdate);

Vand_ClientActor_Parachute::Vand_ClientActor_Parachute(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
{
	// Has to be set after the NPC constructor has run, since that stores 0x8003.
	Classification = CLASSIFICATION;
}

Vand_ClientActor_Parachute::~Vand_ClientActor_Parachute() = default;

Kelvo_Entity_Client* Vand_ClientActor_Parachute::Create(const Kelvo_Message* pxMsg) { return CreateTwin(pxMsg, MakeParachute); }
