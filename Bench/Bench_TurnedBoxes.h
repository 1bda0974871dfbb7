#pragma once
// The trigger benches' volumes: four boxes of 1 to 3 m about a centre within a 50 m square, each
// turned about Y, drawn from the bench's generator.
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

inline Tool_VolumeWriter::Volumes Bench_FourTurnedBoxes(Bench_SplitMix64& rxDraw)
{
	const f32 x = f32(rxDraw.Range(0.0, 50.0)), z = f32(rxDraw.Range(0.0, 50.0));
	Tool_VolumeWriter::Volumes axBoxes;
	for (int i = 0; i < 4; ++i)
	{
		const f32 cx = x + f32(rxDraw.Range(-2.0, 2.0)), cz = z + f32(rxDraw.Range(-2.0, 2.0));
		const f32 h = f32(rxDraw.Range(0.5, 1.5));
		axBoxes.push_back(Tool_VolumeWriter::TurnedBox(Kelvo_Bounding_Box(cx - h, cx + h, -3, 1, cz - h, cz + h),
													   f32(rxDraw.Range(0.1, 3.0)), Kelvo_Vector_3(0, 1, 0)));
	}
	return axBoxes;
}
