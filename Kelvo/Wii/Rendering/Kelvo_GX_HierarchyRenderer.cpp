/*
 * Passes loading, lookup and clearing to Kelvo_GX_MeshStore over one shared hash tree, and draws a
 * mesh found there by its hash.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"

#include "Kelvo/Wii/Rendering/Kelvo_GX_MeshStore.h"

// Owns the meshes: a pointer from GetHierarchy is dangling after Reset.
Kelvo_TemplateHashTree<std::unique_ptr<Kelvo_GX_Hierarchy>> Kelvo_GX_HierarchyRenderer::s_xHashTree;

bool Kelvo_GX_HierarchyRenderer::AddHierarchy(int iFileHandle, s32 iVersion, u32 uDataSize)
{
	return Kelvo_GX_MeshStore::AddFromFile(s_xHashTree, iFileHandle, iVersion, uDataSize, "hierarchy mesh");
}

bool Kelvo_GX_HierarchyRenderer::AddHierarchy(const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource,
											  u32 uOffset)
{
	return Kelvo_GX_MeshStore::Add(s_xHashTree, pucData, uDataSize, iVersion, szSource, uOffset, "hierarchy mesh");
}

Kelvo_GX_Hierarchy* Kelvo_GX_HierarchyRenderer::GetHierarchy(u32 uHash) { return Kelvo_GX_MeshStore::Get(s_xHashTree, uHash); }

// Strips are searched in order, so materials -1, 7, 9 give 7.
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
		// Must precede Render, which draws with the lights and the cull, depth and alpha test
		// states requested here.
		pxMesh->BeginRender();
		pxMesh->Render(uCamVisFlags);
	}
}

void Kelvo_GX_HierarchyRenderer::Reset() { Kelvo_GX_MeshStore::Reset(s_xHashTree); }
