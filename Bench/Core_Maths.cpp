// The maths operations that physics, animation and AI run many times per frame, each over an array
// of 1024 values as they come in a frame (a skeleton's bones, a world's bodies).
#include <benchmark/benchmark.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

namespace
{
// Sizes every array here and bounds every loop, so inputs, outputs and item counts stay in step.
const int kiCount = 1024;

std::vector<Kelvo_Quat> MakeQuats()
{
	Kelvo_RandomGenerator xRandom;
	std::vector<Kelvo_Quat> axQuats(kiCount);
	for (Kelvo_Quat& q : axQuats)
		q.FromEuler(Kelvo_Euler_3(xRandom.NextInRange(-1.5f, 1.5f), xRandom.NextInRange(-3.0f, 3.0f),
								  xRandom.NextInRange(-1.5f, 1.5f)));
	return axQuats;
}

std::vector<Kelvo_Vector_3> MakeVectors()
{
	Kelvo_RandomGenerator xRandom;
	std::vector<Kelvo_Vector_3> axVectors(kiCount);
	for (Kelvo_Vector_3& v : axVectors)
		v.Set(xRandom.NextInRange(-10, 10), xRandom.NextInRange(-10, 10), xRandom.NextInRange(-10, 10));
	return axVectors;
}

std::vector<Kelvo_Matrix_3x3> MakeMatrices()
{
	// Going through quaternions makes each matrix a rotation, which nine unrelated random numbers
	// would not be, so FromMatrix gets the kind of input it is meant for.
	std::vector<Kelvo_Quat> axQuats = MakeQuats();
	std::vector<Kelvo_Matrix_3x3> axMatrices(kiCount);
	for (int i = 0; i < kiCount; i++)
		axQuats[i].ToMatrix(axMatrices[i]);
	return axMatrices;
}

// Runs fnOne(i) for every index of the array each iteration, keeping the results in axOut alive.
template <typename T, typename Fn> void Measure(benchmark::State& xState, std::vector<T>& axOut, Fn fnOne)
{
	for (auto _ : xState)
	{
		for (int i = 0; i < kiCount; i++)
			fnOne(i);
		// Passing the data pointer out and then clobbering memory makes the compiler treat the
		// results as read. Without the pair it could drop the stores, and with them the work being
		// timed.
		benchmark::DoNotOptimize(axOut.data());
		benchmark::ClobberMemory();
	}
	// The time reported for an iteration covers 1024 operations, so 2048 ns means 2 ns each; the
	// item rate is already per operation.
	xState.SetItemsProcessed(xState.iterations() * kiCount);
}

void BM_QuatMultiply(benchmark::State& xState)
{
	// Results go to a separate array so that each iteration sees the same inputs. Multiplying in
	// place would pile product upon product.
	std::vector<Kelvo_Quat> axQuats = MakeQuats(), axOut(kiCount);
	const Kelvo_Quat xParent = axQuats[7];
	Measure(xState, axOut, [&](int i) { axOut[i] = xParent * axQuats[i]; });
}
BENCHMARK(BM_QuatMultiply);

void BM_QuatToMatrix(benchmark::State& xState)
{
	std::vector<Kelvo_Quat> axQuats = MakeQuats();
	std::vector<Kelvo_Matrix_3x3> axOut(kiCount);
	Measure(xState, axOut, [&](int i) { axQuats[i].ToMatrix(axOut[i]); });
}
BENCHMARK(BM_QuatToMatrix);

void BM_QuatFromMatrix(benchmark::State& xState)
{
	std::vector<Kelvo_Matrix_3x3> axMatrices = MakeMatrices();
	std::vector<Kelvo_Quat> axOut(kiCount);
	Measure(xState, axOut, [&](int i) { axOut[i].FromMatrix(axMatrices[i]); });
}
BENCHMARK(BM_QuatFromMatrix);

void BM_QuatSlerp(benchmark::State& xState)
{
	std::vector<Kelvo_Quat> axFrom = MakeQuats(), axOut(kiCount);
	// The target is also element 11 of the inputs, so at i = 11 the two ends of the slerp are the
	// same rotation.
	const Kelvo_Quat xTo = axFrom[11];
	Measure(xState, axOut, [&](int i) { axOut[i].Slerp(axFrom[i], xTo, 0.3f); });
}
BENCHMARK(BM_QuatSlerp);

void BM_MatrixMultiply(benchmark::State& xState)
{
	std::vector<Kelvo_Matrix_3x3> axMatrices = MakeMatrices(), axOut(kiCount);
	const Kelvo_Matrix_3x3 xParent = axMatrices[3];
	Measure(xState, axOut, [&](int i) { axOut[i] = xParent * axMatrices[i]; });
}
BENCHMARK(BM_MatrixMultiply);

void BM_AMatrixMultiply(benchmark::State& xState)
{
	std::vector<Kelvo_Matrix_3x3> axMatrices = MakeMatrices();
	std::vector<Kelvo_AMatrix3x3> axColumns(kiCount), axOut(kiCount);
	// The conversion is done before timing starts. The rotations and the parent index are those of
	// BM_MatrixMultiply, so the two results compare the matrix types on equal work.
	for (int i = 0; i < kiCount; i++)
		axColumns[i].FromMat3(axMatrices[i]);
	const Kelvo_AMatrix3x3 xParent = axColumns[3];
	Measure(xState, axOut, [&](int i) { axOut[i] = xParent * axColumns[i]; });
}
BENCHMARK(BM_AMatrixMultiply);

void BM_VectorNormalise(benchmark::State& xState)
{
	const std::vector<Kelvo_Vector_3> axVectors = MakeVectors();
	std::vector<Kelvo_Vector_3> axOut(kiCount);
	Measure(xState, axOut, [&](int i) {
		// Normalise works in place, so the source is copied first; otherwise every iteration after
		// the first would be given vectors already of unit length. The copy is part of the
		// measured time.
		axOut[i] = axVectors[i];
		axOut[i].Normalise();
	});
}
BENCHMARK(BM_VectorNormalise);

void BM_OrientationFromDirection(benchmark::State& xState)
{
	const std::vector<Kelvo_Vector_3> axVectors = MakeVectors();
	std::vector<Kelvo_Matrix_3x3> axOut(kiCount);
	// The directions are passed unnormalised, with lengths up to about 17.3 (components within 10
	// either way).
	Measure(xState, axOut, [&](int i) { Kelvo_Maths::OrientationFromDirection(axOut[i], axVectors[i]); });
}
BENCHMARK(BM_OrientationFromDirection);

void BM_BoundingBoxFromOBB(benchmark::State& xState)
{
	const std::vector<Kelvo_Matrix_3x3> axMatrices = MakeMatrices();
	// The second pair, -2 to 0, is not symmetric about zero, so a rotation moves the box's centre
	// as well as changing its extents.
	const Kelvo_Bounding_Box xBox(-1, 1, -2, 0, -0.5f, 0.5f);
	std::vector<Kelvo_Bounding_Box> axOut(kiCount);
	Measure(xState, axOut, [&](int i) { axOut[i].FromOBB(xBox, axMatrices[i], false); });
}
BENCHMARK(BM_BoundingBoxFromOBB);

void BM_RandomNextUnit(benchmark::State& xState)
{
	Kelvo_RandomGenerator xRandom;
	for (auto _ : xState)
	{
		// Measure is not used because there is no output array; the sum keeps the draws alive
		// instead. The generator lives outside the loop, so each iteration carries on its sequence
		// rather than repeating it.
		float fSum = 0.0f;
		for (int i = 0; i < kiCount; i++)
			fSum += xRandom.NextUnit();
		benchmark::DoNotOptimize(fSum);
	}
	xState.SetItemsProcessed(xState.iterations() * kiCount);
}
BENCHMARK(BM_RandomNextUnit);
} // namespace

BENCHMARK_MAIN();
