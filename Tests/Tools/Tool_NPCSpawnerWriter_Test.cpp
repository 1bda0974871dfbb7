// The NPC spawner's record bytes, checked by hand: a version-2 spawner with an event row and two
// slots, and the version-0 record without its flags word.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_NPCSpawnerWriter.h"

namespace
{
typedef Tool_NPCSpawnerWriter SW;
} // namespace

TEST(Tool_NPCSpawnerWriterTest, AVersionTwoSpawner)
{
	SW::Spawner xSpawner;
	xSpawner.m_axEvents = {{10018, 1}};
	xSpawner.m_afPosition[0] = 4.0f;
	xSpawner.m_afPosition[1] = -0.5f;
	xSpawner.m_afPosition[2] = 2.0f;
	xSpawner.m_uBaseGuid = 700;
	xSpawner.m_uCount = 2;
	xSpawner.m_auSlots = {701, 702};
	EXPECT_EQ(SW::Record(xSpawner), Test_Words({
										2,			// version
										0, 1,		// the server head: one event row
										0x27220001, // event 10018, block 1
										0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000, // orientation
										0x40800000, 0xBF000000, 0x40000000,					   // position (4, -0.5, 2)
										700,												   // base NPC
										2, 701, 702,										   // slots
										0x40A00000, 0x40400000,								   // timers 5 and 3
										0x40000000,											   // active, timed
									}));
}

TEST(Tool_NPCSpawnerWriterTest, AVersionZeroSpawnerHasNoFlags)
{
	SW::Spawner xSpawner;
	xSpawner.m_uVersion = 0;
	xSpawner.m_fMaxTimer = 1.0f;
	xSpawner.m_fMinTimer = 0.5f;
	EXPECT_EQ(SW::Record(xSpawner), Test_Words({0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 999, 0,
											   0x3F800000, 0x3F000000}));
}
