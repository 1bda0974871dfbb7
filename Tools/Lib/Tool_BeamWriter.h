#pragma once
// Beam data as the engine reads it: the 120-byte payload of message 112 (near point, far point, the
// 92-byte template, the decay rate that replaces the template's when above 0), big-endian; and the
// tiled-texture chunk "TTXT" of the beam texture file (ID stored "TXTT", the tile count in the
// header, the texture's name, then each tile's corners u1, v1, u2, v2, the size it is tiled to and
// its name).
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

struct Tool_Tile
{
	std::string m_xName;
	f32 m_fU1 = 0.0f, m_fV1 = 0.0f, m_fU2 = 1.0f, m_fV2 = 1.0f;
	f32 m_fWidth = 0.0f, m_fHeight = 0.0f;
};

struct Tool_BeamTemplate
{
	f32 m_fInitialRadius = 0.1f, m_fEndRadius = 0.1f;
	f32 m_fNearSpeed = 0.0f, m_fFarSpeed = 0.0f;
	f32 m_fDecayRate = 1.0f;
	u32 m_uTileHash = 0;
	s32 m_iTileHandle = -1;
	f32 m_aafColours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}; // initial near, far, end near, far
};

class Tool_BeamWriter
{
public:
	static void WriteTiles(Tool_ChunkWriter& rxOut, const std::string& xTexture, const std::vector<Tool_Tile>& axTiles);
	static std::vector<u8> Message112(const f32 (&afNear)[3], const f32 (&afFar)[3], const Tool_BeamTemplate& rxTemplate, f32 fDecayRate);
};
