#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

// A trigger's head: "active" (true by default) and "blocks", the static message blocks it fires by
// name ("activation", "deactivation", "trigger", "destruction", "untrigger"; none by default).
std::vector<u8> Tool_DiscTriggerHead(Tool_DiscObject& rxEntry)
{
	static const char* const s_aszBlocks[] = {"activation", "deactivation", "trigger", "destruction", "untrigger"};
	const bool bActive = rxEntry.Bool("active", true);
	std::vector<u16> ausBlocks(std::size(s_aszBlocks), 0xFFFF);
	if (rxEntry.Has("blocks"))
	{
		Tool_DiscObject xBlocks = rxEntry.Field("blocks").Object();
		for (size_t i = 0; i < ausBlocks.size(); ++i)
			if (xBlocks.Has(s_aszBlocks[i]))
				ausBlocks[i] = static_cast<u16>(xBlocks.Field(s_aszBlocks[i]).Integer(0, 0xFFFE));
		xBlocks.Finish();
	}
	return Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, bActive), Tool_TriggerWriter::TriggerPart(4, ausBlocks)});
}
