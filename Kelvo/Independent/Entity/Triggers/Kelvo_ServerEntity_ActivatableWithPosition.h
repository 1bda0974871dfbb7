#pragma once
// An activatable with a place: a position and an orientation. Its part of the chunk data follows the
// activatable head: a word written 0 and skipped, the position (three floats) and the orientation
// (nine floats, row by row); the save stream holds the same after the activatable's.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ServerEntity_ActivatableWithPosition : public Kelvo_ServerEntity_Activatable
{
public:
	// The part's bytes: the skipped word, the position and the orientation.
	static constexpr u32 kuPartSize = 52;

	// Active, at the origin, unturned.
	explicit Kelvo_ServerEntity_ActivatableWithPosition(u32 uGuid);
	Kelvo_ServerEntity_ActivatableWithPosition(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrientation;

private:
	void ReadPlace(Kelvo_BE_Cursor& rxCursor);
};
