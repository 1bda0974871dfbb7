/*
 * Ties a particle effect to the active state of a ring on the client. The effect ID is the shared
 * state: ShowEffect fills it, and deactivation and the destructor use it to remove the effect. A
 * ring can become visible by an activation message or, when loaded active, by its first Update;
 * m_bInitialised keeps the second path from running after the first.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

Kelvo_Hashed_List<Vand_ClientEntity_JorvRing> Vand_ClientEntity_JorvRing::s_xList(Vand_ClientEntity_JorvRing::kuHashSize);
const u32 Vand_ClientEntity_JorvRing::uJORV_RING_PFX_TEMPLATE = Kelvo_GetHashID("jwing_ring_01_E");

namespace
{
Kelvo_Entity_Client* CreateRing(Kelvo_Entity_ChunkData& rxData) { return Vand_ClientEntity_JorvRing::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectClientCreators, Vand_ClientEntity_JorvRing::CLASSIFICATION, CreateRing);

Vand_ClientEntity_JorvRing::Vand_ClientEntity_JorvRing(u32 uGuid) : Kelvo_ClientEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_JorvRing::~Vand_ClientEntity_JorvRing()
{
	// The effect belongs to the particle system, not to this object, so it would outlive the ring
	// if it were not destroyed here; an ID of 0 means there is none.
	if (m_uPFXEffectID)
		Kelvo_PFX_System::s_xHandler.DestroyEffect(m_uPFXEffectID);
	s_xList.Remove(this);
}

Kelvo_Entity_Client* Vand_ClientEntity_JorvRing::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxRing = new Vand_ClientEntity_JorvRing(rxData.GetGuid());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxData.Cursor());
	pxRing->ReadFromChunkStream(xStream);
	// The stream keeps its own failure state, so a short read is passed on to the cursor. The ring
	// is returned either way, and the caller learns of the failure from the cursor.
	if (xStream.HasReadFailed())
		rxData.Cursor().Fail();
	return pxRing;
}

void Vand_ClientEntity_JorvRing::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ClientEntity_Trigger::ReadFromChunkStream(rxStream);
	rxStream >> m_xPosition.x >> m_xPosition.y >> m_xPosition.z >> m_iScore;
	// A version 0 record ends with the score, and the ring keeps the identity orientation.
	if (uVersion >= 1)
	{
		Kelvo_Matrix_3x3& m = m_xOrientation;
		rxStream >> m.e11 >> m.e12 >> m.e13 >> m.e21 >> m.e22 >> m.e23 >> m.e31 >> m.e32 >> m.e33;
	}
}

void Vand_ClientEntity_JorvRing::ShowEffect()
{
	// An ID already held means the effect exists, so repeated activations do not stack a second
	// one.
	if (!m_uPFXEffectID)
		m_uPFXEffectID = Vand_PFX_Effect::Create(m_xPosition, m_xOrientation, uJORV_RING_PFX_TEMPLATE, nullptr, kusPFXFlags);
}

bool Vand_ClientEntity_JorvRing::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == Kelvo_ServerEntity_Activatable::MSG_ACTIVATE)
	{
		// Marks the first look as done, so an Update that follows this message does not repeat the
		// work.
		m_bInitialised = true;
		m_bActive = true;
		ShowEffect();
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == Kelvo_ServerEntity_Activatable::MSG_DEACTIVATE)
	{
		m_bActive = false;
		if (m_uPFXEffectID)
			Kelvo_PFX_System::s_xHandler.DestroyEffect(m_uPFXEffectID);
		return true;
	}
	return Kelvo_ClientEntity_Trigger::HandleMessage(pxMsg);
}

// Only the first update looks: a ring loaded active shows itself then; later, messages 3 and 4 decide.
void Vand_ClientEntity_JorvRing::Update()
{
	if (m_bInitialised)
		return;
	// Set before the active test, so a ring loaded inactive uses up its one look too and then
	// waits for message 3.
	m_bInitialised = true;
	if (IsActive())
		ShowEffect();
}
