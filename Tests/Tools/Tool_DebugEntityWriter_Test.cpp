// The console-variable and debug-waypoint records, checked byte by byte against their layouts.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_DebugEntityWriter.h"

namespace
{
typedef Tool_DebugEntityWriter DebugEntityWriter;
typedef std::vector<u8> Bytes_DebugEntityWriter;
} // namespace

TEST(Tool_DebugEntityWriterTest, TheCounterVariableAtVersionOne)
{
	DebugEntityWriter::ConsoleVar xVar;
	xVar.m_xName = "Test.Counter";
	xVar.m_uTrackedGuid = 3010;
	xVar.m_uFlags = 1;
	const Bytes_DebugEntityWriter aucExpected = {
		0, 0, 0, 1,				// version
		0, 0, 0, 0, 0, 0, 0, 0, // the server entity's head: version word, no events
		0, 0, 0, 1,				// an integer
		0, 0, 0, 13,			// the name's length with its zero
		'T', 'e', 's', 't', '.', 'C', 'o', 'u', 'n', 't', 'e', 'r', 0, 0, 0, 0, // the name, padded to 36
		0, 0, 0x0B, 0xC2,		// the tracked GUID
		0, 0, 0, 1};			// elapsed time
	EXPECT_EQ(DebugEntityWriter::ConsoleVarRecord(xVar), aucExpected);
	// Version 0 ends with the name; no name writes a length of 0 and nothing after it.
	xVar.m_iVersion = 0;
	xVar.m_xName.clear();
	EXPECT_EQ(DebugEntityWriter::ConsoleVarRecord(xVar), Bytes_DebugEntityWriter({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(Tool_DebugEntityWriterTest, AWaypointOfVersionEleven)
{
	DebugEntityWriter::Waypoint xWaypoint;
	xWaypoint.m_afColour[1] = 0.0f;
	xWaypoint.m_xPosition = Kelvo_Vector_3(1.0f, 2.0f, 3.0f);
	xWaypoint.m_xTitle = "WP";
	xWaypoint.m_uShape = 0x12345678;
	const Bytes_DebugEntityWriter aucExpected = {
		0, 0, 0, 11,													  // version
		0xBF, 0x80, 0, 0,												  // display time -1
		0x43, 0x7F, 0, 0, 0, 0, 0, 0, 0x43, 0x7F, 0, 0,				  // colour 255, 0, 255
		0, 0, 0, 0, 0, 0, 0, 1,											  // title not always shown, radius triggering
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0,				  // position
		0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,						  // orientation, row 1
		0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0,						  // row 2
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,						  // row 3
		'W', 'P', 0, 0,													  // title
		'T', 'e', 'x', 't', 0, 0, 0, 0,									  // line 0
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // lines 1 to 7 empty
		0x12, 0x34, 0x56, 0x78,											  // shape
		0x40, 0xA0, 0, 0,												  // radius 5
		0, 0, 0, 1};													  // line of sight
	EXPECT_EQ(DebugEntityWriter::WaypointPart(xWaypoint), aucExpected);
}
