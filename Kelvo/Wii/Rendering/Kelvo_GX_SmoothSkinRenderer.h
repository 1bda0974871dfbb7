#pragma once
// The smooth skins of the level (resource kind 0, sub kind 3), kept by the skin's name hash; the first
// skin of a hash stays. A skin is read and checked whole before it is kept: a refused one leaves a line
// in the load log and nothing registered. Emptied at each level reset.
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkin.h"

class Kelvo_GX_SmoothSkinRenderer
{
public:
	// Reads one skin resource of uDataSize bytes at the file's position (iVersion from the resource
	// header; its flags are not used); true when a skin was kept.
	static bool AddSmoothSkin(int iFileHandle, s32 iVersion, u32 uDataSize);
	// The same over bytes in memory; szSource and uOffset name them in the log.
	static bool AddSmoothSkin(const u8* pucData, u32 uDataSize, s32 iVersion, const char* szSource, u32 uOffset);
	// The skin of the hash (parent trees included), or null.
	static Kelvo_GX_SmoothSkin* GetSkin(u32 uHash);
	// The skin's material, -1 when the hash has no skin.
	static s32 GetMaterialIndex(u32 uHash);
	// The skin of the hash for the cameras of the mask with the texture given (-1: its material's);
	// nothing when it has none.
	static void RenderSmoothSkin(u32 uHashID, u32 uCamVisFlags, s32 iTexIDOverride);
	// Every skin destroyed and the tree emptied.
	static void Reset();

	static Kelvo_TemplateHashTree<std::unique_ptr<Kelvo_GX_SmoothSkin>> s_xHashTree;
};
