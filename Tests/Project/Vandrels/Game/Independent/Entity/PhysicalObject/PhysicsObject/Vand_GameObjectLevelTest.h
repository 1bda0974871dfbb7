#pragma once
// Levels of the game's objects over the real loader and the game's own factory rows: a floor 20 m
// square at height 0, static-message blocks that each tell a recorder entity (kuRecorder) a message
// 0x7000 + block, and the objects' records. Unit cubes rest 0.5 m above the floor.
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

class Vand_GameObjectLevelTest : public Kelvo_PhysicalObjectLevelTest
{
public:
	typedef std::vector<u8> Bytes;
	struct Entity
	{
		u32 m_uGuid;
		u16 m_usClassification;
		Bytes m_aucRecord;
	};
	static constexpr u32 kuRecorder = 600;
	static constexpr u16 kusBlocks = 4;

	// A unit cube of the kind at x, health 50, with the game's flags and event rows.
	static Tool_GameObjectWriter::Bases Cube(f32 fX, u32 uGameFlags, u32 uKind = KELVO_PHYSICS_OBJECT_DYNAMIC,
											 std::vector<Tool_EntityChunkWriter::Event> axEvents = {})
	{
		Tool_GameObjectWriter::Bases xBases;
		xBases.m_xBlock.m_uType = uKind;
		xBases.m_xRecord.m_afPosition[0] = fX;
		xBases.m_xRecord.m_afPosition[1] = -0.5f;
		xBases.m_xRecord.m_fHealth = 50.0f;
		xBases.m_xRecord.m_uFileID = kuShape;
		xBases.m_xRecord.m_uPhysicalObjectFlags = uKind == KELVO_PHYSICS_OBJECT_STATIC ? 0x3 : 0x1;
		xBases.m_xRecord.m_axEvents = std::move(axEvents);
		xBases.m_xGame.m_uFlags = uGameFlags;
		xBases.m_xGame.m_fInitialHealth = 50.0f;
		return xBases;
	}

protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		new Kelvo_EntityTest_Server(kuRecorder, 1);
		g_axEntityTestLog.clear();
	}

	// Chunks a level needs before its entities (blueprints, say).
	virtual void WriteLeadingChunks(Tool_ChunkWriter&) {}
	bool Load(const std::vector<Entity>& axEntities)
	{
		Tool_PhysicsEnvironmentWriter xWorld;
		xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
		Tool_ChunkWriter xFile;
		xWorld.WriteMaterials(xFile);
		xWorld.Write(xFile);
		std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks;
		for (u16 i = 0; i < kusBlocks; ++i)
		{
			Tool_StaticMessageChunkWriter::Message xMessage;
			xMessage.m_usMsgID = u16(0x7000 + i);
			xMessage.m_uSendTo = kuRecorder;
			axBlocks.push_back({xMessage});
		}
		Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, axBlocks);
		WriteLeadingChunks(xFile);
		for (const Entity& rxEntity : axEntities)
			Tool_EntityChunkWriter::WriteEntity(xFile, rxEntity.m_uGuid, rxEntity.m_usClassification, 0, rxEntity.m_aucRecord);
		return m_xWorld.LoadBytes(xFile.EndID().Data());
	}
	// The blocks fired at the recorder since the log was last cleared, in order.
	static std::vector<u16> Fired()
	{
		std::vector<u16> ausFired;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuRecorder)
				ausFired.push_back(u16(rxEvent.m_usMsgID - 0x7000));
		return ausFired;
	}
	// A message without payload from nobody to the entity, delivered now.
	static void SendTo(u32 uGuid, u16 usMsgID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr);
		pxMsg->To = uGuid;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static bool Updates(const Kelvo_Entity_Server& rxEntity)
	{
		return Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == &rxEntity; });
	}
	static void Frame() { RunFrame(HOST_TICKS_PER_FRAME); }

	Test_StaticWorld m_xWorld;
};
