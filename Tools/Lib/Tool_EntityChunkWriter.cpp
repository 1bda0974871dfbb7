/*
 * Assembles entity data from the inside out: WriteServerHead writes the common head, ServerBuffer
 * puts it before a class's record, and WriteEntity wraps such a buffer in a chunk. WriteToolsData
 * stands apart and frames a tools body.
 */
#include "Tools/Lib/Tool_EntityChunkWriter.h"

void Tool_EntityChunkWriter::WriteServerHead(Tool_ChunkWriter& rxOut, const std::vector<Event>& axEvents)
{
	rxOut.U32(0).U32(static_cast<u32>(axEvents.size()));
	for (const Event& rxEvent : axEvents)
		rxOut.U16(rxEvent.m_usEventID).U16(rxEvent.m_usMessageBlockID);
}

std::vector<u8> Tool_EntityChunkWriter::ServerBuffer(const std::vector<Event>& axEvents, const std::vector<u8>& aucRecord)
{
	Tool_ChunkWriter xOut;
	WriteServerHead(xOut, axEvents);
	// data() of an empty vector may be null, so Bytes is called just for real content.
	if (!aucRecord.empty())
		xOut.Bytes(aucRecord.data(), static_cast<u32>(aucRecord.size()));
	return xOut.Body();
}

void Tool_EntityChunkWriter::WriteEntity(Tool_ChunkWriter& rxOut, u32 uGuid, u16 usClassification, u32 uFlags,
										 const std::vector<u8>& aucBuffer)
{
	rxOut.Begin("ENTI", 0, uFlags).U32(uGuid).U16(usClassification).U16(0);
	if (!aucBuffer.empty())
		rxOut.Bytes(aucBuffer.data(), static_cast<u32>(aucBuffer.size()));
	rxOut.End();
}

void Tool_EntityChunkWriter::WriteToolsData(Tool_ChunkWriter& rxOut, const std::vector<u8>& aucBody)
{
	rxOut.Begin("ENTT").Fill(16);
	if (!aucBody.empty())
		rxOut.Bytes(aucBody.data(), static_cast<u32>(aucBody.size()));
	rxOut.End();
}
