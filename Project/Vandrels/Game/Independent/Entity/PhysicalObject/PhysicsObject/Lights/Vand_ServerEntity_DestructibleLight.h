#pragma once
// The game's breakable lights: the engine's destructible light (classification 9) and advanced light
// (17) joined with the game's physics object, so that a light takes damage, dies and can be picked up
// by the hand power where its flags allow. The light itself (colour, range, corona, strobing, fades,
// following a master) is the engine's; the client update is the engine light's (message 90, 124
// bytes). The game's factory makes both from level records:
// - destructible light: a version word (0 written; not looked at), the engine light's block, then the
//   game physics object's record;
// - advanced light: a version word (likewise), the engine advanced light's block (which ends with a
//   destructible-light block of its own), then the whole destructible-light record above.
// Each collides with nothing. The advanced light hands messages to the engine light first (3 and 4
// switch it, 93 answers a creation request), updates the engine light (following its master) before
// the game part, and dies by going at once on the server and on every client.
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_DestructibleLight.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_DestructibleLight : public Vand_ServerEntity_PhysicsObject,
											public virtual Kelvo_ServerEntity_DestructibleLight
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ServerEntity_DestructibleLight::CLASSIFICATION;
	static constexpr u32 kuChunkVersion = 0;

	explicit Vand_ServerEntity_DestructibleLight(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_DestructibleLight() override;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses the light.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	void MakeClientUpdateMessage() override;
};

class Vand_ServerEntity_AdvancedLight : public Vand_ServerEntity_DestructibleLight, public virtual Kelvo_ServerEntity_AdvancedLight
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ServerEntity_AdvancedLight::CLASSIFICATION;

	explicit Vand_ServerEntity_AdvancedLight(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_AdvancedLight() override;

	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The light and its twins are marked destroyed, whatever killed it.
	void MakeDead() override;
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	void MakeClientUpdateMessage() override;
};
