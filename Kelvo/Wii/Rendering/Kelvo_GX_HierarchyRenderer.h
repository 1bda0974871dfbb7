#pragma once
// The hierarchy meshes of the level (resource kind 0, sub kind 2), kept by the skin's name hash; the
// first mesh of a hash stays. A mesh is read and checked whole before it is kept: a refused one leaves
// a line in the load log and nothing registered. Emptied at each level reset.
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Hierarchy.h"

class Kelvo_GX_HierarchyRenderer
{
public:
	// Reads one mesh resource of uDataSize bytes at the file's position (iVersion from the resource
	// header); true when a mesh was kept.
	static bool AddHierarchy(int iFileHandle, s32 iVersion, u32 uDataSize);
	// The same over bytes in memory; szSource and uOffset name them in the log.
	static bool AddHierarchy(const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource, u32 uOffset);
	// The mesh of the hash (parent trees included), or null.
	static Kelvo_GX_Hierarchy* GetHierarchy(u32 uHash);
	// The material of the mesh's first strip that has one; -1 when none has or the hash has no mesh.
	static s32 GetMaterialIndex(u32 uHash);
	// The mesh of the hash for the cameras of the mask; nothing when it has none.
	static void RenderHierarchy(u32 uHash, u32 uCamVisFlags);
	// Every mesh destroyed and the tree emptied.
	static void Reset();

	static Kelvo_TemplateHashTree<std::unique_ptr<Kelvo_GX_Hierarchy>> s_xHashTree;
};
