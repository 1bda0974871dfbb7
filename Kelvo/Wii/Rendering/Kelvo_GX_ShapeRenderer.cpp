/*
 * Loads shape meshes into a fixed table of slots and finds and draws them by hash. The file
 * overload of AddShape hands its bytes to the memory overload, which reads the hash, has ReadMesh
 * build the mesh and only then registers the hash and fills the slot. Lookups for drawing and for
 * the material go through GetShape. The tree and the table must change together, since a node's
 * index is the slot number.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"

#include <memory>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ResourceBytes.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Shape.h"

bool Kelvo_GX_ShapeRenderer::s_bInitialised = false;
u32 Kelvo_GX_ShapeRenderer::s_uNumberOfShapes = 0;
Kelvo_GX_Shape** Kelvo_GX_ShapeRenderer::s_ppxShapeStorage = nullptr;
Kelvo_HashTree* Kelvo_GX_ShapeRenderer::s_pxHashTree = nullptr;

namespace
{
constexpr u32 kuUnusedBytes = 24;

// The mesh after the hash, read and checked whole. A bad one gives null with the cursor failed (after
// the refusal line); null with the cursor whole is a mesh that could not be allocated.
std::unique_ptr<Kelvo_GX_Shape> ReadMesh(Kelvo_BE_Cursor& rxCursor, u32 uHash, const char* szSource, u32 uOffset)
{
	// Failing the cursor is what lets AddShape tell a refused mesh from one that could not be
	// allocated, as both come back null.
	const auto Refuse = [&](const char* szWhy) {
		Kelvo_LogLoadFault(szSource, uOffset + u32(rxCursor.Offset()), "shape mesh 0x%08X refused: %s", uHash, szWhy);
		rxCursor.Fail();
		return nullptr;
	};
	const s32 iMaterial = rxCursor.ReadS32();
	const u32 n = rxCursor.ReadU32();
	const u32 v = rxCursor.ReadU32();
	if (!rxCursor.Skip(kuUnusedBytes))
		return Refuse("its header runs past the data");
	// Tested before anything is allocated, and in 64 bits: 0x08000000 vertices of 32 bytes would
	// wrap to 0 in 32. Four vertices and six indices need 128 + 12 = 140 bytes.
	if (u64(v) * sizeof(Kelvo_GX_Shape_Vertex) + u64(n) * 2 > rxCursor.Remaining())
		return Refuse("its vertex or index count is beyond the bytes left");
	if (n > Kelvo_GX_ShapeRenderer::kuMaxIndices)
		return Refuse("its strip has more than 65,535 indices");
	std::unique_ptr<Kelvo_GX_Shape> pxMesh(new (std::nothrow) Kelvo_GX_Shape);
	if (!pxMesh)
		return nullptr;
	pxMesh->m_iMaterialID = Kelvo_Material_System::ConvertIndex(iMaterial);
	pxMesh->m_uNumberOfIndices = n;
	pxMesh->m_uNumberOfVertices = v;
	// The mesh owns both arrays from here, so a refusal further down frees them with it.
	pxMesh->m_pxVertices = new Kelvo_GX_Shape_Vertex[v ? v : 1];
	pxMesh->m_pusIndices = new u16[n ? n : 1];
	// The vertices are copied as they lie, big-endian, while the indices below are converted,
	// because the CPU reads those and passes them on by value.
	rxCursor.ReadBytes(pxMesh->m_pxVertices, size_t(v) * sizeof(Kelvo_GX_Shape_Vertex));
	for (u32 i = 0; i < n; ++i)
	{
		const u16 usIndex = rxCursor.ReadU16();
		if (usIndex >= v)
			return Refuse("an index names no vertex");
		pxMesh->m_pusIndices[i] = usIndex;
	}
	return pxMesh;
}
} // namespace

void Kelvo_GX_ShapeRenderer::BuildStore()
{
	s_pxHashTree = new Kelvo_HashTree(Kelvo_HashTree::kiUnlimited, kuMaxShapes);
	// The empty parentheses set each slot to null, which GetShape and Reset rely on.
	s_ppxShapeStorage = new Kelvo_GX_Shape*[kuMaxShapes]();
	s_uNumberOfShapes = 0;
	s_bInitialised = true;
}

bool Kelvo_GX_ShapeRenderer::AddShape(int iFileHandle, u32 uDataSize)
{
	if (s_bInitialised && s_uNumberOfShapes >= kuMaxShapes)
		return false;
	const Kelvo_GX_ResourceBytes xBytes(iFileHandle, uDataSize, "shape mesh");
	// xBytes outlives the call, and the mesh keeps copies, so the temporary bytes can go
	// afterwards.
	return xBytes.IsValid() && AddShape(xBytes.Data(), xBytes.Size(), xBytes.Source(), xBytes.Offset());
}

bool Kelvo_GX_ShapeRenderer::AddShape(const u8* pucData, u32 uDataSize, const char* szSource, u32 uOffset)
{
	if (!s_bInitialised)
		BuildStore();
	if (s_uNumberOfShapes >= kuMaxShapes)
		return false;
	Kelvo_BE_Cursor xCursor(pucData, uDataSize);
	const u32 uHash = xCursor.ReadU32();
	if (xCursor.Failed())
	{
		Kelvo_LogLoadFault(szSource, uOffset, "shape mesh refused: it has no hash");
		return false;
	}
	// The first mesh of a hash stays; a second one is turned down without a log line.
	if (s_pxHashTree->Find(uHash))
		return false;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	std::unique_ptr<Kelvo_GX_Shape> pxMesh = ReadMesh(xCursor, uHash, szSource, uOffset);
	Kelvo_ResourceAllocator::PopResource();
	// Only a refusal leaves here. A failed allocation goes on, so that its hash is registered with
	// an empty slot.
	if (!pxMesh && xCursor.Failed())
		return false;
	bool bAdded = false;
	const Kelvo_HashTree_Node* pxNode = s_pxHashTree->FindOrAdd(uHash, bAdded);
	// Here pxMesh still owns the mesh and frees it on return.
	if (!pxNode || pxNode->m_iIndex < 0)
		return false;
	// A mesh that could not be had leaves its slot empty: the hash then counts as having no mesh.
	s_ppxShapeStorage[pxNode->m_iIndex] = pxMesh.release();
	// Counts slots taken, the empty ones included, so it can exceed the number of meshes stored.
	++s_uNumberOfShapes;
	return s_ppxShapeStorage[pxNode->m_iIndex] != nullptr;
}

const Kelvo_GX_Shape* Kelvo_GX_ShapeRenderer::GetShape(unsigned int uHash)
{
	// The flag is tested first because the tree is null until the store is built.
	const s32 iSlot = s_bInitialised ? s_pxHashTree->GetIndex(uHash) : -1;
	return iSlot >= 0 && u32(iSlot) < kuMaxShapes ? s_ppxShapeStorage[iSlot] : nullptr;
}

void Kelvo_GX_ShapeRenderer::RenderShape(unsigned int uHash, unsigned int uCamVisFlags, f32 fAlpha)
{
	if (const Kelvo_GX_Shape* pxMesh = GetShape(uHash))
		pxMesh->Render(uCamVisFlags, fAlpha);
}

s32 Kelvo_GX_ShapeRenderer::GetShapeMaterial(unsigned int uHash)
{
	const Kelvo_GX_Shape* pxMesh = GetShape(uHash);
	return pxMesh ? pxMesh->m_iMaterialID : 0;
}

void Kelvo_GX_ShapeRenderer::Reset()
{
	if (!s_bInitialised)
		return;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	// Walks the whole table, as deleting an empty slot does nothing. The table and the tree stay
	// allocated and s_bInitialised stays set, so the next AddShape reuses them.
	for (u32 i = 0; i < kuMaxShapes; ++i)
	{
		delete s_ppxShapeStorage[i];
		s_ppxShapeStorage[i] = nullptr;
	}
	Kelvo_ResourceAllocator::PopResource();
	s_pxHashTree->Reset();
	s_uNumberOfShapes = 0;
}
