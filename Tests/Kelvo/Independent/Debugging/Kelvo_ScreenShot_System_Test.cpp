// The hi-res screenshot settings through their console commands, and the sample pattern they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_Console.h"

// Drives the screenshot settings by running console commands as text and comparing the printed
// lines, then checks the static fields those commands change. The sample pattern is judged by its
// geometry, through a helper that measures the closest pair and tests the bounds, so no exact
// sample positions are expected. The settings are static and outlive a single test, so tests that
// write them directly put a fixed value back at the end. The last test covers the debug trigger
// switches in the same way.
typedef Kelvo_ScreenShot_System SShot;
typedef std::vector<std::string> Lines;

namespace
{
class Kelvo_ScreenShot_System_Test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_CommandConsole::LateInitialise();
	}
	void TearDown() override { Kelvo_CommandConsole::Shutdown(); }

	// The smallest distance between two samples, and whether all lie in the square of the width.
	static float ClosestPair(float fWidth, bool& rbInside)
	{
		// Holds squared distances until the return, so one root is enough. With fewer than two
		// samples the start value remains and the result is about 31623.
		float fClosest = 1e9f;
		rbInside = true;
		for (u32 i = 0; i < SShot::g_uNumSubPixelOffsets; ++i)
		{
			const Kelvo_Vector_2& rxA = SShot::g_axSubPixelOffsets[i];
			// The square is half open: for a width of 2, -1 is inside and 1 is not. One sample
			// outside clears the flag for good.
			rbInside &= rxA.x >= -fWidth / 2 && rxA.x < fWidth / 2 && rxA.y >= -fWidth / 2 && rxA.y < fWidth / 2;
			for (u32 j = i + 1; j < SShot::g_uNumSubPixelOffsets; ++j)
			{
				const Kelvo_Vector_2 xD = rxA - SShot::g_axSubPixelOffsets[j];
				fClosest = std::min(fClosest, xD.x * xD.x + xD.y * xD.y);
			}
		}
		return std::sqrt(fClosest);
	}
};
} // namespace

TEST_F(Kelvo_ScreenShot_System_Test, MagnificationCommand)
{
	// 17 is just past the upper limit, and the refused value must leave the magnification at 2.
	EXPECT_EQ(Test_ConsoleRun("SShotMag 17"), Lines{"failed to set magnification, allowed range is 1 to 16"});
	EXPECT_EQ(SShot::g_uMagnify, 2u);
	EXPECT_EQ(Test_ConsoleRun("SShotMag -1"), Lines{"SShotMag: ERROR: Parameter cannot be negative."});

	const Lines axSet = Test_ConsoleRun("SShotMag 4");
	// Stops the test here on a wrong count, since the indexing below would otherwise read past the
	// end.
	ASSERT_EQ(axSet.size(), 2u);
	EXPECT_EQ(axSet[0], "Magnification set");
	// This platform reports no screen size.
	EXPECT_EQ(axSet[1], "Current magnification is x4 (0x0). " + std::to_string(SShot::g_uNumSubPixelOffsets) +
							"X anti-aliasing");
	EXPECT_EQ(SShot::g_fMinDistBetweenSamples, 0.25f);
	bool bInside = false;
	EXPECT_GE(ClosestPair(1.0f, bInside), 0.25f);
	EXPECT_TRUE(bInside);
	EXPECT_EQ(Test_ConsoleRun("? SShotMag").size(), 3u);
}

TEST_F(Kelvo_ScreenShot_System_Test, DistanceAndWidthCommands)
{
	SShot::g_fSampledPixelWidth = 1.0f;
	const Lines axDist = Test_ConsoleRun("SShotAADist 0.5");
	ASSERT_EQ(axDist.size(), 2u);
	EXPECT_EQ(axDist[0], "min sampling distance set");
	EXPECT_EQ(axDist[1], "Current dist is 0.500 (" + std::to_string(SShot::g_uNumSubPixelOffsets) +
							 " samples) (magnification is x" + std::to_string(SShot::g_uMagnify) + ")");
	// The distance is stored per magnification, from x1 at index 0. Reading the current
	// magnification keeps this check independent of what was set before.
	EXPECT_EQ(SShot::g_afMinSamplingDist[SShot::g_uMagnify - 1], 0.5f);
	bool bInside = false;
	EXPECT_GE(ClosestPair(1.0f, bInside), 0.5f);
	EXPECT_TRUE(bInside);
	// The same settings give the same pattern.
	const Kelvo_Vector_2 xFirst = SShot::g_axSubPixelOffsets[0];
	// xFirst is a copy because this call writes the sample array again.
	SShot::GeneratePoissonDiscSamples();
	EXPECT_EQ(SShot::g_axSubPixelOffsets[0].x, xFirst.x);

	EXPECT_EQ(Test_ConsoleRun("SShotAADist 1.5"), Lines{"failed to set min sampling distance, allowed range is 0.01 to 1.00"});
	EXPECT_EQ(Test_ConsoleRun("SShotAAWidth 2.5"), Lines{"failed to set pixel sampling width, allowed range is 1.00 to 2.00"});
	const Lines axWidth = Test_ConsoleRun("SShotAAWidth 2");
	ASSERT_EQ(axWidth.size(), 3u);
	EXPECT_EQ(axWidth[0], "pixel sampling width set");
	EXPECT_EQ(axWidth[1], "Current width is 2.00.");
	EXPECT_EQ(Test_ConsoleRun("SShotAAWidth"), Lines{"Current width is 2.00."});
	// The 0.5 set earlier still applies: neither the refused 1.5 nor the new width replaced it.
	EXPECT_GE(ClosestPair(2.0f, bInside), 0.5f);
	EXPECT_TRUE(bInside);
	SShot::g_fSampledPixelWidth = 1.0f;
}

// However small the distance, the pattern stops at 128 samples.
TEST_F(Kelvo_ScreenShot_System_Test, NeverMoreThan128Samples)
{
	// Written directly because the command accepts nothing below 0.01.
	SShot::g_fMinDistBetweenSamples = 0.0f;
	SShot::GeneratePoissonDiscSamples();
	EXPECT_EQ(SShot::g_uNumSubPixelOffsets, 128u);
	SShot::g_fMinDistBetweenSamples = 0.35f;
}

TEST_F(Kelvo_ScreenShot_System_Test, DebugTriggerSwitches)
{
	EXPECT_EQ(Test_ConsoleRun("DebugMessageTriggerEnable false"), Lines{"Debug Message Trigger: disabled."});
	EXPECT_FALSE(Kelvo_ServerEntity_DebugMessageTrigger::s_bEnableMessages);
	EXPECT_EQ(Test_ConsoleRun("DebugWaypointTriggerEnable"), Lines{"Debug Waypoint Trigger: enabled."});
	// The parentheses keep the macro from splitting its arguments at the comma inside the braces.
	EXPECT_EQ(Test_ConsoleRun("? DebugWaypointTriggerEnable"),
			  (Lines{"Sets whether debug waypoint trigger text should be displayed",
					 "Syntax: DebugWaypointTriggerEnable <true | false>"}));
	EXPECT_EQ(Test_ConsoleRun("Kelvo.DebugWaypointTriggers.RenderMessages"),
			  Lines{"Kelvo.DebugWaypointTriggers.RenderMessages: true"});
}
