#include "Kelvo/Independent/SpecialFX/Kelvo_Sphere_Generator.h"

#include <cmath>

Kelvo_Vector_3 OctantVertex[kuSphereOctantVertices];
Kelvo_Sphere_Vertex SphereVertex[kuSphereVertices];
u32 SphereFace[kuSphereFaces][3];
u16 SphereIndices[kuSphereFaces * 3];

namespace
{
constexpr f64 kdPi = 3.14159265358979323846;
// The first octant vertex of each row.
constexpr u32 kauRowStart[4] = {0, 1, 3, 6};

u32 s_uNumVertices = 0;
u32 s_uNumFaces = 0;

void AddVertex(f32 x, f32 y, f32 z)
{
	Kelvo_Sphere_Vertex& rxVertex = SphereVertex[s_uNumVertices++];
	rxVertex.x = x, rxVertex.y = y, rxVertex.z = z;
}

// A ring of 4k vertices from octant row k, once round from +X towards +Y: the quarters running from
// +Y and from -Y take the row backwards, each with the signs of its quarter.
void AddRing(u32 k, bool bSouth)
{
	static constexpr f32 afSignX[4] = {1.0f, -1.0f, -1.0f, 1.0f}, afSignY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
	for (u32 q = 0; q < 4; ++q)
		for (u32 j = 0; j < k; ++j)
		{
			const Kelvo_Vector_3& o = OctantVertex[kauRowStart[k] + (q & 1 ? k - j : j)];
			AddVertex(afSignX[q] * o.x, afSignY[q] * o.y, bSouth ? -o.z : o.z);
		}
}

void AddFace(u32 a, u32 b, u32 c)
{
	u32* puFace = SphereFace[s_uNumFaces++];
	puFace[0] = a, puFace[1] = b, puFace[2] = c;
}

// Between a narrow northern ring A of 4k vertices (the pole alone for k = 0) and the wide ring B of
// 4k + 4 below it.
void AddNorthBand(u32 uA, u32 uB, u32 k)
{
	const u32 uSizeA = k ? 4 * k : 1, uSizeB = 4 * k + 4;
	u32 i = 0, j = 0;
	const auto Wide = [&] { AddFace(uA + i % uSizeA, uB + j % uSizeB, uB + (j + 1) % uSizeB), ++j; };
	const auto Narrow = [&] { AddFace(uA + i % uSizeA, uB + j % uSizeB, uA + (i + 1) % uSizeA), ++i; };
	for (u32 q = 0; q < 4; ++q)
	{
		Wide();
		for (u32 p = 0; p < k; ++p)
			Narrow(), Wide();
	}
}

// Between a wide ring U of 4k + 4 vertices and the narrow southern ring L of 4k below it (the pole
// alone for k = 0).
void AddSouthBand(u32 uU, u32 uL, u32 k)
{
	const u32 uSizeU = 4 * k + 4, uSizeL = k ? 4 * k : 1;
	u32 i = 0, j = 0;
	const auto Upper = [&] { AddFace(uU + i % uSizeU, uL + j % uSizeL, uU + (i + 1) % uSizeU), ++i; };
	const auto Lower = [&] { AddFace(uU + i % uSizeU, uL + j % uSizeL, uL + (j + 1) % uSizeL), ++j; };
	for (u32 q = 0; q < 4; ++q)
	{
		Upper();
		for (u32 p = 0; p < k; ++p)
			Lower(), Upper();
	}
}
} // namespace

void Generate_SphereOctant()
{
	u32 n = 0;
	for (u32 k = 0; k < 4; ++k)
	{
		const f64 dTheta = kdPi / 6.0 * k;
		for (u32 j = 0; j <= k; ++j)
		{
			const f64 dPhi = k ? kdPi / 2.0 * j / k : 0.0;
			OctantVertex[n++] = Kelvo_Vector_3(f32(std::sin(dTheta) * std::cos(dPhi)), f32(std::sin(dTheta) * std::sin(dPhi)), f32(std::cos(dTheta)));
		}
	}
}

void Generate_Sphere()
{
	Generate_SphereOctant();
	s_uNumVertices = s_uNumFaces = 0;
	// Vertices: the north pole, the rings of 4, 8, 12, 8 and 4, the south pole.
	AddVertex(0.0f, 0.0f, 1.0f);
	AddRing(1, false);
	AddRing(2, false);
	AddRing(3, false);
	AddRing(2, true);
	AddRing(1, true);
	AddVertex(0.0f, 0.0f, -1.0f);
	// The rings' first vertices: 0 (pole), 1, 5, 13, 25, 33, 37 (pole).
	AddNorthBand(0, 1, 0);
	AddNorthBand(1, 5, 1);
	AddNorthBand(5, 13, 2);
	AddSouthBand(13, 25, 2);
	AddSouthBand(25, 33, 1);
	AddSouthBand(33, 37, 0);

	for (Kelvo_Sphere_Vertex& rxVertex : SphereVertex)
	{
		rxVertex.m_uWord = 0x3FFFFFFFu;
		rxVertex.u = f32(16.0 * (0.5 + std::acos(f64(rxVertex.y)) / (2.0 * kdPi)));
		rxVertex.v = f32(16.0 * (0.5 + std::atan2(f64(rxVertex.z), f64(rxVertex.x)) / (2.0 * kdPi)));
	}
	for (u32 i = 0; i < kuSphereFaces * 3; ++i)
		SphereIndices[i] = u16(SphereFace[i / 3][i % 3]);
}
