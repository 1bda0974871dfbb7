#pragma once
// Writes the chunk data of the engine's volume entities as the entity framework reads them, each in
// any of its versions, as bytes to join (Tool_TriggerWriter::Join) after the activatable head and the
// trigger part where the class has them:
// - the volume trigger's part, in the current layout (versions 2 to 4) or the old one (any other),
//   with the client volume trigger's appended word where asked, and the game's part of its volume trigger;
// - a camera volume's multi-volume block in versions 0 to 2 (another version writes its word alone);
// - the look-at trigger's part (version 0 with its record; another version its word alone);
// - the conveyor's whole stream record in versions 0 and 1 (above 1 its word alone).
// A box is 40 bytes: MinX, MaxX, MinY, MaxY, MinZ, MaxZ, then the quaternion x, y, z, w.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_VolumeWriter
{
public:
	typedef std::vector<u8> Bytes;
	typedef std::vector<Kelvo_OrientedVolume> Volumes;

	// An unturned box, and one turned by the angle about the axis (a unit vector).
	static Kelvo_OrientedVolume Box(const Kelvo_Bounding_Box& xBox);
	static Kelvo_OrientedVolume TurnedBox(const Kelvo_Bounding_Box& xBox, f32 fRadians, const Kelvo_Vector_3& xAxis);

	struct VolumeTrigger
	{
		s32 m_iVersion = 4;
		s32 m_iListFlags = 0;
		u32 m_uFlags = 0;
		u32 m_uSpecificGuid = 999;
		// The current layout: the count as given (so that a count that disagrees with the boxes can be
		// written; -1 takes the boxes' number), then the boxes. The old layout: the first box's
		// extents alone.
		s32 m_iCount = -1;
		Volumes m_axVolumes;
		// The client volume trigger's word after the part.
		bool m_bClientWord = false;
	};
	static Bytes VolumeTriggerPart(const VolumeTrigger& rxTrigger);
	// The game's part of its volume trigger (classification 20), after the volume trigger's part: the
	// version, then from version 1 the flags word (bit 31: human-controlled player characters count,
	// bit 30: AI-controlled partners count).
	static constexpr u32 kuGameHumanControlled = 0x80000000u, kuGameComputerControlled = 0x40000000u;
	static Bytes GameVolumeTriggerPart(s32 iVersion, u32 uFlags);

	// The count as given (-1 takes the boxes' number).
	static Bytes MultiVolumeBlock(s32 iVersion, const Volumes& axVolumes, s32 iPriority = 50, s32 iCount = -1);

	struct LookAt
	{
		s32 m_iVersion = 0;
		f32 m_fMaxDistance = 10.0f, m_fMinDistance = 0.0f;
		f32 m_fCosMaxAngle = 0.9f, m_fCosMinAngle = 1.0f;
		f32 m_fScreenEdgeDeadzone = 0.0f, m_fScreenCentreDeadzone = 0.0f;
		f32 m_fTime = 0.0f;
		f32 m_fInwardConeCosMaxAngle = 1.0f;
		u32 m_uTriggeringTypes = 1;
		s32 m_iSpecifiedPlayer = 0;
		s32 m_iNumberRequired = 1;
		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
		u32 m_uFlags = 0; // bit 31 screen area, 30 line of sight, 29 reset, 28 field of view, 27 triggered, 26 not looking
	};
	static Bytes LookAtPart(const LookAt& rxLookAt);

	struct Conveyor
	{
		u32 m_uVersion = 1;
		bool m_bActive = true;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		f32 m_afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
		Kelvo_Vector_3 m_xForce = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		f32 m_afAngles[3] = {0, 0, 0};
		// The count as given (-1 takes the boxes' number).
		s32 m_iCount = -1;
		Volumes m_axVolumes;
	};
	static Bytes ConveyorRecord(const Conveyor& rxConveyor);
};
