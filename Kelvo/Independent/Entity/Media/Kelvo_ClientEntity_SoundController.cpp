/*
 * Passes on, off, retrigger and move requests to a phonon named by GUID. The phonon is looked up
 * afresh for each request and its pointer is not stored, so a controller can exist before or
 * without its phonon. Construction reads the data, applies the stored on or off state once and
 * joins the static list; destruction leaves it.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ClientEntity_SoundController.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"

namespace
{
// Made with the chunk's GUID from a copy of the cursor; a copy that reads past the buffer fails the
// factory's cursor, so that the entity is refused.
Kelvo_Entity_Client* CreateClientSoundController(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_BE_Cursor xCopy = rxData.Cursor();
	// Must be set before the constructor runs, because the new entity takes the pending GUID.
	Kelvo_Entity_System::NextClientGuid = rxData.GetGuid();
	auto* pxController = new Kelvo_ClientEntity_SoundController(xCopy);
	if (xCopy.Failed())
		rxData.Cursor().Fail();
	return pxController;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_SoundController::CLASSIFICATION,
							  CreateClientSoundController);

Kelvo_Hashed_List<Kelvo_ClientEntity_SoundController> Kelvo_ClientEntity_SoundController::s_xList(kuHashSize);

Kelvo_ClientEntity_SoundController::Kelvo_ClientEntity_SoundController(Kelvo_BE_Cursor& rxCursor)
{
	bool bActive = true;
	Kelvo_ServerEntity_Activatable::ParseChunkBuffer(rxCursor, &bActive, nullptr);
	Classification = CLASSIFICATION;
	// The version is read only to step over it; the GUID follows in the same place whatever its
	// value.
	rxCursor.ReadS32();
	m_uPhononGuid = rxCursor.ReadU32();
	// Data that ran short must not switch a phonon, as the GUID and state may be wrong. The
	// controller still joins the list below, since the destructor removes it without a check.
	if (rxCursor.Ok())
		Activate(bActive);
	s_xList.Add(this);
}

Kelvo_ClientEntity_SoundController::~Kelvo_ClientEntity_SoundController() { s_xList.Remove(this); }

Kelvo_Phonon* Kelvo_ClientEntity_SoundController::FindPhonon() const
{
	return Kelvo_Phonon_System::s_xHandler.FindPhonon(m_uPhononGuid);
}

bool Kelvo_ClientEntity_SoundController::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message gets ID 0, which is none of the three handled here, so it takes the base
	// class path.
	const u16 usID = pxMsg ? pxMsg->GetMsgID() : 0;
	if (usID != MSG_ACTIVATE && usID != MSG_DEACTIVATE && usID != MSG_TRIGGER)
		return Kelvo_Entity::HandleMessage(pxMsg);
	if (Kelvo_Phonon* pxPhonon = FindPhonon())
	{
		if (usID == MSG_ACTIVATE)
			pxPhonon->Activate();
		else if (usID == MSG_DEACTIVATE)
			pxPhonon->Deactivate();
		else
			pxPhonon->Trigger();
	}
	return true;
}

void Kelvo_ClientEntity_SoundController::Activate(bool bActivate)
{
	Kelvo_Phonon* pxPhonon = FindPhonon();
	if (!pxPhonon)
		return;
	if (bActivate)
		pxPhonon->Activate();
	else
		pxPhonon->Deactivate();
}

void Kelvo_ClientEntity_SoundController::SetPosition(const Kelvo_Vector_3& xPosition)
{
	if (Kelvo_Phonon* pxPhonon = FindPhonon())
		pxPhonon->SetPosition(xPosition);
}
