#pragma once
// The server twin of the client volume trigger (classification 40). It tests nothing, fires no block
// (not even on destruction) and does nothing each frame; its activation and deactivation only tell
// the client twin, with messages 3 and 4. Its data is the volume trigger's and one more word, written
// 0 and skipped.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_AdvancedVolumeTrigger.h"

class Kelvo_ServerEntity_ClientVolumeTrigger : public Kelvo_ServerEntity_AdvancedVolumeTrigger
{
public:
	static constexpr u16 CLASSIFICATION = 40;
	static constexpr u32 kuExtraSize = 4;

	Kelvo_ServerEntity_ClientVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void Update() override {}
	void OnTrigger() override {}
	void OnUnTrigger() override {}
	void OnDestruction() override {}
	// Message 3 (or 4) to the client twin, from this entity, stamped; the activatable's handling of the
	// message sets the flag and the update-list membership.
	void OnActivation() override;
	void OnDeactivation() override;

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
};
