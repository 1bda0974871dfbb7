/*
 * Builds the server's lights from level records, writes them back, and shares messages and updates
 * between the engine light and the game physics object. Each creator makes the light with the
 * chunk's GUID and reads its record through the chunk's cursor. Reading and writing go through the
 * same parts in the same order, so a change to one needs the same change to the other. The
 * advanced light wraps the destructible one: its own version word and engine block come first,
 * then the complete destructible record with a version word of its own.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Lights/Vand_ServerEntity_DestructibleLight.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
typedef Vand_ServerEntity_DestructibleLight SDL;
typedef Vand_ServerEntity_AdvancedLight SAL;

Kelvo_Entity_Server* CreateGameDestructibleLight(Kelvo_Entity_ChunkData& rxData) { return SDL::CreateFromChunkBuffer(rxData); }
Kelvo_Entity_Server* CreateGameAdvancedLight(Kelvo_Entity_ChunkData& rxData) { return SAL::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_DestructibleLight::CLASSIFICATION,
							  CreateGameDestructibleLight);
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_AdvancedLight::CLASSIFICATION,
							  CreateGameAdvancedLight);

// The game physics object's constructor names it a physics object; it is the light.
Vand_ServerEntity_DestructibleLight::Vand_ServerEntity_DestructibleLight(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	// The advanced light gets this flag too, since its constructor runs this one first.
	SetNoCollisionsFlag(true);
}

Vand_ServerEntity_DestructibleLight::~Vand_ServerEntity_DestructibleLight() = default;

Kelvo_Entity_Server* Vand_ServerEntity_DestructibleLight::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxLight = new Vand_ServerEntity_DestructibleLight(rxData.GetGuid());
	// The light is returned even if the read fails; the failure stays on the cursor for the caller
	// to see.
	pxLight->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxLight;
}

bool Vand_ServerEntity_DestructibleLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
}

void Vand_ServerEntity_DestructibleLight::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version is read only to move the cursor past it; no layout depends on its value.
	rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Kelvo_ServerEntity_DestructibleLight::InitialiseFromChunkBuffer(rxCursor);
	// The physics object's record starts where the light's block ends, so after a failed block
	// there is no sound place to read from.
	if (!rxCursor.Failed())
		Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerEntity_DestructibleLight::Update() { Vand_ServerEntity_PhysicsObject::Update(); }

void Vand_ServerEntity_DestructibleLight::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_DestructibleLight::WriteToChunkStream(rxStream);
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
}

void Vand_ServerEntity_DestructibleLight::MakeClientUpdateMessage()
{
	// The client twin is created from the engine light's update type, so the message has to be
	// built by the engine light.
	Kelvo_ServerEntity_DestructibleLight::MakeClientUpdateMessage();
}

Vand_ServerEntity_AdvancedLight::Vand_ServerEntity_AdvancedLight(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_DestructibleLight(uGuid)
{
	// Replaces the classification the destructible light's constructor has just set, so it has to
	// stay in this body, which runs after the base's.
	Classification = CLASSIFICATION;
}

Vand_ServerEntity_AdvancedLight::~Vand_ServerEntity_AdvancedLight() = default;

Kelvo_Entity_Server* Vand_ServerEntity_AdvancedLight::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxLight = new Vand_ServerEntity_AdvancedLight(rxData.GetGuid());
	pxLight->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxLight;
}

bool Vand_ServerEntity_AdvancedLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	return Kelvo_ServerEntity_AdvancedLight::HandleMessage(pxMsg) || Vand_ServerEntity_DestructibleLight::HandleMessage(pxMsg);
}

void Vand_ServerEntity_AdvancedLight::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Kelvo_ServerEntity_AdvancedLight::InitialiseFromChunkBuffer(rxCursor);
	// The destructible reader takes its own version word next, so this record holds two: one at
	// the front and one after the advanced block.
	if (!rxCursor.Failed())
		Vand_ServerEntity_DestructibleLight::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerEntity_AdvancedLight::MakeDead() { SetThisAndClientsAsDestroyed(); }

// The damage message is ignored, so a death by damage ends just like a direct call to MakeDead.
void Vand_ServerEntity_AdvancedLight::MakeDeadByMessage(const Vand_Msg_Damage*) { MakeDead(); }

void Vand_ServerEntity_AdvancedLight::Update()
{
	Kelvo_ServerEntity_AdvancedLight::Update();
	Vand_ServerEntity_DestructibleLight::Update();
}

void Vand_ServerEntity_AdvancedLight::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_AdvancedLight::WriteToChunkStream(rxStream);
	Vand_ServerEntity_DestructibleLight::WriteToChunkStream(rxStream);
}

void Vand_ServerEntity_AdvancedLight::MakeClientUpdateMessage() { Kelvo_ServerEntity_AdvancedLight::MakeClientUpdateMessage(); }
