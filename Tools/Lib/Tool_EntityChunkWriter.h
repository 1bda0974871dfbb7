#pragma once
// Writes the entity data of level files as the entity framework reads it:
// - the common head of every server entity's chunk buffer: the version word 0, the event count and
//   one row per event (u16 event, u16 static message block, 0xFFFF for none); a class's own data
//   follows it;
// - ENTI chunks: the 16-byte chunk header (ID stored "ITNE", size, version 0, flags: 1 no server
//   entity, 2 no client entity), the GUID, the classification, two zero bytes, then the chunk buffer;
// - ENTT chunks: a 32-byte header (the chunk header and 16 bytes the engine does not read) and a body.
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_EntityChunkWriter
{
public:
	struct Event
	{
		u16 m_usEventID;
		u16 m_usMessageBlockID;
	};

	static constexpr u32 kuFlagNoServer = 1;
	static constexpr u32 kuFlagNoClient = 2;

	static void WriteServerHead(Tool_ChunkWriter& rxOut, const std::vector<Event>& axEvents);
	// The common head and the class's own record, as one chunk buffer.
	static std::vector<u8> ServerBuffer(const std::vector<Event>& axEvents, const std::vector<u8>& aucRecord);
	// An ENTI chunk around a chunk buffer given as bytes.
	static void WriteEntity(Tool_ChunkWriter& rxOut, u32 uGuid, u16 usClassification, u32 uFlags,
							const std::vector<u8>& aucBuffer);
	static void WriteToolsData(Tool_ChunkWriter& rxOut, const std::vector<u8>& aucBody);
};
