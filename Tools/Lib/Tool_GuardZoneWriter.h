#pragma once
// Writes the game's guard-zone and guard-point records as the game reads them, as bytes for
// Tool_EntityChunkWriter::WriteEntity: a game version word (1000 and up) before the engine class's
// record and the game's fields. A version below 1000 writes the engine record alone.
#include <vector>

#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"

class Tool_GuardZoneWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct GuardZone
	{
		u32 m_uVersion = 1002; // 1001: no waits; 1000: no flags either
		Tool_GamesceneWriter::GuardZone m_xZone;
		u32 m_uFlags = 0x80000000u; // walk to the points
		f32 m_fMinWaitTime = 3.0f, m_fMaxWaitTime = 6.0f;
	};
	static Bytes GuardZoneRecord(const GuardZone& rxZone);

	struct GuardPoint
	{
		u32 m_uVersion = 1000; // other game versions carry no links
		Tool_NodeWriter::Node m_xNode;
		f32 m_afAngles[3] = {0.0f, 0.0f, 0.0f};
		// The count written as given (so that one that disagrees with the links can be written).
		s32 m_iLinks = 0;
		std::vector<u32> m_auLinks;
	};
	static Bytes GuardPointRecord(const GuardPoint& rxPoint);
};
