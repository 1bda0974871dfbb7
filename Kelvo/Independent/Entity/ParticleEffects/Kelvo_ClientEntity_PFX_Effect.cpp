/*
 * Runs one particle effect on the client from a flag word, an effect ID and two times. Messages 3,
 * 4 and 126 only set flags and times; PerFrameUpdate later compares these with the ID and starts
 * the effect, plans a restart or lets it die out. Message 2 and Activate act at once. The effect
 * lives in the particle system and can end by itself, so it is kept by ID and looked up for each
 * use, never held as a pointer.
 */
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_Entity_PFX_Effect_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_PFX_Effect> Kelvo_ClientEntity_PFX_Effect::s_xList(Kelvo_ClientEntity_PFX_Effect::kuHashSize);

namespace
{
typedef Kelvo_Entity_PFX_Effect_ChunkData Record;

constexpr u16 MSG_DESTROY = 2, MSG_ACTIVATE = 3, MSG_DEACTIVATE = 4, MSG_START = 126;

// Made with no GUID of its own, taking the chunk's.
Kelvo_Entity_Client* CreateClientPFXEffect(Kelvo_Entity_ChunkData& rxData)
{
	// Set before the constructor runs, since the entity takes the pending GUID while it is being
	// built.
	Kelvo_Entity_System::NextClientGuid = rxData.GetGuid();
	return new Kelvo_ClientEntity_PFX_Effect(rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_PFX_Effect::CLASSIFICATION,
							  CreateClientPFXEffect);

Kelvo_ClientEntity_PFX_Effect::Kelvo_ClientEntity_PFX_Effect(Kelvo_BE_Cursor& rxCursor)
{
	Classification = CLASSIFICATION;
	ReadChunk(rxCursor);
	s_xList.Add(this);
}

Kelvo_ClientEntity_PFX_Effect::~Kelvo_ClientEntity_PFX_Effect()
{
	KillEffect();
	s_xList.Remove(this);
}

void Kelvo_ClientEntity_PFX_Effect::ReadChunk(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	// Only version 9 has the server's head in front of the record. Without the skip, the record
	// would be read from the head's bytes.
	if (uVersion == Record::kuChunkVersion)
		Kelvo_Entity_Server::SkipDataInChunkBuffer(rxCursor);
	Record xRecord;
	// On failure the entity keeps its defaults, so it is off with no effect, and the emission
	// volume is not read. The constructor still adds it to the list.
	if (!xRecord.ReadFromChunkBuffer(rxCursor, uVersion))
		return;
	m_xCurrentPosition = xRecord.m_xPosition;
	m_xCurrentOrientation = xRecord.GetOrientation();
	m_uEffectTemplateHash = xRecord.m_uEffectTemplateHash;
	m_xCollisionPosition = xRecord.m_xCollisionPosition;
	m_xCollisionDirection = xRecord.m_xCollisionDirection;
	m_fMinRetriggerTime = xRecord.m_fMinRetriggerTime;
	m_fMaxRetriggerTime = xRecord.m_fMaxRetriggerTime;
	m_fStartTime = xRecord.m_fTimeSinceLastActivateMessage;
	const bool bActive = (xRecord.m_uFlags & Record::kuActive) != 0;
	SetEffectFlag(kuEffectActive | kuStartsActive, bActive);
	SetEffectFlag(kuIgnoreModuleLinking, (xRecord.m_uFlags & Record::kuIgnoreModuleLinking) != 0);
	SetEffectFlag(kuSkyboxEffect, (xRecord.m_uFlags & Record::kuSkyboxEffect) != 0);
	// The version 7 flag word defines bits 31 to 29 only, so bit 28 is ignored there.
	SetEffectFlag(kuWaterDistorterEffect, uVersion >= 8 && (xRecord.m_uFlags & Record::kuWaterDistorterEffect) != 0);
	m_xSourceVolume.ProcessFromChunkBuffer(rxCursor);
}

Kelvo_PFX_Entity_Effect* Kelvo_ClientEntity_PFX_Effect::GetEffect() const
{
	return Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(m_iEffectID));
}

void Kelvo_ClientEntity_PFX_Effect::KillEffect()
{
	// The active flag goes off as well, so a caller that wants the entity to stay on must set it
	// again afterwards, as StartEffect does.
	SetEffectFlag(kuEffectActive, false);
	m_fTriggerTimer = 0.0f;
	if (Kelvo_PFX_Entity_Effect* pxEffect = GetEffect())
		pxEffect->Stop(true);
	m_iEffectID = 0;
}

void Kelvo_ClientEntity_PFX_Effect::StopEffectGently()
{
	if (Kelvo_PFX_Entity_Effect* pxEffect = GetEffect())
	{
		pxEffect->Stop(false);
		// The ID is kept while the particles die out. The stopping flag keeps PerFrameUpdate from
		// ordering the stop again every frame, and the next StartEffect kills whatever is left.
		SetEffectFlag(kuEffectStopping, true);
		return;
	}
	m_iEffectID = 0;
	SetEffectFlag(kuEffectStopping, false);
}

bool Kelvo_ClientEntity_PFX_Effect::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_DESTROY:
		KillEffect();
		SetEffectFlag(kuEffectStopping, false);
		SetAsDestroyed();
		return true;
	case MSG_ACTIVATE:
		// An effect already running is not restarted by this: PerFrameUpdate starts one only when
		// there is no ID or the old effect is stopping.
		SetEffectFlag(kuEffectActive, true);
		m_fStartTime = 0.0f;
		m_fTriggerTimer = 0.0f;
		return true;
	case MSG_DEACTIVATE:
		SetEffectFlag(kuEffectActive, false);
		return true;
	case MSG_START:
	{
		// A payload shorter than its float counts as none: the effect starts from the beginning.
		const auto* pxStart = pxMsg->GetPayload<Kelvo_MsgData_PFX_Effect_Start>();
		m_fStartTime = pxStart ? f32(pxStart->m_fTimeSinceLastActivateMessage) : 0.0f;
		SetEffectFlag(kuEffectActive, true);
		m_fTriggerTimer = 0.0f;
		return true;
	}
	default:
		return false;
	}
}

void Kelvo_ClientEntity_PFX_Effect::PerFrameUpdate()
{
	if (HasFlag(kuEffectActive))
	{
		if (m_iEffectID == 0 || HasFlag(kuEffectStopping))
		{
			// With a pause of 2 seconds and frames of 0.5, the timer goes 1.5, 1.0, 0.5, 0 and the
			// effect starts on the fourth frame. After a switch-on the timer is 0, so the start
			// comes on the first update.
			m_fTriggerTimer -= Kelvo_Timers::s_fGameTime;
			if (m_fTriggerTimer <= 0.0f)
				StartEffect();
		}
		else if (!Kelvo_PFX_System::s_xHandler.GetEffect(u32(m_iEffectID)))
		{
			// The effect has ended by itself.
			if (m_fMaxRetriggerTime != 0.0f)
				m_fTriggerTimer = Kelvo_Random::s_xSharedGenerator.NextInRange(m_fMinRetriggerTime, m_fMaxRetriggerTime);
			else if (!HasFlag(kuDeactivateOnEffectLost))
				m_fTriggerTimer = 0.0f;
			else
				SetEffectFlag(kuEffectActive, false);
			// The ID is cleared in all three cases. If the entity is still active, the next frame
			// takes the waiting branch above and counts the timer down.
			m_iEffectID = 0;
		}
	}
	if (!HasFlag(kuEffectActive) && m_iEffectID != 0 && !HasFlag(kuEffectStopping))
	{
		m_fTriggerTimer = 0.0f;
		StopEffectGently();
	}
}

// A start time is checked against the template's lifetime only without a retrigger pause. A looping
// template whose lifetime is 0 or less starts from the beginning: neither remainder nor age.
void Kelvo_ClientEntity_PFX_Effect::StartEffect()
{
	if (m_iEffectID != 0)
		KillEffect();
	SetEffectFlag(kuEffectStopping, false);
	m_fTriggerTimer = 0.0f;
	const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(m_uEffectTemplateHash);
	const f32 fLifeTime = pxTemplate ? pxTemplate->m_fLifeTime : 0.0f;
	// With a lifetime of 4 and a start time of 10, a looping template starts 2 seconds in, while
	// one that does not loop is already over and leaves the entity off.
	if (m_fStartTime > 0.0f && m_fMaxRetriggerTime == 0.0f && pxTemplate)
	{
		if (pxTemplate->IsLooping() && fLifeTime > 0.0f)
			m_fStartTime = std::fmod(m_fStartTime, fLifeTime);
		else if (!pxTemplate->IsLooping() && m_fStartTime >= fLifeTime)
		{
			SetEffectFlag(kuEffectActive, false);
			return;
		}
	}
	const Kelvo_PFX_Volume* pxVolume = m_xSourceVolume.m_eType != Kelvo_Volume_Point ? &m_xSourceVolume : nullptr;
	// When no effect can be made the ID is 0, and with the timer also at 0 the next frame tries
	// again.
	m_iEffectID = s32(CreateEffect(GetCurrentPosition(), GetCurrentOrientation(), m_uEffectTemplateHash, pxVolume));
	// KillEffect above may have cleared this flag. Left off, it would make PerFrameUpdate tell the
	// new effect to die out.
	SetEffectFlag(kuEffectActive, true);
	if (Kelvo_PFX_Entity_Effect* pxEffect = GetEffect())
		SetUpEffect(*pxEffect, pxTemplate != nullptr, fLifeTime, pxTemplate && pxTemplate->IsLooping());
}

void Kelvo_ClientEntity_PFX_Effect::SetUpEffect(Kelvo_PFX_Entity_Effect& rxEffect, bool bTemplate, f32 fLifeTime, bool bLooping)
{
	rxEffect.SetCollisionPlane(m_xCollisionPosition, m_xCollisionDirection);
	rxEffect.SetIgnoreModuleLinking(HasFlag(kuIgnoreModuleLinking));
	rxEffect.SetSkyboxEffect(HasFlag(kuSkyboxEffect));
	rxEffect.SetWaterDistorterEffect(HasFlag(kuWaterDistorterEffect));
	if (!bTemplate)
		return;
	// The age is handed over as a fraction of the lifetime: 2 seconds into 4 gives 0.5.
	if (m_fStartTime > 0.0f && fLifeTime > 0.0f)
		rxEffect.SetAge(m_fStartTime / fLifeTime);
	// Read by PerFrameUpdate when the effect is lost: without a retrigger pause, a template that
	// does not loop then switches the entity off instead of starting again.
	SetEffectFlag(kuDeactivateOnEffectLost, !bLooping);
}

u32 Kelvo_ClientEntity_PFX_Effect::CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
												unsigned int uTemplateHash, const Kelvo_PFX_Volume* pxVolume)
{
	return Project_CreateEffect(xPosition, xOrientation, uTemplateHash, pxVolume, kusEffectFlags);
}

void Kelvo_ClientEntity_PFX_Effect::Activate(bool bOn)
{
	SetEffectFlag(kuEffectActive, bOn);
	m_fStartTime = 0.0f;
	m_fTriggerTimer = 0.0f;
	if (!bOn)
		StopEffectGently();
	else if (m_iEffectID == 0 || HasFlag(kuEffectStopping))
		StartEffect();
}

void Kelvo_ClientEntity_PFX_Effect::SetPositionAndOrientation(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
															   bool bTeleport)
{
	m_xCurrentPosition = xPosition;
	m_xCurrentOrientation = xOrientation;
	if (Kelvo_PFX_Entity_Effect* pxEffect = GetEffect())
		pxEffect->SetPosition(xPosition, xOrientation, bTeleport);
}

void Kelvo_ClientEntity_PFX_Effect::SetIgnoreModuleLinking(bool bIgnore)
{
	// Kept in the flag word as well as passed to a running effect, because SetUpEffect gives it to
	// each effect started later.
	SetEffectFlag(kuIgnoreModuleLinking, bIgnore);
	if (Kelvo_PFX_Entity_Effect* pxEffect = GetEffect())
		pxEffect->SetIgnoreModuleLinking(bIgnore);
}
