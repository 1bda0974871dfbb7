#pragma once
// Writes the level records of the game's objects as their classes read them, each over the writers
// of its bases (Tool_PhysicalObjectWriter), as chunk buffers for Tool_EntityChunkWriter::WriteEntity:
// - the physics object (classification 7) in versions 0 to 3: the version word, the engine's physics
//   block, the game's physical-object record, the opacity (from version 2) and the flag word (from
//   version 3).
#include <vector>

#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

class Tool_GameObjectWriter
{
public:
	// Everything under a game physics object's own fields: the block, the game's record and the
	// engine's record, each with its version.
	struct Bases
	{
		Tool_PhysicalObjectWriter::PhysicsBlock m_xBlock;
		u32 m_uGameVersion = 17;
		Tool_PhysicalObjectWriter::GameRecord m_xGame;
		u32 m_uRecordVersion = 16;
		Tool_PhysicalObjectWriter::Record m_xRecord;
	};

	struct PhysicsObject
	{
		f32 m_fAlpha = 1.0f; // from version 2
		u32 m_uFlags = 0;	 // from version 3
	};

	static std::vector<u8> WritePhysicsObject(u32 uVersion, const PhysicsObject& rxObject, const Bases& rxBases);
};
