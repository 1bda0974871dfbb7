#pragma once
// The server half of the destructible light (classification 9): a point light that belongs to a
// physics object with health, with the light's range, colour, brightness, an optional light box and
// an optional corona. Its body is static and ignored by the physics step. It sends the settings with
// every client update (message 90, the physics object's update with the light's fields appended),
// guaranteed once the health is exactly 0; the light goes out on the client when the health reaches 0.
//
// Its block of chunk data (60 bytes, big-endian, the same in level data and saves): version (5 is
// written; 4 and 5 are read), red, green, blue, range, brightness, the box, the corona's radius and
// texture hash, the flag word (bit 31 has a corona, 30 uses the box, 29 the corona does not fade with
// distance, 28 lights no environment, read at version 5 only). Another version is its word alone.
// The block holds neither the server entity's head nor the physical object's record: the game's
// class that derives from this one places those, and passes messages on to its physics object.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"

class Kelvo_Message;
struct Kelvo_Message_DestructibleLight_ClientUpdate;

class Kelvo_ServerEntity_DestructibleLight : public virtual Kelvo_ServerEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 9;
	static constexpr u32 kuHashSize = 4;
	static constexpr s32 kiBlockVersion = 5;
	static constexpr u32 kuBlockSize = 60;

	// m_uDestructibleLightFlags, as the block stores them.
	static constexpr u32 kuHasCorona = 0x80000000u;
	static constexpr u32 kuUseBoundingBox = 0x40000000u;
	static constexpr u32 kuCoronaDontFadeWithDistance = 0x20000000u;
	static constexpr u32 kuDontLightEnv = 0x10000000u;

	// The defaults, destructible with health 1, a static body ignored by the physics step.
	Kelvo_ServerEntity_DestructibleLight();
	~Kelvo_ServerEntity_DestructibleLight() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	void Update() override {}
	u32 GetChunkBufferSize() override { return kuBlockSize; }
	void FillInChunkBuffer(char*& rpcCursor) override;
	// A block cut short fails the cursor, so that the chunk's owner refuses the entity.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// After every read the object collides with nothing when it has neither shape file nor skin.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Message 90 to the twins (nothing without a message record).
	void MakeClientUpdateMessage() override;

	f32 m_fRange = 8.0f;
	f32 m_fR = 128.0f, m_fG = 128.0f, m_fB = 128.0f; // 0 to 255
	f32 m_fBrightness = 1.0f;
	Kelvo_Bounding_Box m_xBoundingBox = Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	f32 m_fCoronaRadius = 0.5f;
	u32 m_uCoronaTexture = 0;
	u32 m_uDestructibleLightFlags = 0;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_DestructibleLight> s_xList;

protected:
	// A message of the ID whose payload (at least the client update's size) starts with the whole
	// client update, the padding after its flags zero; null without a message record.
	Kelvo_Message* CreateLightMessage(u16 usMsgID, u32 uPayloadSize) const;
	// Message 90, guaranteed at a health of exactly 0.
	Kelvo_Message* CreateClientUpdateMessage() const;
	void FillLightUpdate(Kelvo_Message_DestructibleLight_ClientUpdate& rxUpdate) const;
};
