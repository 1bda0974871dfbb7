#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

// A debug message trigger entity (ENTI, classification 47, no client entity): its GUID, its trigger
// head, the text, how long it shows (10 s by default; negative: until stopped), the wait before it
// shows (0 by default) and its colour (three channels of 0 to 255, white by default).
void Tool_WriteDiscDebugMessageTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_DiscTriggerHead(rxEntry);
	Tool_DebugEntityWriter::DebugMessage xMessage;
	const std::string xText = rxEntry.String("text");
	if (xText.size() > 511)
		rxEntry.Field("text").Fail("expected at most 511 characters");
	xMessage.m_szText = xText.c_str();
	xMessage.m_fTimeToDisplay = rxEntry.F32("display time", 10.0f);
	xMessage.m_fPreDisplayTime = rxEntry.F32("pre-display time", 0.0f);
	if (rxEntry.Has("colour"))
	{
		const std::vector<Tool_DiscValue> axColour = rxEntry.Array("colour", 3, 3);
		for (size_t i = 0; i < 3; ++i)
			xMessage.m_afColour[i] = static_cast<f32>(axColour[i].Integer(0, 255));
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, 47, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_DebugEntityWriter::DebugMessagePart(xMessage)}));
}
