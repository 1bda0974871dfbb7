/*
 * Advances a triangular shard by one time step, as three corners joined by edges of fixed length.
 * Move steps the corners, restores the edges, turns the velocities to the paths really taken,
 * evens out large speed differences and tests for rest.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"

namespace
{
constexpr f32 kfMovingSquared = 0.000001f; // a corner moving at least 0.001 in the step
constexpr f32 kfDrag = 0.025f;
constexpr f32 kfEdgeSpeedLimit = 10.0f;
constexpr f32 kfRestSpeedSquared = 0.75f;
constexpr f32 kfGravity = 13.0f;

// Moves both corners of an edge half the error each along it, so that it has its rest length.
void KeepLength(Kelvo_Vector_3& a, Kelvo_Vector_3& b, f32 fRest)
{
	Kelvo_Vector_3 d = b - a;
	const f32 fLength = d.Normalise();
	if (fLength == 0.0f)
		return;
	// At length 1.2 and rest length 1.0 both corners move 0.1 inwards.
	const Kelvo_Vector_3 xHalf = d * (0.5f * (fLength - fRest));
	a += xHalf;
	b -= xHalf;
}
} // namespace

void Kelvo_Shard::Move(f32 dt)
{
	bool abMoving[3];
	Kelvo_Vector_3 axOld[3];
	for (u32 c = 0; c < 3; ++c)
	{
		const Kelvo_Vector_3 xStep = m_axVelocities[c] * dt;
		abMoving[c] = xStep.MagnitudeSquared() >= kfMovingSquared;
		axOld[c] = m_axVertices[c];
		m_axVertices[c] += xStep;
	}
	// Edges are corrected in turn and share corners, so a later one can disturb an earlier one
	// slightly.
	for (u32 k = 0; k < 3; ++k)
		KeepLength(m_axVertices[k], m_axVertices[(k + 1) % 3], m_afEdgeLengths[k]);
	for (u32 c = 0; c < 3; ++c)
	{
		Kelvo_Vector_3& v = m_axVelocities[c];
		if (abMoving[c])
		{
			Kelvo_Vector_3 xDirection = m_axVertices[c] - axOld[c];
			xDirection.Normalise();
			v = xDirection * (v.Magnitude() * (1.0f - kfDrag * dt));
		}
		else
		{
			v.x *= 0.5f;
			v.z *= 0.5f;
		}
	}
	for (u32 k = 0; k < 3; ++k)
	{
		Kelvo_Vector_3& a = m_axVelocities[k];
		Kelvo_Vector_3& b = m_axVelocities[(k + 1) % 3];
		const Kelvo_Vector_3 d = b - a;
		// A quarter of the difference on both sides halves it: 12 becomes 6.
		if (d.MagnitudeSquared() > kfEdgeSpeedLimit * kfEdgeSpeedLimit)
		{
			a += d * 0.25f;
			b -= d * 0.25f;
		}
	}
	u32 uMoving = 0;
	f32 fSpeeds = 0.0f;
	// Sums the first two moving corners; a third is not counted.
	for (u32 c = 0; c < 3; ++c)
		if (abMoving[c] && uMoving < 2)
		{
			++uMoving;
			fSpeeds += m_axVelocities[c].MagnitudeSquared();
		}
	if (uMoving >= 2 && fSpeeds < kfRestSpeedSquared)
		m_fTimeToStayStill = m_fLifeTimeRemaining;
	// Added last, so the rest test does not see this step's gravity.
	for (Kelvo_Vector_3& v : m_axVelocities)
		v.y += kfGravity * dt;
}
