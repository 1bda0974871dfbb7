#pragma once
// A shape's platform render data, made by the platform when a shape chunk carries some. The shape owns
// it and destroys it through the virtual destructor.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Shape_RenderData
{
public:
	Kelvo_Shape_RenderData() = default;
	virtual ~Kelvo_Shape_RenderData() = default;
	Kelvo_Shape_RenderData(const Kelvo_Shape_RenderData&) = delete;
	Kelvo_Shape_RenderData& operator=(const Kelvo_Shape_RenderData&) = delete;

	virtual u32 GetChunkBufferSize() const = 0;
	virtual void FillInChunkBuffer(char*& rpcBuffer) const = 0;
	virtual void Load(unsigned int uHash) = 0;
	virtual void GetFragmentHashFromMesh(unsigned int& ruHash) const = 0;
};
