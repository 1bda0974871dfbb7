/*
 * Checks the chunk's version, then hands the file and the header to the shared physics zone, whose
 * result becomes the reader's own. A wrong version is logged and refused before the zone is
 * called.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_PhysicsEnvironment.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_PhysicsEnvironment, KELVO_CHUNK_PHYSICSENVIRONMENT);

bool Kelvo_Chunk_PhysicsEnvironment::Process(int iFileHandle) const
{
	if (Version != kiVersion)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk PHEN refused: version %d, expected %d", s32(Version), kiVersion);
		return false;
	}
	return Kelvo_Physics_Environment::s_xZone.Process(iFileHandle, *this);
}
