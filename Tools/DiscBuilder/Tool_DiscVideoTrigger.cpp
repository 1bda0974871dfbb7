#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
constexpr u32 kuVideoTriggerClass = 28;
}

// A video trigger entity (ENTI, classification 28, no client entity): its GUID, its trigger head and
// the movie it plays full screen when triggered (its name in "FMV/", without ".bik").
void Tool_WriteDiscVideoTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_DiscTriggerHead(rxEntry);
	const std::string xMovie = Tool_DiscPlainName(rxEntry.Field("movie"), false);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kuVideoTriggerClass, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_MediaEntityWriter::VideoPart(0, xMovie.c_str())}));
}
