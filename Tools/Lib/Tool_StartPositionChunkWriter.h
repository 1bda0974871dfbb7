#pragma once
// Writes the STPS chunk as the engine reads it: the 16-byte chunk header (ID stored "SPTS", the
// version 1 to 3, flags 0), the orientation as nine floats e11 to e33 and the position x, y, z (which
// complete the 64-byte header), from version 2 the position's index and from version 3 its team.
#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_StartPositionChunkWriter
{
public:
	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, const f32 (&afOrientation)[9], const f32 (&afPosition)[3],
					  s32 iIndex, s32 iTeam);
};
