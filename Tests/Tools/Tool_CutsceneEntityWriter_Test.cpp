// The cutscene controller's record at versions 3, 5 and 7, checked byte by byte against its layout.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_CutsceneEntityWriter.h"

namespace
{
typedef Tool_CutsceneEntityWriter CutsceneEntityWriter;
typedef std::vector<u8> Bytes_CutsceneEntityWriter;
} // namespace

TEST(Tool_CutsceneEntityWriterTest, TheControllerRecordInItsVersions)
{
	CutsceneEntityWriter::Controller x;
	x.m_uVersion = 3;
	x.m_szName = "abc";
	x.m_uStateFlags = 0x90000001;
	x.m_fTimer = 12.5f;
	x.m_uEnabledEvents = 0x5;
	EXPECT_EQ(CutsceneEntityWriter::ControllerRecord(x), Bytes_CutsceneEntityWriter({0, 0, 0, 3,		   // version
											 'a', 'b', 'c', 0,	   // 3 characters and the zero: 4 bytes
											 0x90, 0, 0, 0x01}));  // the state word; no timer, no groups
	x.m_uVersion = 5;
	x.m_szName = "abcd";
	EXPECT_EQ(CutsceneEntityWriter::ControllerRecord(x), Bytes_CutsceneEntityWriter({0, 0, 0, 5,			 // version
											 'a', 'b', 'c', 'd', 0, 0, 0, 0, // 4 characters: 8 bytes
											 0x90, 0, 0, 0x01,		 // state
											 0x41, 0x48, 0, 0,		 // 12.5
											 0, 0, 0, 5}));			 // enabled groups
	x.m_uVersion = 7;
	x.m_szName = nullptr;
	x.m_axEvents = {{2, 0x1234}};
	EXPECT_EQ(CutsceneEntityWriter::ControllerRecord(x), Bytes_CutsceneEntityWriter({0, 0, 0, 7,			// version
											 0, 0, 0, 0, 0, 0, 0, 1, // the server entity's head: version 0, one event
											 0, 2, 0x12, 0x34,		// event 2 sends block 0x1234
											 0, 0xFF, 0xFF, 0,		// no name
											 0x90, 0, 0, 0x01, 0x41, 0x48, 0, 0, 0, 0, 0, 5}));
}
