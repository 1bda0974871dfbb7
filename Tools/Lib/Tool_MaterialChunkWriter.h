#pragma once
// Writes a level file's MTRL chunk: the 16-byte chunk header (ID stored "LRTM", size, version, flags
// 0), the material count, then one record per material with the words the version has (per layer
// the texture, from version 3 the normal map, from version 5 the specular map; one layer up to
// version 1, two from version 2; then the flags, from version 1 the project flags, from version 4
// the animation hash).
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_MaterialChunkWriter
{
public:
	struct Material
	{
		s32 m_aiTexture[2] = {-1, -1};
		s32 m_aiNormalMap[2] = {-1, -1};
		s32 m_aiSpecularMap[2] = {-1, -1};
		u32 m_uFlags = 0;
		u32 m_uProjectFlags = 0;
		u32 m_uAnimHash = 0;
	};

	static constexpr u32 kuHeaderSize = 20; // the chunk header and the material count

	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, const std::vector<Material>& axMaterials);
};
