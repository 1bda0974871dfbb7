#pragma once
// A static, unanimated model (a shape, by name hash) that follows its tracks through a cutscene. The
// client class owns the shape instance and draws it.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"

enum : u32
{
	KELVO_SHAPE_FLAG_NO_SHADOW = 0x1,
};

class Kelvo_Cutscene_Actor_Shape : public Kelvo_Cutscene_Actor
{
public:
	u32 GetChunkSize() override;
	bool LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn) override;
	explicit Kelvo_Cutscene_Actor_Shape(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor(pxCutscene, TYPE_SHAPE) {}
	~Kelvo_Cutscene_Actor_Shape() override = default;

	// Along the tracks, turned as they say unless attached; nothing without tracks.
	void Update(float fFrameTime) override;

	u32 m_uShapeID = 0;
	u32 m_uShapeFlags = KELVO_SHAPE_FLAG_NO_SHADOW;

protected:
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
