#pragma once
// Writes the environment-mesh resource (resource kind 0, sub kind 0) as the engine reads it, in
// version 0 (index streams; colours of 2 or 3 bytes) or version 1 with its export flags (1 finished
// display lists in place of the streams, 2 normals, 4 RGB565 colours). The strips' vertices are given
// in strip order; the compressor turns runs of consecutive vertices into two entries and a run
// followed by the three vertices w, w + 1, w + 1 into a joined run. The writer adds no winding of
// its own: a strip's first triangle decides, and faces to be seen must run anticlockwise on screen.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Tool_ChunkWriter;

class Tool_EnvironmentMeshWriter
{
public:
	static constexpr u32 kuFlagFinishedLists = 1;
	static constexpr u32 kuFlagNormals = 2;
	static constexpr u32 kuFlagRGB565 = 4;

	struct Vertex
	{
		u16 m_usPosition = 0; // index into the mesh's positions
		u8 m_ucNormal = 0;	  // index into the normal table
		u8 m_aucColour[3] = {255, 255, 255};
		s16 m_asTexCoord[2] = {0, 0}; // 10 fraction bits
	};
	struct Strip
	{
		u32 m_uFlags = 0;	 // version 0 keeps 8 bits
		u32 m_uMaterial = 0; // file-local material index
		std::vector<u16> m_ausVertices;
	};
	struct Mesh
	{
		Kelvo_Bounding_Box m_xBox{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
		std::vector<Kelvo_Vector_3> m_axPositions;
		std::vector<Vertex> m_axVertices;
		std::vector<Strip> m_axStrips;
	};
	struct Environment
	{
		std::vector<Kelvo_Vector_3> m_axNormals;
		std::vector<Mesh> m_axMeshes;
	};

	// The resource's data. Version 0 writes normals always and colours of 2 bytes with kuFlagRGB565.
	static std::vector<u8> Data(u32 uVersion, u32 uFlags, const Environment& rxEnvironment);
	// The RSCF chunk carrying it.
	static void Write(Tool_ChunkWriter& rxOut, const char* szName, u32 uVersion, u32 uFlags, const Environment& rxEnvironment);
	// A strip's index stream.
	static std::vector<u16> Compress(const std::vector<u16>& ausVertices);
	// A strip's display list as the engine builds it.
	static std::vector<u8> DisplayList(const Mesh& rxMesh, const Strip& rxStrip, bool bNormals);
	// A colour as two bytes of RGB565.
	static u16 ToRGB565(const u8 (&aucColour)[3]);
};
