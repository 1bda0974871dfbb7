#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <cmath>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
constexpr u16 kusVolumeTriggerClassification = 20;
constexpr u32 kuFlagOnce = 0x40000000u, kuFlagWhenEmpty = 0x20000000u;

// The kinds of character a volume trigger counts, by their list bits from bit 0.
const char* const s_aszCounts[] = {"players", "non-player characters", "specific entity", "both players",
								   "Tovik",	  "Jorv",				   "Halda",			  "Wenn"};
constexpr s32 kiSpecificEntityBit = 2;
} // namespace

// One box of a volume: its corners (each of max's above min's) and an optional turn [x, y, z, w]
// (made unit length; unturned by default).
Kelvo_OrientedVolume Tool_DiscReadBox(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xBox = rxSource.Object();
	const Kelvo_Vector_3 xMin = xBox.Vector3("min");
	const Tool_DiscValue xMaxValue = xBox.Field("max");
	const Kelvo_Vector_3 xMax = xMaxValue.Vector3();
	if (!(xMax.x > xMin.x && xMax.y > xMin.y && xMax.z > xMin.z))
		xMaxValue.Fail("each of x, y and z must be greater than in \"min\"");
	Kelvo_OrientedVolume xVolume = Tool_VolumeWriter::Box(Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z));
	if (xBox.Has("turn"))
	{
		const std::vector<Tool_DiscValue> axTurn = xBox.Array("turn", 4, 4);
		f32 afTurn[4];
		for (size_t i = 0; i < 4; ++i)
			afTurn[i] = axTurn[i].F32();
		const f32 fLength = std::sqrt(afTurn[0] * afTurn[0] + afTurn[1] * afTurn[1] + afTurn[2] * afTurn[2] + afTurn[3] * afTurn[3]);
		if (!(fLength > 0.0f) || !std::isfinite(fLength))
			xBox.Field("turn").Fail("expected a turn of some length");
		xVolume.m_xOrient = Kelvo_Quat(afTurn[0] / fLength, afTurn[1] / fLength, afTurn[2] / fLength, afTurn[3] / fLength);
	}
	xBox.Finish();
	return xVolume;
}

// A volume trigger (ENTI of classification 20, no client entity): its GUID, its boxes, the kinds of
// character that count (players by default), the entity counted as "specific entity", whether it fires
// once and whether it fires on the boxes becoming empty, the game's part (version 1: whether human- and
// computer-controlled characters count, both by default) and the trigger head. Its blocks are the
// level's static messages, sent when a counted character enters (or leaves) the boxes.
void Tool_WriteDiscTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_DiscTriggerHead(rxEntry);
	Tool_VolumeWriter::VolumeTrigger xPart;
	for (const Tool_DiscValue& rxBox : rxEntry.Field("boxes").Array(1, 256))
		xPart.m_axVolumes.push_back(Tool_DiscReadBox(rxBox));
	const std::vector<Tool_DiscValue> axCounts =
		rxEntry.Has("counts") ? rxEntry.Array("counts", 1, std::size(s_aszCounts)) : std::vector<Tool_DiscValue>();
	if (axCounts.empty())
		xPart.m_iListFlags = 1;
	for (const Tool_DiscValue& rxCount : axCounts)
	{
		const std::string xName = rxCount.String();
		s32 iBit = 0;
		while (iBit < s32(std::size(s_aszCounts)) && xName != s_aszCounts[iBit])
			++iBit;
		if (iBit == s32(std::size(s_aszCounts)))
			rxCount.Fail("unknown kind of character \"" + xName + "\"");
		xPart.m_iListFlags |= 1 << iBit;
	}
	if (xPart.m_iListFlags & (1 << kiSpecificEntityBit))
		xPart.m_uSpecificGuid = rxEntry.U32("specific guid");
	else if (rxEntry.Has("specific guid"))
		rxEntry.Field("specific guid").Fail("expected only with \"specific entity\" in counts");
	xPart.m_uFlags = (rxEntry.Bool("once", false) ? kuFlagOnce : 0u) | (rxEntry.Bool("when empty", false) ? kuFlagWhenEmpty : 0u);
	const u32 uGameFlags = (rxEntry.Bool("human controlled", true) ? Tool_VolumeWriter::kuGameHumanControlled : 0u) |
						   (rxEntry.Bool("computer controlled", true) ? Tool_VolumeWriter::kuGameComputerControlled : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusVolumeTriggerClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_VolumeWriter::VolumeTriggerPart(xPart),
																  Tool_VolumeWriter::GameVolumeTriggerPart(1, uGameFlags)}));
}
