#pragma once
// Points the target camera actor at the cutscene's actor named m_xCameraTargetName (no name: at
// nothing).
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_ChangeCameraTarget : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_ChangeCameraTarget(Kelvo_Cutscene* pxCutscene)
		: Kelvo_Cutscene_Event(pxCutscene, TYPE_CHANGE_CAMERA_TARGET)
	{
	}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	Kelvo_String m_xCameraTargetName;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
