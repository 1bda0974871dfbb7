/*
 * Stores one start position in the current environment's table. The orientation and position come
 * from the header record itself, while the index and team are read from the body as far as the
 * version has them. Refusals are decided before the table is touched, so a refused chunk leaves it
 * unchanged.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StartPosition.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_StartPosition, KELVO_CHUNK_STARTPOSITION);

// Version 1 always writes entry 0; version 2 leaves the entry's team as it was.
bool Kelvo_Chunk_StartPosition::Process(int iFileHandle) const
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const s32 iVersion = Version;
	const s32 iIndex = iVersion >= 2 ? xCursor.ReadS32() : 0;
	const s32 iTeam = iVersion >= 3 ? xCursor.ReadS32() : 0;
	Kelvo_Environment* pxEnvironment = Kelvo_Environment_System::s_pxCurrentEnvironment;
	// The first test that fails gives the reason; the body comes first because the index means
	// nothing after a failed read.
	const char* szRefusal = !xBody.IsValid() || xCursor.Failed()  ? "its body is shorter than its version needs"
							: iIndex < 0 || iIndex >= MAX_INDEX ? "its index is not from 0 to 255"
							: !pxEnvironment					   ? "no environment is being loaded"
																	   : nullptr;
	if (szRefusal)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk STPS refused: %s (version %d, index %d)", szRefusal, iVersion, iIndex);
		return false;
	}
	// The call takes a count, so index 5 asks for 6 entries.
	pxEnvironment->GrowStartPositions(u32(iIndex) + 1);
	Kelvo_Environment_StartPosition& rxEntry = pxEnvironment->StartPositions[iIndex];
	// Row by row: element 5 goes to row 1, column 2.
	for (int i = 0; i < 9; ++i)
		rxEntry.Orientation.Element[i / 3][i % 3] = Orientation[i];
	rxEntry.Position.Set(Position[0], Position[1], Position[2]);
	if (iVersion >= 3)
		rxEntry.TeamNumber = iTeam;
	return true;
}
