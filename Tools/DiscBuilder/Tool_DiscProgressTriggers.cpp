#include <cmath>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_CameraVolumeWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
typedef Tool_GameTriggerWriter GT;

constexpr u16 kusObjectiveClassification = 0x8022;
constexpr u16 kusTransitionClassification = 0x8024;
constexpr u16 kusStateClassification = 0x8029;
constexpr u16 kusCameraVolumeClassification = 51;
constexpr u16 kusFlightRingClassification = 0x8027;
// The settings' flag that makes the camera frame the volume's own target.
constexpr u32 kuOwnTarget = 0x04;

// The camera types whose settings are a fixed angle, by name.
const struct
{
	const char* m_szName;
	s32 m_iType;
} s_axFixedAngleTypes[] = {{"fixed angle", 0}, {"chat", 4}, {"default", 5}, {"hand", 6}, {"glide", 7}};

// "active" (true) and "blocks" by name, as for the time trigger.
GT::Head ReadHead(Tool_DiscObject& rxEntry)
{
	static const char* const s_aszBlocks[] = {"activation", "deactivation", "trigger", "destruction", "untrigger"};
	GT::Head xHead;
	xHead.m_bActive = rxEntry.Bool("active", true);
	if (rxEntry.Has("blocks"))
	{
		Tool_DiscObject xBlocks = rxEntry.Field("blocks").Object();
		for (size_t i = 0; i < std::size(s_aszBlocks); ++i)
			if (xBlocks.Has(s_aszBlocks[i]))
				xHead.m_ausBlocks[i] = static_cast<u16>(xBlocks.Field(s_aszBlocks[i]).Integer(0, 0xFFFE));
		xBlocks.Finish();
	}
	return xHead;
}
} // namespace

// A state trigger (classification 0x8029, no client entity): its GUID, the trigger head and the masks
// of levels and tutorials that the first player's profile must have complete and incomplete, with the
// last completed level (999, any).
void Tool_WriteDiscStateTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	GT::StateTrigger xTrigger;
	xTrigger.m_xHead = ReadHead(rxEntry);
	xTrigger.m_uLevelsComplete = rxEntry.U32("levels complete", 0);
	xTrigger.m_uLevelsIncomplete = rxEntry.U32("levels incomplete", 0);
	xTrigger.m_uLastLevel = rxEntry.U32("last level", 999);
	xTrigger.m_uTutorialsComplete = rxEntry.U32("tutorials complete", 0);
	xTrigger.m_uTutorialsIncomplete = rxEntry.U32("tutorials incomplete", 0);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusStateClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										GT::StateTriggerRecord(xTrigger));
}

// A transition trigger (classification 0x8024, no client entity): its GUID, the trigger head and the
// plain name of the level it goes to.
void Tool_WriteDiscTransitionTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	GT::TransitionTrigger xTrigger;
	xTrigger.m_xHead = ReadHead(rxEntry);
	xTrigger.m_xLevelName = Tool_DiscPlainName(rxEntry.Field("level"), false);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusTransitionClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										GT::TransitionTriggerRecord(xTrigger));
}

// An objective (classification 0x8022, both twins): its GUID, the trigger head, its number (0) and
// its text id (0).
void Tool_WriteDiscObjective(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	GT::Objective xObjective;
	xObjective.m_xHead = ReadHead(rxEntry);
	xObjective.m_iNumber = rxEntry.Has("number") ? rxEntry.Field("number").S32() : 0;
	xObjective.m_uTextID = rxEntry.U32("text", 0);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusObjectiveClassification, 0, GT::ObjectiveRecord(xObjective));
}

// A camera volume (classification 51, both twins) of a fixed-angle type: its GUID, its boxes (as the
// volume trigger's), "priority" (50), "active" (true), the "type" ("fixed angle" by default, "chat",
// "default", "hand" or "glide"), the camera's "rotation" (0) and "elevation" (0.5236) in radians and
// "distance" (6), the "field of view" (1.0472), the "time to reset" (1) and the "target" the camera
// frames (a GUID, not 999; the player's character without one). Settings record version 3 without
// interpolate-from volumes.
void Tool_WriteDiscCameraVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const bool bActive = rxEntry.Bool("active", true);
	Tool_VolumeWriter::Volumes axBoxes;
	for (const Tool_DiscValue& rxBox : rxEntry.Field("boxes").Array(1, 256))
		axBoxes.push_back(Tool_DiscReadBox(rxBox));
	const s32 iPriority = rxEntry.Has("priority") ? static_cast<s32>(rxEntry.Field("priority").Integer(0, 1000)) : 50;
	Tool_CameraVolumeWriter::Data xData;
	if (rxEntry.Has("type"))
	{
		const Tool_DiscValue xType = rxEntry.Field("type");
		const std::string xName = xType.String();
		size_t i = 0;
		while (i < std::size(s_axFixedAngleTypes) && xName != s_axFixedAngleTypes[i].m_szName)
			++i;
		if (i == std::size(s_axFixedAngleTypes))
			xType.Fail("expected \"fixed angle\", \"chat\", \"default\", \"hand\" or \"glide\"");
		xData.m_iType = s_axFixedAngleTypes[i].m_iType;
	}
	const f32 fRotation = rxEntry.F32("rotation", 0.0f);
	const f32 fElevation = rxEntry.F32("elevation", 0.5235988f);
	const f32 fDistance = rxEntry.F32("distance", 6.0f);
	if (!(fDistance > 0.0f) && rxEntry.Has("distance"))
		rxEntry.Field("distance").Fail("expected a distance above 0");
	xData.m_fFOV = rxEntry.F32("field of view", 1.0471976f);
	if (!(xData.m_fFOV > 0.0f && xData.m_fFOV < 3.1415927f) && rxEntry.Has("field of view"))
		rxEntry.Field("field of view").Fail("expected an angle between 0 and pi");
	xData.m_fTimeToReset = rxEntry.F32("time to reset", 1.0f);
	if (rxEntry.Has("target"))
	{
		const Tool_DiscValue xTarget = rxEntry.Field("target");
		xData.m_uTarget = xTarget.U32();
		if (xData.m_uTarget == 999)
			xTarget.Fail("999 stands for no entity");
		xData.m_uFlags |= kuOwnTarget;
	}
	xData.m_afBlock = Tool_CameraVolumeWriter::FixedAngleBlock(fRotation, fElevation, fDistance);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusCameraVolumeClassification, 0,
										Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, bActive),
																  Tool_VolumeWriter::MultiVolumeBlock(2, axBoxes, iPriority),
																  Tool_CameraVolumeWriter::Record(xData)}));
}

// A flight ring (classification 0x8027, both twins) of the wings mini-game: its GUID, the trigger head
// (its "trigger" block fired when the second character flies through it, its "untrigger" block when
// he crosses its plane outside the hoop), its centre "position", its "orientation" (nine numbers, row
// by row; the third column is the ring's normal, +Z by default) and the "score" it gives (10).
void Tool_WriteDiscFlightRing(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	GT::JorvRing xRing;
	xRing.m_xHead = ReadHead(rxEntry);
	Tool_DiscPlace(rxEntry, xRing.m_afPosition, xRing.m_afOrientation);
	xRing.m_iScore = rxEntry.S32("score", 10);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusFlightRingClassification, 0, GT::JorvRingRecord(xRing));
}
