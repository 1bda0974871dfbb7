#pragma once
// The registry of texture tiles: named sub-rectangles of a texture, 128 of them, each found by the
// hash of its name. A level's tiled-texture chunk (TTXT) declares the tiles of one texture; the beam
// effects and the cutscene beam events look tiles up and draw with their texture-coordinate
// rectangles, with a texture they registered themselves. Tiles follow the texture registry's reset
// groups: Reset frees those added in group 2 and above.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_TiledTextureInfo
{
public:
	Kelvo_String m_xNameOfTextureUsed;
	int m_iIndexOfTextureUsed = -1; // -1: the users draw with their own texture
	float m_fu1 = 0.0f, m_fv1 = 0.0f; // the first corner
	float m_fu2 = 0.0f, m_fv2 = 0.0f; // the opposite corner
	float m_TiledToWidth = 0.0f, m_TiledToHeight = 0.0f;
	unsigned int m_uTileHashID = 0;	 // Kelvo_GetHashID of the tile's name
	unsigned int m_uResetGroup = 0; // the texture registry's group when the tile was added
};

class InternalTiledTextureInfo : public Kelvo_TiledTextureInfo
{
public:
	bool m_bInUse = false;
};

class Kelvo_TiledTextureManagement
{
public:
	static constexpr int kiMaxTiles = 128;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	static void PlatformProject_Initialise();

	// The slot of the tile: the one already added under the hash (unchanged), else the lowest free
	// slot with xInfo's texture name, corners and sizes; -1 when all 128 are in use.
	static int AddTile(unsigned int uTileHash, const Kelvo_TiledTextureInfo& xInfo);
	// The slot of the tile in use with that hash, or -1.
	static int GetHandleOfTile(unsigned int uTileHash);
	// Null for a slot outside 0..127 or not in use.
	static const Kelvo_TiledTextureInfo* GetTileInfo(int iSlot);

private:
	static void FreeTile(InternalTiledTextureInfo& rxTile);
};

extern InternalTiledTextureInfo g_axTiles[Kelvo_TiledTextureManagement::kiMaxTiles];
