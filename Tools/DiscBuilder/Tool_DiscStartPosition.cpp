#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"

// A place where a player starts: its position, its orientation as a 3 x 3 matrix row by row
// (unturned by default), from version 2 its index in the environment's table (the game takes 0 to
// 255) and from version 3 its team. A field that the version does not write is refused rather than
// dropped unseen.
void Tool_WriteDiscStartPosition(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = static_cast<s32>(rxEntry.Has("version") ? rxEntry.Field("version").Integer(1, 3) : 3);
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	f32 afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
	if (rxEntry.Has("orientation"))
	{
		const std::vector<Tool_DiscValue> axElements = rxEntry.Array("orientation", 9, 9);
		for (size_t i = 0; i < 9; ++i)
			afOrientation[i] = axElements[i].F32();
	}
	const struct
	{
		const char* m_szName;
		s32 m_iFromVersion;
	} axVersioned[] = {{"index", 2}, {"team", 3}};
	for (const auto& rxField : axVersioned)
		if (iVersion < rxField.m_iFromVersion && rxEntry.Has(rxField.m_szName))
			rxEntry.Field(rxField.m_szName).Fail("version " + std::to_string(iVersion) + " writes no " + rxField.m_szName);
	const s32 iIndex = iVersion >= 2 ? static_cast<s32>(rxEntry.Field("index").Integer(0, 255)) : 0;
	const s32 iTeam = iVersion >= 3 ? rxEntry.S32("team") : 0;
	rxEntry.Finish();
	const f32 afPosition[3] = {vPosition.x, vPosition.y, vPosition.z};
	Tool_StartPositionChunkWriter::Write(rxOut, iVersion, afOrientation, afPosition, iIndex, iTeam);
}
