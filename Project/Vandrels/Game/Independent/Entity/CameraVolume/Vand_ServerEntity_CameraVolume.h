#pragma once
// The game's server camera volume (classification 51): the engine's server half, which passes
// activation on to the client twin, with the game's camera settings after the engine's data in the
// chunk buffer. The settings live on the client twin: this half steps over them when it reads, and
// writes the twin's (or, without a twin of the game's class, the empty record: the single word 0).
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CameraVolume.h"

class Kelvo_Entity_ChunkData;
class Vand_ClientEntity_CameraVolume;

class Vand_ServerEntity_CameraVolume : public Kelvo_ServerEntity_CameraVolume
{
public:
	explicit Vand_ServerEntity_CameraVolume(u32 uGuid) : Kelvo_ServerEntity_CameraVolume(uGuid) {}
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

private:
	const Vand_ClientEntity_CameraVolume* Twin() const;
};
