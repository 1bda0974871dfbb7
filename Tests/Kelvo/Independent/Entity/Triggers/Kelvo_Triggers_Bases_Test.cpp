// The activatable, positioned activatable and trigger bases and their client counterparts: messages
// 2 to 5 and 10 with their answers and blocks, the per-frame test, the updateable list, the chunk
// data of every version, the save stream and the restore's activation and deactivation.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Trigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ActivatableWithPosition.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

namespace
{
typedef Kelvo_TriggerTest::Seen_t Seen_t;
typedef Kelvo_TriggerTest::W TriggersBasesW;

// Blocks 1 to 5: activation, deactivation, trigger, destruction, untrigger.
const std::vector<u16> g_ausBlocks = {1, 2, 3, 4, 5};

class TestTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	TestTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor) : Kelvo_ServerEntity_Trigger(uGuid, rxCursor) { Classification = 0x8037; }
	bool IsTriggered() override { return m_bTriggered; }
	bool IsUnTriggered() override { return m_bUnTriggered; }
	void Reset() override { ++m_iResets; }

	bool m_bTriggered = false, m_bUnTriggered = false;
	int m_iResets = 0;
};

class TestPlaced : public Kelvo_ServerEntity_ActivatableWithPosition
{
public:
	template <class... Args> explicit TestPlaced(Args&&... axArgs)
		: Kelvo_ServerEntity_ActivatableWithPosition(std::forward<Args>(axArgs)...)
	{
		Classification = 0x8037;
	}
};

class TestClientTrigger : public Kelvo_ClientEntity_Trigger
{
public:
	TestClientTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor) : Kelvo_ClientEntity_Trigger(uGuid, rxCursor)
	{
		Classification = 0x8037;
	}
	bool IsTriggered() override { return m_bTriggered; }
	void Reset() override { ++m_iResets; }
	bool SendMessagesOnClient() override { return m_bSends; }

	bool m_bTriggered = false, m_bSends = false;
	int m_iResets = 0;
};

class Kelvo_TriggerBases : public Kelvo_TriggerTest
{
protected:
	TestTrigger* MakeTrigger(u32 uGuid, bool bActive, const TriggersBasesW::Events& axEvents = {})
	{
		m_aucBuffer = TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, bActive, axEvents), TriggersBasesW::TriggerPart(4, g_ausBlocks)});
		Kelvo_BE_Cursor xCursor(m_aucBuffer.data(), m_aucBuffer.size());
		auto* pxTrigger = new TestTrigger(uGuid, xCursor);
		EXPECT_TRUE(xCursor.Ok() && xCursor.AtEnd());
		return pxTrigger;
	}

	TriggersBasesW::Bytes m_aucBuffer;
};
} // namespace

// Activation twice fires its block once (and resets the condition); trigger and untrigger only while
// active; deactivation; every one answered handled, and the updateable list follows.
TEST_F(Kelvo_TriggerBases, ActivationTriggerAndDeactivation)
{
	TestTrigger* pxTrigger = MakeTrigger(300, false);
	EXPECT_FALSE(pxTrigger->IsActive());
	EXPECT_FALSE(Updates(*pxTrigger));
	EXPECT_EQ(pxTrigger->GetClientUpdateMode(), -1) << "no client updates";
	EXPECT_TRUE(Deliver(*pxTrigger, 5));
	EXPECT_TRUE(Deliver(*pxTrigger, 10));
	EXPECT_EQ(Fired(), Seen_t{}) << "inactive: nothing";
	EXPECT_TRUE(Deliver(*pxTrigger, 3));
	EXPECT_TRUE(Deliver(*pxTrigger, 3));
	EXPECT_EQ(Fired(), Seen_t{"1<300"});
	EXPECT_EQ(pxTrigger->m_iResets, 1);
	EXPECT_TRUE(Updates(*pxTrigger));
	EXPECT_TRUE(Deliver(*pxTrigger, 5));
	EXPECT_TRUE(Deliver(*pxTrigger, 10));
	EXPECT_EQ(Fired(), (Seen_t{"3<300", "5<300"}));
	EXPECT_TRUE(Deliver(*pxTrigger, 4));
	EXPECT_TRUE(Deliver(*pxTrigger, 4));
	EXPECT_EQ(Fired(), Seen_t{"2<300"});
	EXPECT_FALSE(Updates(*pxTrigger));
	EXPECT_FALSE(Deliver(*pxTrigger, 6)) << "not an activatable's";
}

// Message 2 fires the destruction block, then marks the trigger destroyed; no message 2 goes to the
// client side, and later messages are handled without effect.
TEST_F(Kelvo_TriggerBases, DestructionFiresItsBlockAndSwallowsLaterMessages)
{
	TestTrigger* pxTrigger = MakeTrigger(300, true);
	auto* pxTwin = new Kelvo_EntityTest_Client(300, 0x8037);
	Clear();
	EXPECT_TRUE(Deliver(*pxTrigger, 2));
	EXPECT_EQ(Fired(), Seen_t{"4<300"});
	EXPECT_TRUE(pxTrigger->IsReadyToBeDestroyed());
	EXPECT_FALSE(pxTrigger->IsActive());
	for (u16 usID : {3, 5, 2, 77})
		EXPECT_TRUE(Deliver(*pxTrigger, usID)) << usID;
	EXPECT_EQ(Fired(), Seen_t{});
	EXPECT_EQ(Seen('M'), Seen_t{"S32822:900"}) << "the recorder hears the block; the twin nothing";
	(void)pxTwin;
}

// The per-frame test: trigger before untrigger, at most one a frame, every frame while it holds;
// nothing while inactive.
TEST_F(Kelvo_TriggerBases, ThePerFrameTest)
{
	TestTrigger* pxTrigger = MakeTrigger(300, true);
	pxTrigger->m_bTriggered = pxTrigger->m_bUnTriggered = true;
	Frames(2);
	EXPECT_EQ(Fired(), (Seen_t{"3<300", "3<300"}));
	pxTrigger->m_bTriggered = false;
	Frames(1);
	EXPECT_EQ(Fired(), Seen_t{"5<300"});
	Deliver(*pxTrigger, 4);
	Fired();
	pxTrigger->Update();
	EXPECT_EQ(Fired(), Seen_t{});
}

// Trigger parts of every version: version 1 has no activatable head and carries the active word
// after four blocks; version 2 has four blocks and no untrigger block; 3 and 4 five (4 padded).
TEST_F(Kelvo_TriggerBases, TriggerPartsOfEveryVersion)
{
	const struct
	{
		TriggersBasesW::Bytes m_aucBuffer;
		bool m_bActive;
		u16 m_usUntrigger;
	} axCases[] = {
		{TriggersBasesW::TriggerPart(1, g_ausBlocks, false), false, 0xFFFF},
		{TriggersBasesW::Join({TriggersBasesW::ActivatableHead(2, true), TriggersBasesW::TriggerPart(2, g_ausBlocks)}), true, 0xFFFF},
		{TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, false), TriggersBasesW::TriggerPart(3, g_ausBlocks)}), false, 5},
		{TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, true), TriggersBasesW::TriggerPart(4, g_ausBlocks)}), true, 5},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		Kelvo_BE_Cursor xCursor(rxCase.m_aucBuffer.data(), rxCase.m_aucBuffer.size());
		auto* pxTrigger = new TestTrigger(++uGuid, xCursor);
		EXPECT_TRUE(xCursor.Ok() && xCursor.AtEnd()) << uGuid;
		EXPECT_EQ(pxTrigger->IsActive(), rxCase.m_bActive) << uGuid;
		EXPECT_EQ(Updates(*pxTrigger), rxCase.m_bActive) << uGuid;
		EXPECT_EQ(pxTrigger->MessageBlock[2], 3);
		EXPECT_EQ(pxTrigger->MessageBlock[4], rxCase.m_usUntrigger) << uGuid;
	}
}

// Written and made again from its chunk buffer, a trigger keeps its blocks, events and active flag;
// its size is the server entity's plus 24. A positioned activatable keeps its place (plus 60).
TEST_F(Kelvo_TriggerBases, ChunkBuffersWrittenAndReadBack)
{
	TestTrigger* pxTrigger = MakeTrigger(300, true, {{7, 9}});
	Deliver(*pxTrigger, 4);
	const TriggersBasesW::Bytes aucFilled = Filled(*pxTrigger);
	EXPECT_EQ(pxTrigger->GetChunkBufferSize(), 8u + 4 + 24);
	EXPECT_EQ(aucFilled, TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, false, {{7, 9}}), TriggersBasesW::TriggerPart(4, g_ausBlocks)}));
	Kelvo_BE_Cursor xCursor(aucFilled.data(), aucFilled.size());
	auto* pxCopy = new TestTrigger(301, xCursor);
	EXPECT_FALSE(pxCopy->IsActive());
	ASSERT_EQ(pxCopy->GetNumberOfEvents(), 1);
	EXPECT_EQ(pxCopy->GetEvents()[0].m_usMessageBlockID, 9);

	const TriggersBasesW::Bytes aucPlace =
		TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, true), Words({0, Bits(1), Bits(2), Bits(3), Bits(1), 0, 0, 0, Bits(1), 0, 0, 0, Bits(1)})});
	Kelvo_BE_Cursor xPlace(aucPlace.data(), aucPlace.size());
	auto* pxPlaced = new TestPlaced(302, xPlace);
	EXPECT_EQ(pxPlaced->m_xPosition, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(pxPlaced->m_xOrientation.e22, 1.0f);
	EXPECT_EQ(pxPlaced->GetChunkBufferSize(), 8u + 60);
	EXPECT_EQ(Filled(*pxPlaced), aucPlace);
	auto* pxDefault = new TestPlaced(303);
	EXPECT_TRUE(pxDefault->IsActive());
	EXPECT_EQ(pxDefault->m_xOrientation.e11, 1.0f);

	// Another reader's parse: the common head skipped without an entity; version 1 left in place.
	Kelvo_BE_Cursor xParse(aucFilled.data(), aucFilled.size());
	bool bActive = true;
	Kelvo_ServerEntity_Activatable::ParseChunkBuffer(xParse, &bActive, nullptr);
	EXPECT_FALSE(bActive);
	EXPECT_EQ(xParse.Offset(), 4u + 12 + 4) << "version, the common head with one event, active word";
	const TriggersBasesW::Bytes aucOld = TriggersBasesW::TriggerPart(1, g_ausBlocks);
	Kelvo_BE_Cursor xOld(aucOld.data(), aucOld.size());
	Kelvo_ServerEntity_Activatable::ParseChunkBuffer(xOld, &bActive, nullptr);
	EXPECT_EQ(xOld.Offset(), 0u);
}

// The save stream: version 3, the common head, the active word, then the trigger's version 4, blocks
// and padding; restored into a trigger of the other state, the change fires the block it held before.
TEST_F(Kelvo_TriggerBases, TheSaveStreamAndTheRestoresActivation)
{
	TestTrigger* pxSaved = MakeTrigger(300, true, {{7, 9}});
	Kelvo_Chunk_Memory_Stream xOut(64);
	xOut.WriteChunk_Start(0x41424344, 0, 0);
	xOut << u32(300) << u16(0x8037) << u16(0);
	pxSaved->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const TriggersBasesW::Bytes aucStream(xOut.GetBuffer() + 24, xOut.GetBuffer() + xOut.GetPosition());
	EXPECT_EQ(aucStream, TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, true, {{7, 9}}), TriggersBasesW::TriggerPart(4, g_ausBlocks)}));

	auto Restore = [&](TestTrigger& rxInto, const TriggersBasesW::Bytes& aucData) {
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
		rxInto.ReadFromChunkStream(xIn);
		EXPECT_FALSE(xIn.HasReadFailed());
		EXPECT_TRUE(xCursor.AtEnd());
	};
	TestTrigger* pxInactive = MakeTrigger(301, false);
	pxInactive->MessageBlock[0] = 11;
	Restore(*pxInactive, aucStream);
	EXPECT_EQ(Fired(), Seen_t{"11<301"}) << "the activation block held before the restore";
	EXPECT_EQ(pxInactive->m_iResets, 1);
	EXPECT_TRUE(pxInactive->IsActive());
	EXPECT_TRUE(Updates(*pxInactive));
	EXPECT_EQ(pxInactive->MessageBlock[0], 1);
	EXPECT_EQ(pxInactive->GetNumberOfEvents(), 1);

	TestTrigger* pxActive = MakeTrigger(302, true);
	Restore(*pxActive, TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, false), TriggersBasesW::TriggerPart(4, g_ausBlocks)}));
	EXPECT_EQ(Fired(), Seen_t{"2<302"});
	EXPECT_FALSE(Updates(*pxActive));
}

// The client trigger reads the server's head (the word after the version is always the active word)
// and its version-4 part; it fires blocks only when it sends on the client (from its own GUID), yet
// resets on activation and goes on message 2 either way.
TEST_F(Kelvo_TriggerBases, ClientTriggers)
{
	const TriggersBasesW::Bytes aucBuffer = TriggersBasesW::Join({TriggersBasesW::ActivatableHead(3, false, {{1, 1}}), TriggersBasesW::TriggerPart(4, g_ausBlocks)});
	Kelvo_BE_Cursor xCursor(aucBuffer.data(), aucBuffer.size());
	auto* pxClient = new TestClientTrigger(400, xCursor);
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_EQ(pxClient->MessageBlock[4], 5);
	const TriggersBasesW::Bytes aucOld = TriggersBasesW::Join({TriggersBasesW::ActivatableHead(2, true), TriggersBasesW::TriggerPart(4, g_ausBlocks)});
	Kelvo_BE_Cursor xOld(aucOld.data(), aucOld.size());
	EXPECT_TRUE((new TestClientTrigger(401, xOld))->IsActive());

	EXPECT_TRUE(Deliver(*pxClient, 3));
	EXPECT_EQ(pxClient->m_iResets, 1);
	pxClient->m_bTriggered = true;
	Frames(1);
	EXPECT_EQ(Fired(), Seen_t{}) << "not sending on the client";
	pxClient->m_bSends = true;
	Frames(1);
	EXPECT_TRUE(Deliver(*pxClient, 10));
	EXPECT_TRUE(Deliver(*pxClient, 4));
	EXPECT_EQ(Fired(), (Seen_t{"3<400", "5<400", "2<400"}));
	EXPECT_FALSE(Deliver(*pxClient, 77));
	pxClient->m_bSends = false;
	EXPECT_TRUE(Deliver(*pxClient, 2));
	EXPECT_TRUE(pxClient->IsReadyToBeDestroyed());
	EXPECT_EQ(Fired(), Seen_t{});

	// The stream form: version, common head skipped, active word, the trigger's blocks and padding.
	Kelvo_BE_Cursor xStreamCursor(aucBuffer.data(), aucBuffer.size());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xStreamCursor);
	auto* pxRead = new TestClientTrigger(402, xOld);
	pxRead->ReadFromChunkStream(xStream);
	EXPECT_FALSE(xStream.HasReadFailed());
	EXPECT_TRUE(xStreamCursor.AtEnd());
	EXPECT_FALSE(pxRead->IsActive());
	EXPECT_EQ(pxRead->m_iResets, 0) << "no operation is called";
}
