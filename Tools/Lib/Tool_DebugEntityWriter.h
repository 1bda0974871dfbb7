#pragma once
// Writes the chunk data of the engine's console-variable entity, damage volume and debug triggers as
// the entity framework reads it, each in any of its versions, as bytes for
// Tool_EntityChunkWriter::WriteEntity (joined with Tool_TriggerWriter::Join where a class has a
// trigger part before its own):
// - the console-variable entity's whole stream record (versions 0 and 1; the name's length as given
//   or counted with its zero, the name and padding to 4 from the record's start);
// - the damage volume's whole record (the server entity head from version 4, silent kill read from 3);
// - the debug message trigger's part after the trigger's stream part (versions 1 to 4);
// - the debug waypoint trigger's part after the trigger's stream part, in the current order
//   (versions 10 and 11) or the older one (0 to 9).
// Unwritten bytes (padding) are 0.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_DebugEntityWriter
{
public:
	typedef std::vector<u8> Bytes;
	typedef std::vector<Tool_EntityChunkWriter::Event> Events;

	struct ConsoleVar
	{
		s32 m_iVersion = 1;
		Events m_axEvents;
		s32 m_iType = 1; // 0 bool, 1 int, 2 float
		std::string m_xName;
		// The length word as written: -1 counts the name and its zero (0 for an empty name).
		s64 m_iLength = -1;
		u32 m_uTrackedGuid = 999; // version 1
		u32 m_uFlags = 0;		  // version 1
	};
	static Bytes ConsoleVarRecord(const ConsoleVar& rxVar);

	struct DamageVolume
	{
		s32 m_iVersion = 4;
		Events m_axEvents; // version 4
		Kelvo_Bounding_Box m_xBox = Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1);
		f32 m_fDamagePerSec = 0.0f;
		u32 m_uFlags = 0; // bit 31 instant kill, 30 active, 29 silent kill
		u32 m_uObjectTypes = 0;
		u32 m_uDamageTypes = 0;
	};
	static Bytes DamageVolumeRecord(const DamageVolume& rxVolume);

	struct DebugMessage
	{
		s32 m_iVersion = 4;
		f32 m_fTimeToDisplay = 10.0f;  // version 1
		const char* m_szText = "Text"; // version 1; null writes the null string
		f32 m_fPreDisplayTime = 0.0f;  // version 2
		f32 m_afColour[3] = {255.0f, 255.0f, 255.0f}; // version 3
		s32 m_iDrawInWorld = 0;						  // version 4
	};
	static Bytes DebugMessagePart(const DebugMessage& rxMessage);

	struct Waypoint
	{
		s32 m_iVersion = 11;
		f32 m_fTimeToDisplay = -1.0f;
		f32 m_afColour[3] = {255.0f, 255.0f, 255.0f};
		s32 m_iAlwaysShowTitle = 0;
		s32 m_iUseRadiusTriggering = 1;
		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
		std::string m_xTitle;
		std::string m_axLines[8] = {"Text"};
		u32 m_uShape = 0;
		f32 m_fTriggerRadius = 5.0f;
		s32 m_iUseLoS = 1; // version 11
		// The older order's two values that are read past (versions 2 and 4).
		f32 m_fSkipped = 0.0f;
		s32 m_iSkipped = 0;
	};
	static Bytes WaypointPart(const Waypoint& rxWaypoint);
};
