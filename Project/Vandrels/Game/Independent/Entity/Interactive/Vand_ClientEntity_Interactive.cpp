/*
 * Mirrors an interactive object on the client from its update messages. Creation and later updates
 * both rely on the same payload type, and ProcessInteractiveUpdate copies it into the members that
 * GetInteractAnimHash and other code read. Twins add themselves to a hashed list when constructed
 * and leave it when destroyed, which is what lets FindEntity look them up by GUID.
 */
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"

#include <cmath>

#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_MsgData_Interactive_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

Kelvo_Hashed_List<Vand_ClientEntity_Interactive> Vand_ClientEntity_Interactive::s_xList(Vand_ClientEntity_Interactive::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateGameInteractiveTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Interactive::Create(pxMsg); }

// Played once where the twin is; a sound that is not known, or that plays until stopped, does not.
void PlayOnce(u32 uHash, const Kelvo_Vector_3& xPosition)
{
	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	bool bEndless = false;
	// FindEvent has to run before bEndless is tested, because it fills that in. A hash of 0 stands
	// for no sound and skips the lookup.
	if (uHash != 0 && rxSounds.FindEvent(uHash, bEndless) && !bEndless)
		rxSounds.PlayEvent(uHash, xPosition, 1.0f);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_Interactive::CLASSIFICATION,
							  CreateGameInteractiveTwin);

Vand_ClientEntity_Interactive::Vand_ClientEntity_Interactive()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Interactive::Vand_ClientEntity_Interactive(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Interactive::~Vand_ClientEntity_Interactive() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_Interactive::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_Interactive, Vand_MsgData_Interactive_ClientUpdate, false>(pxMsg);
}

bool Vand_ClientEntity_Interactive::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message also goes to the usable object, so the code below can rely on having one.
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
		return Vand_ClientEntity_UsableObject::HandleMessage(pxMsg);
	if (const auto* pxData = pxMsg->GetPayload<Vand_MsgData_Interactive_ClientUpdate>())
		ProcessInteractiveUpdate(*pxData, pxMsg->SentTime);
	return true;
}

void Vand_ClientEntity_Interactive::ProcessInteractiveUpdate(const Vand_MsgData_Interactive_ClientUpdate& rxData,
															 f32 fServerTime)
{
	ProcessUsableUpdate(rxData, fServerTime);
	for (u32 i = 0; i < kuNumPlayerAnims; ++i)
		m_auPlayerAnimHashes[i] = rxData.m_auPlayerAnimHashes[i];
	m_xOriginPos = rxData.m_xOriginPos.Get();
	const f32 fHeading = rxData.m_fOriginHeading;
	const f32 c = std::cos(fHeading), s = std::sin(fHeading);
	// This is a turn about the Y axis: heading 0 gives the identity, and a heading of pi/2 gives
	// the rows (0, 0, 1), (0, 1, 0) and (-1, 0, 0).
	m_xOriginOri = Kelvo_Matrix_3x3(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
	PlayOnce(rxData.m_uSoundUseHash, GetCurrentPosition());
	PlayOnce(rxData.m_uSoundDoneHash, GetCurrentPosition());
}

u32 Vand_ClientEntity_Interactive::GetInteractAnimHash(const Vand_ClientEntity_Actor* pxActor) const
{
	if (!pxActor)
		return 0;
	// The subtraction is unsigned, so one upper bound check covers both ends: 0x800b gives entry
	// 2, 0x800e gives 5 and is refused, and 0x8008 wraps to a huge value and is refused too.
	const u32 uIndex = u32(pxActor->GetClassification()) - kusFirstPlayerClassification;
	return uIndex < kuNumPlayerAnims ? m_auPlayerAnimHashes[uIndex] : 0;
}

Vand_ClientEntity_Interactive* Vand_ClientEntity_Interactive::FindEntity(u32 uGuid)
{
	// A twin already marked for destruction can still be in the list, so the filter passes over
	// it.
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Interactive& rx) { return !rx.IsReadyToBeDestroyed(); });
}
