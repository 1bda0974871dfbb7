#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

// One message: its ID, the GUID it goes to, and its delay, probability and payload bytes.
Tool_StaticMessageChunkWriter::Message Tool_ReadDiscStaticMessage(Tool_DiscObject xMessage)
{
	Tool_StaticMessageChunkWriter::Message xOut;
	xOut.m_usMsgID = xMessage.Field("message").U16();
	xOut.m_uSendTo = xMessage.U32("to");
	xOut.m_fDelay = xMessage.F32("delay", 0.0f);
	xOut.m_fProbability = xMessage.F32("probability", 1.0f);
	const std::vector<Tool_DiscValue> axData = xMessage.Array("data", 0, 0xFFFF);
	for (const Tool_DiscValue& rxByte : axData)
		xOut.m_aucData.push_back(rxByte.U8());
	xMessage.Finish();
	return xOut;
}

// The level's static message blocks (SMSG, format 6, the entity set unless given): each block a list of
// messages that level logic sends together, by the block's index.
void Tool_WriteDiscStaticMessages(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iSet = rxEntry.S32("set", 0);
	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks;
	for (const Tool_DiscValue& rxBlock : rxEntry.Field("blocks").Array(1, 0xFFFF))
	{
		Tool_StaticMessageChunkWriter::Block axMessages;
		for (const Tool_DiscValue& rxMessage : rxBlock.Array(0, 255))
			axMessages.push_back(Tool_ReadDiscStaticMessage(rxMessage.Object()));
		axBlocks.push_back(axMessages);
	}
	rxEntry.Finish();
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, iSet, axBlocks);
}
