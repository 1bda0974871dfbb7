/*
 * Registers a creator for classification 0x8021 that leads through Create to CreateTwin, which
 * makes the actor with MakeGrumbol and fills it from the message. Moves, list membership and
 * updating all come from the NPC constructor.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Grumbol.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateGrumbolFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_Grumbol::Create(pxMsg); }
Vand_ClientActor_NPC* MakeGrumbol(u32 uGuid) { return new Vand_ClientActor_Grumbol(uGuid); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_Grumbol::CLASSIFICATION,
							  CreateGrumbolFromUpdate);

Vand_ClientActor_Grumbol::Vand_ClientActor_Grumbol(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
{
	// Must follow the NPC constructor, which stores 0x8003; the page and the flag below keep the
	// values it gives.
	Classification = CLASSIFICATION;
	m_uCurrentAnimTablePage = 0;
	m_bClientControlsShapeSkinAndAnim = true;
}

Vand_ClientActor_Grumbol::~Vand_ClientActor_Grumbol() = default;

Kelvo_Entity_Client* Vand_ClientActor_Grumbol::Create(const Kelvo_Message* pxMsg) { return CreateTwin(pxMsg, MakeGrumbol); }
