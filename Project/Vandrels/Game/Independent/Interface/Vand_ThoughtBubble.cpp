#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

void Vand_ThoughtBubble::SetupStatics() {}

void Vand_ThoughtBubble::SetRender(bool bRender, const Vand_ClientEntity_Player*)
{
	if (bRender)
	{
		if (m_eState == VAND_THOUGHTBUBBLE_DISABLED)
			m_eState = VAND_THOUGHTBUBBLE_ENABLING;
	}
	else if (m_eState != VAND_THOUGHTBUBBLE_DISABLED)
		m_eState = VAND_THOUGHTBUBBLE_DISABLING;
}

void Vand_ThoughtBubble::SetDistanceScale(f32 fDistance)
{
	if (fDistance <= 0.0f)
		return;
	const f32 fScale = 10.0f / fDistance;
	m_fScale = fScale > 1.0f ? 1.0f : (fScale < 0.0f ? 0.0f : fScale);
}

void Vand_ThoughtBubble::Update(Kelvo_Vector_2 xPosition, const Vand_ClientEntity_Player*) { m_xPosition = xPosition; }

void Vand_ThoughtBubble::SetBubbleTextureIndex(s32 iIndex, const Vand_ClientEntity_Player* pxPlayer)
{
	if (!pxPlayer)
		return;
	const u32 uSlot = pxPlayer->m_uOwnerGUID - kuFirstLocalPlayerGuid;
	if (uSlot < kuNumLocalPlayers)
		m_aiTextureIndex[uSlot] = iIndex;
}

s32 Vand_ThoughtBubble::GetBubbleTextureIndex(u32 uPlayerGuid) const
{
	const u32 uSlot = uPlayerGuid - kuFirstLocalPlayerGuid;
	return uSlot < kuNumLocalPlayers ? m_aiTextureIndex[uSlot] : 0;
}
