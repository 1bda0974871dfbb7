#pragma once
// The steps the three particle template chunks share: the name read past, the template built from
// the rest of the body under the particle resource tag, refused with a load-log line when its counts
// do not fit the body, then handed to the registry, which keeps the first template under a hash.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"

template <class Template, class Register>
bool Kelvo_PFX_ReadTemplate(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, u32 uNameHash,
							const char* szChunk, Register fnRegister)
{
	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_PFX);
	Kelvo_Chunk_File_Stream xStream = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, rxHeader, uHeaderLength);
	xStream.ReadString(static_cast<Kelvo_String*>(nullptr));
	Template* pxTemplate = new Template(xStream, rxHeader.Version);
	if (xStream.HasReadFailed())
	{
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), xStream.GetPosition(),
						   "chunk %s refused: template 0x%08X does not fit its body of %u bytes", szChunk, uNameHash,
						   rxHeader.Size > uHeaderLength ? rxHeader.Size - uHeaderLength : 0u);
		delete pxTemplate;
		return true;
	}
	if (fnRegister(uNameHash, pxTemplate) < 0)
		delete pxTemplate;
	return true;
}
