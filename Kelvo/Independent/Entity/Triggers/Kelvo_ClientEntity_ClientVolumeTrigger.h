#pragma once
// The client volume trigger (classification 40): a volume trigger on the client, occupied while the
// position of any active camera lies in its boxes, which fires its blocks on the client with its own
// GUID as sender. Its activity follows messages 3 and 4 from its server twin
// (Kelvo_ServerEntity_ClientVolumeTrigger). Made by the factory from the same entity data as its
// twin: the volume trigger's data and one more word (written 0), which is skipped.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_AdvancedVolumeTrigger.h"

class Kelvo_ClientEntity_ClientVolumeTrigger : public Kelvo_ClientEntity_AdvancedVolumeTrigger
{
public:
	static constexpr u16 CLASSIFICATION = 40;
	// The appended word.
	static constexpr u32 kuExtraSize = 4;

	Kelvo_ClientEntity_ClientVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	// The per-frame test; then a trigger found inactive while triggered untriggers (firing its
	// untrigger block), so that one switched off while triggered ends at its next update.
	void Update() override;
	bool SendMessagesOnClient() override { return true; }
	// Cameras 0 to the number of cameras - 1 in turn are made current; true at the first that is
	// active with its position in a box. The camera made current last stays current.
	bool IsVolumeOccupied() override;
};
