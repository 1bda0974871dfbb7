// The game's part of making client entities from messages: the messages it takes care of, the
// client-update table by the sender's classification and the creation request of the advanced lights.
#include <algorithm>
#include <iterator>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
constexpr u16 MSG_CLIENT_UPDATE = 90;
constexpr u16 MSG_CREATION_REQUEST = 93;
constexpr u16 MSG_ADVANCED_LIGHT_CREATION = 108;

// The classifications whose client updates make a client entity (their creators are filled where the
// client classes are defined).
constexpr u16 s_ausCreatedFromUpdate[] = {
	7,		9,		21,		0x8003, 0x8004, 0x8005, 0x8006, 0x8009, 0x800A, 0x800B, 0x800C, 0x800D, 0x800F, 0x8011,
	0x8012, 0x8013, 0x8014, 0x8018, 0x801B, 0x801F, 0x8020, 0x8021, 0x8023, 0x8025, 0x8026, 0x8028, 0x802A,
};
// The advanced lights answer a creation request with a creation message of their own.
constexpr u16 s_ausRequestCreation[] = {17, 19};
// Classes with no client entity.
constexpr u16 s_ausNoClientEntity[] = {0x800E, 0x8010, 0x801A};

template <size_t N> bool Lists(const u16 (&ausList)[N], u16 usClassification)
{
	return std::find(std::begin(ausList), std::end(ausList), usClassification) != std::end(ausList);
}

// Message 93, no payload, to the sending server entity from this machine's first client.
void SendCreationRequest(const Kelvo_Message* pxUpdate)
{
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(MSG_CREATION_REQUEST, 0, pxUpdate->GetEntityClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->To = pxUpdate->From;
	pxMsg->From = Kelvo_Network::GetClientID();
	Kelvo_Network::Send(pxMsg, true, true);
}
} // namespace

bool HandleClientEntityCreationFromUpdate(const Kelvo_Message* pxMsg)
{
	const u16 usClassification = pxMsg->GetEntityClassification();
	if (Lists(s_ausRequestCreation, usClassification))
	{
		SendCreationRequest(pxMsg);
		return true;
	}
	// A creator refuses an update too short for the state its twin starts from: not taken care of.
	if (Kelvo_Entity_System::MessageCreator pfnCreate = Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(usClassification))
		return pfnCreate(pxMsg) != nullptr;
	return Lists(s_ausCreatedFromUpdate, usClassification) || Lists(s_ausNoClientEntity, usClassification);
}

bool Kelvo_Entity_System::Project_ClientCreateEntity(const Kelvo_Message* pxMsg)
{
	switch (pxMsg->GetMsgID())
	{
	case 3:
	case 4:
	case 27:
	case 28:
	case 135:
		return true;
	case MSG_CLIENT_UPDATE:
		return HandleClientEntityCreationFromUpdate(pxMsg);
	case MSG_ADVANCED_LIGHT_CREATION:
		if (MessageCreator pfnCreate = Vand_Entity_System::s_xClientCreatorsByMessage.Get(MSG_ADVANCED_LIGHT_CREATION))
			pfnCreate(pxMsg);
		return true;
	default:
		return false;
	}
}
