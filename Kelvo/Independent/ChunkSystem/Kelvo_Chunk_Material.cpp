/*
 * Reads the chunk's body whole and hands it, with the version and count, to the material system,
 * whose answer is returned unchanged. A body that cannot be read is logged and refused before the
 * material table is touched.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Material.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Material, KELVO_CHUNK_MATERIAL);

bool Kelvo_Chunk_Material::Process(int iFileHandle)
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	if (!xBody.IsValid())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk MTRL: its body cannot be read whole");
		return false;
	}
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	return Kelvo_Material_System::ReadMaterialChunk(Version, m_iNumberOfMaterials, xCursor);
}
