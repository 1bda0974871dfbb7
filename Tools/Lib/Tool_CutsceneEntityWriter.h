#pragma once
// Writes a cutscene controller's record (classification 3) as the entity framework reads it, in any of
// its versions: the version word, from version 7 the server entity's common head, the cutscene's name
// padded to 4 bytes (the marker 0x00FFFF00 for none), from version 1 the state word, from 4 the timer,
// from 5 the enabled event groups. Its bytes are a whole chunk buffer for
// Tool_EntityChunkWriter::WriteEntity.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_CutsceneEntityWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Controller
	{
		u32 m_uVersion = 7;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents; // version 7
		const char* m_szName = nullptr;						   // null: no name
		u32 m_uStateFlags = 0;
		f32 m_fTimer = 0.0f;
		u32 m_uEnabledEvents = 0xFFFFFFFFu;
	};
	static Bytes ControllerRecord(const Controller& rxController);
};
