/*
 * Builds the client half of the hatch when an update for classification 0x8028 arrives, and lets
 * messages 3 and 4 decide whether it can be targeted. The constructor files each twin in s_xList,
 * FindEntity searches there, and the destructor takes it out. What HandleMessage does not take
 * goes on to the game lift.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_GrumbolFlap.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

Kelvo_Hashed_List<Vand_ClientEntity_GrumbolFlap> Vand_ClientEntity_GrumbolFlap::s_xList(Vand_ClientEntity_GrumbolFlap::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateGrumbolFlapTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_GrumbolFlap::Create(pxMsg); }
constexpr u16 MSG_ACTIVATE = 3;
constexpr u16 MSG_DEACTIVATE = 4;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_GrumbolFlap::SERVER_CLASSIFICATION,
							  CreateGrumbolFlapTwin);

Vand_ClientEntity_GrumbolFlap::Vand_ClientEntity_GrumbolFlap()
{
	// The lift's constructor has already run, so its classification is replaced here and the twin
	// stands in both lists.
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_GrumbolFlap::~Vand_ClientEntity_GrumbolFlap() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_GrumbolFlap::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_GrumbolFlap, Kelvo_Message_PhysicalObject_ClientUpdate>(pxMsg);
}

Vand_ClientEntity_GrumbolFlap* Vand_ClientEntity_GrumbolFlap::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_GrumbolFlap& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_GrumbolFlap::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && (pxMsg->GetMsgID() == MSG_ACTIVATE || pxMsg->GetMsgID() == MSG_DEACTIVATE))
	{
		// Message 3 gives true and 4 gives false; the lift never sees either.
		SetTargetable(pxMsg->GetMsgID() == MSG_ACTIVATE);
		return true;
	}
	return Vand_ClientEntity_Lift::HandleMessage(pxMsg);
}
