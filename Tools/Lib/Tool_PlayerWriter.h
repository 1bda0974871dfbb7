#pragma once
// Writes the records of the game's start points (classification 0x8007) by version, its respawn
// points (0x8015) and the player characters' chunk state (0x8009, 0x800A, 0x800B, 0x800D), as the
// game reads them, as bytes for Tool_EntityChunkWriter::WriteEntity.
#include <vector>

#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

class Tool_PlayerWriter
{
public:
	typedef std::vector<u8> Bytes;

	static constexpr u16 kusStartPointClassification = 0x8007;
	static constexpr u16 kusRespawnClassification = 0x8015;

	struct StartPoint
	{
		// 7 and later: index and classification as u16 each; 6: the classification's word and the
		// index word (top bit set for index 0); below 6: the engine record only.
		u32 m_uVersion = 7;
		Tool_SpawnerWriter::StartPoint m_xEngine;
		u16 m_usPlayerIndex = 0;
		u16 m_usCharacterClassification = 0x8009;
		u32 m_uBlueprintHash = 0;
	};
	static Bytes StartPointRecord(const StartPoint& rxStartPoint);
	// The game version word (any value), then the engine record.
	static Bytes RespawnRecord(u32 uGameVersion, const Tool_SpawnerWriter::StartPoint& rxEngine);

	// A player character's chunk state: the version word (the game reads any as 2), the actor's
	// record, the owner, the respawn point and the power.
	struct PlayerState
	{
		u32 m_uVersion = 2;
		Tool_PhysicalObjectWriter::ActorRecord m_xActor;
		Tool_PhysicalObjectWriter::GameRecord m_xGame;
		Tool_PhysicalObjectWriter::Record m_xRecord;
		u32 m_uOwnerGuid = 999;
		u32 m_uRespawnGuid = 999;
		f32 m_fPower = 0.0f;
	};
	// The actor's, game object's and engine's record versions the game writes.
	static constexpr u32 kuActorVersion = 7, kuGameVersion = 17, kuEngineVersion = 16;
	static Bytes PlayerStateRecord(const PlayerState& rxState);
};
