/*
 * Registers a creator for its own classification that leads through Create to CreateTwin, which
 * makes the actor with MakeApe and fills it from the message. Moves, list membership and updating
 * come from the NPC constructor.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_ZazizadoDed.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateApeFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_ZazizadoDed::Create(pxMsg); }
Vand_ClientActor_NPC* MakeApe(u32 uGuid) { return new Vand_ClientActor_ZazizadoDed(uGuid); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_ZazizadoDed::CLASSIFICATION,
							  CreateApeFromUpdate);

Vand_ClientActor_ZazizadoDed::Vand_ClientActor_ZazizadoDed(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
{
	// Replaces the NPC's 0x8003; the animation page and the control flag below are set to the same
	// values as in the NPC constructor.
	Classification = CLASSIFICATION;
	m_uCurrentAnimTablePage = 0;
	m_bClientControlsShapeSkinAndAnim = true;
}

Vand_ClientActor_ZazizadoDed::~Vand_ClientActor_ZazizadoDed() = default;

Kelvo_Entity_Client* Vand_ClientActor_ZazizadoDed::Create(const Kelvo_Message* pxMsg) { return CreateTwin(pxMsg, MakeApe); }
