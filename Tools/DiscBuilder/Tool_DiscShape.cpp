#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <optional>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

// A shape of one box, by name: SHAP with the box as its line-of-sight mesh (and the hash of its
// fragment type's name, when given), SHPD with its flags (bit 0
// gives it the box as its collision box) and its mesh, a box of the file's material given.
void Tool_WriteDiscShape(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const std::string xName = rxEntry.String("name");
	const Kelvo_Vector_3 xMin = rxEntry.Vector3("min"), xMax = rxEntry.Vector3("max");
	const s32 iMaterial = static_cast<s32>(rxEntry.Field("material").Integer(-1, TOOL_DISC_MAX_MATERIALS - 1));
	const u32 uFlags = rxEntry.U32("flags", 0);
	std::optional<u32> uFragment;
	if (rxEntry.Has("fragment"))
		uFragment = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("fragment"), true).c_str());
	rxEntry.Finish();
	Tool_ShapeChunkWriter::WriteBoxShape(rxOut, xName.c_str(), Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z),
										 iMaterial, uFlags, uFragment);
}
