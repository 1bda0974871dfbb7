#pragma once
// Writes the entity data of level files as the entity framework reads it. The common head of every
// server entity's chunk buffer: the version word 0, the event count and one row per event (u16 event,
// u16 static message block, 0xFFFF for none); a class's own data follows it.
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

	static void WriteServerHead(Tool_ChunkWriter& rxOut, const std::vector<Event>& axEvents);
};
