// The dialogue and video triggers' parts, checked byte by byte against their layouts.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_MediaEntityWriter.h"

namespace
{
typedef Tool_MediaEntityWriter MediaEntityWriter;
typedef std::vector<u8> Bytes_MediaEntityWriter;
} // namespace

TEST(Tool_MediaEntityWriterTest, ADialogueWithTwoMappingsAndAVideo)
{
	MediaEntityWriter::Dialogue xDialogue;
	xDialogue.m_uEventHash = 0xAABBCCDD;
	xDialogue.m_axMappings = {{0x11, 3001}, {0x22, 3002}};
	xDialogue.m_usMessageBlock = 5;
	EXPECT_EQ(MediaEntityWriter::DialoguePart(xDialogue), Bytes_MediaEntityWriter({0, 0, 0, 1, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 2, // version, event, count
												 0, 0, 0, 0x11, 0, 0, 0x0B, 0xB9,			  // mapping 1
												 0, 0, 0, 0x22, 0, 0, 0x0B, 0xBA,			  // mapping 2
												 0, 5, 0, 0}));								  // block, padding
	EXPECT_EQ(MediaEntityWriter::VideoPart(0x01000000, "intro"), Bytes_MediaEntityWriter({0, 0, 0, 0, 1, 0, 0, 0, 'i', 'n', 't', 'r', 'o', 0, 0, 0}));
	EXPECT_EQ(MediaEntityWriter::VideoPart(0, nullptr), Bytes_MediaEntityWriter({0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0}));
}
