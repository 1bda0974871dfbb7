#pragma once
// A named sound marker of the cutscene: it fires like any event and does nothing more.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_Sound : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_Sound(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_SOUND) {}

	Kelvo_String m_xSoundName;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
