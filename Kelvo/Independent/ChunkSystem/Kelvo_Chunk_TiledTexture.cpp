/*
 * Registers the tiles of one texture, each keyed by the hash of its own name. The body is parsed
 * twice with the same tile reader: first to prove that each tile fits, then to add them, so a
 * chunk cut short adds none. One info record serves all tiles and carries the shared texture name
 * between them.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_TiledTexture.h"

#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_TiledTexture, KELVO_CHUNK_TILEDTEXTURE);

namespace
{
// Six floats and a name of at least one 4-byte group.
constexpr size_t kuSmallestTile = 6 * sizeof(f32) + 4;

// Reads one tile's corners, sizes and name hash; false when the body ends first.
bool ReadTile(Kelvo_BE_Cursor& rxCursor, Kelvo_TiledTextureInfo& rxInfo)
{
	// The order of this list is the order of the floats in the file.
	for (float* pf : {&rxInfo.m_fu1, &rxInfo.m_fv1, &rxInfo.m_fu2, &rxInfo.m_fv2, &rxInfo.m_TiledToWidth,
					  &rxInfo.m_TiledToHeight})
		*pf = rxCursor.ReadF32();
	// The stream works on the caller's cursor, so reading the name also moves that cursor on to
	// the next tile.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	Kelvo_String xTileName;
	if (!xStream.ReadString(&xTileName) || rxCursor.Failed())
		return false;
	rxInfo.m_uTileHashID = Kelvo_GetHashID(xTileName.Buffer);
	return true;
}
} // namespace

bool Kelvo_Chunk_TiledTexture::Process(int iFileHandle)
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	Kelvo_TiledTextureInfo xInfo;
	// The order matters: the texture name is read first, so Remaining counts only the tile bytes.
	// A tile takes at least 24 + 4 = 28 bytes, so 60 bytes allow at most 2.
	bool bFits = xBody.IsValid() && xStream.ReadString(&xInfo.m_xNameOfTextureUsed) && m_iNTiles >= 0 &&
				 size_t(s32(m_iNTiles)) <= xCursor.Remaining() / kuSmallestTile;
	const Kelvo_BE_Cursor xTiles = xCursor;
	for (s32 i = 0; bFits && i < m_iNTiles; ++i)
		bFits = ReadTile(xCursor, xInfo);
	if (!bFits)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk TTXT: %d tiles refused: they do not fit the chunk", s32(m_iNTiles));
		return false;
	}
	// Back to the first tile for the pass that adds them.
	xCursor = xTiles;
	for (s32 i = 0; i < m_iNTiles; ++i)
	{
		ReadTile(xCursor, xInfo);
		Kelvo_TiledTextureManagement::AddTile(xInfo.m_uTileHashID, xInfo);
	}
	return true;
}
