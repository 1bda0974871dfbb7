// Static messages: SMSG chunks of every format into their set (bad ones refused whole), global block
// IDs, firing with probability, filter and delay, the delay queue (order of due messages, the full
// queue both ways, queueing during the sends), dialogue blocks, and the SMGM chunk of the save.
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessageBlock.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"

namespace
{
typedef std::vector<std::string> Seen_t;
using Kelvo_StaticMessages = Kelvo_StaticMessageTest;

// Every field set, so that each format shows which it carries.
Kelvo_StaticMessageTest::Message Full()
{
	Kelvo_StaticMessageTest::Message x;
	x.m_usMsgID = 77;
	x.m_uSendTo = 300;
	x.m_aucData = {1, 2, 3, 4, 5};
	x.m_fDelay = 0.5f;
	x.m_fProbability = 0.25f;
	x.m_uFlags = 0x20000;
	return x;
}

// Format by format, padded table or not, extra words or not: the fields of the format are read, the
// others keep the defaults, and the block lands in the set the chunk names.
TEST_F(Kelvo_StaticMessages, EveryFormatReadsItsFieldsIntoItsSet)
{
	for (u32 uFormat = 0; uFormat <= 6; ++uFormat)
		for (int iVariant = 0; iVariant < 4; ++iVariant)
		{
			const bool bPadded = iVariant & 1, bExtra = iVariant & 2;
			Tool_ChunkWriter xFile;
			Tool_StaticMessageChunkWriter::Write(xFile, uFormat, bPadded, bExtra, 1, {{}, {Full(), To(301, 8)}, {}});
			ASSERT_TRUE(LoadFile(xFile.EndID().Data())) << uFormat << "/" << iVariant << m_xDisc.LoadLog();
			const int iBlock = uFormat >= 2 ? 30001 : 1;
			ASSERT_EQ(Handler().GetNumberOfMessagesInBlock(iBlock), 2) << uFormat;
			const Kelvo_StaticMessage* px = Handler().GetMessagePointer(iBlock, 0);
			EXPECT_EQ(px->m_usMsgID, 77);
			EXPECT_EQ(px->m_uSendTo, 300u);
			EXPECT_EQ(px->m_usDataSize, uFormat >= 1 ? 5 : 0) << uFormat;
			if (uFormat >= 1)
			{
				EXPECT_EQ(std::memcmp(px->m_pData, Full().m_aucData.data(), 5), 0);
			}
			EXPECT_EQ(px->m_fDelay, uFormat >= 3 ? 0.5f : 0.0f) << uFormat;
			EXPECT_EQ(px->m_fProbability, uFormat >= 5 ? 0.25f : 1.0f) << uFormat;
			EXPECT_EQ(px->m_uFlags, uFormat >= 6 ? 0x20000u : 0u) << uFormat;
			EXPECT_EQ(Handler().GetMessagePointer(iBlock, 1)->m_uSendTo, 301u) << "the next message follows on";
			Kelvo_StaticMessage_System::Reset();
		}
}

// A chunk that does not hold what it says is refused whole, and its set keeps the blocks it had.
TEST_F(Kelvo_StaticMessages, ABadChunkIsRefusedWholeAndLeavesItsSet)
{
	ASSERT_TRUE(LoadBlocks({{To(300, 5)}}));
	auto Spoilt = [](u32 uPosition, u32 uValue, size_t uCut = 0) {
		Tool_ChunkWriter xFile;
		Tool_StaticMessageChunkWriter::Write(xFile, 6, false, false, 0, {{Full()}, {To(301, 6)}});
		if (uPosition)
			xFile.PatchU32(uPosition, uValue);
		std::vector<u8> aucFile = xFile.EndID().Data();
		if (uCut)
		{
			aucFile.resize(aucFile.size() - 4 - uCut); // cut inside the chunk, its size kept
			xFile.PatchU32(12, 0);
		}
		return aucFile;
	};
	// Offsets in the file: 8 the chunk, +16 the block count, +20 the set index, +24 the count table.
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_aucFile;
		const char* m_szLine;
	} axCases[] = {
		{"a block count beyond 16 bits", Spoilt(24, 70000), "block count"},
		{"a negative block count", Spoilt(24, 0xFFFFFFFF), "block count"},
		{"a block count beyond the bytes", Spoilt(24, 500), "block count"},
		{"set index 2", Spoilt(28, 2), "set index"},
		{"a negative set index", Spoilt(28, 0xFFFFFFFF), "set index"},
		{"a message count beyond the bytes", Spoilt(32, 0xFF010000), "run past the chunk"},
		{"a payload past the chunk", Spoilt(36, 0x004D0100), "run past the chunk"},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_FALSE(LoadFile(rxCase.m_aucFile)) << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().rfind(std::string("chunk SMSG refused")), std::string::npos) << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().rfind(rxCase.m_szLine), std::string::npos) << rxCase.m_szCase;
		ASSERT_EQ(Handler().GetNumberOfMessagesInBlock(0), 1) << rxCase.m_szCase;
		EXPECT_EQ(Handler().GetMessagePointer(0, 0)->m_usMsgID, 5) << rxCase.m_szCase;
		EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(1), 0) << rxCase.m_szCase;
	}
	ASSERT_TRUE(LoadBlocks({{}, {To(300, 9), To(300, 10)}}));
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(0), 0) << "a second chunk replaces the set's blocks";
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(1), 2);
}

TEST_F(Kelvo_StaticMessages, BlockIdsNameBlocksOfEitherSetOrNothing)
{
	ASSERT_TRUE(LoadBlocks({{To(300, 1)}, {To(300, 2), To(300, 3)}}));
	ASSERT_TRUE(LoadBlocks({{To(300, 4)}}, 1));
	const struct
	{
		int m_iBlock;
		int m_iCount;
		bool m_bPointer;
	} axCases[] = {{0, 1, true},	  {1, 2, true},		{2, 0, true},	 {29999, 0, true}, {30000, 1, true},
				   {30001, 0, true}, {59999, 0, true}, {60000, 0, false}, {0xFFFF, 0, false}, {-1, 0, false}};
	for (const auto& rxCase : axCases)
	{
		EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(rxCase.m_iBlock), rxCase.m_iCount) << rxCase.m_iBlock;
		EXPECT_EQ(Handler().GetMessagePointer(rxCase.m_iBlock, 0) != nullptr, rxCase.m_iCount > 0) << rxCase.m_iBlock;
	}
	new Kelvo_EntityTest_Server(300, 5);
	for (int iBlock : {2, 29999, 60000, 0xFFFF, -5})
		Handler().SendMessages(iBlock, 999, 0.0f);
	EXPECT_TRUE(Received().empty()) << "blocks that name nothing send nothing";
	Handler().DeleteMessageBlock(1);
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(1), 0);
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(0), 1) << "the block keeps its place";
	Handler().DeleteMessageBlock(0xFFFF);
}

// At once unless delayed: the receiver has the message before SendMessages returns; delays count down
// by game time (0.25 s a frame here), 0.0 counting as due.
TEST_F(Kelvo_StaticMessages, ImmediateMessagesArriveBeforeTheCallReturnsDelayedOnesInTheirFrame)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 21), To(300, 22, 0.5f)}}));
	Handler().SendMessages(0, 400, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#21"}));
	Handler().SendMessages(0, 400, 0.5f);
	EXPECT_EQ(Received(), (Seen_t{"300#21"})) << "an extra delay queues the first message too";
	Clear();
	const Seen_t axFrames[] = {{}, {"300#21", "300#22"}, {}, {"300#22"}};
	for (const Seen_t& rxFrame : axFrames)
	{
		Kelvo_StaticMessage_System::Update();
		EXPECT_EQ(Received(), rxFrame);
		Clear();
	}
}

// Due in the same frame: the most overdue first, then the lower message index.
TEST_F(Kelvo_StaticMessages, DueMessagesGoMostOverdueFirstThenByIndex)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10, 0.25f), To(300, 11, 0.1f), To(300, 12, 0.25f), To(300, 13, 0.5f)}}));
	Handler().SendMessages(0, 999, 0.0f);
	Kelvo_StaticMessage_System::Update();
	EXPECT_EQ(Received(), (Seen_t{"300#11", "300#10", "300#12"}));
}

// With 100 waiting: a new message due later than the earliest-due one takes its slot and that one is
// sent now; a new message due sooner than every waiting one is sent now.
TEST_F(Kelvo_StaticMessages, AFullQueueSendsTheEarliestDueMessageAtOnce)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 22, 2.0f), To(300, 23, 3.0f), To(300, 25, 5.0f), To(300, 21, 1.0f)}}));
	const Kelvo_StaticMessage* pxTwo = Handler().GetMessagePointer(0, 0);
	Handler().QueueMessage(0, 0, pxTwo, 999, 0.0f);
	for (int i = 0; i < 99; ++i)
		Handler().QueueMessage(0, 1, Handler().GetMessagePointer(0, 1), 999, 0.0f);
	Handler().QueueMessage(0, 2, Handler().GetMessagePointer(0, 2), 999, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#22"}));
	EXPECT_EQ(Handler().m_xDelayedMessages[0].m_usMessageIndex, 2) << "the new entry took the sent one's slot";
	Handler().QueueMessage(0, 3, Handler().GetMessagePointer(0, 3), 999, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#22", "300#21"}));
	EXPECT_EQ(Handler().m_iNumDelayedMessages, 100);
}

// A receiver of a due message may queue further messages: each due entry's slot is freed before its
// send. A due message is lost when the message pool is used up.
TEST_F(Kelvo_StaticMessages, ReceiversMayQueueDuringTheSendsAndAnEmptyPoolLosesADueMessage)
{
	auto* pxReceiver = new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 1, 0.25f)}, {To(300, 20, 0.25f)}}));
	for (int i = 0; i < 100; ++i)
		Handler().SendMessages(0, 999, 0.0f);
	pxReceiver->m_fnOnMessage = [](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		if (pxMsg->GetMsgID() == 1)
			Handler().SendMessages(1, 999, 0.0f);
	};
	Kelvo_StaticMessage_System::Update();
	EXPECT_EQ(Received().size(), 100u);
	EXPECT_EQ(Handler().m_iNumDelayedMessages, 100) << "each answer queued in a freed slot";
	EXPECT_EQ(Handler().m_iNumDelayedMessagesBeingSent, 0);
	std::vector<Kelvo_Message*> apxHeld;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxHeld.push_back(pxMsg);
	Clear();
	Kelvo_StaticMessage_System::Update();
	for (Kelvo_Message* pxMsg : apxHeld)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_TRUE(Received().empty());
	EXPECT_EQ(Handler().m_iNumDelayedMessages, 0) << "the due messages are gone";
}

// A receiver that empties the block being sent ends the send there: the messages after its own are
// not sent, and nothing reads the freed block.
TEST_F(Kelvo_StaticMessages, ASendStopsWhereAReceiverEmptiedTheBlock)
{
	auto* pxReceiver = new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 1), To(300, 2), To(300, 3)}}));
	pxReceiver->m_fnOnMessage = [](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		if (pxMsg->GetMsgID() == 1)
			Handler().DeleteMessageBlock(0);
	};
	Handler().SendMessages(0, 999, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#1"}));
	EXPECT_EQ(Handler().GetNumberOfMessagesInBlock(0), 0);
}

// Probability 1.0 draws nothing; 0.0 sends only on a draw of exactly 0. The filter decides after it.
TEST_F(Kelvo_StaticMessages, TheProbabilityAndTheFilterDecideEachSend)
{
	new Kelvo_EntityTest_Server(300, 5);
	Message xNever = To(300, 20), xFiltered = To(300, 3);
	xNever.m_fProbability = 0.0f;
	xFiltered.m_uFlags = 0x10000;
	ASSERT_TRUE(LoadBlocks({{To(300, 1), xNever, xFiltered}}));
	Kelvo_Random::s_xSharedGenerator.Seed(-1, 0);
	Handler().SendMessages(0, 999, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#1", "300#3"}));
	Kelvo_RandomGenerator xOneDraw(-1, 0);
	xOneDraw.Next();
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.m_xGenerator.m_iHigh, xOneDraw.m_xGenerator.m_iHigh)
		<< "one draw, for the message of probability 0";
	Kelvo_Random::s_xSharedGenerator.Seed(0, 0); // draws 0 for ever
	Kelvo_StaticMessage_System::SetMessageFilterCallback(
		[](const Kelvo_StaticMessage* pxMessage) { return (pxMessage->m_uFlags & 0x10000) == 0; });
	Clear();
	Handler().SendMessages(0, 999, 0.0f);
	EXPECT_EQ(Received(), (Seen_t{"300#1", "300#20"}));
	Kelvo_Random::s_xSharedGenerator.Seed(-1, 0);
}

Kelvo_StaticMessageTest::Message Indirect(const std::vector<u8>& aucIndex)
{
	Kelvo_StaticMessageTest::Message x;
	x.m_usMsgID = 73;
	x.m_aucData = aucIndex;
	return x;
}

// A dialogue line's block: 73 stands for a message of the handler block named by its payload's first
// word (skipped when out of range or when the payload is shorter than the word); destination 12 is
// the dialogue's GUID (skipped for 999). Sent at once from 999, delays ignored.
TEST_F(Kelvo_StaticMessages, DialogueBlocksResolveIndirectionsAndTheDialoguesGuid)
{
	new Kelvo_EntityTest_Server(300, 5);
	new Kelvo_EntityTest_Server(500, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 40, 2.0f), To(300, 41)}}));
	Tool_ChunkWriter xStream;
	Tool_StaticMessageChunkWriter::WriteStreamBlock(
		xStream, 6, true,
		{To(12, 50, 1.0f), Indirect({0, 0, 0, 1}), Indirect({0, 0, 0, 2}), Indirect({0, 0, 0}), Indirect({0xFF, 0xFF, 0xFF, 0xFF}),
		 Indirect({0, 0, 0, 0, 9})});
	const Test_Written xWritten(xStream);
	Kelvo_BE_Cursor xCursor = xWritten.Cursor();
	Kelvo_Chunk_ChunkBuffer_Stream xRead(xCursor);
	Kelvo_StaticMessageBlock xBlock;
	ASSERT_TRUE(xBlock.ReadFromChunkStream(xRead));
	ASSERT_EQ(xBlock.m_uNumMessages, 6u);
	xBlock.SendMessagesForDialogueSystem(500, 0, &Handler());
	EXPECT_EQ(Received(), (Seen_t{"500#50", "300#41", "300#40"}));
	Clear();
	xBlock.SendMessagesForDialogueSystem(999, 0, nullptr);
	EXPECT_TRUE(Received().empty()) << "no GUID for 12, no handler for 73";
	Kelvo_BE_Cursor xShort = xWritten.Cursor(3);
	Kelvo_Chunk_ChunkBuffer_Stream xShortRead(xShort);
	EXPECT_FALSE(xBlock.ReadFromChunkStream(xShortRead));
	EXPECT_EQ(xBlock.m_uNumMessages, 0u);
}

// The save's SMGM: none without pending entries; otherwise the waiting entries in queue order, then
// those being sent from the last slot down; read back after the delays were dropped.
TEST_F(Kelvo_StaticMessages, PendingDelaysAreSavedInTheirOrderAndRestored)
{
	Kelvo_Chunk_Memory_Stream xEmpty(16u);
	Kelvo_Chunk_StaticMessages_InGame::Create(xEmpty);
	EXPECT_EQ(xEmpty.GetPosition(), 0u) << "nothing pending, no chunk";
	Handler().m_xDelayedMessages[0] = {5, 0, 1.5f, 300};
	Handler().m_xDelayedMessages[1] = {6, 1, 2.5f, 301};
	Handler().m_xDelayedMessages[2] = {7, 2, 3.5f, 302};
	Handler().m_xDelayedMessages[99] = {30000, 3, -0.25f, 999};
	Handler().m_iNumDelayedMessages = 3;
	Handler().m_iNumDelayedMessagesBeingSent = 1;
	Kelvo_Chunk_Memory_Stream xStream(16u);
	Kelvo_Chunk_StaticMessages_InGame::Create(xStream);
	const std::vector<u8> aucExpected = {
		'M', 'G', 'M', 'S', 0, 0, 0, 68, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4,
		0, 5, 0, 0, 0x3F, 0xC0, 0, 0, 0, 0, 1, 0x2C, 0, 6, 0, 1, 0x40, 0x20, 0, 0, 0, 0, 1, 0x2D,
		0, 7, 0, 2, 0x40, 0x60, 0, 0, 0, 0, 1, 0x2E, 0x75, 0x30, 0, 3, 0xBE, 0x80, 0, 0, 0, 0, 3, 0xE7};
	ASSERT_EQ(std::vector<u8>(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition()), aucExpected);

	Kelvo_StaticMessage_System::ResetDelayedMessages();
	Kelvo_Chunk_StaticMessages_InGame xHeader;
	std::memcpy(static_cast<void*>(&xHeader), aucExpected.data(), 16);
	Kelvo_BE_Cursor xBody(aucExpected.data() + 16, aucExpected.size() - 16);
	ASSERT_TRUE(xHeader.Process(xBody));
	ASSERT_EQ(Handler().m_iNumDelayedMessages, 4);
	EXPECT_EQ(Handler().m_iNumDelayedMessagesBeingSent, 0);
	EXPECT_EQ(Handler().m_xDelayedMessages[3].m_usBlockID, 30000);
	EXPECT_EQ(Handler().m_xDelayedMessages[1].m_fDelay, 2.5f);
	EXPECT_EQ(Handler().m_xDelayedMessages[2].m_uFromGuid, 302u);
}

// Counts: at most 100 entries are taken and the waiting count is the number taken; a chunk of a newer
// version, a negative count or entries past the chunk restore nothing.
TEST_F(Kelvo_StaticMessages, SavedDelaysOfBadCountsAreTakenOnlyAsFarAsTheyFit)
{
	auto Chunk = [](s32 iVersion, s32 iCount, u32 uEntries) {
		std::vector<u8> aucBytes(16 + 4 + 12 * uEntries, 0);
		Kelvo_Endian::Store<s32>(&aucBytes[8], iVersion);
		Kelvo_Endian::Store<s32>(&aucBytes[16], iCount);
		for (u32 i = 0; i < uEntries; ++i)
			Kelvo_Endian::Store<u16>(&aucBytes[20 + 12 * i + 2], u16(i));
		return aucBytes;
	};
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_aucBytes;
		bool m_bTaken;
		s32 m_iWaiting;
	} axCases[] = {
		{"120 entries", Chunk(1, 120, 120), true, 100},
		{"version 0", Chunk(0, 2, 2), true, 2},
		{"version 2", Chunk(2, 2, 2), false, 7},
		{"a negative count", Chunk(1, -1, 2), false, 7},
		{"a count beyond the entries", Chunk(1, 3, 2), false, 7},
	};
	for (const auto& rxCase : axCases)
	{
		Test_LogCapture xLog;
		Handler().m_iNumDelayedMessages = 7;
		Kelvo_Chunk_StaticMessages_InGame xHeader;
		std::memcpy(static_cast<void*>(&xHeader), rxCase.m_aucBytes.data(), 16);
		Kelvo_BE_Cursor xBody(rxCase.m_aucBytes.data() + 16, rxCase.m_aucBytes.size() - 16);
		EXPECT_EQ(xHeader.Process(xBody), rxCase.m_bTaken) << rxCase.m_szCase;
		EXPECT_EQ(Handler().m_iNumDelayedMessages, rxCase.m_iWaiting) << rxCase.m_szCase;
		EXPECT_EQ(xLog.Lines().size(), rxCase.m_bTaken ? 0u : 1u) << rxCase.m_szCase;
	}
	EXPECT_EQ(Handler().m_xDelayedMessages[99].m_usMessageIndex, 99) << "the hundredth entry, from the 120 case";
}
} // namespace
