/*
 * Writes one start position as a STPS chunk, orientation before position, with the index and team
 * added only by the versions that hold them.
 */
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"

void Tool_StartPositionChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, const f32 (&afOrientation)[9],
										  const f32 (&afPosition)[3], s32 iIndex, s32 iTeam)
{
	rxOut.Begin("STPS", iVersion);
	for (f32 f : afOrientation)
		rxOut.F32(f);
	for (f32 f : afPosition)
		rxOut.F32(f);
	if (iVersion >= 2)
		rxOut.S32(iIndex);
	if (iVersion >= 3)
		rxOut.S32(iTeam);
	rxOut.End();
}
