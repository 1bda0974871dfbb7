#pragma once
// Writes the records of the engine's teleporters, teleport destinations, start points and attractor
// controllers as the entity framework reads them, each in any of its versions, as bytes for
// Tool_EntityChunkWriter::WriteEntity.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_SpawnerWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Teleporter
	{
		u32 m_uVersion = 0; // another version writes only its word
		u32 m_uFlags = 0x40000000u;
		f32 m_fFadeOutDuration = 0.25f, m_fFadeInDuration = 0.25f;
		u32 m_uFadeColour = 0xFF000000u;
		// The count as given (so that a count that disagrees with the GUIDs can be written), then the
		// GUIDs as they are.
		s32 m_iCount = 1;
		std::vector<u32> m_auDestinations = {999};
	};
	static Bytes TeleporterRecord(const Teleporter& rxTeleporter);
	// Version 0: the position and the quaternion (x, y, z, w); another version only its word.
	static Bytes DestinationRecord(u32 uVersion, const f32 (&afPosition)[3], const f32 (&afQuat)[4]);

	struct StartPoint
	{
		s32 m_iVersion = 1; // 0: no server-entity head; other than 0 and 1: the head only
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		u32 m_uFlags = 0x80000000u;
	};
	static Bytes StartPointRecord(const StartPoint& rxStartPoint);

	struct AttractorController
	{
		s32 m_iVersion = 0;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		u32 m_uToolsID = 0;
		u32 m_uCount = 0; // as given; the identifiers follow as they are
		std::vector<u32> m_auIDs;
	};
	static Bytes AttractorControllerRecord(const AttractorController& rxController);
};
