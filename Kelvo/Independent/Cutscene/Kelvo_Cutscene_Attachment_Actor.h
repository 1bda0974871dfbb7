#pragma once
// Another actor of the cutscene carried at the marker while active: the carried actor leaves its own
// tracks (its m_bAttached is set), is placed in the carrier's update and drawn in its render. An actor
// already held by another attachment is not taken.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

class Kelvo_Cutscene_Actor;

class Kelvo_Cutscene_Attachment_Actor : public Kelvo_Cutscene_Attachment
{
public:
	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	int GetType() const override { return TYPE_ACTOR; }
	// Finds the carried actor by name, letter case aside.
	void Initialise() override;
	void Update(float fTimeStep) override;
	void Render() override;
	void RenderShadow() override;
	void HandleActiveStatusChange() override;

	Kelvo_String m_xAttachedActorName;
	Kelvo_Cutscene_Actor* m_pxAttachedActor = nullptr;

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
