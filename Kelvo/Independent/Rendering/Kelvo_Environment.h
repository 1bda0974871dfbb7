#pragma once
// An environment: the world of a level being loaded or shown. Here its table of start positions,
// filled by the level's STPS chunks and released with the environment; the environment's meshes and
// modules come with the rendering.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

struct Kelvo_Environment_StartPosition
{
	Kelvo_Vector_3 Position;
	Kelvo_Matrix_3x3 Orientation;
	s32 TeamNumber;

	// A fresh entry: 0.2 above the origin (y -0.2, up being -Y), unturned, team 0.
	static Kelvo_Environment_StartPosition Fresh();
};

class Kelvo_Environment
{
public:
	Kelvo_Environment() = default;
	~Kelvo_Environment() { delete[] StartPositions; }
	Kelvo_Environment(const Kelvo_Environment&) = delete;
	Kelvo_Environment& operator=(const Kelvo_Environment&) = delete;

	// Grows the table to uCount entries: the entries it held keep their data, the new ones are fresh.
	void GrowStartPositions(u32 uCount);

	s32 NumberOfStartPositions = 0;
	Kelvo_Environment_StartPosition* StartPositions = nullptr;
};
