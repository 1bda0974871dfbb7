#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ResourceBytes.h"

Kelvo_TemplateHashTree<std::unique_ptr<Kelvo_GX_Hierarchy>> Kelvo_GX_HierarchyRenderer::s_xHashTree;

bool Kelvo_GX_HierarchyRenderer::AddHierarchy(int iFileHandle, s32 iVersion, u32 uDataSize)
{
	const Kelvo_GX_ResourceBytes xBytes(iFileHandle, uDataSize, "hierarchy mesh");
	return xBytes.IsValid() && AddHierarchy(xBytes.Data(), xBytes.Size(), iVersion, xBytes.Source(), xBytes.Offset());
}

bool Kelvo_GX_HierarchyRenderer::AddHierarchy(const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource,
											  u32 uOffset)
{
	Kelvo_BE_Cursor xCursor(pucData, uDataSize);
	const u32 uHash = xCursor.ReadU32();
	if (xCursor.Failed())
	{
		Kelvo_LogLoadFault(szSource, uOffset, "hierarchy mesh refused: it has no hash");
		return false;
	}
	if (s_xHashTree.IsTraversalInProgress() || s_xHashTree.GetDataByHash(uHash, false))
		return false;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	std::unique_ptr<Kelvo_GX_Hierarchy> pxMesh(new (std::nothrow) Kelvo_GX_Hierarchy);
	const bool bLoaded = pxMesh && pxMesh->LoadFromChunk(xCursor, iVersion, szSource, uOffset);
	if (!bLoaded)
		pxMesh.reset();
	Kelvo_ResourceAllocator::PopResource();
	return bLoaded && s_xHashTree.Add(uHash, std::move(pxMesh));
}

Kelvo_GX_Hierarchy* Kelvo_GX_HierarchyRenderer::GetHierarchy(u32 uHash)
{
	const std::unique_ptr<Kelvo_GX_Hierarchy>* ppxMesh = s_xHashTree.GetDataByHash(uHash, true);
	return ppxMesh ? ppxMesh->get() : nullptr;
}

s32 Kelvo_GX_HierarchyRenderer::GetMaterialIndex(u32 uHash)
{
	if (const Kelvo_GX_Hierarchy* pxMesh = GetHierarchy(uHash))
		for (u32 i = 0; i < pxMesh->m_uNumberOfStrips; ++i)
			if (pxMesh->m_pxStrips[i].m_iMaterialID != -1)
				return pxMesh->m_pxStrips[i].m_iMaterialID;
	return -1;
}

void Kelvo_GX_HierarchyRenderer::RenderHierarchy(u32 uHash, u32 uCamVisFlags)
{
	if (const Kelvo_GX_Hierarchy* pxMesh = GetHierarchy(uHash))
	{
		pxMesh->BeginRender();
		pxMesh->Render(uCamVisFlags);
	}
}

void Kelvo_GX_HierarchyRenderer::Reset()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_OBJECT_MESH);
	s_xHashTree.Reset();
	Kelvo_ResourceAllocator::PopResource();
}
