#pragma once
// The drawable geometry of the level's static world on the graphics processor: one mesh per module
// (mesh i belongs to module i), each a set of triangle strips with one material each. It comes as one
// resource of the level file (resource kind 0, sub kind 0) in two versions: version 0 with index
// streams that are turned into display lists at load, version 1 with export flags (1 finished display
// lists instead of index streams, 2 normals, 4 RGB565 colours rather than 8-bit RGB, which are kept
// widened to 8-bit RGB as the graphics processor widens them). Drawing walks the
// active cameras and, for each, the meshes whose module that camera draws: the mesh is lit by up to
// three nearby dynamic lights and its strips drawn from their lists.
//
// The resource is outside input: it is read whole through the bounded cursor and checked before
// anything changes (counts against the bytes, the running offsets against the declared totals, every
// index stream, position-map entry, normal index and finished list against the arrays they address,
// strips of at most 65,535 vertices); a bad one is refused with a line in the load log and the
// geometry stays as it was. The position, texture-coordinate, colour and normal arrays and the lists
// live in the second memory bank, big-endian; the rest on the main heap.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Env_Mesh.h"

class Kelvo_Module_Handler;

class Kelvo_GX_Environment
{
public:
	static constexpr u32 kuFlagFinishedLists = 1;
	static constexpr u32 kuFlagNormals = 2;
	static constexpr u32 kuFlagRGB565 = 4;
	// A strip's list count is 16-bit.
	static constexpr u32 kuMaxStripVertices = 0xFFFF;
	static constexpr u8 kucDrawTriangleStripFormat0 = 0x98;

	// Reads the resource of uDataSize bytes at the file's position; 1 when taken, 0 when refused.
	static int Initialise(int iFileHandle, u32 uDataSize);
	// The same over bytes in memory; szSource and uOffset name them in the log.
	static int Initialise(const u8* pucData, u32 uDataSize, const char* szSource, u32 uOffset);
	static void Update() {}
	static void Reset();
	static void Shutdown();
	// Lights, vertex format 0's colours and the vertex description for environment drawing.
	static void RenderSetup();
	static void Render();
	// pfnModule(m) for each active camera in turn, made current with its settings applied, and each
	// module m of its render list that has a mesh; nothing without the handler's lists.
	static void ForEachDrawnModule(const Kelvo_Module_Handler& rxHandler, void (*pfnModule)(u32 uModule));
	// The display-list bytes of a strip of n vertices: n x k + 3 rounded up to a multiple of 32, a
	// whole 32 more when already a multiple.
	static u32 DisplayListSize(u32 n, u32 uBytesPerVertex);

	static u32 s_uNumberOfMeshes;
	static Kelvo_GX_Env_Mesh* s_pxMeshStorage;
	static u8* s_pxAllPositions;
	static u8* s_psAllTexCoords;
	static u8* s_pcAllColours;
	static u16* s_pusAllPosMaps;
	static u8* s_pucAllNormals;
	static u16* s_pusAllCmpIndices;
	static u32 s_uNormalTableEntries;
	static u8* s_pxNormalTable;
	static u32 s_uExportFlags;
	static u8* s_pDisplayListMem;
	static u32 s_uDisplayListMaxSize;
	static bool s_bInitialised;
	// The light attenuation map; -1 none (the white texture then stands in for it).
	static int s_iAttenuationMap;
	static Kelvo_Vector_3 s_xMeshPos;
	static const u8* s_pucNormalIndices;
	static const u16* s_pusPositionMap;

	static bool HasNormals() { return (s_uExportFlags & kuFlagNormals) != 0; }
	// The bytes of one vertex in a display list: position u16, normal u8 with normals, colour and
	// texture coordinates u16.
	static u32 BytesPerListVertex() { return HasNormals() ? 7 : 6; }
};

// Strips are drawn from their display lists while this is on ("Wii.UseDisplayLists").
extern bool dbg_bUseDisplayLists;
