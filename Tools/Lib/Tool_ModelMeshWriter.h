#pragma once
// Writes the graphics resources of animated models, big-endian: hierarchy meshes (resource kind 0, sub
// kind 2; versions 0 to 2, export flags 5 or 6), a strip of indices per bone, vertices in 16-bit fixed
// point (positions and texture coordinates with 10 fraction bits, normals with 14) laid out as the
// export flags ask; smooth skins (sub kind 3; versions 0 to 2), one strip with its elements, 10-byte
// vertices (normals in 8 bits with 6 fraction bits), texture coordinates, each vertex's run of bone
// records and, from version 2, vertex colours.
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Tool_ChunkWriter;

class Tool_ModelMeshWriter
{
public:
	struct HierarchyVertex
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Vector_3 m_xNormal;
		u32 m_uColour = 0xFFFFFFFFu; // RGBA
		f32 m_fU = 0.0f, m_fV = 0.0f;
	};
	struct HierarchyStrip
	{
		s32 m_iMaterial = 0; // index in the file's material table; written from version 1 on
		std::vector<u16> m_ausIndices;
	};
	struct Hierarchy
	{
		u32 m_uHash = 0;
		s32 m_iVersion = 2;
		u32 m_uExportFlags = 5; // written from version 2 on
		std::vector<HierarchyStrip> m_axStrips;
		std::vector<HierarchyVertex> m_axVertices;
	};

	struct SkinVertex
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Vector_3 m_xNormal;
		f32 m_fU = 0.0f, m_fV = 0.0f;
		std::vector<std::pair<u8, u8>> m_axBones; // its run: bone index as stored, weight (255 = 1.0)
	};
	struct Skin
	{
		u32 m_uHash = 0;
		s32 m_iVersion = 2;
		s32 m_iMaterial = 0;			 // index in the file's material table
		u32 m_uColourDepth = 0;			 // written from version 2 on, with the colours
		std::vector<u8> m_aucColours;	 // colour depth x vertices bytes
		std::vector<std::pair<u32, s32>> m_axElements; // end index, element ID; none: one over the strip
		std::vector<SkinVertex> m_axVertices;
		std::vector<u16> m_ausStrip;
	};

	// A ring of a tube: its centre and the bone run of its vertices.
	struct TubeRing
	{
		Kelvo_Vector_3 m_xCentre;
		std::vector<std::pair<u8, u8>> m_axBones;
	};
	// A tube of a smooth skin: at least two rings and its own radius.
	struct TubeShape
	{
		std::vector<TubeRing> m_axRings;
		f32 m_fRadius = 0.0f;
	};
	// A smooth skin shaped as a tube of the radius through the rings' centres, uSides vertices a ring
	// (normals pointing out, u round the ring, v along the tube) and one strip whose triangles face out
	// as (c1 - c0) x (c2 - c0) does. At least two rings.
	static Skin Tube(u32 uHash, s32 iMaterial, const std::vector<TubeRing>& axRings, f32 fRadius, u32 uSides);
	// Several tubes in one smooth skin, each as Tube makes it, their vertices one after the other in the
	// given order and their strips joined into one by repeated indices. The caller keeps the vertex
	// count within the strip's 16-bit indices.
	static Skin Tubes(u32 uHash, s32 iMaterial, const std::vector<TubeShape>& axTubes, u32 uSides);

	// The 42 vertices of a once-subdivided icosahedron of the radius round the origin, in the ball
	// skeleton's order: the top pole (-y is up), the five edges down from it, the upper ring of ten
	// (the five upper corners at 0, 72, ... degrees from +x towards +z, each after the edge before it),
	// the ten edges between the rings, the lower ring of ten (the five lower corners at 324, 36, ...
	// degrees), the five edges up from the bottom pole and the bottom pole. The edges' vertices are the
	// middles of their two corners pushed out onto the sphere.
	static std::vector<Kelvo_Vector_3> BallPoints(f32 fRadius);
	// A smooth skin shaped as a ball of the radius round the origin: the once-subdivided icosahedron
	// subdivided once more (162 vertices, 320 triangles facing out, normals pointing out), each vertex
	// weighed whole to the nearest of the bones whose model-space positions are given (a tie to the
	// first), in one strip.
	static Skin Ball(u32 uHash, s32 iMaterial, f32 fRadius, const std::vector<Kelvo_Vector_3>& axBones);

	static std::vector<u8> SkinData(const Skin& rxSkin);
	static void WriteSkin(Tool_ChunkWriter& rxOut, const char* szName, const Skin& rxSkin);

	static std::vector<u8> HierarchyData(const Hierarchy& rxMesh);
	static void WriteHierarchy(Tool_ChunkWriter& rxOut, const char* szName, const Hierarchy& rxMesh);
	// A value in 16-bit fixed point with iFractionBits, rounded and held to the s16 range.
	static s16 Fixed(f32 fValue, int iFractionBits);
};
