#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

// A time trigger entity (ENTI, classification 1, no client entity): its GUID, its trigger head, its
// length in seconds, the time left at the start (its length by default), and whether it repeats and
// stands still while a cutscene has the camera.
void Tool_WriteDiscTimeTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_DiscTriggerHead(rxEntry);
	Tool_TriggerWriter::Time xTime;
	xTime.m_fTime = rxEntry.F32("time");
	xTime.m_fRemaining = rxEntry.F32("remaining", xTime.m_fTime);
	xTime.m_uFlags = (rxEntry.Bool("repeat", false) ? 0x1u : 0u) | (rxEntry.Bool("pause in cutscenes", false) ? 0x2u : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, 1, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_TriggerWriter::TimePart(xTime)}));
}
