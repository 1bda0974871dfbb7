/*
 * Turns a server actor's present state into the payload sent to clients. The physical object's
 * part is filled first, then the actor's own fields are copied one by one, converting to
 * big-endian on assignment. The flags need more than a copy, because the actor spreads them over
 * two words.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

void Vand_Message_Actor_ClientUpdate::FillIn_Actor(const Vand_ServerEntity_Actor* pxActor)
{
	FillIn_PhysicalObject(pxActor);
	const u32 uRequests = pxActor->m_uActorFlags;
	const u32 uChunked = pxActor->m_uChunkedActorFlags;
	const auto Bit = [](u32 uWord, u32 uMask, u32 uOut) { return (uWord & uMask) ? uOut : 0u; };
	// Each mask is tested in the word that holds it and replaced by the message's own bit, so the
	// two layouts can differ. The dazed bit comes from the same word as the three requests, the
	// other four from the chunked word.
	m_uActorFlags = Bit(uRequests, Vand_ServerEntity_Actor::kuUseRequested, kuUseRequested) |
					Bit(uRequests, Vand_ServerEntity_Actor::kuPunchRequested, kuPunchRequested) |
					Bit(uChunked, Vand_ServerEntity_Actor::kuCanDie, kuCanDie) |
					Bit(uRequests, Vand_ServerEntity_Actor::kuRangedFireRequested, kuRangedFireRequested) |
					Bit(uChunked, Vand_ServerEntity_Actor::kuIsInMob, kuIsInMob) |
					Bit(uRequests, Vand_ServerEntity_Actor::kuIsDazed, kuIsDazed) |
					Bit(uChunked, Vand_ServerEntity_Actor::kuIsActive, kuIsActive) |
					Bit(uChunked, Vand_ServerEntity_Actor::kuIsMobable, kuIsMobable);
	m_uActorBlueprintHashID = pxActor->m_uActorBlueprintHashID;
	// An actor without a brain sends 0.
	m_uCodeAnimFlags = pxActor->m_pxBrain ? pxActor->m_pxBrain->m_uCodeAnimFlags : 0u;
	m_iCurrentDialogueNameIndex = pxActor->m_iCurrentDialogueNameIndex;
	m_fInitialHealth = pxActor->m_fInitialHealth;
	m_uSkinID = pxActor->m_uSkinID;
	m_xAnimSequenceData = pxActor->m_xAnimSequenceData;
	m_eAllegiance = pxActor->m_eAllegiance;
	m_eCharacterType = u32(pxActor->m_eCharacterType);
	m_eBBType = pxActor->m_eBoundingBoxType;
	m_uUseGuid = pxActor->m_uUseGuid;
	m_fStunTimer = pxActor->m_fStunTimer;
}
