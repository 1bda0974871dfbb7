// The logic, counted and splitter triggers, made by the factory from records of the fixture writer:
// their messages in sequences, their records in every version and their saves.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LogicTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_SplitterBlock.h"

namespace
{
// Each test fills a writer struct, turns it into record bytes, has Make build the entity from
// them, sends it messages with Deliver and compares what Fired returns with the expected blocks
// and sender. A read of Fired covers only what was sent since the previous read, so the order of
// reads matters. Where a test reuses a GUID, it first destroys the earlier entity with message 2
// and flushes the destroy list. Save and size checks compare the entity's output with a record
// built by the same writer.
typedef Kelvo_TriggerTest::Seen_t Seen_t;
typedef Kelvo_TriggerTest::W TriggersLogicW;

// Top bit of a logic input's flags: the input is switched on. The bits below it are separate data.
constexpr u32 kuOn = 0x80000000u;

class Kelvo_LogicCountedSplitter : public Kelvo_TriggerTest
{
protected:
	static TriggersLogicW::Bytes Activatable(bool bActive = true) { return TriggersLogicW::ActivatableHead(3, bActive); }
	// Blocks 1 to 5 for activation, deactivation, trigger, destruction and untrigger.
	static TriggersLogicW::Bytes Trigger(bool bActive = true)
	{
		return TriggersLogicW::Join({TriggersLogicW::ActivatableHead(3, bActive), TriggersLogicW::TriggerPart(4, {1, 2, 3, 4, 5})});
	}
	// The GUID is fixed at 310, so a test that wants a second counted trigger must destroy this
	// one first or call Make with another GUID.
	Kelvo_ServerEntity_CountedTrigger* Counted(const TriggersLogicW::Counted& rxCounted, bool bActive = true)
	{
		return Make<Kelvo_ServerEntity_CountedTrigger>(310, 13, TriggersLogicW::Join({Trigger(bActive), TriggersLogicW::CountedPart(rxCounted)}));
	}
	Kelvo_ServerEntity_SplitterBlock* Splitter(const TriggersLogicW::Splitter& rxSplitter)
	{
		return Make<Kelvo_ServerEntity_SplitterBlock>(320, 11, TriggersLogicW::Join({Activatable(), TriggersLogicW::SplitterPart(rxSplitter)}));
	}
	// Stream bytes of the entity's save.
	static TriggersLogicW::Bytes Saved(const Kelvo_Entity_Server& rxEntity)
	{
		Kelvo_Chunk_Memory_Stream xOut(64);
		rxEntity.WriteToChunkStream(xOut);
		// Only the bytes up to the write position belong to the save, so the comparison does not
		// depend on how large the buffer is.
		return TriggersLogicW::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}
};

// One message of a sequence; the payload stays empty for messages sent without data.
struct Step
{
	u16 m_usID;
	std::vector<u8> m_aucPayload;
};
} // namespace

// AND, OR, XOR, another type and no inputs, firing on change and on message 5, inactive or not.
TEST_F(Kelvo_LogicCountedSplitter, LogicTriggerSequences)
{
	// Message 20 switches on the input whose ID is in the payload, 21 switches it off.
	const Step On1{20, Words({1})}, On2{20, Words({2})}, On3{20, Words({3})}, Off1{21, Words({1})}, Off2{21, Words({2})},
		Five{5, {}};
	// Blocks fire when the result changes, not on every input message. OR shows it: On1 makes it
	// true and fires 6, On2 and Off1 leave it true, Off2 makes it false and fires 7. XOR is
	// parity: one input on gives 6, two give 7, three give 6, and message 5 then repeats the
	// present result with another 6.
	const struct
	{
		const char* m_szCase;
		u32 m_uType, m_uFlags;
		u32 m_uInputs;
		bool m_bActive;
		std::vector<Step> m_axSteps;
		// The list does not own its values; they live as long as the table because they are
		// written in its own braces.
		std::initializer_list<u32> m_auFired;
	} axCases[] = {
		{"AND: A, then B, then A off", 0, 1, 2, true, {On1, On2, Off1}, {6, 7}},
		{"OR", 1, 1, 2, true, {On1, On2, Off1, Off2}, {6, 7}},
		{"XOR of three switched on one by one, then 5", 2, 1, 3, true, {On1, On2, On3, Five}, {6, 7, 6, 6}},
		{"type 3 is always false", 3, 1, 1, true, {On1, Five}, {7}},
		{"no inputs: 5 fires the off block", 0, 1, 0, true, {On1, Five}, {7}},
		{"flag bit 0 clear: only 5", 0, 0, 1, true, {On1, Off1, On1, Five}, {6}},
		{"an unknown input", 1, 1, 1, true, {{20, Words({9})}}, {}},
		{"inactive: inputs change, nothing fires; activated, 5 fires", 0, 1, 1, false, {On1, Five, {3, {}}, Five}, {6}},
	};
	// Raised before each Make, so every case has its own sender GUID and the triggers of earlier
	// cases can stay alive.
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		TriggersLogicW::Logic xLogic;
		xLogic.m_uType = rxCase.m_uType;
		xLogic.m_uFlags = rxCase.m_uFlags;
		xLogic.m_usOn = 6;
		xLogic.m_usOff = 7;
		// Inputs get the IDs 1 to m_uInputs and start switched off; ID 9 of the unknown-input case
		// is therefore never among them.
		for (u32 i = 1; i <= rxCase.m_uInputs; ++i)
			xLogic.m_axInputs.push_back({i, 0});
		auto* pxLogic = Make<Kelvo_ServerEntity_LogicTrigger>(++uGuid, 38, TriggersLogicW::LogicRecord(xLogic, rxCase.m_bActive));
		ASSERT_NE(pxLogic, nullptr) << rxCase.m_szCase;
		// The message counts as handled even when the input is unknown or the trigger is inactive.
		for (const Step& rxStep : rxCase.m_axSteps)
			EXPECT_TRUE(Deliver(*pxLogic, rxStep.m_usID, rxStep.m_aucPayload)) << rxCase.m_szCase;
		EXPECT_EQ(Fired(), From(uGuid, rxCase.m_auFired)) << rxCase.m_szCase;
	}
}

// Version 1 keeps flag bit 0 set; the record is the save (stream form), which replaces the inputs;
// one read inactive switches the trigger off.
TEST_F(Kelvo_LogicCountedSplitter, LogicRecordsAndSave)
{
	TriggersLogicW::Logic xOld;
	xOld.m_iVersion = 1;
	// Written as 0 but expected back as 1, which shows that the version and not the stored value
	// decides the bit.
	xOld.m_uFlags = 0;
	xOld.m_usOn = 6;
	// Input 2 starts switched on and carries low bits 5, which the save below must still hold.
	xOld.m_axInputs = {{1, 0}, {2, kuOn | 5}};
	xOld.m_uExtraBytes = 3;
	auto* pxLogic = Make<Kelvo_ServerEntity_LogicTrigger>(301, 38, TriggersLogicW::LogicRecord(xOld, true, {{7, 9}}));
	ASSERT_NE(pxLogic, nullptr);
	EXPECT_FALSE(pxLogic->IsFilledFromChunkBuffer());
	EXPECT_EQ(pxLogic->m_uLogicFlags, 1u);
	EXPECT_EQ(pxLogic->GetNumberOfEvents(), 1);
	Deliver(*pxLogic, 20, Words({1}));
	EXPECT_EQ(Fired(), From(301, {6}));

	// The expected save is the old record brought up to the present state: new version, flag bit 0
	// set, input 1 on because of message 20, and the extra bytes dropped.
	TriggersLogicW::Logic xNow = xOld;
	xNow.m_iVersion = 2;
	xNow.m_uFlags = 1;
	xNow.m_axInputs[0].m_uFlags = kuOn;
	xNow.m_uExtraBytes = 0;
	EXPECT_EQ(Saved(*pxLogic), TriggersLogicW::LogicRecord(xNow, true, {{7, 9}}));

	xNow.m_axInputs = {{4, 0}};
	const TriggersLogicW::Bytes aucSave = TriggersLogicW::LogicRecord(xNow, false);
	Kelvo_BE_Cursor xCursor(aucSave.data(), aucSave.size());
	Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
	pxLogic->ReadFromChunkStream(xIn);
	// Reading has to consume the record exactly; a leftover would shift whatever follows in a
	// stream.
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_FALSE(pxLogic->IsActive());
	ASSERT_EQ(pxLogic->m_uNumberOfInputs, 1u);
	EXPECT_EQ(pxLogic->m_pxInputs[0].m_uHashID, 4u);
}

// Thresholds 2 and 4 crossed upwards by 5, 48 and 86; 86 below 0; 51 lowering a threshold past the
// count; 49 and 50; 10 and 14; retriggerable or not; nothing while inactive, and activation keeps
// the count.
TEST_F(Kelvo_LogicCountedSplitter, CountedTriggerSequences)
{
	// 0x8000 marks a block as switched on, and 0x4000 lets it fire again on a later climb.
	const u16 usOnce = 0x8000, usAgain = 0x8000 | 0x4000;
	const Step Five{5, {}}, Ten{10, {}};
	// A block fires when the count goes from below its threshold to it or above. Retriggerable
	// case: 5, 5 gives 2 and fires 6; 10, 5 goes 1, 2 and fires 6 again; 48 sets 0, then 86 adds 4
	// and passes both thresholds, firing 6 and 7. Without 0x4000 block 6 is already spent, so the
	// same steps give just 6 and 7.
	const struct
	{
		const char* m_szCase;
		u16 m_usFlags;
		bool m_bActive;
		std::vector<Step> m_axSteps;
		std::initializer_list<u32> m_auFired;
		s32 m_iCount;
	} axCases[] = {
		{"5, 5, 48 with 5, 48 with 1", usOnce, true, {Five, Five, {48, Words({5})}, {48, Words({1})}}, {6, 7}, 1},
		{"not retriggerable: once", usOnce, true, {Five, Five, Ten, Five, {48, Words({0})}, {86, Words({4})}}, {6, 7}, 4},
		{"retriggerable: every climb", usAgain, true, {Five, Five, Ten, Five, {48, Words({0})}, {86, Words({4})}},
		 {6, 6, 6, 7}, 4},
		{"86 with -10 on 3", usOnce, true, {{48, Words({3})}, {86, Words({u32(-10)})}}, {6}, 0},
		{"10 and 14 never go below 0", usOnce, true, {Ten, Five, {14, {}}, Ten, Five}, {}, 1},
		{"51 lowers 4 to 2 below the count", usOnce, true, {{49, Words({0xB})}, {48, Words({3})}, {51, Words({0xB, 5})},
		  {51, Words({0xB, 2})}}, {6, 7}, 3},
		{"50 switches a block off, 49 on again", usAgain, true, {{50, Words({0xA})}, Five, Five, {49, Words({0xA})}, Ten, Five},
		 {6}, 2},
		{"inactive, then activated: the count kept", usOnce, false, {Five, {48, Words({1})}, {3, {}}, Five}, {1, 6}, 2},
	};
	for (const auto& rxCase : axCases)
	{
		TriggersLogicW::Counted xCounted;
		// Hash 0xA has threshold 2 and fires 6, hash 0xB has threshold 4 and fires 7.
		xCounted.m_axBlocks = {{0xA, 2, 6, rxCase.m_usFlags}, {0xB, 4, 7, rxCase.m_usFlags}};
		auto* pxCounted = Counted(xCounted, rxCase.m_bActive);
		ASSERT_NE(pxCounted, nullptr) << rxCase.m_szCase;
		for (const Step& rxStep : rxCase.m_axSteps)
			EXPECT_TRUE(Deliver(*pxCounted, rxStep.m_usID, rxStep.m_aucPayload)) << rxCase.m_szCase;
		EXPECT_EQ(Fired(), From(310, rxCase.m_auFired)) << rxCase.m_szCase;
		EXPECT_EQ(pxCounted->m_iCounter, rxCase.m_iCount) << rxCase.m_szCase;
		// Every case uses GUID 310 again, so the trigger has to be gone before the next one is
		// made. The read in between discards anything its destruction sent, which would otherwise
		// show up in the next case.
		Deliver(*pxCounted, 2);
		Fired();
		Kelvo_Entity_System::FlushDestroyList();
	}
}

// Versions 0 and 1 make one block from the trigger's own trigger block; version 2 is written back
// whole, its size the trigger's plus 16 and 12 a block.
TEST_F(Kelvo_LogicCountedSplitter, CountedRecords)
{
	TriggersLogicW::Counted xOld;
	xOld.m_iVersion = 1;
	xOld.m_iThreshold = 3;
	xOld.m_iToGo = 1;
	auto* pxOld = Counted(xOld);
	ASSERT_NE(pxOld, nullptr);
	// The old form stores how many are still to go: threshold 3 minus 1 left gives a count of 2.
	EXPECT_EQ(pxOld->m_iCounter, 2);
	// The block has moved into the counted block made from it; left here as well, it could be sent
	// twice.
	EXPECT_EQ(pxOld->MessageBlock[Kelvo_ServerEntity_Trigger::BLOCK_TRIGGER], 0xFFFF);
	Deliver(*pxOld, 5);
	Deliver(*pxOld, 5);
	EXPECT_EQ(Fired(), From(310, {3})) << "the old trigger block, once the threshold is reached";
	// The count stands at 4, so two steps down are needed to get below the threshold of 3 before
	// the next 5 can cross it again.
	Deliver(*pxOld, 10);
	Deliver(*pxOld, 10);
	Deliver(*pxOld, 5);
	EXPECT_EQ(Fired(), From(310, {3})) << "retriggerable";

	TriggersLogicW::Counted xNew;
	xNew.m_iCounter = 5;
	xNew.m_axBlocks = {{0xA, 2, 6, 0x8000}, {0xB, 4, 7, 0x4000}};
	xNew.m_uExtraBytes = 2;
	const TriggersLogicW::Bytes aucRecord = TriggersLogicW::Join({Trigger(), TriggersLogicW::CountedPart(xNew)});
	auto* pxNew = Make<Kelvo_ServerEntity_CountedTrigger>(311, 13, aucRecord);
	ASSERT_NE(pxNew, nullptr);
	// The last 24 are two blocks of 12; the 2 extra bytes of the record are not kept.
	EXPECT_EQ(pxNew->GetChunkBufferSize(), 8u + 24 + 16 + 24);
	xNew.m_uExtraBytes = 0;
	EXPECT_EQ(Filled(*pxNew), TriggersLogicW::Join({Trigger(), TriggersLogicW::CountedPart(xNew)}));

	TriggersLogicW::Counted xZero;
	xZero.m_iVersion = 0;
	xZero.m_iThreshold = 1;
	auto* pxZero = Make<Kelvo_ServerEntity_CountedTrigger>(312, 13, TriggersLogicW::Join({Trigger(), TriggersLogicW::CountedPart(xZero)}));
	ASSERT_NE(pxZero, nullptr);
	EXPECT_EQ(pxZero->m_iCounter, 0);
	Deliver(*pxZero, 5);
	EXPECT_EQ(Fired(), From(312, {3}));
}

// Sequential over outputs 0 to 2 with 1 off: 0, 2, 0, 2; all, one-shot; 6 and 7 with an index out of
// range ignored.
TEST_F(Kelvo_LogicCountedSplitter, SplitterSequentialAllAndOneShot)
{
	TriggersLogicW::Splitter xSequential;
	// Bit 0x1 alone picks at random; with 0x8 set as well the outputs go in turn.
	xSequential.m_uFlags = 0x8 | 0x1;
	xSequential.m_axOutputs = {{6, 0x8000, 1}, {7, 0, 1}, {8, 0x8000, 1}};
	auto* pxSplitter = Splitter(xSequential);
	ASSERT_NE(pxSplitter, nullptr);
	EXPECT_FALSE(Updates(*pxSplitter)) << "no timers of its own: off the updateable list";
	for (int i = 0; i < 4; ++i)
		Deliver(*pxSplitter, 5);
	EXPECT_EQ(Fired(), From(320, {6, 8, 6, 8}));
	EXPECT_TRUE(Deliver(*pxSplitter, 6, Words({1})));
	EXPECT_TRUE(Deliver(*pxSplitter, 7, Words({3})));
	// Output 1 is now on and output 0 off, so the next three triggers run 1, 2, 1 and leave 2 as
	// the next output.
	EXPECT_TRUE(Deliver(*pxSplitter, 7, Words({0})));
	Deliver(*pxSplitter, 5);
	Deliver(*pxSplitter, 5);
	Deliver(*pxSplitter, 5);
	EXPECT_EQ(Fired(), From(320, {7, 8, 7}));
	EXPECT_EQ(pxSplitter->m_uNextOutputToTrigger, 2u);
	Deliver(*pxSplitter, 2);
	Kelvo_Entity_System::FlushDestroyList();

	TriggersLogicW::Splitter xAll;
	// With neither 0x8 nor 0x1, one trigger fires every output that is on; 0x2 makes them
	// one-shot.
	xAll.m_uFlags = 0x2;
	xAll.m_axOutputs = {{6, 0x8000, 0}, {7, 0, 0}, {8, 0x8000, 0}};
	pxSplitter = Splitter(xAll);
	Deliver(*pxSplitter, 5);
	Deliver(*pxSplitter, 5);
	EXPECT_EQ(Fired(), From(320, {6, 8})) << "one-shot outputs switch themselves off";
	EXPECT_FALSE(pxSplitter->m_pxOutputs[0].IsActive());
}

// Random by weight over the shared generator: with active weights 1 and 3, remainders 1 to 3 pick the
// second output; a total of 0 fires nothing and draws nothing.
TEST_F(Kelvo_LogicCountedSplitter, SplitterRandomByWeight)
{
	Kelvo_Random::s_xSharedGenerator.Seed(0x1234, 0x5678);
	TriggersLogicW::Splitter xRandom;
	xRandom.m_uFlags = 0x1;
	// The output of weight 100 is switched off and must not count: the total is 1 + 3 = 4, not
	// 104.
	xRandom.m_axOutputs = {{6, 0x8000, 1}, {9, 0, 100}, {7, 0x8000, 3}};
	auto* pxSplitter = Splitter(xRandom);
	ASSERT_NE(pxSplitter, nullptr);
	// Copied after the splitter is made and before the first trigger, so both generators start at
	// the same point and the copy predicts each draw.
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	Seen_t axExpected;
	for (int i = 0; i < 40; ++i)
	{
		Deliver(*pxSplitter, 5);
		axExpected.push_back(xCopy.Next() % 4 == 0 ? "6<320" : "7<320");
	}
	const Seen_t axFired = Fired();
	EXPECT_EQ(axFired, axExpected);
	// Both outputs must turn up in the 40 draws, or the comparison above would leave one branch
	// untested.
	EXPECT_NE(std::count(axFired.begin(), axFired.end(), "6<320"), 0);
	EXPECT_NE(std::count(axFired.begin(), axFired.end(), "7<320"), 0);

	pxSplitter->m_pxOutputs[0].m_uWeight = pxSplitter->m_pxOutputs[2].m_uWeight = 0;
	Deliver(*pxSplitter, 5);
	EXPECT_EQ(Fired(), Seen_t{});
	// The two generators still agree, so the trigger with total weight 0 took no number.
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.Next(), xCopy.Next());
}

// Delays of 0.5 s on its own timers: the output fires in the frame in which 0.5 s have passed, a
// second trigger meanwhile does not restart it, 7 and deactivation cancel countdowns; on the static
// queue (0x100) the splitter keeps no timers and the queue fires it.
TEST_F(Kelvo_LogicCountedSplitter, SplitterDelays)
{
	TriggersLogicW::Splitter xDelayed;
	xDelayed.m_uFlags = 0x4;
	// Equal limits leave no room for a random delay, so the frame of firing is known.
	xDelayed.m_fMinDelay = xDelayed.m_fMaxDelay = 0.5f;
	xDelayed.m_axOutputs = {{6, 0x8000, 0}, {7, 0x8000, 0}};
	auto* pxSplitter = Splitter(xDelayed);
	ASSERT_NE(pxSplitter, nullptr);
	ASSERT_TRUE(pxSplitter->KeepsOwnTimers());
	EXPECT_TRUE(Updates(*pxSplitter));
	Deliver(*pxSplitter, 5);
	Frames(1);
	// Sent at 0.25 s; if it restarted the countdown, the outputs would fire at 0.75 s instead of
	// 0.5 s.
	Deliver(*pxSplitter, 5);
	EXPECT_EQ(Fired(), Seen_t{});
	Frames(1);
	EXPECT_EQ(Fired(), From(320, {6, 7})) << "at 0.5 s";
	Frames(2);
	EXPECT_EQ(Fired(), Seen_t{});

	Deliver(*pxSplitter, 5);
	Deliver(*pxSplitter, 7, Words({0}));
	Frames(2);
	EXPECT_EQ(Fired(), From(320, {7})) << "7 cancels output 0's countdown";
	Deliver(*pxSplitter, 6, Words({0}));
	Deliver(*pxSplitter, 5);
	Deliver(*pxSplitter, 4);
	// Activated again before the 0.5 s are over, so the silence shows that the countdowns were
	// dropped and not merely held back while inactive.
	Deliver(*pxSplitter, 3);
	Frames(3);
	EXPECT_EQ(Fired(), Seen_t{}) << "deactivation cancels every countdown";
	// Each output takes 12 bytes here, its timer included; on the static queue below it takes 8.
	EXPECT_EQ(pxSplitter->GetChunkBufferSize(), 8u + 8 + 28 + 24);
	xDelayed.m_axOutputs = {{6, 0x8000, 0, 0.0f}, {7, 0x8000, 0, 0.0f}};
	EXPECT_EQ(Filled(*pxSplitter), TriggersLogicW::Join({Activatable(), TriggersLogicW::SplitterPart(xDelayed)}));
	Deliver(*pxSplitter, 2);
	Kelvo_Entity_System::FlushDestroyList();

	xDelayed.m_uFlags = 0x4 | 0x100;
	pxSplitter = Splitter(xDelayed);
	ASSERT_NE(pxSplitter, nullptr);
	EXPECT_EQ(pxSplitter->m_pfOutputTimers, nullptr);
	EXPECT_FALSE(Updates(*pxSplitter));
	Deliver(*pxSplitter, 5);
	Frames(1);
	EXPECT_EQ(Fired(), Seen_t{});
	Frames(1);
	Seen_t axQueued = Fired();
	std::sort(axQueued.begin(), axQueued.end());
	EXPECT_EQ(axQueued, From(320, {6, 7})) << "queued (equal delays in the queue's own order)";
	EXPECT_EQ(pxSplitter->GetChunkBufferSize(), 8u + 8 + 28 + 16);
}

// Versions 0 to 2 lose the random and one-shot flags, 0 and 1 keep only the output's top bit; from
// 3 the delays, from 4 the next output, from 5 the extra bytes.
TEST_F(Kelvo_LogicCountedSplitter, SplitterRecordsOfEveryVersion)
{
	for (s32 iVersion = 0; iVersion <= 6; ++iVersion)
	{
		TriggersLogicW::Splitter xSplitter;
		xSplitter.m_iVersion = iVersion;
		xSplitter.m_uFlags = 0x8 | 0x4 | 0x2 | 0x1;
		xSplitter.m_axOutputs = {{6, 0x8000 | 0x0123, 5, 0.75f}};
		xSplitter.m_fMinDelay = 0.25f;
		xSplitter.m_fMaxDelay = 1.0f;
		// Differs from the 0 expected of older versions, so the check can tell a value that was
		// read from one that was not.
		xSplitter.m_uNextOutput = 1;
		xSplitter.m_uExtraBytes = 5;
		// The entities of earlier versions stay alive, so each version needs its own GUID.
		auto* pxSplitter = Make<Kelvo_ServerEntity_SplitterBlock>(u32(330 + iVersion), 11,
																  TriggersLogicW::Join({Activatable(), TriggersLogicW::SplitterPart(xSplitter)}));
		ASSERT_NE(pxSplitter, nullptr) << iVersion;
		// 0xF without the random bit 0x1 and the one-shot bit 0x2 is 0xC.
		EXPECT_EQ(pxSplitter->m_uSplitterFlags, iVersion <= 2 ? 0xCu : 0xFu) << iVersion;
		EXPECT_EQ(pxSplitter->m_pxOutputs[0].m_usFlags, iVersion <= 1 ? 0x8000 : 0x8123) << iVersion;
		EXPECT_EQ(pxSplitter->m_pfOutputTimers[0], 0.75f) << iVersion;
		EXPECT_EQ(pxSplitter->m_fOutputMaxDelayTime, iVersion >= 3 ? 1.0f : 0.0f) << iVersion;
		EXPECT_EQ(pxSplitter->m_uNextOutputToTrigger, iVersion >= 4 ? 1u : 0u) << iVersion;
	}
}
