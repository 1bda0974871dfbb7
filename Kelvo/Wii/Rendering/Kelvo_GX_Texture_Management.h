#pragma once
// The platform half of the texture registry: each loaded texture's file image (a texture palette in
// the second memory bank), the texture object of its image 0 and the alpha map of its image 1, and
// the binds of a registered texture to the graphics processor's texture maps.
//
// A bind loads the texture into map n and, where it has an alpha map, that map into map n + 1, with
// swap table 1 routing the alpha map's alpha (the file's own image 1) or its chosen colour channel
// (another texture) to alpha. Kelvo_GX::s_cTexturesLoaded receives the number of
// maps bound: 0, 1 or 2. The palette bind reads image 0 as 8-bit colour indices through the caller's
// palette (the game's palette look); the unfiltered bind samples it nearest.
//
// Colour-indexed images keep their palette with them: a bind of one to map n also loads its palette
// into palette slot 8 + n (slot GX_BIGTLUT0 + n % 4 for C14X2), which its texture object reads. The
// palette bind keeps slot 0 for the caller's palette.
//
// Binds run on the main thread inside the rendering lock; loads under the registry's lock.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"
#include "Host/TPL/tpl.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum Kelvo_RGB_Channel
{
	Kelvo_Channel_Blue = 0,
	Kelvo_Channel_Green = 1,
	Kelvo_Channel_Red = 2,
};

// Where a texture's alpha comes from when it has one: the texture object of its file's image 1, or
// else a colour channel of another registered texture (m_iIndex, -1 none).
struct Kelvo_GX_AlphaMap
{
	GXTexObj* m_pxTextureObject;
	int m_iIndex;
	Kelvo_RGB_Channel m_eChannel;
};

// Ours: what the texture objects of a slot point into, kept while the slot is loaded.
struct Kelvo_GX_TextureFile
{
	TPLPalette m_xPalette;	 // the file image parsed, pointing into it
	GXTlutObj m_axTlut[2];	 // the palettes of images 0 and 1 when colour-indexed
	bool m_abIndexed[2];	 // image 0, image 1 is colour-indexed
	// Image 0's texture object as the unfiltered bind loads it, made at the slot's first such bind: the
	// image's header stays as it is while the slot holds the file, and a slot loaded again starts
	// without it.
	bool m_bUnfilteredMade;
	GXTexObj m_xUnfiltered;
};

class Kelvo_GX_Texture_Management
{
public:
	static constexpr int kiMaxTextures = 250;
	static constexpr int kiNumChannels = 3;

	// The alpha-mapping resource of a level (uDataSize bytes): a count, then per entry the names of
	// the texture that gets the alpha map and of the texture whose channel is the alpha (each without
	// its first 9 characters) and the channel. Both names are registered in the current group.
	// Returns 1; a table that does not fit its data, an entry whose name is too short or whose
	// channel is unknown, writes a line in the load log and is skipped.
	static int InitialiseAlphaMapping(int iFile, u32 uDataSize);
	static void SetTextureIndex(int iMap, int iIndex);
	static void SetTextureIndexTLUT(int iMap, int iIndex, GXTlutObj& xTlut);
	static void SetTextureIndexUnfiltered(int iMap, int iIndex);

	// Builds the slot's texture objects from the file image in s_apxTexturePaletteStorage[iIndex]
	// (uSize bytes). False, after a line in the load log naming szSource and the file's offset
	// uOffset, when the file is not a texture this platform can bind; nothing is kept then.
	static bool CreateTextureObjects(int iIndex, u32 uSize, const char* szSource, u32 uOffset);
	// Frees what a slot holds and forgets its alpha map.
	static void DestroyTextureObjects(int iIndex);

	static void* s_apxTexturePaletteStorage[kiMaxTextures];
	static GXTexObj* s_apxTextureStorage[kiMaxTextures];
	static Kelvo_GX_AlphaMap s_axAlphaStorage[kiMaxTextures];
	static Kelvo_GX_TextureFile s_axTextureFiles[kiMaxTextures];

private:
	static void LoadObject(const GXTexObj& rxObject, const GXTlutObj* pxTlut, int iMap);
	static void BindAlphaMap(int iMap, int iIndex);
	static bool PrepareTemporaryBind(int iMap, int iIndex);
	static const GXTexObj* UnfilteredObject(int iMap, int iIndex);
};

// The graphics processor's colour channel for each Kelvo_RGB_Channel.
extern const GXTevColorChan g_aeColourChannels[Kelvo_GX_Texture_Management::kiNumChannels];
