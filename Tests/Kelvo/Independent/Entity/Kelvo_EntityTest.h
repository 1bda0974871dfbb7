#pragma once
// The entity framework over the real message layer set up as the game runs it on one machine
// (server and client, two local players), with test entity classes that record what happens to them
// in one shared log: updates, messages, client-update messages made, renders, line-of-sight tests
// and deletions. Entities are made on the heap and left to the entity system, whose reset at the end
// of each test deletes them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

// One thing that happened to a test entity: 'U' update, 'M' message, 'C' client-update message made,
// 'R' render, 'L' line-of-sight test, 'D' deleted; the side is 'S' server or 'C' client.
struct Kelvo_EntityTest_Event
{
	char m_cWhat;
	char m_cSide;
	u32 m_uGuid;
	u16 m_usClassification;
	u16 m_usMsgID; // for 'M'

	bool operator==(const Kelvo_EntityTest_Event&) const = default;
};

inline std::vector<Kelvo_EntityTest_Event> g_axEntityTestLog;

inline void Kelvo_EntityTest_Record(char cWhat, char cSide, const Kelvo_Entity& rxEntity, u16 usMsgID = 0)
{
	g_axEntityTestLog.push_back({cWhat, cSide, rxEntity.GetGuid(), rxEntity.GetClassification(), usMsgID});
}

// The log's entries of one kind, as "S5:300" (side, classification, GUID) for short comparisons.
inline std::vector<std::string> Kelvo_EntityTest_Seen(char cWhat)
{
	std::vector<std::string> axSeen;
	for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
	{
		if (rxEvent.m_cWhat == cWhat)
			axSeen.push_back(std::string(1, rxEvent.m_cSide) + std::to_string(rxEvent.m_usClassification) + ":" +
							 std::to_string(rxEvent.m_uGuid));
	}
	return axSeen;
}

class Kelvo_EntityTest_Server : public Kelvo_Entity_Server
{
public:
	Kelvo_EntityTest_Server(u32 uGuid, u16 usClassification) : Kelvo_Entity_Server(uGuid)
	{
		Classification = usClassification;
	}
	~Kelvo_EntityTest_Server() override
	{
		Kelvo_EntityTest_Record('D', 'S', *this);
		if (m_fnOnDelete)
			m_fnOnDelete();
	}
	void Update() override
	{
		Kelvo_EntityTest_Record('U', 'S', *this);
		if (m_fnOnUpdate)
			m_fnOnUpdate(*this);
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		Kelvo_EntityTest_Record('M', 'S', *this, pxMsg ? pxMsg->GetMsgID() : 0);
		if (m_fnOnMessage)
			m_fnOnMessage(*this, pxMsg);
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	}
	// Sends the client twin message 90 with no payload, when asked to.
	void MakeClientUpdateMessage() override
	{
		Kelvo_EntityTest_Record('C', 'S', *this);
		if (m_fnOnClientUpdate)
			m_fnOnClientUpdate(*this);
		if (!m_bSendsClientUpdates)
			return;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(90, 0, Classification, nullptr);
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	}
	void PostLoadInitialise() override { Kelvo_EntityTest_Record('P', 'S', *this); }
	bool AllowOverwriteOnLoad() const override { return m_bAllowOverwrite; }
	void SetClassification(u16 usClassification) { Classification = usClassification; }

	bool m_bSendsClientUpdates = false;
	bool m_bAllowOverwrite = false;
	std::function<void(Kelvo_EntityTest_Server&)> m_fnOnUpdate;
	std::function<void(Kelvo_EntityTest_Server&, const Kelvo_Message*)> m_fnOnMessage;
	std::function<void(Kelvo_EntityTest_Server&)> m_fnOnClientUpdate;
	std::function<void()> m_fnOnDelete;
};

class Kelvo_EntityTest_Client : public Kelvo_Entity_Client
{
public:
	// GUID 999 takes the pending client GUID.
	Kelvo_EntityTest_Client(u32 uGuid, u16 usClassification)
		: Kelvo_Entity_Client(uGuid)
	{
		Classification = usClassification;
		AddToUpdateableList();
	}
	explicit Kelvo_EntityTest_Client(u16 usClassification)
	{
		Classification = usClassification;
		AddToUpdateableList();
	}
	~Kelvo_EntityTest_Client() override
	{
		Kelvo_EntityTest_Record('D', 'C', *this);
		if (m_fnOnDelete)
			m_fnOnDelete();
	}
	void Update() override { Kelvo_EntityTest_Record('U', 'C', *this); }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		Kelvo_EntityTest_Record('M', 'C', *this, pxMsg ? pxMsg->GetMsgID() : 0);
		return Kelvo_Entity::HandleMessage(pxMsg);
	}
	bool AllowOverwriteOnLoad() const override { return m_bAllowOverwrite; }

	bool m_bAllowOverwrite = false;
	std::function<void()> m_fnOnDelete;
};

class Kelvo_EntityTest_Renderable : public Kelvo_Entity_Renderable
{
public:
	// Takes the pending client GUID (Make gives one).
	explicit Kelvo_EntityTest_Renderable(u16 usClassification) { Classification = usClassification; }
	static Kelvo_EntityTest_Renderable* Make(u16 usClassification, u32 uGuid)
	{
		Kelvo_Entity_System::NextClientGuid = uGuid;
		return new Kelvo_EntityTest_Renderable(usClassification);
	}
	~Kelvo_EntityTest_Renderable() override { Kelvo_EntityTest_Record('D', 'C', *this); }
	void Render() override
	{
		Kelvo_EntityTest_Record('R', 'C', *this);
		if (m_fnOnRender)
			m_fnOnRender(*this);
	}
	bool LOSTest(const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) override
	{
		Kelvo_EntityTest_Record('L', 'C', *this);
		return false;
	}
	void OnVisibilityChanged() override { ++m_iVisibilityChanges; }
	void SetEntityCurrentlyMoving(bool bMoving) override { m_abMovingCalls.push_back(bMoving); }
	void SetAlwaysMoves(bool bAlways) { SetFlag(FLAG_ENTITY_ALWAYS_MOVES, bAlways); }
	void SetRemoveIfInvisible(bool bRemove) { SetFlag(FLAG_REMOVE_FROM_RENDERABLE_LIST_IF_INVISIBLE, bRemove); }

	int m_iVisibilityChanges = 0;
	std::vector<bool> m_abMovingCalls;
	std::function<void(Kelvo_EntityTest_Renderable&)> m_fnOnRender;
};

// A server entity that is saved through its chunk buffer: the common head, then a u32 of its own.
class Kelvo_EntityTest_Saved : public Kelvo_EntityTest_Server
{
public:
	using Kelvo_EntityTest_Server::Kelvo_EntityTest_Server;
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override { return Kelvo_Entity_Server::GetChunkBufferSize() + 4; }
	void FillInChunkBuffer(char*& rpcCursor) override
	{
		Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
		Kelvo_Endian::Store<u32>(rpcCursor, m_uValue);
		rpcCursor += 4;
	}
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
		m_uValue = rxCursor.ReadU32();
	}

	u32 m_uValue = 0;
};

// Puts a creator in a table's row for the length of a test, then puts back what the row held.
template <class Table, class Creator> class Kelvo_EntityTest_ScopedCreator
{
public:
	Kelvo_EntityTest_ScopedCreator(Table& rxTable, u32 uKey, Creator pfnCreator)
		: m_rxTable(rxTable), m_uKey(uKey), m_pfnPrevious(rxTable.Set(uKey, pfnCreator))
	{
	}
	~Kelvo_EntityTest_ScopedCreator() { m_rxTable.Set(m_uKey, m_pfnPrevious); }
	Kelvo_EntityTest_ScopedCreator(const Kelvo_EntityTest_ScopedCreator&) = delete;
	Kelvo_EntityTest_ScopedCreator& operator=(const Kelvo_EntityTest_ScopedCreator&) = delete;

private:
	Table& m_rxTable;
	u32 m_uKey;
	Creator m_pfnPrevious;
};
template <class Table, class Creator>
Kelvo_EntityTest_ScopedCreator(Table&, u32, Creator) -> Kelvo_EntityTest_ScopedCreator<Table, Creator>;

class Kelvo_EntityTest : public ::testing::Test
{
protected:
	static void ServerHandler(const Kelvo_Message*) {}
	static void ClientHandler(const Kelvo_Message*) {}

	void SetUp() override
	{
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		StartNetwork(true, true);
		Kelvo_Timers::s_fFrameRate = 60.0f;
		g_axEntityTestLog.clear();
	}
	void TearDown() override
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
		Kelvo_Network::Shutdown();
		Kelvo_Network::s_bExternalNetworkActive = false;
		Kelvo_ClassifiedList_System::Shutdown();
	}

	// The message layer with a server, a client, or both on this machine.
	static void StartNetwork(bool bServer, bool bClient)
	{
		Kelvo_Network::Initialise(false, true, bServer ? ServerHandler : nullptr, bClient ? ClientHandler : nullptr, 2,
								  2, 1, nullptr);
	}
	static Kelvo_Message* Make(u16 usID, u32 uTo, u32 uFrom, u16 usClassification = 0)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, usClassification, nullptr);
		pxMsg->To = uTo;
		pxMsg->From = uFrom;
		return pxMsg;
	}
	static void SendTo(u16 usID, u32 uTo, u32 uFrom = 999) { Kelvo_Network::Send(Make(usID, uTo, uFrom), true, true); }
	// A message of the ID with the payload's bytes handled by the entity at once; its answer.
	static bool Deliver(Kelvo_Entity& rxTo, u16 usID, const std::vector<u8>& aucPayload = {})
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, nullptr);
		if (!aucPayload.empty())
			std::memcpy(pxMsg->GetData(), aucPayload.data(), aucPayload.size());
		pxMsg->To = rxTo.GetGuid();
		pxMsg->From = 999;
		const bool bHandled = rxTo.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	static void Clear() { g_axEntityTestLog.clear(); }
	// Big-endian words, for payloads and records.
	static std::vector<u8> Words(std::initializer_list<u32> auWords)
	{
		std::vector<u8> aucOut;
		for (u32 u : auWords)
			for (int i = 3; i >= 0; --i)
				aucOut.push_back(u8(u >> (8 * i)));
		return aucOut;
	}
	static std::vector<std::string> Seen(char cWhat) { return Kelvo_EntityTest_Seen(cWhat); }
	static int LiveMessages() { return Kelvo_Network::s_pxMessagePool->GetNumAllocated(); }
};
