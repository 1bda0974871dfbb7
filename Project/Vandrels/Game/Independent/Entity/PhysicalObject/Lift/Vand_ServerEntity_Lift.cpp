/*
 * Joins the engine's lift and the game's physical object into one entity by calling the two parts
 * in turn, the engine lift first. Reading and writing the record must keep the same order, as
 * nothing in this code marks where one block ends and the next begins. The constructor files the
 * lift in s_xList and the destructor takes it out.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_Lift.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

Kelvo_Hashed_List<Vand_ServerEntity_Lift> Vand_ServerEntity_Lift::s_xList(Vand_ServerEntity_Lift::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameLift(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Lift::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Lift::CLASSIFICATION,
							  CreateGameLift);

Vand_ServerEntity_Lift::Vand_ServerEntity_Lift(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	// Runs before a derived constructor's body, so a flap is filed here as a lift and then takes
	// its own classification.
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Lift::~Vand_ServerEntity_Lift() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Lift::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxLift = new Vand_ServerEntity_Lift(rxData.GetGuid());
	pxLift->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxLift;
}

bool Vand_ServerEntity_Lift::HandleMessage(const Kelvo_Message* pxMsg)
{
	return Kelvo_ServerEntity_Lift::HandleMessage(pxMsg) || Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
}

void Vand_ServerEntity_Lift::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version word is read only to move the cursor on to the lift's block.
	rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Kelvo_ServerEntity_Lift::InitialiseFromChunkBuffer(rxCursor);
	// After a failed lift block the cursor stands at no known place, so the game part is not read
	// from it.
	if (!rxCursor.Failed())
		Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerEntity_Lift::Update()
{
	Kelvo_ServerEntity_Lift::Update();
	Vand_ServerEntity_PhysicalObject::Update();
}

void Vand_ServerEntity_Lift::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_Lift::WriteToChunkStream(rxStream);
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
}

void Vand_ServerEntity_Lift::MakeClientUpdateMessage() { Vand_ServerEntity_PhysicalObject::MakeClientUpdateMessage(); }
