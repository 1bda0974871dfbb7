// The dialogue chunk writer: a version-4 event with a message block and two items, and a version-2
// line with its text, pinned to hand-checked bytes.
#include <gtest/gtest.h>

#include <functional>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"

namespace
{
typedef Tool_DialogueChunkWriter DialogueChunkWriter;

std::vector<u8> Chunk(const std::function<void(Tool_ChunkWriter&)>& fnWrite)
{
	Tool_ChunkWriter x;
	fnWrite(x);
	return x.Body();
}
} // namespace

TEST(Tool_DialogueChunkWriter, AVersion4EventHasItsMessagesBeforeItsUnalignedItems)
{
	DialogueChunkWriter::Event x;
	x.m_xName = "ev";
	x.m_iPlaybackType = 1, x.m_fReplayDelay = 0.5f, x.m_ucProbability = 100, x.m_cPriority = -2, x.m_bGlobal = true;
	x.m_axMessages = {{7, "m", 6, {}}};
	x.m_uInitialMessage = 7, x.m_uFinalMessage = 8;
	x.m_axItems = {{0xA1A2A3A4, 0, 0.5f, 3, 1, 2, "a"}, {0xB1B2B3B4, 1, 1.0f, 0, 0, 0, ""}};
	const std::vector<u8> aucExpected = {
		'V', 'E', 'L', 'D', 0, 0, 0, 125, 0, 0, 0, 4, 0, 0, 0, 0, // header: reversed ID, size, version, flags
		'e', 'v', 0, 0,											   // name
		0, 0, 0, 1,												   // one-by-one
		0x3F, 0, 0, 0,											   // replay delay 0.5
		100, 0xFE, 1,											   // probability, priority -2, global
		0, 0, 0, 1,												   // one message
		0, 0, 0, 7, 'm', 0, 0, 0,								   // its identifier and name
		0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0,			   // its block: format 6, no flags, none
		0, 0, 0, 7, 0, 0, 0, 8,									   // initial and final messages
		0, 0, 0, 2,												   // two items
		0xA1, 0xA2, 0xA3, 0xA4, 0, 0, 0, 0, 0x3F, 0, 0, 0, 3,	   // a line, delay 0.5, weight 3
		0, 0, 0, 1, 0, 0, 0, 2, 'a', 0, 0, 0,					   // start 1, end 2, its name
		0xB1, 0xB2, 0xB3, 0xB4, 0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0,  // an event, delay 1, weight 0
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,						   // no start or end, empty name
		0, 0, 0, 0,												   // the empty trailing name
	};
	EXPECT_EQ(Chunk([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteEvent(w, x); }), aucExpected);
}

TEST(Tool_DialogueChunkWriter, AVersion2LineCountsItsTextWithTheClosingZero)
{
	DialogueChunkWriter::Line x;
	x.m_xName = "hi";
	x.m_uCharacter = 0x11223344, x.m_uTemplateHash = 0x55667788, x.m_uSoundHash = 0x99AABBCC;
	x.m_uAnimation = 0x01020304, x.m_fLength = 2.5f, x.m_xText = u"Ok";
	const std::vector<u8> aucExpected = {
		'N', 'L', 'L', 'D', 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 0, // header
		'h', 'i', 0, 0,										  // name
		0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,		  // character, template
		0x99, 0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03, 0x04,		  // sound, animation
		0x40, 0x20, 0, 0,									  // length 2.5
		0, 0, 0, 3, 0, 'O', 0, 'k', 0, 0,					  // three characters, the zero among them
	};
	EXPECT_EQ(Chunk([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, x); }), aucExpected);
}
