// The remote paths, with the external-network flag and a recording transport: messages for other
// machines are packed into their buffers and sent at the end of the frame (one as itself, more as a
// bundle 91), guaranteed ones apart; large ones and those sent off the main thread go by themselves;
// the receive queue is delivered by Update.
#include "Tests/Kelvo/Independent/Network/Kelvo_NetworkTest.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Network/Kelvo_MessagePacking.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer_Manager.h"
#include "Kelvo/Wii/Network/Kelvo_Wii_Network_Transport.h"

namespace
{
// Keeps its own copy of the payload, because the message goes back to the pool once it is sent.
struct Sent
{
	int m_iMachine; // 0: the server
	u16 m_usMsgID;
	u32 m_uTo;
	u32 m_uFrom;
	bool m_bGuaranteed;
	std::vector<u8> m_xPayload;
};

// Stands in for the transport and stores what would have left the machine, in order, with machine
// 0 for the server.
class Recorder : public Kelvo_Wii_Network_Transport
{
public:
	void SendMessageToServer(const Kelvo_Message* pxMsg) override { Record(0, pxMsg); }
	void SendMessageToClientMachine(const Kelvo_Message* pxMsg, int iMachine) override { Record(iMachine, pxMsg); }
	std::vector<Sent> m_axSent;

private:
	void Record(int iMachine, const Kelvo_Message* pxMsg)
	{
		const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
		m_axSent.push_back({iMachine, pxMsg->GetMsgID(), pxMsg->To, pxMsg->From, pxMsg->IsGuaranteed(),
							std::vector<u8>(pucData, pucData + pxMsg->GetDataSize())});
	}
};

// Two remote machines beside this one: machine 1 with player 1002, machine 2 with 1003.
class Kelvo_NetworkRemote : public Kelvo_NetworkTest
{
protected:
	void SetUp() override
	{
		Kelvo_NetworkTest::SetUp();
		// The base class has already started the layer for a single machine without external
		// networking, so it is shut down and started again with room for three.
		Kelvo_Network::Shutdown();
		Start(true, 3);
		AddRemoteMachine(1002);
		AddRemoteMachine(1003);
		Kelvo_Wii_Network_Transport::s_pxAttached = &m_xRecorder;
	}
	void TearDown() override
	{
		// Detached first: the static pointer would otherwise outlive the recorder, which is a
		// member of this fixture.
		Kelvo_Wii_Network_Transport::s_pxAttached = nullptr;
		Kelvo_NetworkTest::TearDown();
	}
	// Does by hand what a joining machine would cause: takes a handle, fills the status entry at
	// that index and raises the machine count. The tests rely on the two calls giving handles 1
	// and 2.
	static void AddRemoteMachine(u32 uPlayer)
	{
		const int iMachine = Kelvo_Network::s_pxClientMachineHandleList->GetHandle();
		Kelvo_Network_ClientMachineStatus& rxMachine = Kelvo_Network::s_pxClientMachineStatus[iMachine];
		rxMachine.m_uMaxNumberOfPlayers = 1;
		rxMachine.m_uNumberOfPlayers = 1;
		rxMachine.m_auPlayerGuids[0] = uPlayer;
		++Kelvo_Network::s_uNumberOfMachines;
	}
	static Kelvo_Network_MessageBuffer* Buffer(int iMachine, bool bGuaranteed = false)
	{
		return Kelvo_Network::s_pxMsgBuffManager->GetBuffer(iMachine, bGuaranteed);
	}
	// Update delivers what was received, then EndOfFrameUpdate sends the buffers, so both halves
	// of a frame have run when this returns.
	static void EndFrame()
	{
		Kelvo_Network::Update();
		Kelvo_Network::EndOfFrameUpdate();
	}
	// Creates the message without source data and then fills its payload with 0, 1, 2 and so on,
	// wrapping after 255, so tests can name the expected bytes.
	static Kelvo_Message* MakeWithPayload(u16 usID, u32 uTo, u32 uFrom, u32 uSize)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, uSize, 0, nullptr);
		for (u32 i = 0; i < uSize; ++i)
			static_cast<u8*>(pxMsg->GetData())[i] = u8(i);
		pxMsg->To = uTo;
		pxMsg->From = uFrom;
		return pxMsg;
	}

	Recorder m_xRecorder;
};

TEST_F(Kelvo_NetworkRemote, ABufferOfOneMessageIsSentAsThatMessage)
{
	// Code 8 reaches this machine's client as well as the remote ones, so one send gives one local
	// delivery and one entry in each remote buffer.
	Kelvo_Network::Send(MakeWithPayload(50, 8, 1000, 3), true, false);
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u);
	EXPECT_EQ(Buffer(2)->GetMsgCount(), 1u);
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 1u) << "and this machine's client handler has it too";
	EXPECT_TRUE(m_xRecorder.m_axSent.empty()) << "nothing leaves before the end of the frame";
	EndFrame();
	ASSERT_EQ(m_xRecorder.m_axSent.size(), 2u);
	for (const Sent& rxSent : m_xRecorder.m_axSent)
	{
		EXPECT_EQ(rxSent.m_usMsgID, 50);
		// The code is rewritten for the receiving side: what was sent to 8 arrives as 1, meaning
		// the client there. Left at 8, it would ask the receiver to spread it again.
		EXPECT_EQ(rxSent.m_uTo, 1u);
		EXPECT_EQ(rxSent.m_uFrom, 1000u);
		EXPECT_FALSE(rxSent.m_bGuaranteed);
		EXPECT_EQ(rxSent.m_xPayload, (std::vector<u8>{0, 1, 2}));
	}
	// With two records, a sum of 3 means one went to machine 1 and the other to machine 2, without
	// fixing which came first.
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_iMachine + m_xRecorder.m_axSent[1].m_iMachine, 3);
	EXPECT_EQ(Buffer(1)->GetPosition(), 0u);
	EXPECT_EQ(LiveMessages(), 0);
}

TEST_F(Kelvo_NetworkRemote, SeveralMessagesGoAsOneBundleAndGuaranteedOnesApart)
{
	Kelvo_Network::Send(MakeWithPayload(50, 9, 1000, 2), true, false);
	Kelvo_Network::Send(MakeWithPayload(51, 9, 1000, 0), true, false);
	Kelvo_Message* pxGuaranteed = MakeWithPayload(52, 9, 1000, 1);
	// Must be marked before Send, which picks the guaranteed or the ordinary buffer from it.
	pxGuaranteed->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxGuaranteed, true, false);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty()) << "code 9 is for remote clients only";
	// Copied now because the end of the frame empties the buffer. The bundle's payload is later
	// compared with these bytes.
	const std::vector<u8> xPacked(Buffer(1)->GetBuffer(), Buffer(1)->GetBuffer() + Buffer(1)->GetPosition());
	EndFrame();
	std::vector<const Sent*> apxToMachine1;
	for (const Sent& rxSent : m_xRecorder.m_axSent)
	{
		if (rxSent.m_iMachine == 1)
			apxToMachine1.push_back(&rxSent);
	}
	ASSERT_EQ(apxToMachine1.size(), 2u);
	EXPECT_EQ(apxToMachine1[0]->m_usMsgID, Kelvo_Network_MessageBuffer::MSG_BUNDLE);
	EXPECT_EQ(apxToMachine1[0]->m_uFrom, 0u) << "sent by a machine with a game server handler";
	EXPECT_FALSE(apxToMachine1[0]->m_bGuaranteed);
	EXPECT_EQ(apxToMachine1[0]->m_xPayload, xPacked);
	Kelvo_MessageHeader xHeader;
	// A bundle is packed messages laid end to end, so unpacking at its start gives the first one
	// sent.
	const u8* pucNext = Kelvo_MessagePacking::UnpackBufferToMessageHeader(xPacked.data(), u32(xPacked.size()), xHeader);
	ASSERT_NE(pucNext, nullptr);
	EXPECT_EQ(xHeader.m_usMsgID, 50);
	EXPECT_EQ(xHeader.m_uDataSize, 2u);
	// The guaranteed buffer held a single message, so it travels as 52 itself and not inside a
	// bundle.
	EXPECT_EQ(apxToMachine1[1]->m_usMsgID, 52);
	EXPECT_TRUE(apxToMachine1[1]->m_bGuaranteed);
}

TEST_F(Kelvo_NetworkRemote, AFullBufferIsSentToMakeRoom)
{
	// 1000 bytes of payload and a 9-byte header: the second message does not fit after the first.
	Kelvo_Network::Send(MakeWithPayload(50, 9, 1000, 1000), true, false);
	EXPECT_TRUE(m_xRecorder.m_axSent.empty());
	Kelvo_Network::Send(MakeWithPayload(51, 9, 1000, 1000), true, false);
	// Both remote machines have their own buffer, so one send that does not fit empties two of
	// them, each as a plain message because it held only one.
	ASSERT_EQ(m_xRecorder.m_axSent.size(), 2u) << "machines 2 and 1 each sent their first";
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_usMsgID, 50);
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_xPayload.size(), 1000u);
	// The message that did not fit is now the only one waiting.
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u);
}

TEST_F(Kelvo_NetworkRemote, LargeMessagesAndThoseOffTheMainThreadBypassTheBuffer)
{
	// 1247 bytes is the smallest payload here that skips the buffer: it goes to both machines at
	// once, without waiting for the end of the frame.
	Kelvo_Network::Send(MakeWithPayload(50, 9, 1000, 1247), true, false);
	ASSERT_EQ(m_xRecorder.m_axSent.size(), 2u);
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_xPayload.size(), 1247u);
	Kelvo_Network::Send(MakeWithPayload(50, 9, 1000, 1246), true, false);
	EXPECT_EQ(m_xRecorder.m_axSent.size(), 2u) << "1246 bytes still go through the buffer";
	// No running thread has the invalid ID, so the layer now takes this thread for one other than
	// the main thread.
	Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetInvalidThreadID();
	Kelvo_Network::Send(MakeWithPayload(51, 9, 1000, 4), true, false);
	EXPECT_EQ(m_xRecorder.m_axSent.size(), 4u);
	// Still only the 1246-byte message: a direct send neither joins the buffer nor empties it, so
	// it can overtake messages that are waiting there.
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u);
}

TEST_F(Kelvo_NetworkRemote, PlayerAndSenderCodesPickTheirMachines)
{
	// Code 3 goes to the machine of the sending player only, here machine 1 with player 1002.
	Kelvo_Network::Send(MakeWithPayload(60, 3, 1002, 0), true, false);
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u);
	EXPECT_EQ(Buffer(2)->GetMsgCount(), 0u);
	// Code 10 leaves out the sender's machine but includes this one, which accounts for the single
	// local delivery checked below.
	Kelvo_Network::Send(MakeWithPayload(61, 10, 1002, 0), true, false);
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u) << "not back to the sender's machine";
	EXPECT_EQ(Buffer(2)->GetMsgCount(), 1u);
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 1u);
	// Code 11 from player 1003 adds to machine 2's buffer and leaves machine 1's alone, as the
	// count of 1 further down confirms.
	Kelvo_Network::Send(MakeWithPayload(62, 11, 1003, 0), true, false);
	EXPECT_EQ(Buffer(2)->GetMsgCount(), 2u);
	// The skip request from machine 1's player is forwarded to everyone else.
	Kelvo_Network::Send(MakeWithPayload(127, 0, 1002, 0), true, true);
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 1u);
	EXPECT_EQ(Buffer(2)->GetMsgCount(), 3u);
	EndFrame();
	Kelvo_MessageHeader xHeader;
	// Machine 1 had one message waiting and gets it as 60; machine 2 had three and gets one
	// bundle, with 61 first because it was buffered first.
	ASSERT_EQ(m_xRecorder.m_axSent.size(), 2u);
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_usMsgID, 60);
	EXPECT_EQ(m_xRecorder.m_axSent[0].m_uTo, 4u) << "a player on another machine is reached as code 4";
	const std::vector<u8>& rxBundle = m_xRecorder.m_axSent[1].m_xPayload;
	ASSERT_NE(Kelvo_MessagePacking::UnpackBufferToMessageHeader(rxBundle.data(), u32(rxBundle.size()), xHeader),
			  nullptr);
	EXPECT_EQ(xHeader.m_usMsgID, 61);
	EXPECT_EQ(LiveMessages(), 0);
}

TEST_F(Kelvo_NetworkRemote, MessagesTheWireCannotCarryAreDroppedFromTheBuffer)
{
	// Id 200 lies past the engine's last id, 140, and below the game ids from 0x8000 on, so
	// packing refuses it. The message must still be released and must not count as buffered.
	Kelvo_Network::Send(MakeWithPayload(200, 9, 1000, 4), true, false);
	EXPECT_EQ(Buffer(1)->GetMsgCount(), 0u);
	EXPECT_TRUE(m_xRecorder.m_axSent.empty());
	EXPECT_EQ(LiveMessages(), 0);
}

TEST_F(Kelvo_NetworkRemote, UpdateDeliversTheReceiveQueueInOrder)
{
	// A clock value no other step here would produce, so the time of the last received message can
	// be traced to this Update.
	Kelvo_Timers::s_uMilliSecondsSinceStart = 5000;
	Kelvo_Network::QueueReceivedMessage(MakeWithPayload(70, 1, 1002, 0));
	Kelvo_Network::QueueReceivedMessage(MakeWithPayload(71, 1, 1003, 0));
	Kelvo_Network::Update();
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 2u);
	EXPECT_EQ(g_axNetworkTestDeliveries[0].m_usMsgID, 70);
	EXPECT_EQ(g_axNetworkTestDeliveries[1].m_usMsgID, 71);
	EXPECT_EQ(Kelvo_Network::s_uTimeOfLastMessageReceived, 5000u);
	EXPECT_EQ(LiveMessages(), 0);
	// Left in the queue on purpose: this message is still waiting when TearDown runs.
	Kelvo_Network::QueueReceivedMessage(MakeWithPayload(72, 1, 1002, 0));
	// The clock is static and would carry 5000 into later tests.
	Kelvo_Timers::s_uMilliSecondsSinceStart = 0;
	// Shutdown releases what is still queued.
}
}
