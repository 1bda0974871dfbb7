/*
 * Joins the shared box and flag rules to the client trigger, supplying IsVolumeOccupied as the
 * occupancy test.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_AdvancedVolumeTrigger.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

Kelvo_ClientEntity_AdvancedVolumeTrigger::Kelvo_ClientEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ClientEntity_Trigger(uGuid, rxCursor)
{
	ReadCurrentPart(rxCursor);
}

bool Kelvo_ClientEntity_AdvancedVolumeTrigger::IsTriggered()
{
	return TestTriggered([this] { return IsVolumeOccupied(); });
}

bool Kelvo_ClientEntity_AdvancedVolumeTrigger::IsUnTriggered()
{
	return TestUnTriggered([this] { return IsVolumeOccupied(); });
}

void Kelvo_ClientEntity_AdvancedVolumeTrigger::OnUnTrigger()
{
	Kelvo_ClientEntity_Trigger::OnUnTrigger();
	// The base's untrigger handling comes first, so deactivation follows it. An inactive trigger
	// is not deactivated a second time.
	if (IsTriggerOnce() && m_bActive)
	{
		OnDeactivation();
		m_bActive = false;
	}
}
