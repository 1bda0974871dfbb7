#pragma once
// An entity made through the real factory from the chunk buffer of an ENTI chunk written by the
// fixture writer (server side only), as the level loader and the in-game load make it.
#include <cstring>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

// The factory on an ENTI chunk of the buffer with the chunk flags given (0: both sides are made).
inline void Kelvo_EntityChunkTest_Process(u32 uGuid, u16 usClassification, u32 uFlags, const std::vector<u8>& aucBuffer)
{
	Tool_ChunkWriter xOut;
	Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, usClassification, uFlags, aucBuffer);
	const Test_Written xWritten(xOut);
	Kelvo_Chunk_Entity xHeader;
	std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
	Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
	xHeader.Process(xBody);
}

// The live server entity of the GUID the factory made, as T; null when it refused the chunk.
template <class T> T* Kelvo_EntityChunkTest_Make(u32 uGuid, u16 usClassification, const std::vector<u8>& aucBuffer)
{
	Kelvo_EntityChunkTest_Process(uGuid, usClassification, Tool_EntityChunkWriter::kuFlagNoClient, aucBuffer);
	return dynamic_cast<T*>(Kelvo_Entity_Server::s_xList.Find(
		uGuid, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); }));
}
