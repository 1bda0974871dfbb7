// The trigger writer's records, one per class, checked by hand against the layouts.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_TriggerWriter TriggerWriter;
typedef std::vector<u8> Bytes_TriggerWriter;
} // namespace

// Fills one structure for each kind of record, then compares the writer's bytes with a table
// written by hand. Numbers are big-endian, and the floats are exact in binary, so their bytes can
// be worked out by hand: 0.25 is 3E 80 00 00 and 1.5 is 3F C0 00 00.
TEST(Tool_TriggerWriterTest, ARecordOfEachClassInItsLayout)
{
	TriggerWriter::Logic xLogic;
	xLogic.m_uType = 2;
	xLogic.m_usOn = 5;
	xLogic.m_usOff = 6;
	// The second word's top bit marks the input as on; it comes out as the bytes 80 00 00 00.
	xLogic.m_axInputs = {{0xA, 0x80000000u}};
	TriggerWriter::Counted xCounted;
	xCounted.m_iCounter = 3;
	// The first two numbers take a word each and the last two a half each, and a zero word follows
	// them: 16 bytes after the count.
	xCounted.m_axBlocks = {{0xC2, 2, 7, 0x8000}};
	TriggerWriter::Splitter xSplitter;
	xSplitter.m_uFlags = 0xC;
	xSplitter.m_axOutputs = {{3, 0x8000, 1, 0.5f}};
	xSplitter.m_fMinDelay = 0.25f;
	xSplitter.m_fMaxDelay = 0.5f;
	xSplitter.m_uNextOutput = 1;
	TriggerWriter::Time xTime;
	xTime.m_fTime = 2.0f;
	xTime.m_fRemaining = 1.5f;
	xTime.m_uFlags = 1;
	TriggerWriter::Timeline xTimeline;
	xTimeline.m_fTimer = 0.5f;
	xTimeline.m_axEntries = {{1, 1.0f, 8, 0x8000}};
	xTimeline.m_uFlags = 1;
	TriggerWriter::Clock xClock;
	xClock.m_iTriggerType = 9;
	// The flag takes one byte, and three zero bytes after it keep the next float on a word
	// boundary.
	xClock.m_bIncludeHourCount = true;
	xClock.m_fRepeatDelay = 0.5f;
	xClock.m_fTimeBetweenRepeats = 0.25f;
	xClock.m_iHour = 12;
	xClock.m_iMinute = 30;
	xClock.m_uHourHand = 8;
	xClock.m_uMinuteHand = 9;
	// The six blocks get the values 1 to 6, all different, so a swapped or dropped one shows in
	// the bytes.
	for (u16 i = 0; i < 6; ++i)
		xClock.m_ausBlocks[i] = u16(i + 1);
	TriggerWriter::Proxy xProxy;
	xProxy.m_iTargetClass = 13;
	// Both members are above 255, so their bytes also prove the order within a word: 301 is 01 2D
	// and 302 is 01 2E.
	xProxy.m_auMembers = {301, 302};
	TriggerWriter::Template xTemplate;
	xTemplate.m_uMaster = 1;
	// A half such as this 10 is followed by two zero bytes, so the output count after it starts on
	// a word boundary.
	xTemplate.m_axInputs = {{0x77, 10}};
	xTemplate.m_axOutputs = {{0x78, 11}};

	// The writers run while this table is built, so the structures above must be complete before
	// it.
	const struct
	{
		const char* m_szRecord;
		Bytes_TriggerWriter m_aucWritten, m_aucExpected;
	} axCases[] = {
		{"activatable head and trigger part", TriggerWriter::Join({TriggerWriter::ActivatableHead(3, true, {{1, 2}}), TriggerWriter::TriggerPart(4, {0, 1, 2, 3, 4})}),
		 {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0, 1, // version, head (event 1, block 2), active
		  0, 0, 0, 4, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0}},		   // version, five blocks, padding
		{"logic", TriggerWriter::LogicRecord(xLogic, false),
		 {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,		  // activatable: version, empty head, inactive
		  0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 5, 0, 6, 0, 0, 0, 1, // version, XOR, one input, on 5, off 6, flags
		  0, 0, 0, 0x0A, 0x80, 0, 0, 0, 0, 0, 0, 0}},				  // input 0xA on, no extra bytes
		{"counted", TriggerWriter::CountedPart(xCounted),
		 {0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xC2, 0, 0, 0, 2, 0, 7, 0x80, 0, 0, 0, 0, 0}},
		{"splitter", TriggerWriter::SplitterPart(xSplitter),
		 {0, 0, 0, 6, 0, 0, 0, 0x0C, 0, 0, 0, 1, 0, 3, 0x80, 0, 0, 0, 0, 1, 0x3F, 0, 0, 0, // output with its timer
		  0x3E, 0x80, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
		{"time", TriggerWriter::TimePart(xTime), {0, 0, 0, 4, 0x40, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0, 0, 0, 1}},
		{"timeline", TriggerWriter::TimelinePart(xTimeline),
		 {0, 0, 0, 1, 0x3F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0, 8, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
		{"clock", TriggerWriter::ClockPart(xClock),
		 {0, 0, 0, 1, 0, 0, 0, 9, 1, 0, 0, 0, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0, 0, 0, 0, 12, 0, 0, 0, 30, 0, 0, 0, 0,
		  0, 0, 0, 8, 0, 0, 0, 9, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}},
		{"proxy", TriggerWriter::ProxyRecord(xProxy),
		 {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0, 2, 0, 0, 0x01, 0x2D, 0, 0, 0x01, 0x2E}},
		{"template", TriggerWriter::TemplateRecord(xTemplate),
		 {0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x77, 0, 10, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x78, 0, 11, 0, 0,
		  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
	};
	// A mismatch doesn't end the loop, and the label tells which record differs.
	for (const auto& rxCase : axCases)
		EXPECT_EQ(rxCase.m_aucWritten, rxCase.m_aucExpected) << rxCase.m_szRecord;
}

// The older versions' parts: version-1 data starts with the trigger's version, versions 1 and 2 hold
// four blocks, version 1 the active word.
TEST(Tool_TriggerWriterTest, OldTriggerParts)
{
	EXPECT_TRUE(TriggerWriter::ActivatableHead(1, true).empty());
	// Version 2's head is eight bytes, with no active word after the empty event list, unlike
	// version 3's.
	EXPECT_EQ(TriggerWriter::ActivatableHead(2, false), (Bytes_TriggerWriter{0, 0, 0, 2, 0, 0, 0, 0}));
	// Four halves fill two words, so the padding that five blocks need is absent.
	EXPECT_EQ(TriggerWriter::TriggerPart(2, {1, 2, 3, 4}), (Bytes_TriggerWriter{0, 0, 0, 2, 0, 1, 0, 2, 0, 3, 0, 4}));
	EXPECT_EQ(TriggerWriter::TriggerPart(1, {1, 2, 3, 4}, false), (Bytes_TriggerWriter{0, 0, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0}));
}
