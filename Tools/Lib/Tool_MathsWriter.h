#pragma once
// Maths values as the chunk stream stores them: a box as six floats MinX, MaxX, MinY, MaxY, MinZ,
// MaxZ; a vector as x, y, z.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

inline Tool_ChunkWriter& Tool_WriteBox(Tool_ChunkWriter& rxOut, const Kelvo_Bounding_Box& xBox)
{
	for (f32 f : xBox.m_fElement)
		rxOut.F32(f);
	return rxOut;
}

inline Tool_ChunkWriter& Tool_WriteVector(Tool_ChunkWriter& rxOut, const Kelvo_Vector_3& v)
{
	return rxOut.F32(v.x).F32(v.y).F32(v.z);
}
