#pragma once
// The static world of the physics benchmarks: a floor of 5,000 triangles (50 x 50 quads of 1 m with
// gently undulating heights, in sectors of 10 x 10 quads), a ramp beyond its far edge rising 4 m over
// 10 m, and four walls round both, so that nothing that lands on a corner and tumbles falls off the
// world. Shared by the benchmark programs that step bodies and actors over it.
#include <cmath>

#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

class Bench_PhysicsWorld
{
public:
	static constexpr int kiQuadsPerSide = 50;
	static constexpr int kiQuadsPerSector = 10;

	static f32 FloorHeight(f32 x, f32 z) { return 0.08f * std::sin(x * 0.35f) * std::cos(z * 0.25f); }
	// The ground's height under a point of the floor or the ramp (up is -Y).
	static f32 GroundHeight(f32 x, f32 z) { return z < 50.0f ? FloorHeight(x, z) : -0.4f * (z - 50.0f); }

	// Adds the floor, the ramp and the walls to the writer (a caller may add more before loading).
	static void Build(Tool_PhysicsEnvironmentWriter& rxWorld)
	{
		for (int z0 = 0; z0 < kiQuadsPerSide; z0 += kiQuadsPerSector)
			for (int x0 = 0; x0 < kiQuadsPerSide; x0 += kiQuadsPerSector)
				AddFloorSector(rxWorld, x0, z0);
		rxWorld.NewSector();
		rxWorld.AddRamp(0, 50, 50, 60, FloorHeight(0, 50), -4.0f);
		rxWorld.AddWall(0, 0, 0, 60, -20, 1);
		rxWorld.AddWall(50, 60, 50, 0, -20, 1);
		rxWorld.AddWall(50, 0, 0, 0, -20, 1);
		rxWorld.AddWall(0, 60, 50, 60, -20, 1);
	}
	// The world as it stands, loaded as the level's static world.
	static void Load()
	{
		Tool_PhysicsEnvironmentWriter xWorld;
		Build(xWorld);
		xWorld.LoadIntoStaticWorld();
	}

private:
	static void AddFloorSector(Tool_PhysicsEnvironmentWriter& rxWorld, int x0, int z0)
	{
		rxWorld.NewSector();
		auto Corner = [](int x, int z) { return Kelvo_Vector_3(f32(x), FloorHeight(f32(x), f32(z)), f32(z)); };
		for (int z = z0; z < z0 + kiQuadsPerSector; ++z)
			for (int x = x0; x < x0 + kiQuadsPerSector; ++x)
				rxWorld.AddQuad(Corner(x, z), Corner(x + 1, z), Corner(x + 1, z + 1), Corner(x, z + 1));
	}
};
