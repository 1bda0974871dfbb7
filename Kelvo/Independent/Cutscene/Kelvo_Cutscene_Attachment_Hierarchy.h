#pragma once
// A second animated model (a prop in a character's hand) linked to the carrying actor's model at the
// marker while active, so that it moves and is drawn with it. The model is made at the cutscene's start
// from the cutscene's skin and animation names and deleted at its finish.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

class Kelvo_Cutscene_Attachment_Hierarchy : public Kelvo_Cutscene_Attachment
{
public:
	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	int GetType() const override { return TYPE_HIERARCHY; }
	void Initialise() override;
	void Finish() override;
	void PreDestructionCleanup() override;
	void InvalidateBonesUpdateFrameStamp() override;
	void HandleActiveStatusChange() override;

	int m_iSkinID = -1;
	int m_iAnimID = -1;

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
