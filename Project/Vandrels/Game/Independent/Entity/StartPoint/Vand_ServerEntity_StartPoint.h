#pragma once
// The game's start point (classification 0x8007): where one of the playable characters appears when
// a level starts. Over the engine's start point it says which player slot it belongs to (the
// character made here is 2000 + the slot), which character class is made and from which blueprint.
// It never updates and has no client twin.
//
// Record, written as version 7: u32 game version, the engine start point's record, then for version
// 7 and later u16 player index, u16 character classification, u32 blueprint hash; for version 6 a
// word whose low 16 bits are the classification, a word whose top bit set means player index 0 and
// clear index 1, and the blueprint hash; older versions stop after the engine record and keep the
// defaults (index 0, Jorv, the default player blueprint).
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_StartPoint.h"

class Vand_ServerEntity_StartPoint : public Kelvo_ServerEntity_StartPoint
{
public:
	static constexpr u16 CLASSIFICATION = 0x8007;
	static constexpr u32 kuHashSize = 2;
	static constexpr u32 kuGameVersion = 7;
	static constexpr u32 kuFirstIndexedVersion = 6;
	// The version-6 index word: the top bit set for player index 0.
	static constexpr u32 kuVersion6PlayerZero = 0x80000000u;
	static constexpr u16 kusDefaultCharacterClassification = 0x8009;
	// The default player blueprint: the demo disc's Jorv.
	static const char* const kszDefaultPlayerBlueprint;
	static const u32 kuDefaultPlayerBlueprintHashID;

	explicit Vand_ServerEntity_StartPoint(u32 uGuid);
	~Vand_ServerEntity_StartPoint() override;

	// The factory's creator for 0x8007.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// Each start point in the registry makes its character (Vand_ServerEntity_Player::CreateAtStartPoint).
	static void CreatePlayers();

	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	// A record that does not read whole fails the cursor; its values are not taken.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	u16 m_usPlayerIndex = 0;
	u16 m_usCharacterClassification = kusDefaultCharacterClassification;
	u32 m_uPlayerBlueprintHashID;
	// The chunk it was read from: the character is made, or refused with a load-log line naming the
	// chunk, only after the level has loaded.
	Kelvo_ChunkSource m_xSource;

	static Kelvo_Hashed_List<Vand_ServerEntity_StartPoint> s_xList;
};
