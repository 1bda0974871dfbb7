#include "Tools/Lib/Tool_EntityChunkWriter.h"

void Tool_EntityChunkWriter::WriteServerHead(Tool_ChunkWriter& rxOut, const std::vector<Event>& axEvents)
{
	rxOut.U32(0).U32(static_cast<u32>(axEvents.size()));
	for (const Event& rxEvent : axEvents)
		rxOut.U16(rxEvent.m_usEventID).U16(rxEvent.m_usMessageBlockID);
}
