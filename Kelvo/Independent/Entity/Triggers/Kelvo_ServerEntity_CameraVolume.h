#pragma once
// The server half of a camera volume (classification 51). The boxes live in the client twin
// (Kelvo_ClientEntity_CameraVolume); this half is an activatable that never updates, passes messages
// 3 and 4 on to its twin (guaranteed), and, when the level or a save is written, writes its
// activatable head followed by its twin's multi-volume block (a version-0 block without a twin, or at
// GUID 999). It reads the head and steps over the block. The game's class for classification 51 is
// made from the GUID and then reads its chunk data through InitialiseFromChunkBuffer.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ClientEntity_CameraVolume;

class Kelvo_ServerEntity_CameraVolume : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 51;

	explicit Kelvo_ServerEntity_CameraVolume(u32 uGuid);

	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	// 3 and 4 switch the volume (handled even when it is already so); every other message, 2 included,
	// is not handled. A volume marked destroyed swallows every message.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override {}
	// The flag set (or cleared) and message 3 (or 4) sent to the twin; the update list is left alone.
	void OnActivation() override;
	void OnDeactivation() override;

private:
	// The client twin whose block this volume writes, or null.
	const Kelvo_ClientEntity_CameraVolume* Twin() const;
	void SendToTwin(u16 usMsgID) const;
};
