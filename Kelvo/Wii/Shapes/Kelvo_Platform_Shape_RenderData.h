#pragma once
// This platform's shape render data: the shape chunk's 260 bytes are stepped over and nothing is kept,
// since the shape's mesh is found by the shape's hash in the shape-mesh store.
#include "Kelvo/Independent/Shapes/Kelvo_Shape_RenderData.h"

class Kelvo_GX_Shape;
class Kelvo_BE_Cursor;

class Kelvo_Platform_Shape_RenderData : public Kelvo_Shape_RenderData
{
public:
	static constexpr u32 kuChunkBytes = 260;

	// Steps the cursor over the chunk's render data (failing it when fewer bytes remain).
	explicit Kelvo_Platform_Shape_RenderData(Kelvo_BE_Cursor& rxCursor);

	u32 GetChunkBufferSize() const override { return 0; }
	void FillInChunkBuffer(char*&) const override {}
	void Load(unsigned int) override {}
	void GetFragmentHashFromMesh(unsigned int&) const override {}

	Kelvo_GX_Shape* m_pxTheMesh = nullptr;
};
