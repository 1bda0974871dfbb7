#pragma once
// The store shared by the animated models' mesh renderers (hierarchy meshes, smooth skins): meshes
// kept by name hash in a hash tree, the first of a hash staying. A resource is read whole and its mesh
// loaded and checked (Mesh::LoadFromChunk) before it is kept, so a refused one registers nothing.
#include <memory>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ResourceBytes.h"

namespace Kelvo_GX_MeshStore
{
template <class Mesh> using Tree = Kelvo_TemplateHashTree<std::unique_ptr<Mesh>>;

// The bytes after the hash are the mesh's; nothing is added while the tree is being traversed or when
// the hash is already held.
template <class Mesh>
bool Add(Tree<Mesh>& rxTree, const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource, u32 uOffset,
		 const char* szWhat)
{
	Kelvo_BE_Cursor xCursor(pucData, uDataSize);
	const u32 uHash = xCursor.ReadU32();
	if (xCursor.Failed())
	{
		Kelvo_LogLoadFault(szSource, uOffset, "%s refused: it has no hash", szWhat);
		return false;
	}
	if (rxTree.IsTraversalInProgress() || rxTree.GetDataByHash(uHash, false))
		return false;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	std::unique_ptr<Mesh> pxMesh(new (std::nothrow) Mesh);
	const bool bLoaded = pxMesh && pxMesh->LoadFromChunk(xCursor, iVersion, szSource, uOffset);
	if (!bLoaded)
		pxMesh.reset();
	Kelvo_ResourceAllocator::PopResource();
	return bLoaded && rxTree.Add(uHash, std::move(pxMesh));
}

template <class Mesh>
bool AddFromFile(Tree<Mesh>& rxTree, int iFileHandle, s32 iVersion, u32 uDataSize, const char* szWhat)
{
	const Kelvo_GX_ResourceBytes xBytes(iFileHandle, uDataSize, szWhat);
	return xBytes.IsValid() && Add(rxTree, xBytes.Data(), xBytes.Size(), iVersion, xBytes.Source(), xBytes.Offset(), szWhat);
}

template <class Mesh> Mesh* Get(const Tree<Mesh>& rxTree, u32 uHash)
{
	const std::unique_ptr<Mesh>* ppxMesh = rxTree.GetDataByHash(uHash, true);
	return ppxMesh ? ppxMesh->get() : nullptr;
}

template <class Mesh> void Reset(Tree<Mesh>& rxTree)
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	rxTree.Reset();
	Kelvo_ResourceAllocator::PopResource();
}
} // namespace Kelvo_GX_MeshStore
