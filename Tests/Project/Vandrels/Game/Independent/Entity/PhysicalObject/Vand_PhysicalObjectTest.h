#pragma once
// The game's physical objects over the real message layer and physics handles (the engine's physical
// object fixture): a server object of a test class that keeps the damage and impulse messages it is
// handed and the deaths it is asked for, its client twin of a test class, and level static-message
// blocks, each sending one message (0x7000 + block) to a recording entity, so that a test sees which
// blocks fired and in what order.
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

class Vand_PhysicalObjectTest_Object : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x803E;

	explicit Vand_PhysicalObjectTest_Object(u32 uGuid = NO_GUID)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1)
	{
		Classification = CLASSIFICATION;
	}
	// A body of the kind with a unit cube's volume at the position.
	Kelvo_Physics_Object* GiveBody(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Vector_3& xPosition = {0, 0, 0})
	{
		m_pxDynamicObject = Kelvo_Physics_Object::Create(eType);
		m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		m_pxDynamicObject->TeleportTo(xPosition);
		return m_pxDynamicObject;
	}
	void SetClassification(u16 usClassification) { Classification = usClassification; }
	// Health and full health; destructible or not.
	void SetUpHealth(f32 fHealth, f32 fInitialHealth, bool bDestructible = true)
	{
		m_fHealth = fHealth;
		m_fInitialHealth = fInitialHealth;
		m_uFlags = bDestructible ? m_uFlags | kuIsDestructible : m_uFlags & ~kuIsDestructible;
	}
	// The event table's rows (event, block).
	void SetEvents(const std::vector<Kelvo_EventAndMessage>& axRows) { SetEventsOf(*this, axRows); }
	// The same for any server entity.
	static void SetEventsOf(Kelvo_Entity_Server& rxEntity, const std::vector<Kelvo_EventAndMessage>& axRows)
	{
		std::vector<u8> aucData;
		const auto Put = [&](u32 uValue, int iBytes) {
			for (int i = iBytes - 1; i >= 0; --i)
				aucData.push_back(u8(uValue >> (8 * i)));
		};
		Put(u32(axRows.size()), 4);
		for (const Kelvo_EventAndMessage& rxRow : axRows)
		{
			Put(rxRow.m_usEventID, 2);
			Put(rxRow.m_usMessageBlockID, 2);
		}
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		rxEntity.ReadEventsFromChunkBuffer(xCursor);
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == MSG_IMPULSE && pxMsg->GetDataSize() >= sizeof(Vand_Msg_Impulse))
			m_axImpulses.push_back(*static_cast<const Vand_Msg_Impulse*>(pxMsg->GetData()));
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override
	{
		m_axDamage.push_back(*pxMsg);
		Vand_ServerEntity_PhysicalObject::TakeDamageByMessage(pxMsg);
	}
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override
	{
		++m_iDeathCalls;
		Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
	}

	std::vector<Vand_Msg_Impulse> m_axImpulses;
	std::vector<Vand_Msg_Damage> m_axDamage;
	int m_iDeathCalls = 0;
};

class Vand_PhysicalObjectTest_Twin : public Vand_ClientEntity_PhysicalObject
{
public:
	explicit Vand_PhysicalObjectTest_Twin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
		Classification = Vand_PhysicalObjectTest_Object::CLASSIFICATION;
	}
};

class Vand_PhysicalObjectTest : public Kelvo_PhysicalObjectTest
{
public:
	static constexpr u32 kuRecorder = 600;
	static constexpr u16 kusFirstBlockMessage = 0x7000;

protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		Kelvo_StaticMessage_System::Reset();
		m_pxRecorder = new Kelvo_EntityTest_Server(kuRecorder, 1);
	}
	void TearDown() override
	{
		Kelvo_StaticMessage_System::Reset();
		Kelvo_PhysicalObjectTest::TearDown();
	}

	// A client update from the server entity uFrom of the classification, handed to the client entities
	// as the network hands it (the twin made by the classification where there is none); the answer.
	static bool DeliverClientUpdate(u16 usClassification, u32 uFrom, const std::vector<u8>& aucPayload)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE,
															u32(aucPayload.size()), usClassification, nullptr);
		if (!aucPayload.empty())
			std::memcpy(pxMsg->GetData(), aucPayload.data(), aucPayload.size());
		pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
		pxMsg->From = uFrom;
		const bool bAnswer = Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bAnswer;
	}
	// Blocks 0 to n - 1 of the level's entity set.
	static void AddBlocks(u16 usCount)
	{
		Kelvo_StaticMessageSet& rxSet = Kelvo_StaticMessage_System::s_xHandler.m_xMessageSet[KELVO_STATICMESSAGE_ENTITYSET];
		rxSet.SetupStorageSpace(usCount);
		for (u16 i = 0; i < usCount; ++i)
		{
			rxSet.AllocateBlock(i, 1);
			rxSet.m_ppxMessagesInBlock[i][0].m_usMsgID = u16(kusFirstBlockMessage + i);
			rxSet.m_ppxMessagesInBlock[i][0].m_uSendTo = kuRecorder;
		}
	}
	// The blocks fired since the last Clear, in order.
	static std::vector<u16> Fired()
	{
		std::vector<u16> ausFired;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuRecorder)
				ausFired.push_back(u16(rxEvent.m_usMsgID - kusFirstBlockMessage));
		return ausFired;
	}
	static Vand_Msg_Damage Damage(f32 fDamage, u32 uType, u32 uFlags, const Kelvo_Vector_3& xDirection = {1, 0, 0})
	{
		Vand_Msg_Damage xDamage;
		xDamage.m_xDirection.Set(xDirection);
		xDamage.m_uFlags = uFlags;
		xDamage.m_fDamage = fDamage;
		xDamage.m_eType = uType;
		xDamage.m_uSourceEntity = 999u;
		xDamage.m_iHitLocation = 0;
		xDamage.m_uHitAttachment = 0;
		xDamage.m_xPosition.Set(Kelvo_Vector_3(0, 0, 0));
		return xDamage;
	}

	Kelvo_EntityTest_Server* m_pxRecorder = nullptr;
};
