// Tree queries and ray casts as a frame asks them: box queries of an AABB tree over 4,096 objects,
// box and ray queries of a loose-bound tree over 4,096 leaves (general and straight down), the ray
// primitives, and a collision mesh of 512 triangles answering rays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"
#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

namespace
{
const int kiObjects = 4096;
const int kiQueries = 256;
// Added to by both tree callbacks, the ray primitives and the mesh test. It is never reset, so it
// runs on across benchmarks.
u32 g_uHits = 0;

// Makes a cube whose half extent is drawn from 0.1 to fSize, so fSize 2 gives cubes up to 4 m
// wide. Only the centre is held within fWorld: with 200 and 2 a box can reach 202.
Kelvo_Bounding_Box RandomBox(Kelvo_RandomGenerator& rxRandom, f32 fWorld, f32 fSize)
{
	const Kelvo_Vector_3 c(rxRandom.NextInRange(-fWorld, fWorld), rxRandom.NextInRange(-fWorld, fWorld),
						   rxRandom.NextInRange(-fWorld, fWorld));
	const f32 h = rxRandom.NextInRange(0.1f, fSize);
	return Kelvo_Bounding_Box(c.x - h, c.x + h, c.y - h, c.y + h, c.z - h, c.z + h);
}

// Global because Fill has no parameter through which to receive the boxes. Fixture's constructor
// fills it, so GetFixture must have run before anything reads it.
std::vector<Kelvo_Bounding_Box> g_axBoxes;

// Hands the first uCount boxes to the tree creator; g_axBoxes must already hold at least that
// many.
bool Fill(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3*)
{
	for (u32 i = 0; i < uCount; i++)
		pxBoxes[i] = g_axBoxes[i];
	return false;
}

bool CountObject(u16)
{
	g_uHits++;
	return true;
}
void CountLeaf(u32) { g_uHits++; }

// The level tools number a loose-bound tree's leaves so that neighbours in the tree are neighbours in
// space; a Morton order of the centres (10 bits an axis) stands in for that here.
u32 Morton(const Kelvo_Bounding_Box& b)
{
	const Kelvo_Vector_3 c = b.GetCentre();
	const f32 af[3] = {c.x, c.y, c.z};
	u32 uCode = 0;
	for (int iBit = 9; iBit >= 0; iBit--)
		for (int a = 0; a < 3; a++)
		{
			// Half-metre cells counted from -256: -200 gives 112, 0 gives 512 and 200 gives 912. A
			// centre must lie from -256 up to but not including 256, as a negative value has no
			// defined conversion to u32 and one past 1023 loses its upper bits.
			const u32 u = static_cast<u32>((af[a] + 256.0f) * 2.0f);
			// Interleaves the axes from the highest bit down, x first, into 30 bits. A centre at
			// the origin has only bit 9 set on each axis, giving 0x38000000.
			uCode = (uCode << 1) | ((u >> iBit) & 1);
		}
	return uCode;
}

// Sorts a copy, so g_axBoxes keeps the order it was drawn in.
std::vector<Kelvo_Bounding_Box> SpatialOrder(std::vector<Kelvo_Bounding_Box> axBoxes)
{
	std::sort(axBoxes.begin(), axBoxes.end(),
			  [](const Kelvo_Bounding_Box& a, const Kelvo_Bounding_Box& b) { return Morton(a) < Morton(b); });
	return axBoxes;
}

// Both trees are built over the same 4,096 boxes, and the fixed seeds repeat the same draws each
// run. The constructor appends to g_axBoxes, so only one Fixture may be made; GetFixture sees to
// that.
struct Fixture
{
	std::vector<Kelvo_Bounding_Box> axQueries;
	std::vector<Kelvo_Vector_3> axOrigins, axDirections;
	Kelvo_AABB_Tree* pxAABB = nullptr;
	Kelvo_LBAABB_Tree xLB;

	Fixture()
	{
		Kelvo_RandomGenerator xRandom(42, 43);
		for (int i = 0; i < kiObjects; i++)
			g_axBoxes.push_back(RandomBox(xRandom, 200.0f, 2.0f));
		for (int i = 0; i < kiQueries; i++)
		{
			axQueries.push_back(RandomBox(xRandom, 200.0f, 8.0f));
			// Y points down here: rays start at -250, above the highest possible box top at -202,
			// and travel towards +Y.
			axOrigins.push_back(Kelvo_Vector_3(xRandom.NextInRange(-200, 200), -250, xRandom.NextInRange(-200, 200)));
			Kelvo_Vector_3 d(xRandom.NextInRange(-0.3f, 0.3f), 1, xRandom.NextInRange(-0.3f, 0.3f));
			d.Normalise();
			axDirections.push_back(d);
		}
		pxAABB = Kelvo_AABB_Tree_Creator::Create(kiObjects, Fill);
		Tool_ChunkWriter xOut;
		Tool_LBAABBTreeWriter::Write(xOut, SpatialOrder(g_axBoxes));
		const std::vector<u8> aucFile = xOut.Data();
		// The tree is read from behind the first 8 bytes of the written chunk.
		Kelvo_BE_Cursor xCursor(aucFile.data() + 8, aucFile.size() - 8);
		xLB.ReadTreeAndNodesFromChunkStream(xCursor);
	}
};

// Builds the fixture on the first call. The benchmarks call it ahead of their timed loops, so that
// building the trees is not measured.
Fixture& GetFixture()
{
	static Fixture s_xFixture;
	return s_xFixture;
}

void BM_AABBTreeBoxQuery(benchmark::State& xState)
{
	Fixture& f = GetFixture();
	for (auto _ : xState)
		for (const Kelvo_Bounding_Box& q : f.axQueries)
			f.pxAABB->TestTree(q, CountObject);
	xState.SetItemsProcessed(xState.iterations() * kiQueries);
}
BENCHMARK(BM_AABBTreeBoxQuery);

void BM_LBAABBTreeBoxQuery(benchmark::State& xState)
{
	Fixture& f = GetFixture();
	for (auto _ : xState)
		for (const Kelvo_Bounding_Box& q : f.axQueries)
			f.xLB.TestTreeWithBB(q, CountLeaf, 0);
	xState.SetItemsProcessed(xState.iterations() * kiQueries);
}
BENCHMARK(BM_LBAABBTreeBoxQuery);

// Casts every ray of the fixture, 500 m long, through fnCast(origin, direction, &limit).
template <typename Cast> void MeasureRays(benchmark::State& xState, Cast fnCast)
{
	Fixture& f = GetFixture();
	for (auto _ : xState)
		for (int i = 0; i < kiQueries; i++)
		{
			// Set afresh for each ray, since the cast gets its address and may change it. Even the
			// most slanted ray descends about 460 m of its 500, to y = 210, past the lowest box.
			f32 fMax = 500.0f;
			fnCast(f.axOrigins[i], f.axDirections[i], &fMax);
		}
	xState.SetItemsProcessed(xState.iterations() * kiQueries);
}

void BM_LBAABBTreeRay(benchmark::State& xState)
{
	MeasureRays(xState, [](const Kelvo_Vector_3& o, const Kelvo_Vector_3& d, f32* pfMax) {
		GetFixture().xLB.TestTreeWithRay(o, d, pfMax, CountLeaf, 0);
	});
}
BENCHMARK(BM_LBAABBTreeRay);

void BM_LBAABBTreeRayDown(benchmark::State& xState)
{
	// Uses the same origins as the general ray benchmark but ignores the directions.
	MeasureRays(xState, [](const Kelvo_Vector_3& o, const Kelvo_Vector_3&, f32* pfMax) {
		GetFixture().xLB.TestTreeWithRay_VertDown(o, pfMax, CountLeaf, 0);
	});
}
BENCHMARK(BM_LBAABBTreeRayDown);

void BM_RayPrimitives(benchmark::State& xState)
{
	Fixture& f = GetFixture();
	const Kelvo_Vector_3 T0(0, 0, 0), T1(10, 0, 0), T2(0, 0, 10);
	for (auto _ : xState)
		for (int i = 0; i < kiQueries; i++)
		{
			bool bFacing;
			f32 t;
			g_uHits += Kelvo_Maths::RayIntersectsTri(f.axOrigins[i], f.axDirections[i], T0, T1, T2, bFacing) < 1e30f;
			// Ray i meets only box i, so kiQueries must not exceed kiObjects.
			g_uHits += Kelvo_Maths::RayIntersectsBoundingBox(f.axOrigins[i], f.axDirections[i], g_axBoxes[i], &t,
															  nullptr, nullptr, nullptr);
			g_uHits += Kelvo_Maths::RayIntersectsSphere(f.axOrigins[i], f.axDirections[i], T1, 3, &t, false);
		}
	// Three primitives are tested per ray, so the rate is per test, not per ray.
	xState.SetItemsProcessed(xState.iterations() * kiQueries * 3);
}
BENCHMARK(BM_RayPrimitives);

// A 16 x 16 grid of quads (512 triangles) in the plane y = 0, hit by rays from above.
void BM_CollisionMeshRay(benchmark::State& xState)
{
	Tool_CollisionMeshWriter::Mesh xStored;
	for (int z = 0; z <= 16; z++)
		for (int x = 0; x <= 16; x++)
			xStored.m_axVertices.push_back(Kelvo_Vector_3(static_cast<f32>(x), 0, static_cast<f32>(z)));
	for (u16 z = 0; z < 16; z++)
		for (u16 x = 0; x < 16; x++)
		{
			const u16 v = static_cast<u16>(z * 17 + x);
			// A row has 17 vertices, so v + 17 is the vertex one row on. The last quad has v = 270
			// and uses 270, 271, 288 and 287, where 288 is the last of the 289 vertices.
			xStored.m_axPolys.push_back({{v, static_cast<u16>(v + 1), static_cast<u16>(v + 18), static_cast<u16>(v + 17)}});
		}
	xStored.m_xBox = Kelvo_Bounding_Box(0, 16, 0, 0, 0, 16);
	// The radius covers half the diagonal of the 16 m square, about 11.31.
	xStored.m_fRadius = 11.4f;
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xStored);
	const std::vector<u8> aucFile = xOut.Data();
	Kelvo_BE_Cursor xCursor(aucFile.data() + 8, aucFile.size() - 8);
	Kelvo_CollisionMesh xMesh(xCursor);
	Kelvo_RandomGenerator xRandom(3, 4);
	std::vector<Kelvo_LOS_InputData> axRays(kiQueries);
	for (Kelvo_LOS_InputData& x : axRays)
		x.Initialise(Kelvo_Vector_3(xRandom.NextInRange(0, 16), -5, xRandom.NextInRange(0, 16)), Kelvo_Vector_3(0, 1, 0),
					 999, 100.0f);
	for (auto _ : xState)
		for (const Kelvo_LOS_InputData& x : axRays)
		{
			Kelvo_LOS_OutputData xResult;
			// Put back to the full ray length each time, so that one ray's result does not carry
			// over to the next.
			xResult.Reset(100.0f);
			g_uHits += xMesh.LOSTest(Kelvo_Vector_3(0, 0, 0), Kelvo_Maths::IdentityMatrix3x3, x, xResult);
		}
	xState.SetItemsProcessed(xState.iterations() * kiQueries);
}
BENCHMARK(BM_CollisionMeshRay);
} // namespace

BENCHMARK_MAIN();
