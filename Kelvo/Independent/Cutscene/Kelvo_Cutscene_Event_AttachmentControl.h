#pragma once
// Switches a list of the target hierarchy actor's attachments, each entry with its own command (1 on,
// 2 off, 3 restart; any other nothing). Entries of id 0 are applied like any other.
#include <vector>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

struct Kelvo_Cutscene_Event_AttachmentControl_Attachment
{
	u32 m_uID = 0;
	u32 m_uType = 0;
};

class Kelvo_Cutscene_Event_AttachmentControl : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_AttachmentControl(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_ATTACHMENT_CONTROL) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	std::vector<Kelvo_Cutscene_Event_AttachmentControl_Attachment> m_pxAttachments;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
