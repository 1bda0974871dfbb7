#pragma once
// The cutscene track's section curve, which level splines and the AI's scripted movement evaluate
// too: the uniform Catmull-Rom point of four control points P0..P3 at t, running from P1 (t = 0) to
// P2 (t = 1).
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

void SmoothTrackPosition(const Kelvo_Vector_3* pxPivots, float t, Kelvo_Vector_3* pxOut);
