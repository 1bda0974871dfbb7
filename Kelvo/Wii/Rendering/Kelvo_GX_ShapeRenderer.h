#pragma once
// The shape meshes of the level (resource kind 0, sub kind 1), at most 128, each in a slot of a fixed
// store that a hash tree indexes by the shape's name hash; the tree's index pool hands out the slots
// in order. The store is built by the first mesh loaded and emptied at each level reset.
//
// A mesh resource is outside input: it is read whole through the bounded cursor and checked (the
// counts within the bytes, at most 65,535 indices, every index below the vertex count) before its
// hash is registered; a bad one is refused with a line in the load log and registers nothing. A slot
// whose mesh could not be allocated stays empty and its hash counts as having no mesh.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GX_Shape;
class Kelvo_HashTree;

class Kelvo_GX_ShapeRenderer
{
public:
	static constexpr u32 kuMaxShapes = 128;
	static constexpr u32 kuMaxIndices = 0xFFFF;

	// Reads one mesh resource of uDataSize bytes at the file's position; true when a mesh was stored.
	static bool AddShape(int iFileHandle, u32 uDataSize);
	// The same over bytes in memory; szSource and uOffset name them in the log.
	static bool AddShape(const u8* pucData, u32 uDataSize, const char* szSource, u32 uOffset);
	// Draws the mesh of the hash; nothing when it has none.
	static void RenderShape(unsigned int uHash, unsigned int uCamVisFlags, f32 fAlpha);
	// The mesh's material ID, 0 when the hash or its mesh is missing.
	static s32 GetShapeMaterial(unsigned int uHash);
	// The mesh of the hash, or null.
	static const Kelvo_GX_Shape* GetShape(unsigned int uHash);
	// Every mesh freed, the tree emptied and its pool refilled; nothing before the store exists.
	static void Reset();

	static bool s_bInitialised;
	static u32 s_uNumberOfShapes;
	static Kelvo_GX_Shape** s_ppxShapeStorage;
	static Kelvo_HashTree* s_pxHashTree;

private:
	static void BuildStore();
};
