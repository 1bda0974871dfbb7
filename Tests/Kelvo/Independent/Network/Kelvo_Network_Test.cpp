// The message layer on one machine, as the game runs it: the pool and its payloads, routing by
// destination code, nested sends and kept messages, forwarding, client GUIDs and the network players.
#include "Tests/Kelvo/Independent/Network/Kelvo_NetworkTest.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_Console.h"

namespace
{
using Delivery = Kelvo_NetworkTest_Delivery;
using Kelvo_NetworkPool = Kelvo_NetworkTest;

// The pool has a fixed size: when every slot is live, CreateMessage answers with null instead of
// growing, so callers have to be ready for a null pointer.
TEST_F(Kelvo_NetworkPool, TheThousandAndFirstLiveMessageIsRefusedUntilOneIsGivenBack)
{
	std::vector<Kelvo_Message*> apxLive;
	for (u32 i = 0; i < Kelvo_Network::POOL_SIZE; ++i)
		apxLive.push_back(Kelvo_Network::CreateMessage(1, 0, 0, nullptr));
	// Counting the null entries checks all the creations at once: zero nulls means that every one
	// of the POOL_SIZE requests got a slot.
	EXPECT_EQ(std::count(apxLive.begin(), apxLive.end(), nullptr), 0);
	EXPECT_EQ(Kelvo_Network::CreateMessage(1, 0, 0, nullptr), nullptr);
	Kelvo_Network::DestroyMessage(apxLive.back());
	// The single freed slot is taken again with another ID, size and classification. To and From
	// read 999 because CreateMessage takes neither; the caller fills them in before sending.
	Kelvo_Message* pxAgain = Kelvo_Network::CreateMessage(2, 8, 7, nullptr);
	ASSERT_NE(pxAgain, nullptr);
	EXPECT_EQ(pxAgain->To, 999u);
	EXPECT_EQ(pxAgain->From, 999u);
	EXPECT_EQ(pxAgain->m_usEntityClassification, 7);
	EXPECT_EQ(Kelvo_Network::CreateMessage(1, 0, 0, nullptr), nullptr);
}

TEST_F(Kelvo_NetworkPool, NoPoolNoMessages)
{
	// With the pool gone, the calls below have to cope by themselves: creation gives null, the
	// latency reads zero and the update returns.
	Kelvo_Network::Shutdown();
	EXPECT_EQ(Kelvo_Network::CreateMessage(1, 0, 0, nullptr), nullptr);
	EXPECT_EQ(Kelvo_Network::GetLatency(), 0.0f);
	Kelvo_Network::Update(); // does nothing
	Start(false, 1);
}

// The shared 1 KB buffer serves one message at a time; the rest come from the heap; caller data is
// only pointed at.
TEST_F(Kelvo_NetworkPool, PayloadsArePlacedBySizeAndByWhoHoldsTheSharedBuffer)
{
	u8 aucCallerData[16] = {9, 8, 7};
	// The order of creation decides the placement. pxFirst finds the shared buffer free and takes
	// it; pxSecond asks for the same 100 bytes while pxFirst is live and so gets a heap block.
	Kelvo_Message* pxFirst = Kelvo_Network::CreateMessage(1, 100, 0, nullptr);
	Kelvo_Message* pxSecond = Kelvo_Network::CreateMessage(1, 100, 0, nullptr);
	// One byte more than the 1024 that fit the shared buffer further down. Here pxFirst holds that
	// buffer as well, so either reason sends this payload to the heap.
	Kelvo_Message* pxLarge = Kelvo_Network::CreateMessage(1, 1025, 0, nullptr);
	Kelvo_Message* pxEmpty = Kelvo_Network::CreateMessage(1, 0, 0, nullptr);
	Kelvo_Message* pxCaller = Kelvo_Network::CreateMessage(1, 16, 0, aucCallerData);
	struct Case
	{
		Kelvo_Message* m_pxMsg;
		bool m_bShared;
		// True for the shared buffer as well as for a heap block: it tells that the network
		// supplied the payload, not where it lies. Empty messages and caller data leave it false.
		bool m_bOwned;
	} axCases[] = {
		{pxFirst, true, true}, {pxSecond, false, true}, {pxLarge, false, true}, {pxEmpty, false, false},
		{pxCaller, false, false},
	};
	for (const Case& rxCase : axCases)
	{
		ASSERT_NE(rxCase.m_pxMsg, nullptr);
		EXPECT_EQ(rxCase.m_pxMsg->GetData() == g_acMessageDataBuffer, rxCase.m_bShared);
		EXPECT_EQ(rxCase.m_pxMsg->HasAllocatedOwnData(), rxCase.m_bOwned);
	}
	EXPECT_EQ(pxEmpty->GetData(), nullptr);
	EXPECT_EQ(pxCaller->GetData(), aucCallerData);
	std::memset(pxSecond->GetData(), 0x5A, 100); // the heap block has the whole size
	std::memset(pxLarge->GetData(), 0x5A, 1025);

	// Destroying its holder frees the shared buffer at once, though four other messages are still
	// live. The next payload gets it, and its 1024 bytes show that the limit itself still fits.
	Kelvo_Network::DestroyMessage(pxFirst);
	Kelvo_Message* pxThird = Kelvo_Network::CreateMessage(1, 1024, 0, nullptr);
	EXPECT_EQ(pxThird->GetData(), g_acMessageDataBuffer);
	for (Kelvo_Message* pxMsg : {pxSecond, pxLarge, pxEmpty, pxCaller, pxThird})
		Kelvo_Network::DestroyMessage(pxMsg);
	// The caller's bytes outlive the message that pointed at them, since destroying it releases
	// only payloads the network supplied.
	EXPECT_EQ(aucCallerData[2], 7);
	EXPECT_EQ(LiveMessages(), 0);
	EXPECT_EQ(g_pMessageData, nullptr);
}

TEST_F(Kelvo_NetworkPool, DuplicatesCopyOrShareThePayload)
{
	Kelvo_Message* pxSource = Kelvo_Network::CreateMessage(33, 4, 5, nullptr);
	std::memcpy(pxSource->GetData(), "abcd", 4);
	pxSource->To = 7;
	pxSource->From = 1000;
	pxSource->SentTime = 2.0f;
	pxSource->UseGuaranteedDelivery();
	// The second argument chooses the payload: false gives the duplicate its own copy, true makes
	// it point at the source's bytes without owning them. The header fields and the guaranteed
	// flag are carried over either way.
	Kelvo_Message* pxCopy = Kelvo_Network::DuplicateMessage(pxSource, false);
	Kelvo_Message* pxShared = Kelvo_Network::DuplicateMessage(pxSource, true);
	for (Kelvo_Message* pxMsg : {pxCopy, pxShared})
	{
		EXPECT_EQ(std::memcmp(pxMsg->GetData(), "abcd", 4), 0);
		EXPECT_EQ(pxMsg->To, 7u);
		EXPECT_EQ(pxMsg->From, 1000u);
		EXPECT_EQ(pxMsg->SentTime, 2.0f);
		EXPECT_TRUE(pxMsg->IsGuaranteed());
		EXPECT_EQ(pxMsg->m_usEntityClassification, 5);
	}
	EXPECT_NE(pxCopy->GetData(), pxSource->GetData());
	EXPECT_TRUE(pxCopy->HasAllocatedOwnData());
	EXPECT_EQ(pxShared->GetData(), pxSource->GetData());
	EXPECT_FALSE(pxShared->HasAllocatedOwnData());
	// The sharing duplicate goes first and the source last, because pxShared points into the
	// source's payload and would be left dangling if the source went before it.
	for (Kelvo_Message* pxMsg : {pxShared, pxCopy, pxSource})
		Kelvo_Network::DestroyMessage(pxMsg);
}

using Kelvo_NetworkRouting = Kelvo_NetworkTest;

TEST_F(Kelvo_NetworkRouting, EachDestinationCodeReachesItsReceivers)
{
	AddPlayers();
	// The fields are the receiver's kind (S for the server handler, C for the client handler, P
	// for a player), the player's GUID, the message ID, To, From, the flags and the sent time.
	const Delivery S0{'S', 0, 50, 0, 1000, 0, 0.0f};
	// The expected To shows what routing rewrites. Codes 3 and 4 arrive carrying the player's own
	// GUID, 5 and 6 keep their code, and whatever reaches the client handler arrives as 1. Code 6
	// leaves out the sender, so from 1000 only 1001 gets it. Codes 10 and 11 are opposites: for a
	// sender on this machine only 11 delivers here, for 5000 only 10 does.
	struct Case
	{
		u32 m_uTo;
		u32 m_uFrom;
		// Compared in order, so code 7 must reach the server before the client, and code 5 must
		// reach player 1000 before 1001.
		std::vector<Delivery> m_axExpected;
	} axCases[] = {
		{0, 1000, {S0}},
		{1, 1000, {{'C', 0, 50, 1, 1000, 0, 0.0f}}},
		{2, 1000, {}}, // no client entity exists to take it, and none is created yet
		{3, 1001, {{'P', 1001, 50, 1001, 1001, 0, 0.0f}}},
		{3, 5000, {}}, // a sender on no machine
		{4, 1000, {{'P', 1000, 50, 1000, 1000, 0, 0.0f}}},
		{5, 1000, {{'P', 1000, 50, 5, 1000, 0, 0.0f}, {'P', 1001, 50, 5, 1000, 0, 0.0f}}},
		{6, 1000, {{'P', 1001, 50, 6, 1000, 0, 0.0f}}},
		{7, 1000, {S0, {'C', 0, 50, 1, 1000, 0, 0.0f}}},
		{8, 1000, {{'C', 0, 50, 1, 1000, 0, 0.0f}}},
		{9, 1000, {}},
		{10, 1000, {}}, // the sender's machine is this one
		{10, 5000, {{'C', 0, 50, 1, 5000, 0, 0.0f}}},
		{11, 1001, {{'C', 0, 50, 1, 1001, 0, 0.0f}}},
		{11, 5000, {}},
		{200000, 1000, {}}, // no such server entity: dropped
	};
	for (const Case& rxCase : axCases)
	{
		g_axNetworkTestDeliveries.clear();
		// The second argument hands the message over to be released and the third asks for a time
		// stamp. Each route has to release it, even one that delivers nothing, which the live
		// count below checks.
		Kelvo_Network::Send(Make(50, rxCase.m_uTo, rxCase.m_uFrom), true, false);
		EXPECT_EQ(g_axNetworkTestDeliveries, rxCase.m_axExpected)
			<< "To " << rxCase.m_uTo << " From " << rxCase.m_uFrom;
		EXPECT_EQ(LiveMessages(), 0) << "To " << rxCase.m_uTo;
	}
}

TEST_F(Kelvo_NetworkRouting, SendStampsTheServerTimeOnlyWhenAsked)
{
	Kelvo_Timers::s_fServerAbsoluteTime = 42.5f;
	Kelvo_Message* pxMsg = Make(50, 1, 999);
	pxMsg->SentTime = 1.0f;
	// Sent first without release or stamp, so the same message can be used again; the second send
	// overwrites SentTime and gives the message back.
	Kelvo_Network::Send(pxMsg, false, false);
	EXPECT_EQ(g_axNetworkTestDeliveries.back().m_fSentTime, 1.0f);
	Kelvo_Network::Send(pxMsg, true, true);
	EXPECT_EQ(g_axNetworkTestDeliveries.back().m_fSentTime, 42.5f);
	// The server time is static and outlives the test, so it is put back to zero for the tests
	// that follow.
	Kelvo_Timers::s_fServerAbsoluteTime = 0.0f;
}

// A kept message survives its send, except where the route ends in the nested send to this
// machine's client handler, which always gives it back.
TEST_F(Kelvo_NetworkRouting, KeptMessagesSurviveExceptThroughTheNestedSend)
{
	AddPlayers();
	// The senders are picked so that codes 10 and 11 do reach the client handler here: 10 needs a
	// sender from no machine of ours, 11 one from this machine.
	const struct
	{
		u32 m_uTo;
		u32 m_uFrom;
		int m_iLiveAfter;
	} axCases[] = {{5, 1000, 1}, {0, 1000, 1}, {9, 1000, 1}, {7, 1000, 0}, {8, 1000, 0}, {10, 5000, 0}, {11, 1000, 0}};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Message* pxMsg = Make(50, rxCase.m_uTo, rxCase.m_uFrom);
		Kelvo_Network::Send(pxMsg, false, false);
		EXPECT_EQ(LiveMessages(), rxCase.m_iLiveAfter) << "To " << rxCase.m_uTo;
		// Where the nested send has already given the message back, pxMsg must not be touched
		// again; destroying it here would release it twice.
		if (rxCase.m_iLiveAfter)
			Kelvo_Network::DestroyMessage(pxMsg);
	}
}

TEST_F(Kelvo_NetworkRouting, ForwardSendsAMarkedRestampedCopyAndLeavesTheSourceAlone)
{
	Kelvo_Timers::s_fServerAbsoluteTime = 7.0f;
	Kelvo_Message* pxSource = Kelvo_Network::CreateMessage(60, 2, 0, nullptr);
	pxSource->To = 0;
	pxSource->From = 1000;
	pxSource->SentTime = 1.0f;
	pxSource->UseGuaranteedDelivery();
	// Forward takes the new destination, the new sender and whether to guarantee delivery. A
	// sender of 999 keeps the source's own, 1000, while 1001 in the next call replaces it.
	Kelvo_Network::Forward(pxSource, 1, 999, false);
	Kelvo_Network::Forward(pxSource, 1, 1001, false);
	// Clearing the flag separates the two origins of a guarantee. The first two copies inherit it
	// from the source although the argument is false; the third has it from neither, and the
	// fourth gets it from the argument alone.
	pxSource->SetFlag(Kelvo_Message::FLAG_GUARANTEED, false);
	Kelvo_Network::Forward(pxSource, 1, 999, false);
	Kelvo_Network::Forward(pxSource, 1, 999, true);
	// The source has a two-byte payload, and each forwarded message carries its own copy of it,
	// hence the allocated flag in every expected row.
	const u32 uF = Kelvo_Message::FLAG_FORWARDED | Kelvo_Message::FLAG_ALLOCATED_OWN_DATA;
	const u32 uGF = uF | Kelvo_Message::FLAG_GUARANTEED;
	const std::vector<Delivery> axExpected = {
		{'C', 0, 60, 1, 1000, uGF, 7.0f},
		{'C', 0, 60, 1, 1001, uGF, 7.0f},
		{'C', 0, 60, 1, 1000, uF, 7.0f},
		{'C', 0, 60, 1, 1000, uGF, 7.0f},
	};
	EXPECT_EQ(g_axNetworkTestDeliveries, axExpected);
	EXPECT_EQ(pxSource->To, 0u);
	EXPECT_EQ(pxSource->SentTime, 1.0f);
	EXPECT_FALSE(pxSource->IsForwarded());
	// Only the source is still live: Forward releases its copies but leaves the source to the
	// caller.
	EXPECT_EQ(LiveMessages(), 1);
	Kelvo_Network::DestroyMessage(pxSource);
	Kelvo_Timers::s_fServerAbsoluteTime = 0.0f;
}

// A request to skip cutscenes from a player of this machine goes on only to other machines: here
// there are none, and the game's server handler never sees it.
TEST_F(Kelvo_NetworkRouting, SkipRequestToTheServerIsForwardedAwayFromTheSendersMachine)
{
	// An ordinary message with destination 0 reaches the server handler, as the routing cases
	// show; here the message ID 127 is what changes the route.
	Kelvo_Network::Send(Make(127, 0, 1000), true, true);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty());
	EXPECT_EQ(LiveMessages(), 0);
}

TEST_F(Kelvo_NetworkRouting, SpecificMachineDeliversLocallyAndAlwaysReleases)
{
	AddPlayers();
	// Player 1000 names this machine and 4321 names none. Neither call records a delivery, the
	// first because no client entity exists to take code 2, yet both messages are released.
	Kelvo_Network::SendToSpecificMachine(Make(50, 2, 200000), 1000);
	Kelvo_Network::SendToSpecificMachine(Make(50, 2, 200000), 4321);
	EXPECT_EQ(LiveMessages(), 0);
	Kelvo_Network::SendToSpecificMachine(Make(50, 1, 200000), 999); // an ordinary send
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 1u);
	EXPECT_EQ(g_axNetworkTestDeliveries[0].m_cWho, 'C');
	EXPECT_EQ(LiveMessages(), 0);
}

// A sender on no machine is reported on the console, but not in the first five minutes after start
// and then at most once every five minutes.
TEST_F(Kelvo_NetworkRouting, UnknownSendersMachineIsReportedAtMostOnceInFiveMinutes)
{
	Kelvo_CommandConsole::EarlyInitialise();
	// This time is static too. Starting from 0 makes the first five minutes count as if a report
	// had just been made.
	Kelvo_Network::s_uTimeOfLastMachineReport = 0;
	// A report needs more than 300000 ms since the last one. At 300000 the difference from 0 is
	// not enough; 300001 reports and becomes the new start. So 600001, exactly 300000 later, stays
	// silent and 600002 reports again. Each report adds three lines.
	const struct
	{
		u32 m_uMilliseconds;
		size_t m_uLinesAfter;
	} axCases[] = {{1000, 0}, {300000, 0}, {300001, 3}, {450000, 3}, {600001, 3}, {600002, 6}};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Timers::s_uMilliSecondsSinceStart = rxCase.m_uMilliseconds;
		// Code 11 asks for the sender's own machine, and 5000 belongs to none, which is what sets
		// off the report.
		Kelvo_Network::Send(Make(50, 11, 5000), true, false);
		EXPECT_EQ(Test_ConsoleScrollBack().size(), rxCase.m_uLinesAfter) << rxCase.m_uMilliseconds;
	}
	const std::vector<std::string> axExpected = {
		"client machine with Guid 5000 does not exist. Known machines (1) have players:-", "0: 1000",
		"This message will not be displayed again for at least 5 minutes"};
	const std::vector<std::string> axLines = Test_ConsoleScrollBack();
	EXPECT_EQ(std::vector<std::string>(axLines.begin(), axLines.begin() + 3), axExpected);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty());
	EXPECT_EQ(LiveMessages(), 0);
	Kelvo_Timers::s_uMilliSecondsSinceStart = 0;
	Kelvo_CommandConsole::Shutdown();
}

using Kelvo_NetworkGuids = Kelvo_NetworkTest;

// A machine's list has room for four players: a fifth local player is refused with the console's
// error and takes no place in the list.
TEST_F(Kelvo_NetworkGuids, AFifthLocalPlayerIsRefused)
{
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_Network::Initialise(false, true, GameServerHandler, GameClientHandler, 5, 2, 1, nullptr);
	EXPECT_EQ(Kelvo_Network::s_pxClientMachineStatus[0].m_uNumberOfPlayers, 4u);
	// The GUIDs start at 1000, so 1003 is the fourth player and fills the last place. The lookup
	// answers with the machine's index, or -1 when no machine has the player.
	EXPECT_EQ(Kelvo_Network::GetMachineForPlayer(1003, false), 0);
	EXPECT_EQ(Kelvo_Network::GetMachineForPlayer(1004, false), -1);
	EXPECT_EQ(Test_ConsoleScrollBack(),
			  std::vector<std::string>{" ERROR: cannot add player 1004 to machine: too many players (4)"});
	Kelvo_CommandConsole::Shutdown();
}

TEST_F(Kelvo_NetworkGuids, ClientGuidsCountUpAndStayBelowTheNewClientGuids)
{
	EXPECT_EQ(Kelvo_Network::GetClientID(), 1000u);
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(0), 1000u);
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(0), 1001u);
	EXPECT_EQ(Kelvo_Network::s_uNextGuidForNewClients, 1002u);
	// 1002 was the next number meant for new clients, so handing it out here has to push
	// s_uNextGuidForNewClients on to 1003; otherwise two clients could get the same GUID.
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(0), 1002u);
	EXPECT_EQ(Kelvo_Network::s_uNextGuidForNewClients, 1003u);
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(1), 1003u);
	EXPECT_EQ(Kelvo_Network::s_uNextClientGuid, 1004u);
	// Resetting the entity system starts the count again at 1000.
	Kelvo_Entity_System::Reset();
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(0), 1000u);
	EXPECT_EQ(Kelvo_Network::GetMachineForPlayer(1001, false), 0);
	// 1002 was handed out above but never put on a machine: taking a GUID does not add a player to
	// a machine's list.
	EXPECT_EQ(Kelvo_Network::GetMachineForPlayer(1002, true), -1);
	// A classification without a description comes back as its number in text.
	EXPECT_STREQ(Kelvo_Network::GetEntityClassificationDesc(65535), "65535");
}

TEST_F(Kelvo_NetworkGuids, AClientWithoutAGameServerHandlerHandsOutNoNewClientGuids)
{
	Kelvo_Network::Shutdown();
	Kelvo_Network::Initialise(false, false, nullptr, GameClientHandler, 1, 1, 1, nullptr);
	// 999 is the answer when no GUID can be given, and the lookup below finds no machine for it.
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(1), 999u);
	EXPECT_EQ(Kelvo_Network::GetMachineForPlayer(999, true), -1);
	Kelvo_Network::StartGame(); // no transport: nothing can bring the GUIDs, so it does not wait
	EXPECT_TRUE(Kelvo_Network::s_bReadyForMessages);
}

using Kelvo_NetworkPlayer = Kelvo_NetworkTest;

TEST_F(Kelvo_NetworkPlayer, TakesTheNextClientGuidAndAnnouncesItselfToTheServer)
{
	// Constructed with 999, the player takes a GUID by itself and enters the player list under it,
	// so it can be found by 1000 straight away.
	Kelvo_NetworkTest_Player xPlayer(999);
	EXPECT_EQ(xPlayer.GetGuid(), 1000u);
	EXPECT_EQ(Kelvo_Entity_Player::GetList().Find(1000), &xPlayer);
	xPlayer.SendPlayerConnectedMsg();
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 1u);
	const Delivery& rxSeen = g_axNetworkTestDeliveries[0];
	EXPECT_EQ(rxSeen.m_cWho, 'S');
	EXPECT_EQ(rxSeen.m_usMsgID, 95);
	// Only the guaranteed bit is tested, as the message may carry other flags.
	EXPECT_TRUE(rxSeen.m_uFlags & Kelvo_Message::FLAG_GUARANTEED);
	EXPECT_EQ(LiveMessages(), 0);
}

// A player that leaves the list while a message to all players is being delivered does not break
// the walk: the others still get it, and the leaver's node goes when the walk ends.
TEST_F(Kelvo_NetworkPlayer, LeavingDuringADeliveryToAllPlayersKeepsTheWalkIntact)
{
	AddPlayers();
	m_axPlayers.push_back(std::make_unique<Kelvo_NetworkTest_Player>(1004)); // same bucket as 1000
	// The handler is a lambda without captures, so the list of players reaches it through a static
	// pointer.
	static std::vector<std::unique_ptr<Kelvo_NetworkTest_Player>>* s_paxPlayers;
	s_paxPlayers = &m_axPlayers;
	m_axPlayers[0]->m_pfnOnMessage = [](Kelvo_NetworkTest_Player* pxSelf) {
		for (auto& rpxPlayer : *s_paxPlayers)
		{
			// Resetting the pointer destroys the player whose handler is running but leaves an
			// empty slot in the vector, so the loop's iterators stay valid. Nothing may use
			// pxSelf's object after this.
			if (rpxPlayer.get() == pxSelf)
				rpxPlayer.reset();
		}
	};
	Kelvo_Network::Send(Make(50, 5, 999), true, false);
	std::vector<u32> auReached;
	for (const Delivery& rxSeen : g_axNetworkTestDeliveries)
		auReached.push_back(rxSeen.m_uPlayer);
	// Sorted because the test is about who was reached, not in which order.
	std::sort(auReached.begin(), auReached.end());
	EXPECT_EQ(auReached, (std::vector<u32>{1000, 1001, 1004}));
	EXPECT_EQ(Kelvo_Entity_Player::GetList().Find(1000), nullptr);
	// A removal during a walk is put off until no walk is in progress, so the count must be back
	// at zero. Player 1004 shares the leaver's bucket and must still be found after its node is
	// unlinked.
	EXPECT_EQ(Kelvo_Entity_Player::GetList().GetNumIterationsInProgress(), 0u);
	EXPECT_NE(Kelvo_Entity_Player::GetList().Find(1004), nullptr);
}

TEST_F(Kelvo_NetworkPlayer, PlayersMarkedDestroyedAreNotDeliveredTo)
{
	AddPlayers();
	m_axPlayers[1]->SetAsDestroyed();
	// Code 4 goes to the sender's own player, here the one just marked. It still exists, so the
	// mark alone keeps the message from it.
	Kelvo_Network::Send(Make(50, 4, 1001), true, false);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty());
}
}
