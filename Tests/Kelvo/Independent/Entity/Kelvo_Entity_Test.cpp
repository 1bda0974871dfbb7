// The entity base classes: addressing, the common head of the chunk data in its buffer and stream
// forms (bad heads refused), updateable-list membership during walks, and the destruction protocol.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

namespace
{
using Kelvo_EntityBase = Kelvo_EntityTest;
typedef std::vector<u8> Bytes;

std::vector<std::pair<u16, u16>> EventsOf(const Kelvo_Entity_Server& rxEntity)
{
	std::vector<std::pair<u16, u16>> axEvents;
	for (s32 i = 0; i < rxEntity.GetNumberOfEvents(); ++i)
		axEvents.push_back({rxEntity.GetEvents()[i].m_usEventID, rxEntity.GetEvents()[i].m_usMessageBlockID});
	return axEvents;
}

// A common head with its events, then three bytes of a derived class's own data.
Bytes Head(const std::vector<Tool_EntityChunkWriter::Event>& axEvents)
{
	Tool_ChunkWriter xOut;
	Tool_EntityChunkWriter::WriteServerHead(xOut, axEvents);
	xOut.U8(0xD1).U8(0xD2).U8(0xD3);
	return Test_Written(xOut).Bytes();
}

TEST_F(Kelvo_EntityBase, SendAddressesTheMessageFromTheSenderAndTo999AsItself)
{
	auto* pxA = new Kelvo_EntityTest_Server(300, 5);
	auto* pxB = new Kelvo_EntityTest_Server(301, 5);
	u32 uFrom = 0, uTo = 0;
	pxA->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		uFrom = pxMsg->From;
		uTo = pxMsg->To;
	};
	pxB->m_fnOnMessage = pxA->m_fnOnMessage;
	pxA->Send(Kelvo_Network::CreateMessage(5, 0, 0, nullptr), 999);
	EXPECT_EQ(Seen('M'), (std::vector<std::string>{"S5:300"}));
	EXPECT_EQ(uTo, 300u);
	EXPECT_EQ(uFrom, 300u);
	pxA->Send(Kelvo_Network::CreateMessage(5, 0, 0, nullptr), 301);
	EXPECT_EQ(Seen('M').back(), "S5:301");
	EXPECT_EQ(uFrom, 300u);
	EXPECT_EQ(LiveMessages(), 0) << "sent messages go back to the pool";
}

// The head of n rows takes 8 + 4n bytes in both forms; reading leaves the cursor on the derived data.
TEST_F(Kelvo_EntityBase, TheCommonHeadReadsWritesAndSkipsInBothForms)
{
	const std::vector<std::vector<Tool_EntityChunkWriter::Event>> aaxCases = {{}, {{3, 10}, {3, 0xFFFF}, {7, 2}}};
	for (const auto& axEvents : aaxCases)
	{
		const Bytes xBytes = Head(axEvents);
		const u32 uHead = u32(8 + 4 * axEvents.size());
		auto* pxEntity = new Kelvo_EntityTest_Server(300, 5);
		Kelvo_BE_Cursor xCursor(xBytes.data(), xBytes.size());
		pxEntity->InitialiseFromChunkBuffer(xCursor);
		ASSERT_TRUE(xCursor.Ok());
		EXPECT_EQ(xCursor.Offset(), uHead);
		EXPECT_EQ(pxEntity->GetNumberOfEvents(), s32(axEvents.size()));
		for (size_t i = 0; i < axEvents.size(); ++i)
			EXPECT_EQ(EventsOf(*pxEntity)[i], std::make_pair(axEvents[i].m_usEventID, axEvents[i].m_usMessageBlockID));

		ASSERT_EQ(pxEntity->GetChunkBufferSize(), uHead);
		Bytes xFilled(uHead + 1, 0xEE);
		char* pcCursor = reinterpret_cast<char*>(xFilled.data());
		pxEntity->FillInChunkBuffer(pcCursor);
		EXPECT_EQ(pcCursor, reinterpret_cast<char*>(xFilled.data()) + uHead);
		EXPECT_EQ(Bytes(xFilled.begin(), xFilled.begin() + uHead), Bytes(xBytes.begin(), xBytes.begin() + uHead));

		Kelvo_Chunk_Memory_Stream xWritten(u32(16));
		pxEntity->WriteToChunkStream(xWritten);
		EXPECT_EQ(Bytes(xWritten.GetBuffer(), xWritten.GetBuffer() + xWritten.GetPosition()),
				  Bytes(xBytes.begin(), xBytes.begin() + uHead));

		auto* pxStreamed = new Kelvo_EntityTest_Server(301, 5);
		Kelvo_BE_Cursor xStreamCursor(xBytes.data(), xBytes.size());
		Kelvo_Chunk_ChunkBuffer_Stream xStream(xStreamCursor);
		pxStreamed->ReadFromChunkStream(xStream);
		EXPECT_FALSE(xStream.HasReadFailed());
		EXPECT_EQ(xStreamCursor.Offset(), uHead);
		EXPECT_EQ(EventsOf(*pxStreamed), EventsOf(*pxEntity));

		Kelvo_BE_Cursor xSkipped(xBytes.data(), xBytes.size());
		Kelvo_Entity_Server::SkipDataInChunkBuffer(xSkipped);
		EXPECT_EQ(xSkipped.Offset(), uHead);
		Kelvo_BE_Cursor xSkippedStreamCursor(xBytes.data(), xBytes.size());
		Kelvo_Chunk_ChunkBuffer_Stream xSkippedStream(xSkippedStreamCursor);
		Kelvo_Entity_Server::SkipDataInChunkStream(xSkippedStream);
		EXPECT_EQ(xSkippedStreamCursor.Offset(), uHead);
	}
}

// A count whose rows are not there fails the reader, whichever form, and leaves no events; a count of
// 0 leaves none either, though an earlier table stays allocated.
TEST_F(Kelvo_EntityBase, AHeadWhoseRowsAreNotThereIsRefused)
{
	Bytes xHuge = Head({{1, 1}});
	Kelvo_Endian::Store<u32>(&xHuge[4], 0x40000001u);
	Bytes xNegative = Head({{1, 1}});
	Kelvo_Endian::Store<s32>(&xNegative[4], -1);
	Bytes xRowShort = Head({{1, 1}, {2, 2}});
	xRowShort.resize(14);
	const struct
	{
		const char* m_szCase;
		Bytes m_xBytes;
	} axCases[] = {
		{"cut inside the count", Bytes{0, 0, 0, 0, 0, 0}},
		{"a row short", xRowShort},
		{"a count beyond the bytes", xHuge},
		{"a negative count", xNegative},
	};
	for (const auto& rxCase : axCases)
	{
		auto* pxEntity = new Kelvo_EntityTest_Server(300, 5);
		Kelvo_BE_Cursor xCursor(rxCase.m_xBytes.data(), rxCase.m_xBytes.size());
		pxEntity->InitialiseFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Failed()) << rxCase.m_szCase;
		EXPECT_EQ(pxEntity->GetNumberOfEvents(), 0) << rxCase.m_szCase;

		Kelvo_BE_Cursor xStreamCursor(rxCase.m_xBytes.data(), rxCase.m_xBytes.size());
		Kelvo_Chunk_ChunkBuffer_Stream xStream(xStreamCursor);
		pxEntity->ReadFromChunkStream(xStream);
		EXPECT_TRUE(xStream.HasReadFailed()) << rxCase.m_szCase;
		EXPECT_EQ(pxEntity->GetNumberOfEvents(), 0) << rxCase.m_szCase;
		EXPECT_EQ(pxEntity->GetChunkBufferSize(), 8u) << rxCase.m_szCase;
	}
	auto* pxEntity = new Kelvo_EntityTest_Server(301, 5);
	const Bytes xTwo = Head({{1, 1}, {2, 2}}), xNone = Head({});
	Kelvo_BE_Cursor xFirst(xTwo.data(), xTwo.size()), xSecond(xNone.data(), xNone.size());
	pxEntity->InitialiseFromChunkBuffer(xFirst);
	pxEntity->InitialiseFromChunkBuffer(xSecond);
	EXPECT_EQ(pxEntity->GetNumberOfEvents(), 0);
	EXPECT_NE(pxEntity->GetEvents(), nullptr);
}

// Taking an entity off the updateable list during the walk and putting it back before the walk ends
// keeps one live node: it is updated once in that walk (its node comes later) and once in the next.
TEST_F(Kelvo_EntityBase, LeavingAndRejoiningTheUpdateableListDuringAWalkKeepsOneNode)
{
	auto* pxFirst = new Kelvo_EntityTest_Server(300, 1);
	auto* pxSecond = new Kelvo_EntityTest_Server(301, 2);
	pxFirst->m_fnOnUpdate = [pxSecond](Kelvo_EntityTest_Server&) {
		pxSecond->SetNeverUpdates(true);
		pxSecond->SetNeverUpdates(false);
		pxSecond->SetNeverUpdates(false);
	};
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (std::vector<std::string>{"S1:300", "S2:301"}));
	pxFirst->m_fnOnUpdate = nullptr;
	pxSecond->SetNeverUpdates(false);
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (std::vector<std::string>{"S1:300", "S2:301"}));
	pxSecond->SetNeverUpdates(true);
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (std::vector<std::string>{"S1:300"}));
}

// An entity made during a walk waits unclassified; a later insertion in the same walk sorts it into
// a bucket still ahead of the walk, which then reaches it. The entity made last waits for the next.
TEST_F(Kelvo_EntityBase, EntitiesMadeDuringAWalkJoinItOnlyOnceSortedInAhead)
{
	auto* pxMaker = new Kelvo_EntityTest_Server(300, 1);
	pxMaker->m_fnOnUpdate = [](Kelvo_EntityTest_Server& rxSelf) {
		new Kelvo_EntityTest_Server(400, 5);
		new Kelvo_EntityTest_Server(401, 7);
		rxSelf.m_fnOnUpdate = nullptr;
	};
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (std::vector<std::string>{"S1:300", "S5:400"}));
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (std::vector<std::string>{"S1:300", "S5:400", "S7:401"}));
}

// Message 2 marks the server entity and sends its twin one guaranteed message 2; later messages to
// either are not delivered, and both go at the end of the entity update.
TEST_F(Kelvo_EntityBase, MessageTwoDestroysTheServerEntityAndItsTwin)
{
	auto* pxServer = new Kelvo_EntityTest_Server(300, 5);
	new Kelvo_EntityTest_Client(300, 5);
	EXPECT_FALSE(pxServer->Kelvo_Entity_Server::HandleMessage(nullptr));
	SendTo(2, 300);
	EXPECT_EQ(Seen('M'), (std::vector<std::string>{"S5:300", "C5:300"}));
	EXPECT_TRUE(pxServer->IsReadyToBeDestroyed());
	ASSERT_EQ(g_uDestroyListLen, 2u);
	SendTo(7, 300);
	Kelvo_Network::Send(Make(7, Kelvo_Network::TO_CLIENT_ENTITY, 300), true, true);
	EXPECT_EQ(Seen('M').size(), 2u) << "nothing more reaches either";
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), std::vector<std::string>{});
	EXPECT_EQ(Seen('D'), (std::vector<std::string>{"C5:300", "S5:300"}));
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(300), nullptr);
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(300), nullptr);
	EXPECT_EQ(LiveMessages(), 0);
}
} // namespace
