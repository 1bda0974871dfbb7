#pragma once
// The reference physics scene that ../shared/anchors' bullet_boxes runs on a rigid-body library,
// built exactly here so that the two can be timed side by side: a floor of 50 x 50 quads of 1 m
// centred on the origin, 5,000 triangles split as the reference splits them, heights
// 0.2 sin(0.5 x) sin(0.5 z) upwards; a box ramp 6 m wide, 8 m long and 0.4 m thick, tilted 10 degrees
// about X, centred 0.4 m up at x = -5; and N boxes of half extent 0.5 dropped in columns of five on a
// 2 m grid at heights 2, 4.5, 7, 9.5 and 12 m, each jittered and tilted by the reference's generator
// (splitmix64 seeded with 12345, its draws in the reference's order). The reference's +Y is up and
// ours is down: every y is mirrored, and faces are wound so that their fronts face out.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

class Bench_ReferenceScene
{
public:
	static constexpr int kiCells = 50;
	static constexpr int kiCellsPerSector = 10;
	static constexpr int kiLevels = 5;

	struct Drop
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Matrix_3x3 m_xOrientation;
	};

	// The reference's height of the floor (up positive).
	static f32 Height(f32 x, f32 z) { return 0.2f * std::sin(0.5f * x) * std::sin(0.5f * z); }

	static void Build(Tool_PhysicsEnvironmentWriter& rxWorld)
	{
		for (int z0 = 0; z0 < kiCells; z0 += kiCellsPerSector)
			for (int x0 = 0; x0 < kiCells; x0 += kiCellsPerSector)
				AddFloorSector(rxWorld, x0, z0);
		rxWorld.NewSector();
		AddRamp(rxWorld);
	}

	// The boxes' starting places in the reference's order.
	static std::vector<Drop> Drops(int iCount)
	{
		const int iColumns = (iCount + kiLevels - 1) / kiLevels;
		const int nz = std::max(1, int(std::lround(std::sqrt(iColumns / 2.0))));
		const int nx = (iColumns + nz - 1) / nz;
		Random xRandom{12345};
		std::vector<Drop> axDrops;
		for (int c = 0; c < iColumns; ++c)
			for (int l = 0; l < kiLevels && int(axDrops.size()) < iCount; ++l)
				axDrops.push_back(NextDrop(xRandom, c % nx - 0.5 * (nx - 1), c / nx - 0.5 * (nz - 1), l));
		return axDrops;
	}

private:
	using Random = Bench_SplitMix64;

	// A point of the reference in our axes.
	static Kelvo_Vector_3 Ours(f32 x, f32 yUp, f32 z) { return Kelvo_Vector_3(x, -yUp, z); }

	static void AddFloorSector(Tool_PhysicsEnvironmentWriter& rxWorld, int x0, int z0)
	{
		rxWorld.NewSector();
		auto Corner = [](int i, int j) {
			const f32 x = -0.5f * kiCells + f32(i), z = -0.5f * kiCells + f32(j);
			return Ours(x, Height(x, z), z);
		};
		// The reference's triangles (v00, v01, v11) and (v00, v11, v10) of each cell, wound with their
		// fronts up: the quad v00 v10 v11 v01 splits into exactly these two.
		for (int j = z0; j < z0 + kiCellsPerSector; ++j)
			for (int i = x0; i < x0 + kiCellsPerSector; ++i)
				rxWorld.AddQuad(Corner(i, j), Corner(i + 1, j), Corner(i + 1, j + 1), Corner(i, j + 1));
	}

	// The ramp box's six faces, each wound so that its front faces out of the box, every edge convex.
	static void AddRamp(Tool_PhysicsEnvironmentWriter& rxWorld)
	{
		const f32 afHalf[3] = {3.0f, 0.2f, 4.0f};
		const f32 c = std::cos(10.0f * 3.14159265f / 180.0f), s = std::sin(10.0f * 3.14159265f / 180.0f);
		auto World = [&](const f32 (&p)[3]) { return Ours(p[0] - 5.0f, c * p[1] - s * p[2] + 0.4f, s * p[1] + c * p[2]); };
		for (int k = 0; k < 3; ++k)
			for (const f32 fSide : {-1.0f, 1.0f})
			{
				const int a = (k + 1) % 3, b = (k + 2) % 3;
				const f32 afSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
				Kelvo_Vector_3 axCorners[4];
				for (int i = 0; i < 4; ++i)
				{
					f32 p[3];
					p[k] = fSide * afHalf[k];
					p[a] = afSigns[i][0] * afHalf[a];
					p[b] = afSigns[i][1] * afHalf[b];
					axCorners[i] = World(p);
				}
				f32 afCentre[3] = {0, 0, 0};
				afCentre[k] = fSide * afHalf[k];
				const Kelvo_Vector_3 xOut = World(afCentre) - World({0, 0, 0});
				const Kelvo_Vector_3 xFront = (axCorners[1] - axCorners[0]) ^ (axCorners[2] - axCorners[0]);
				if (xFront * xOut < 0.0f)
					std::swap(axCorners[1], axCorners[3]);
				rxWorld.AddQuad(axCorners[0], axCorners[1], axCorners[2], axCorners[3], 0, 0,
								Tool_PhysicsEnvironmentWriter::kucAllConvex);
			}
	}

	// One box: the reference's build draws its tilt's axis (z, then y, then x), the tilt's angle, then
	// the jitter of z before the jitter of x (the order its compiler evaluates the arguments in).
	static Drop NextDrop(Random& rxRandom, double dColumnX, double dColumnZ, int iLevel)
	{
		f32 afAxis[3];
		for (int i = 2; i >= 0; --i)
			afAxis[i] = f32(rxRandom.Range(-1, 1));
		f32 fLength = std::sqrt(afAxis[0] * afAxis[0] + afAxis[1] * afAxis[1] + afAxis[2] * afAxis[2]);
		if (fLength * fLength < 1e-6f)
		{
			afAxis[0] = 0, afAxis[1] = 1, afAxis[2] = 0;
			fLength = 1;
		}
		const f32 fAngle = f32(rxRandom.Range(0.0, 0.3));
		const double dJitterZ = rxRandom.Range(-0.15, 0.15);
		const double dJitterX = rxRandom.Range(-0.15, 0.15);
		Drop xDrop;
		xDrop.m_xPosition = Ours(f32(dColumnX * 2.0 + dJitterX), f32(2.0 + 2.5 * iLevel), f32(dColumnZ * 2.0 + dJitterZ));
		xDrop.m_xOrientation = Mirrored(afAxis[0] / fLength, afAxis[1] / fLength, afAxis[2] / fLength, fAngle);
		return xDrop;
	}

	// The rotation about the unit axis by the angle, in our axes: element (i, j) times the signs of
	// the mirrored y on both sides.
	static Kelvo_Matrix_3x3 Mirrored(f32 x, f32 y, f32 z, f32 fAngle)
	{
		const f32 fHalfSin = std::sin(fAngle * 0.5f);
		const f32 qx = x * fHalfSin, qy = y * fHalfSin, qz = z * fHalfSin, qw = std::cos(fAngle * 0.5f);
		const f32 xx = qx * qx, yy = qy * qy, zz = qz * qz, xy = qx * qy, xz = qx * qz, yz = qy * qz, wx = qw * qx,
				  wy = qw * qy, wz = qw * qz;
		const Kelvo_Matrix_3x3 R(1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 2 * (xy + wz), 1 - 2 * (xx + zz),
								 2 * (yz - wx), 2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy));
		return Kelvo_Matrix_3x3(R.e11, -R.e12, R.e13, -R.e21, R.e22, -R.e23, R.e31, -R.e32, R.e33);
	}
};
