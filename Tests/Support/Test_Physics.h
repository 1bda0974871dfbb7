#pragma once
// Small builders shared by the physics tests: turns about the world axes as column matrices (the
// columns are the turned body's axes in world space).
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

inline Kelvo_AMatrix3x3 Test_TurnAboutZ(f32 fRadians)
{
	const f32 c = std::cos(fRadians), s = std::sin(fRadians);
	return Kelvo_AMatrix3x3(Kelvo_AVector3(c, s, 0), Kelvo_AVector3(-s, c, 0), Kelvo_AVector3(0, 0, 1));
}

inline Kelvo_AMatrix3x3 Test_TurnAboutX(f32 fRadians)
{
	const f32 c = std::cos(fRadians), s = std::sin(fRadians);
	return Kelvo_AMatrix3x3(Kelvo_AVector3(1, 0, 0), Kelvo_AVector3(0, c, s), Kelvo_AVector3(0, -s, c));
}

// Up, since +Y is down.
inline constexpr Kelvo_AVector3 kxTestUp(0.0f, -1.0f, 0.0f);
