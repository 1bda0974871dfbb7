/*
 * Keeps the smooth skins in one static hash tree that owns them, and draws them by hash. Loading,
 * lookup and emptying pass through the shared mesh store functions, with this tree as their
 * argument.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"

#include "Kelvo/Wii/Rendering/Kelvo_GX_MeshStore.h"

Kelvo_TemplateHashTree<std::unique_ptr<Kelvo_GX_SmoothSkin>> Kelvo_GX_SmoothSkinRenderer::s_xHashTree;

bool Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(int iFileHandle, s32 iVersion, u32 uDataSize)
{
	return Kelvo_GX_MeshStore::AddFromFile(s_xHashTree, iFileHandle, iVersion, uDataSize, "smooth skin");
}

bool Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource,
												u32 uOffset)
{
	return Kelvo_GX_MeshStore::Add(s_xHashTree, pucData, uDataSize, iVersion, szSource, uOffset, "smooth skin");
}

Kelvo_GX_SmoothSkin* Kelvo_GX_SmoothSkinRenderer::GetSkin(u32 uHash) { return Kelvo_GX_MeshStore::Get(s_xHashTree, uHash); }

s32 Kelvo_GX_SmoothSkinRenderer::GetMaterialIndex(u32 uHash)
{
	const Kelvo_GX_SmoothSkin* pxSkin = GetSkin(uHash);
	// A missing skin gives -1, the same value a skin's material ID has before loading.
	return pxSkin ? pxSkin->m_iMaterialID : -1;
}

void Kelvo_GX_SmoothSkinRenderer::RenderSmoothSkin(u32 uHashID, u32 uCamVisFlags, s32 iTexIDOverride)
{
	if (const Kelvo_GX_SmoothSkin* pxSkin = GetSkin(uHashID))
	{
		// Has to come before Render, which sets neither the texture nor the combiner stage. A hash
		// without a skin draws nothing.
		pxSkin->BeginRender(iTexIDOverride);
		pxSkin->Render(uCamVisFlags);
	}
}

void Kelvo_GX_SmoothSkinRenderer::Reset() { Kelvo_GX_MeshStore::Reset(s_xHashTree); }
