#pragma once
// Writes the chunk data of physical objects as the entity framework reads it, as chunk buffers for
// Tool_EntityChunkWriter::WriteEntity:
// - the physics object's block in versions 0 to 5: the version word, then nothing (0, 1), the
//   is-static flag (2), the flag and the physical settings without (3) or with (4) the angular drag,
//   or (5) the physics kind in the flag's place;
// - the physical object's record in versions 9 to 16: the version word, the common head of the server
//   entity (15, 16), the record (72 bytes for 9, 10, 12 and 13; 76 for 14 to 16; 84 for 11, whose
//   last 12 bytes carry nothing read), the event count and rows after the record (9 to 14), and the
//   navigation connections to block (13 to 16).
// The record's link count byte is the number of links given (written 0 before version 13).
// - the game's physical-object record around it: the version word, the record above, the game's flag
//   word, then the resistance (from version 1) and the full health (from version 17).
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_PhysicalObjectWriter
{
public:
	struct PhysicsBlock
	{
		u32 m_uVersion = 5;
		u32 m_uType = 2; // the physics kind (5), else the is-static flag (2 to 4)
		s32 m_iProxy = 0;
		f32 m_fGravityScale = 1.0f;
		f32 m_fElasticity = 0.5f;
		f32 m_fFriction = 0.5f;
		f32 m_fDrag = 0.001f;
		f32 m_fInvMass = 1.0f;
		f32 m_fAngularDrag = 0.01f;
	};

	struct Link
	{
		u16 m_usWaypoint;
		u16 m_usConnection;
	};

	struct Record
	{
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
		f32 m_fHealth = 1.0f;
		u32 m_uFileID = 0;
		u32 m_uSkinID = 0;
		u32 m_uAnimID = 0;
		u32 m_uAnimFileID = 0;
		s32 m_iAnimFlags = 1;
		s32 m_iBBIndex = -1;
		u32 m_uFlags = 0;
		u32 m_uPhysicalObjectFlags = 0;
		f32 m_fAnimTimer = 0.0f;
		s16 m_sTextureAnimationSpeed = 100;
		u8 m_ucTextureAnimationSequence = 0;
		f32 m_fAnimEndTime = 1.0f; // 14 to 16
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		std::vector<Link> m_axLinks; // 13 to 16
	};

	// The game's part of its record.
	struct GameRecord
	{
		u32 m_uFlags = 0;
		u32 m_uResistance = 0;	   // from version 1
		f32 m_fInitialHealth = 1.0f; // from version 17
	};

	// The actor's part of its record.
	struct ActorRecord
	{
		std::vector<u8> m_aucBrain; // the brain's record, as written by an actor with a brain
		u32 m_uBlueprintHash = 0;
		u32 m_uChunkedFlags = 0;
		u32 m_uBehaviourManager = 0;
		f32 m_fStunTimer = 0.0f;
	};

	static std::vector<u8> WritePhysicsBlock(const PhysicsBlock& rxBlock);
	static std::vector<u8> WriteRecord(u32 uVersion, const Record& rxRecord);
	// A physics object's chunk buffer as the game's physics objects read it: the block, then the record.
	static std::vector<u8> WritePhysicsObject(const PhysicsBlock& rxBlock, u32 uVersion, const Record& rxRecord);
	// The game's record of the version around the engine's record of its own version.
	static std::vector<u8> WriteGameRecord(u32 uGameVersion, const GameRecord& rxGame, u32 uVersion, const Record& rxRecord);
	// A game object's chunk buffer as the game's physics objects read it: the block, then the game's
	// record.
	static std::vector<u8> WriteGamePhysicsObject(const PhysicsBlock& rxBlock, u32 uGameVersion, const GameRecord& rxGame,
												  u32 uVersion, const Record& rxRecord);
	// The actor record of the version around the game's record of its version.
	static std::vector<u8> WriteActorRecord(u32 uActorVersion, const ActorRecord& rxActor, u32 uGameVersion,
											const GameRecord& rxGame, u32 uVersion, const Record& rxRecord);
	// A non-player character's record: its version (s32), the actor's record, and from version 1 its
	// pain sound's hash.
	static std::vector<u8> WriteNPCRecord(s32 iVersion, u32 uPainSound, const std::vector<u8>& aucActor);
	// The record's size in a version: 72, 76 or 84 bytes.
	static u32 RecordSize(u32 uVersion);
};
