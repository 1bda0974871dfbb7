#pragma once
// The client counterpart of the volume trigger, the base of the client volume trigger: the same boxes,
// flags and firing rules on the client trigger. It reads the same part of the entity's data, always
// in the current layout (see Kelvo_AdvancedVolumeTrigger_Volumes), clearing only the
// trigger-on-not-occupied flag for versions up to 3. Its own IsVolumeOccupied answers false, and its
// blocks fire only where SendMessagesOnClient says so. A trigger-once trigger that untriggers while
// active switches itself off, firing its deactivation block.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_AdvancedVolumeTrigger_Volumes.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Trigger.h"

class Kelvo_ClientEntity_AdvancedVolumeTrigger : public Kelvo_ClientEntity_Trigger, public Kelvo_AdvancedVolumeTrigger_Volumes
{
public:
	Kelvo_ClientEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	bool Contains(const Kelvo_Vector_3& xPoint) const { return AnyVolumeContains(xPoint); }
	virtual bool IsVolumeOccupied() { return false; }

	bool IsTriggered() override;
	bool IsUnTriggered() override;
	void OnUnTrigger() override;
};
