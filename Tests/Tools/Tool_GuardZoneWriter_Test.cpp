// The game's guard-zone, guard-point and game-brain records, checked by hand word by word.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_GuardZoneWriter.h"

namespace
{
std::vector<u8> Words(const std::vector<u32>& auWords)
{
	std::vector<u8> aucOut;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			aucOut.push_back(u8(u >> (8 * i)));
	return aucOut;
}
} // namespace

TEST(Tool_GuardZoneWriterTest, AGuardZoneOfVersion1002AndItsOlderForms)
{
	Tool_GuardZoneWriter::GuardZone xZone;
	xZone.m_xZone.m_xNode.m_afPosition[0] = 2.0f;
	xZone.m_xZone.m_iGuardPoints = 2;
	xZone.m_xZone.m_auGuardPoints = {11, 12};
	xZone.m_xZone.m_fRadius = 8.0f;
	const std::vector<u32> auEngine = {2,			// the engine zone's version
									   1, 0, 0,		// the node's version, its server head: no events
									   0x80040000,	// the node flags: active, valid, no splines
									   0x40000000, 0, 0, // position (2, 0, 0)
									   2, 11, 12,	// guard points
									   0x41000000,	// radius 8
									   0, 0};		// no advanced volumes, none given
	std::vector<u32> auExpected = {1002};
	auExpected.insert(auExpected.end(), auEngine.begin(), auEngine.end());
	for (u32 u : {0x80000000u, 0x40400000u, 0x40C00000u}) // walk; waits 3 and 6
		auExpected.push_back(u);
	EXPECT_EQ(Tool_GuardZoneWriter::GuardZoneRecord(xZone), Words(auExpected));

	xZone.m_uVersion = 1000;
	std::vector<u32> auOld = {1000};
	auOld.insert(auOld.end(), auEngine.begin(), auEngine.end());
	EXPECT_EQ(Tool_GuardZoneWriter::GuardZoneRecord(xZone), Words(auOld));
	xZone.m_uVersion = 2;
	EXPECT_EQ(Tool_GuardZoneWriter::GuardZoneRecord(xZone), Words(auEngine)) << "the engine record alone";
}

TEST(Tool_GuardZoneWriterTest, AGuardPointWithTwoLinks)
{
	Tool_GuardZoneWriter::GuardPoint xPoint;
	xPoint.m_xNode.m_afPosition[2] = -1.0f;
	xPoint.m_afAngles[1] = 0.5f;
	xPoint.m_iLinks = 2;
	xPoint.m_auLinks = {11, 12};
	EXPECT_EQ(Tool_GuardZoneWriter::GuardPointRecord(xPoint), Test_Words({
																 1000,			   // game version
																 0,				   // the oriented node's version
																 1, 0, 0,		   // the node's version and head
																 0x80040000,	   // flags
																 0, 0, 0xBF800000, // position (0, 0, -1)
																 0, 0x3F000000, 0, // angles (0, 0.5, 0)
																 2, 11, 12,		   // links
															 }));
}

TEST(Tool_GuardZoneWriterTest, AGameBrainAsItsActorMadeIt)
{
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_uGuardZone = 4500;
	EXPECT_EQ(Tool_BrainWriter::GameBrainRecord(xBrain), Test_Words({
															 3,					  // game version
															 4, 0x30000000, 0,	  // framework: version, active and registered, no roots
															 999, 4500,			  // start node, guard zone
															 1, 1,				  // knowledge system and its standard part
															 0, 0, 0x3F800000,	  // vision: game and framework versions, modifier 1
															 0, 0, 0x3F800000,	  // hearing
															 0, 0, 0x3F800000,	  // touch
															 0,					  // tactical system
														 }));
}

TEST(Tool_GuardZoneWriterTest, AGameBrainWithItsStacksRoots)
{
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_axRoots = {{1004, 0xA00003ECu}, {5, 0x20000005u}};
	const std::vector<u8> aucRecord = Tool_BrainWriter::GameBrainRecord(xBrain);
	const std::vector<u8> aucHead = Test_Words({3, 4, 0x30000000, 2, 1004, 1, 0xA00003EC, 5, 1, 0x20000005, 999, 999});
	ASSERT_EQ(aucRecord.size(), aucHead.size() + 4 * 12);
	EXPECT_EQ(std::vector<u8>(aucRecord.begin(), aucRecord.begin() + aucHead.size()), aucHead)
		<< "the roots, each its type, version and flags, between the brain's flags and the start node";
}
