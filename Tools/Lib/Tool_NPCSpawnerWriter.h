#pragma once
// Writes the NPC spawner's level record (classification 0x8017) in versions 0 to 2, as one chunk
// buffer for Tool_EntityChunkWriter::WriteEntity: the version word, the server entity's head with its
// event rows, the orientation (row by row), the position, the base NPC's GUID, the slot count and the
// slots' GUIDs, the maximum and minimum timers and, from version 1, the flags word. The count is
// written as given, so that a record whose count passes its GUIDs can be written.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_NPCSpawnerWriter
{
public:
	typedef std::vector<u8> Bytes;

	static constexpr u32 kuOnlyTriggerByMessage = 0x80000000u;
	static constexpr u32 kuActive = 0x40000000u;

	struct Spawner
	{
		u32 m_uVersion = 2;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		f32 m_afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
		f32 m_afPosition[3] = {0, 0, 0};
		u32 m_uBaseGuid = 999;
		u32 m_uCount = 0;
		std::vector<u32> m_auSlots;
		f32 m_fMaxTimer = 5.0f;
		f32 m_fMinTimer = 3.0f;
		u32 m_uFlags = kuActive; // versions 1 and 2
	};
	static Bytes Record(const Spawner& rxSpawner);
};
