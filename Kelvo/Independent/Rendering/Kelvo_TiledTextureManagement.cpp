/*
 * Keeps the tiles in one fixed array, where a tile's handle is simply its slot index. Adding a
 * tile first looks for its hash and claims a slot only when the hash is new, so each hash is in
 * use at most once. Tiles never move between slots, so freeing one leaves the handles of the
 * others valid, but a freed handle can come to name a different tile later.
 */
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"

#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

InternalTiledTextureInfo g_axTiles[Kelvo_TiledTextureManagement::kiMaxTiles];

void Kelvo_TiledTextureManagement::Initialise() { PlatformProject_Initialise(); }
void Kelvo_TiledTextureManagement::PlatformProject_Initialise() {}

void Kelvo_TiledTextureManagement::Reset()
{
	for (InternalTiledTextureInfo& rxTile : g_axTiles)
		if (rxTile.m_bInUse && rxTile.m_uResetGroup >= 2)
			FreeTile(rxTile);
}

void Kelvo_TiledTextureManagement::Shutdown()
{
	for (InternalTiledTextureInfo& rxTile : g_axTiles)
		if (rxTile.m_bInUse)
			FreeTile(rxTile);
}

// The hash, corners and sizes stay behind in a freed slot, which is why lookups must test m_bInUse
// before trusting the hash.
void Kelvo_TiledTextureManagement::FreeTile(InternalTiledTextureInfo& rxTile)
{
	rxTile.m_bInUse = false;
	rxTile.m_xNameOfTextureUsed = nullptr;
}

int Kelvo_TiledTextureManagement::AddTile(unsigned int uTileHash, const Kelvo_TiledTextureInfo& xInfo)
{
	const int iKnown = GetHandleOfTile(uTileHash);
	if (iKnown >= 0)
		return iKnown;
	for (int i = 0; i < kiMaxTiles; ++i)
	{
		InternalTiledTextureInfo& rxTile = g_axTiles[i];
		if (rxTile.m_bInUse)
			continue;
		rxTile.m_xNameOfTextureUsed = xInfo.m_xNameOfTextureUsed;
		rxTile.m_fu1 = xInfo.m_fu1;
		rxTile.m_fv1 = xInfo.m_fv1;
		rxTile.m_fu2 = xInfo.m_fu2;
		rxTile.m_fv2 = xInfo.m_fv2;
		rxTile.m_TiledToWidth = xInfo.m_TiledToWidth;
		rxTile.m_TiledToHeight = xInfo.m_TiledToHeight;
		rxTile.m_uTileHashID = uTileHash;
		// The group comes from the texture registry at this moment; the one in xInfo is ignored.
		rxTile.m_uResetGroup = Kelvo_Texture_Management::s_uCurResetGroup;
		rxTile.m_bInUse = true;
		rxTile.m_iIndexOfTextureUsed = -1;
		return i;
	}
	return -1;
}

int Kelvo_TiledTextureManagement::GetHandleOfTile(unsigned int uTileHash)
{
	for (int i = 0; i < kiMaxTiles; ++i)
		if (g_axTiles[i].m_bInUse && g_axTiles[i].m_uTileHashID == uTileHash)
			return i;
	return -1;
}

const Kelvo_TiledTextureInfo* Kelvo_TiledTextureManagement::GetTileInfo(int iSlot)
{
	if (iSlot < 0 || iSlot >= kiMaxTiles || !g_axTiles[iSlot].m_bInUse)
		return nullptr;
	return &g_axTiles[iSlot];
}
