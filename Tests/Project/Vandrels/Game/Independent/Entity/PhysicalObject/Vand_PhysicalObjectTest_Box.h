#pragma once
// A box of level data built as the game's objects are: the engine's physics object and the game's
// physical object over one engine physical object, its chunk data the physics block and then the
// game's record (version 17), its messages, update, record and client update the game's. Its client
// twin is the game's client physical object, made from the first client update and showing the model
// the update names.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Vand_PhysicalObjectTest_Box : public Kelvo_ServerEntity_PhysicsObject, public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x803F; // a game key no class of the game uses

	explicit Vand_PhysicalObjectTest_Box(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1)
	{
		Classification = CLASSIFICATION;
	}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxBox = new Vand_PhysicalObjectTest_Box(rxData.GetGuid());
		pxBox->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxBox;
	}

	bool HandleMessage(const Kelvo_Message* pxMsg) override { return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg); }
	void Update() override { Vand_ServerEntity_PhysicalObject::Update(); }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		Kelvo_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
		if (rxCursor.Ok())
			Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	}
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		Kelvo_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
		Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	}
	u32 GetChunkBufferSize() override { return Vand_ServerEntity_PhysicalObject::GetChunkBufferSize(); }
	void FillInChunkBuffer(char*& rpcCursor) override { Vand_ServerEntity_PhysicalObject::FillInChunkBuffer(rpcCursor); }
	void MakeClientUpdateMessage() override { Vand_ServerEntity_PhysicalObject::MakeClientUpdateMessage(); }
};

class Vand_PhysicalObjectTest_BoxTwin : public Vand_ClientEntity_PhysicalObject
{
public:
	// Takes the pending client GUID.
	explicit Vand_PhysicalObjectTest_BoxTwin(u16 usClassification) { Classification = usClassification; }
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxTwin = new Vand_PhysicalObjectTest_BoxTwin(pxMsg->GetEntityClassification());
		pxTwin->HandleMessage(pxMsg);
		pxTwin->InitialiseShapePositionAndOrientation();
		return pxTwin;
	}
};
