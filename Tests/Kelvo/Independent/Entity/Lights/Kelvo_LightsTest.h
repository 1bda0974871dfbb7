#pragma once
// The engine's lights over the real message layer (server and client on one machine), the photon
// system and the corona handler, with test classes laid out as the game's lights are: the server
// lights read a version word, their light block, then the physics object's block and the physical
// object's version-16 record, and pass the messages they do not take on to the physical object; the
// client advanced light hands messages to the advanced light, then the destructible light, then the
// physical object, and updates the advanced light before the destructible light. The photons, coronas
// and effects left are emptied at the end of each test.
#include <algorithm>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_AdvancedLight.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"
#include "Tools/Lib/Tool_LightWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

// The server light classes with the game's layout around their blocks; they keep the IDs of the
// messages they are handed.
template <class Light> class Kelvo_LightsTest_Server : public Light
{
public:
	explicit Kelvo_LightsTest_Server(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1) {}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxLight = new Kelvo_LightsTest_Server(rxData.GetGuid());
		pxLight->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxLight;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg)
			m_ausHandled.push_back(pxMsg->GetMsgID());
		return Light::HandleMessage(pxMsg) || Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void Update() override
	{
		Light::Update();
		Kelvo_ServerEntity_PhysicalObject::Update();
	}
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		rxCursor.ReadU32();
		Light::InitialiseFromChunkBuffer(rxCursor);
		if (rxCursor.Ok())
			Kelvo_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
		if (rxCursor.Ok())
			Kelvo_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	}
	u32 GetChunkBufferSize() override
	{
		return 4 + Light::GetChunkBufferSize() + Kelvo_ServerEntity_PhysicsObject::GetChunkBufferSize() +
			   Kelvo_ServerEntity_PhysicalObject::GetChunkBufferSize();
	}
	void FillInChunkBuffer(char*& rpcCursor) override
	{
		Kelvo_Endian::Store<u32>(rpcCursor, 0);
		rpcCursor += 4;
		Light::FillInChunkBuffer(rpcCursor);
		Kelvo_ServerEntity_PhysicsObject::FillInChunkBuffer(rpcCursor);
		Kelvo_ServerEntity_PhysicalObject::FillInChunkBuffer(rpcCursor);
	}
	int Count(u16 usMsgID) const { return int(std::count(m_ausHandled.begin(), m_ausHandled.end(), usMsgID)); }

	std::vector<u16> m_ausHandled;
};
typedef Kelvo_LightsTest_Server<Kelvo_ServerEntity_DestructibleLight> Kelvo_LightsTest_DestructibleLight;
typedef Kelvo_LightsTest_Server<Kelvo_ServerEntity_AdvancedLight> Kelvo_LightsTest_AdvancedLight;

class Kelvo_LightsTest_ClientAdvancedLight : public Kelvo_ClientEntity_AdvancedLight
{
public:
	// The creation-table row of message 108.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxLight = new Kelvo_LightsTest_ClientAdvancedLight;
		pxLight->HandleMessage(pxMsg);
		return pxLight;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg)
			m_ausHandled.push_back(pxMsg->GetMsgID());
		return Kelvo_ClientEntity_AdvancedLight::HandleMessage(pxMsg) ||
			   Kelvo_ClientEntity_DestructibleLight::HandleMessage(pxMsg) ||
			   Kelvo_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void Update() override
	{
		Kelvo_ClientEntity_AdvancedLight::Update();
		Kelvo_ClientEntity_DestructibleLight::Update();
	}
	int Count(u16 usMsgID) const { return int(std::count(m_ausHandled.begin(), m_ausHandled.end(), usMsgID)); }

	std::vector<u16> m_ausHandled;
};

class Kelvo_LightsTest : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		Kelvo_Photon_System::Initialise();
		Kelvo_Corona_System::s_xHandler.Reset();
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_Photon_System::Shutdown();
	}

	// The chunk buffer of a light laid out as the game's: the version word, the light's block, the
	// physics object's block (a static body) and the physical object's version-16 record.
	static std::vector<u8> Buffer(const std::vector<u8>& aucBlock, const Tool_PhysicalObjectWriter::Record& rxRecord = {})
	{
		Tool_PhysicalObjectWriter::PhysicsBlock xPhysics;
		xPhysics.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
		std::vector<u8> aucBuffer = {0, 0, 0, 0};
		aucBuffer.insert(aucBuffer.end(), aucBlock.begin(), aucBlock.end());
		const std::vector<u8> aucRest = Tool_PhysicalObjectWriter::WritePhysicsObject(xPhysics, 16, rxRecord);
		aucBuffer.insert(aucBuffer.end(), aucRest.begin(), aucRest.end());
		return aucBuffer;
	}
	// Reads a block into the light (as its most derived class); whether the cursor is still good, and
	// how far it went.
	static bool Read(Kelvo_ServerEntity_DestructibleLight& rxLight, const std::vector<u8>& aucBlock, size_t* puRead = nullptr)
	{
		Kelvo_BE_Cursor xCursor(aucBlock.data(), aucBlock.size());
		rxLight.InitialiseFromChunkBuffer(xCursor);
		if (puRead)
			*puRead = aucBlock.size() - xCursor.Remaining();
		return xCursor.Ok();
	}
	// The block the light fills, which must fill its size exactly.
	static std::vector<u8> Fill(Kelvo_ServerEntity_DestructibleLight& rxLight)
	{
		std::vector<u8> aucBuffer(rxLight.GetChunkBufferSize(), 0xEE);
		char* pcCursor = reinterpret_cast<char*>(aucBuffer.data());
		rxLight.FillInChunkBuffer(pcCursor);
		EXPECT_EQ(pcCursor, reinterpret_cast<char*>(aucBuffer.data()) + aucBuffer.size());
		return aucBuffer;
	}
	static u32 Photons()
	{
		u32 uCount = 0;
		Kelvo_Photon_System::s_pxDynamicPhotonList->ForEachInUse([&](int, Kelvo_Photon&) { ++uCount; });
		return uCount;
	}
	static Kelvo_Corona* Corona(s32 iHandle) { return Kelvo_Corona_System::s_xHandler.GetCorona(iHandle); }
	static u32 Coronas() { return Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(); }
};
