#pragma once
// A switchable logic entity that teleports. Triggered (message 5) while active, it asks every client
// to teleport the players to its destination behind a fade (message 136); asked with message 83 while
// active, it moves the entity the payload names to its destination through the teleport service. It
// has no client twin and never updates; its record (no server-entity head) is the version word 0,
// the flags, the fade-out and fade-in durations, the fade colour, a destination count and that many
// destination GUIDs, of which the first is kept.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

// The payload of message 83: the entity to teleport.
struct Kelvo_Message_TeleportEntity
{
	Kelvo_BE<u32> m_uEntityGuid;
};
static_assert(sizeof(Kelvo_Message_TeleportEntity) == 4);

class Kelvo_ServerEntity_Teleporter : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 68;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuFlagActive = 0x80000000u;
	static constexpr u32 kuFlagPerformFade = 0x40000000u;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_TRIGGER = 5;
	static constexpr u16 MSG_TELEPORT_ENTITY = 83;

	explicit Kelvo_ServerEntity_Teleporter(u32 uGuid);
	static Kelvo_ServerEntity_Teleporter* Create(u32 uGuid);
	~Kelvo_ServerEntity_Teleporter() override;

	static Kelvo_ServerEntity_Teleporter* FindTeleporter(u32 uGuid);

	// False when the teleporter is already so; otherwise switches it and answers true.
	virtual bool SetActive(bool bActive);
	// 3, 4, 5 and 83 are handled, active or not; others go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override { return 0; }
	// A negative count, or destinations running past the record, fail the stream.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	bool IsActive() const { return (m_uFlags & kuFlagActive) != 0; }

	u32 m_uFlags = kuFlagPerformFade;
	f32 m_fFadeOutDuration = 0.25f;
	f32 m_fFadeInDuration = 0.25f;
	u32 m_uFadeColour = 0xFF000000u;
	u32 m_auDestinationGuids[1] = {NO_GUID};

	static Kelvo_Hashed_List<Kelvo_ServerEntity_Teleporter> s_xList;

private:
	// Message 136 to every client.
	void BeginPlayerTeleport() const;
};
