#include "Tools/Lib/Tool_TovikballWorlds.h"

#include <cmath>

namespace
{
// splitmix64: a double in [0, 1) from the top 53 bits of each draw.
struct Draws
{
	u64 m_uState;
	f32 Range(f32 fLow, f32 fHigh)
	{
		u64 z = (m_uState += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		z ^= z >> 31;
		return fLow + (fHigh - fLow) * f32(double(z >> 11) * (1.0 / 9007199254740992.0));
	}
};
} // namespace

void Tool_TovikballWorlds::AddFloorWallAndLedge(Tool_PhysicsEnvironmentWriter& rxWorld)
{
	rxWorld.AddFloor(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f);
	rxWorld.AddWall(kfWallX, 10.0f, kfWallX, -10.0f, -3.0f, 0.0f);
	rxWorld.AddStep(-6.0f, -2.0f, -4.0f, 4.0f, kfLedgeTop, 0.0f);
}

void Tool_TovikballWorlds::AddTriangleSoup(Tool_PhysicsEnvironmentWriter& rxWorld, u32 uTriangles, const Kelvo_Vector_3& xCentre,
										   u64 uSeed)
{
	Draws xDraws{uSeed};
	for (u32 t = 0; t < uTriangles; ++t)
	{
		// A direction evenly over the sphere, and the distance along it.
		const f32 fY = xDraws.Range(-1.0f, 1.0f);
		const f32 fAngle = xDraws.Range(0.0f, 6.2831853f);
		const f32 fFlat = std::sqrt(std::fmax(0.0f, 1.0f - fY * fY));
		const Kelvo_Vector_3 xOut(fFlat * std::cos(fAngle), fY, fFlat * std::sin(fAngle));
		const Kelvo_Vector_3 xAt = xCentre + xOut * xDraws.Range(kfSoupNearest, kfSoupFarthest);
		// Its plane faces the centre: u and v across it with u x v = n, the corners a third of a turn
		// apart from a turn drawn, counter-clockwise about n so that the front is n's side.
		const Kelvo_Vector_3 n = -xOut;
		const Kelvo_Vector_3 xAcross = std::fabs(n.y) < 0.9f ? Kelvo_Vector_3(0.0f, 1.0f, 0.0f) : Kelvo_Vector_3(1.0f, 0.0f, 0.0f);
		Kelvo_Vector_3 u = xAcross ^ n;
		u.Normalise();
		const Kelvo_Vector_3 v = n ^ u;
		const f32 fSize = xDraws.Range(0.1f, 0.25f);
		const f32 fTurn = xDraws.Range(0.0f, 6.2831853f);
		Kelvo_Vector_3 axCorners[3];
		for (u32 c = 0; c < 3; ++c)
		{
			const f32 a = fTurn + f32(c) * 2.0943951f;
			axCorners[c] = xAt + (u * std::cos(a) + v * std::sin(a)) * fSize;
		}
		rxWorld.AddTriangle(axCorners[0], axCorners[1], axCorners[2]);
	}
}
