#pragma once
// The message event: sends a block of the level's designer messages, from no entity and without
// delay, on the machine that runs the server side, unless the cutscene is resuming from a saved game
// (its messages up to then were sent before the save). The block belongs to the event until the
// cutscene's clean-up deletes it.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_Trigger : public Kelvo_Cutscene_Event
{
public:
	static constexpr u16 kusNoMessageBlock = 0xFFFF;

	explicit Kelvo_Cutscene_Event_Trigger(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_MESSAGE_TRIGGER) {}

	void PreDestructionCleanup(Kelvo_Cutscene* pxCutscene) override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	u16 m_sMessageBlock = kusNoMessageBlock;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
