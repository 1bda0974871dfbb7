/*
 * Runs a real message layer for a test and gathers what it delivers in one global list, in order
 * of arrival. The two game handlers and the test players write to that list, so a test sends
 * messages and then compares the records. Because the list outlives a single test, SetUp clears it
 * before starting the layer. Players are not there by default: a test that needs them calls
 * AddPlayers, and TearDown destroys them before the layer shuts down.
 */
#pragma once
// A message layer started as the game starts it (server, two local players 1000 and 1001) with
// recording game handlers and recording network players.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

// One delivery seen by a game handler or a player.
struct Kelvo_NetworkTest_Delivery
{
	char m_cWho; // 'S' game server handler, 'C' game client handler, 'P' a player
	// The player's GUID for 'P' records, 0 for the two handlers.
	u32 m_uPlayer;
	u16 m_usMsgID;
	u32 m_uTo;
	u32 m_uFrom;
	u32 m_uFlags;
	f32 m_fSentTime;

	bool operator==(const Kelvo_NetworkTest_Delivery&) const = default;
};

// Being inline, this is one list shared by the test files that include the header.
inline std::vector<Kelvo_NetworkTest_Delivery> g_axNetworkTestDeliveries;

inline void Kelvo_NetworkTest_Record(char cWho, u32 uPlayer, const Kelvo_Message* pxMsg)
{
	g_axNetworkTestDeliveries.push_back(
		{cWho, uPlayer, pxMsg->GetMsgID(), pxMsg->To, pxMsg->From, pxMsg->m_uFlags, pxMsg->SentTime});
}

class Kelvo_NetworkTest_Player : public Kelvo_Entity_Player
{
public:
	explicit Kelvo_NetworkTest_Player(u32 uGuid) : Kelvo_Entity_Player(uGuid, false) {}
	void Render() override {}
	void SetCamera() override {}
	void MakeCommandMessageForServer() override {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		Kelvo_NetworkTest_Record('P', GetGuid(), pxMsg);
		if (m_pfnOnMessage)
			m_pfnOnMessage(this);
		return true;
	}
	// Runs after the delivery is recorded and still inside HandleMessage, so a test can act on the
	// layer in the middle of a delivery.
	void (*m_pfnOnMessage)(Kelvo_NetworkTest_Player*) = nullptr;
};

class Kelvo_NetworkTest : public ::testing::Test
{
protected:
	static void GameServerHandler(const Kelvo_Message* pxMsg) { Kelvo_NetworkTest_Record('S', 0, pxMsg); }
	static void GameClientHandler(const Kelvo_Message* pxMsg) { Kelvo_NetworkTest_Record('C', 0, pxMsg); }

	void SetUp() override
	{
		// Sending checks for the main thread, and messages sent off it take another path, so the
		// test's own thread is made the main one before anything starts.
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		g_axNetworkTestDeliveries.clear();
		Start(false, 1);
	}
	void TearDown() override
	{
		m_axPlayers.clear();
		Kelvo_Network::Shutdown();
	}

	void Start(bool bExternal, u32 uMaxMachines)
	{
		Kelvo_Network::Initialise(bExternal, true, GameServerHandler, GameClientHandler, 2, 2, uMaxMachines, nullptr);
	}
	void AddPlayers()
	{
		m_axPlayers.push_back(std::make_unique<Kelvo_NetworkTest_Player>(1000));
		m_axPlayers.push_back(std::make_unique<Kelvo_NetworkTest_Player>(1001));
	}
	// Messages still held by the pool; a test expects 0 once its messages have been dealt with.
	static int LiveMessages() { return Kelvo_Network::s_pxMessagePool->GetNumAllocated(); }
	static Kelvo_Message* Make(u16 usID, u32 uTo, u32 uFrom)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->To = uTo;
		pxMsg->From = uFrom;
		return pxMsg;
	}

	std::vector<std::unique_ptr<Kelvo_NetworkTest_Player>> m_axPlayers;
};
