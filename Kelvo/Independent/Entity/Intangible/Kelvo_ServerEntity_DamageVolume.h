#pragma once
// A damage volume (classification 22): an axis-aligned box of the level that damages or kills the
// actors inside it while it is active. This class holds the box and the settings, reads and writes
// them and is switched on (3) and off (4); it has no frame behaviour of its own: the game's class
// finds the actors inside and deals the damage, so only derived classes are made. No client twin.
//
// Its data: the version (4 written), from version 4 the server entity head, the box (MinX, MaxX,
// MinY, MaxY, MinZ, MaxZ), the damage per second, the flags word (bit 31 instant kill, 30 active, 29
// silent kill, read from version 3; other bits are kept on reading and written as 0), the object type
// flags and the damage type flags. The save stream holds the same fields with the flags word whole.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_DamageVolume : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 22;
	static constexpr u32 kuHashSize = 4;
	static constexpr s32 kiVersion = 4;
	static constexpr u32 kuFlagInstantKill = 0x80000000u;
	static constexpr u32 kuFlagActive = 0x40000000u;
	static constexpr u32 kuFlagSilentKill = 0x20000000u;
	// The data after the head: the box, the damage, three words.
	static constexpr u32 kuDataSize = 40;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;

	// Empty and inverted, no damage, no flags; off the periodic client-update list.
	explicit Kelvo_ServerEntity_DamageVolume(u32 uGuid);
	~Kelvo_ServerEntity_DamageVolume() override;

	// The game's damage: only derived classes are made.
	void Update() override = 0;
	// 3 and 4 switch the volume on and off and nothing else; others go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	bool IsInstantKill() const { return (m_uDVFlags & kuFlagInstantKill) != 0; }
	bool IsActive() const { return (m_uDVFlags & kuFlagActive) != 0; }
	bool IsSilentKill() const { return (m_uDVFlags & kuFlagSilentKill) != 0; }

	Kelvo_Bounding_Box m_xVolume{1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f};
	f32 m_fDamagePerSec = 0.0f;
	u32 m_uObjectTypeFlags = 0;
	u32 m_uDamageTypeFlags = 0;
	u32 m_uDVFlags = 0;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_DamageVolume> s_xList;
};
