#pragma once
// Static worlds for the soft ball's tests and benchmarks, written into a physics-environment writer:
// - a level of a floor, a wall and a ledge: the floor at y = 0 over x and z from -10 to 10, a wall 3 m
//   high along x = 6 facing the origin, and a ledge, a block 1 m high over x from -6 to -2 and z from -4
//   to 4;
// - a triangle soup round a point: triangles of 0.2 to 0.5 m across whose centres lie 0.3 to 1.2 m from
//   the point in every direction, each facing the point (the side its rays meet), drawn from a seed so
//   that a soup of a count and seed is always the same.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace Tool_TovikballWorlds
{
constexpr f32 kfLedgeTop = -1.0f;
constexpr f32 kfWallX = 6.0f;
constexpr f32 kfSoupNearest = 0.3f, kfSoupFarthest = 1.2f;

void AddFloorWallAndLedge(Tool_PhysicsEnvironmentWriter& rxWorld);
void AddTriangleSoup(Tool_PhysicsEnvironmentWriter& rxWorld, u32 uTriangles, const Kelvo_Vector_3& xCentre, u64 uSeed);
} // namespace Tool_TovikballWorlds
