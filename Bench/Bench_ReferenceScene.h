#pragma once
// The reference physics scene that ../shared/anchors' bullet_boxes runs on a rigid-body library,
// built exactly here so that the two can be timed side by side: a floor of 50 x 50 quads of 1 m
// centred on the origin, 5,000 triangles split as the reference splits them, heights
// 0.2 sin(0.5 x) sin(0.5 z) upwards; a box ramp 6 m wide, 8 m long and 0.4 m thick, tilted 10 degrees
// about X, centred 0.4 m up at x = -5; and N boxes of half extent 0.5 dropped in columns of five on a
// 2 m grid at heights 2, 4.5, 7, 9.5 and 12 m, each jittered by the reference's generator (splitmix64
// seeded with 12345, its draws in the reference's order) and tilted as the reference's own code turned
// it (read from box_starts' output). The reference's +Y is up and ours is down: every y is mirrored,
// and faces are wound so that their fronts face out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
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

	// The height of the floor as built (up positive): its triangles, not the smooth surface through their
	// corners, which lies up to about 6 mm off them mid-cell. Each 1 m cell is split along the diagonal from
	// its lowest-x, lowest-z corner, as the reference splits it. Outside the floor: the smooth surface.
	static f32 FloorHeight(f32 x, f32 z)
	{
		const f32 fHalf = 0.5f * kiCells;
		if (!(std::fabs(x) < fHalf && std::fabs(z) < fHalf))
			return Height(x, z);
		const f32 x0 = std::floor(x), z0 = std::floor(z), fx = x - x0, fz = z - z0;
		const f32 h00 = Height(x0, z0), h10 = Height(x0 + 1.0f, z0), h01 = Height(x0, z0 + 1.0f), h11 = Height(x0 + 1.0f, z0 + 1.0f);
		return fz >= fx ? h00 + fz * (h01 - h00) + fx * (h11 - h01) : h00 + fx * (h10 - h00) + fz * (h11 - h10);
	}

	static void Build(Tool_PhysicsEnvironmentWriter& rxWorld)
	{
		for (int z0 = 0; z0 < kiCells; z0 += kiCellsPerSector)
			for (int x0 = 0; x0 < kiCells; x0 += kiCellsPerSector)
				AddFloorSector(rxWorld, x0, z0);
		rxWorld.NewSector();
		AddRamp(rxWorld);
	}

	// A wall of the character scene (bullet_chars): a box of half extents afHalf (the reference's, +Y
	// up) centred at (x, yUp, z) and turned by fYawDegrees about the upward axis as the reference turns
	// it, in a sector of its own.
	static void AddWall(Tool_PhysicsEnvironmentWriter& rxWorld, const f32 (&afHalf)[3], f32 x, f32 yUp, f32 z, f32 fYawDegrees)
	{
		const f32 fYaw = fYawDegrees * 3.14159265f / 180.0f;
		const f32 c = std::cos(fYaw), s = std::sin(fYaw);
		rxWorld.NewSector();
		AddBox(rxWorld, afHalf, [=](const f32 (&p)[3]) { return Ours(x + c * p[0] + s * p[2], yUp + p[1], z - s * p[0] + c * p[2]); });
	}

	// The boxes' starting places in the reference's order, each moved by dPerturbX metres along x as
	// bullet_boxes_perturbed moves them. Their orientations are read from a file that the reference's
	// own placement code printed ("box_starts N > FILE": per box a line of the position and the rotation
	// matrix by rows, upwards y), since a rotation made here from the same axis and angle by another
	// formula differs in the last bits, and the pile's outcome turns on those. The positions are drawn
	// here so that the move adds in double before the rounding to float as it does there; unmoved, they
	// must equal the file's. Returns false with the reason when the file does not fit.
	static bool Starts(const char* pcFile, int iCount, double dPerturbX, std::vector<Drop>& raxDrops, std::string& rsWhy)
	{
		raxDrops.clear();
		std::FILE* pxFile = pcFile ? std::fopen(pcFile, "r") : nullptr;
		if (!pxFile)
		{
			rsWhy = std::string("cannot open the box starts file ") + (pcFile ? pcFile : "(none named)");
			return false;
		}
		const int iColumns = (iCount + kiLevels - 1) / kiLevels;
		const int nz = std::max(1, int(std::lround(std::sqrt(iColumns / 2.0))));
		const int nx = (iColumns + nz - 1) / nz;
		Random xRandom{12345};
		for (int c = 0; c < iColumns; ++c)
			for (int l = 0; l < kiLevels && int(raxDrops.size()) < iCount; ++l)
			{
				f32 af[12];
				for (f32& rf : af)
					if (std::fscanf(pxFile, "%f", &rf) != 1 || !std::isfinite(rf) || std::fabs(rf) > 1000.0f)
					{
						std::fclose(pxFile);
						rsWhy = "the box starts file holds fewer than " + std::to_string(iCount) + " boxes";
						return false;
					}
				const double dColumnX = c % nx - 0.5 * (nx - 1), dColumnZ = c / nx - 0.5 * (nz - 1);
				Random xMoved = xRandom;
				const Kelvo_Vector_3 xUnmoved = NextPosition(xRandom, dColumnX, dColumnZ, l, 0.0);
				if (xUnmoved.x != af[0] || xUnmoved.y != -af[1] || xUnmoved.z != af[2])
				{
					std::fclose(pxFile);
					rsWhy = "box " + std::to_string(raxDrops.size()) + " of the starts file is not where the reference places it";
					return false;
				}
				Drop xDrop;
				xDrop.m_xPosition = NextPosition(xMoved, dColumnX, dColumnZ, l, dPerturbX);
				// Element (i, j) of the rotation times the signs of the mirrored y on both sides.
				const f32* R = af + 3;
				xDrop.m_xOrientation = Kelvo_Matrix_3x3(R[0], -R[1], R[2], -R[3], R[4], -R[5], R[6], -R[7], R[8]);
				raxDrops.push_back(xDrop);
			}
		std::fclose(pxFile);
		return true;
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
		const f32 c = std::cos(10.0f * 3.14159265f / 180.0f), s = std::sin(10.0f * 3.14159265f / 180.0f);
		AddBox(rxWorld, {3.0f, 0.2f, 4.0f}, [c, s](const f32 (&p)[3]) {
			return Ours(p[0] - 5.0f, c * p[1] - s * p[2] + 0.4f, s * p[1] + c * p[2]);
		});
	}

	// A box of half extents afHalf, its six faces placed by World (a point of the box's own frame to
	// ours), wound so that their fronts face out and marked convex.
	template <class Placement> static void AddBox(Tool_PhysicsEnvironmentWriter& rxWorld, const f32 (&afHalf)[3], Placement World)
	{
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

	static Kelvo_Vector_3 NextPosition(Random& rxRandom, double dColumnX, double dColumnZ, int iLevel, double dPerturbX)
	{
		for (int i = 0; i < 4; ++i)
			rxRandom.Next();
		const double dJitterZ = rxRandom.Range(-0.15, 0.15);
		const double dJitterX = rxRandom.Range(-0.15, 0.15);
		return Ours(f32(dColumnX * 2.0 + dJitterX + dPerturbX), f32(2.0 + 2.5 * iLevel), f32(dColumnZ * 2.0 + dJitterZ));
	}
};
