#pragma once
// A static shape drawn at the carrying actor's marker while active.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Kelvo_Cutscene_Attachment_Shape : public Kelvo_Cutscene_Attachment
{
public:
	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	int GetType() const override { return TYPE_SHAPE; }
	// Finds its shape again by hash (it may have been loaded since).
	void Initialise() override;
	// Placed at the marker and drawn; nothing this frame when it cannot be placed.
	void Render() override;
	void RenderShadow() override;

	Kelvo_Shape_Instance m_xShapeInstance;

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
