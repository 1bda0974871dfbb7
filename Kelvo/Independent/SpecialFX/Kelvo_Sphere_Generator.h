#pragma once
// A low-polygon unit sphere (38 vertices, 72 triangles) with texture coordinates, built once at the
// special effects' start-up into static arrays: one octant of rows at 0, 30, 60 and 90 degrees from
// +Z, the sphere's rings copied from it quarter by quarter, and its triangles band by band from the
// north pole to the south, counter-clockwise seen from outside.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_Sphere_Vertex
{
	f32 x, y, z;
	u32 m_uWord; // always 0x3FFFFFFF
	f32 u, v;
};

constexpr u32 kuSphereOctantVertices = 10, kuSphereVertices = 38, kuSphereFaces = 72;

extern Kelvo_Vector_3 OctantVertex[kuSphereOctantVertices];
extern Kelvo_Sphere_Vertex SphereVertex[kuSphereVertices];
extern u32 SphereFace[kuSphereFaces][3];
extern u16 SphereIndices[kuSphereFaces * 3];

// The octant (x, y, z >= 0): row k holds k + 1 vertices at longitudes 90 j / k degrees from +X
// towards +Y, the rows one after another.
void Generate_SphereOctant();
void Generate_Sphere();
