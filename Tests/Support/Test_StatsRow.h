#pragma once
// A row of the player statistics (row 12 "Player Health ...", row 14 "Player pos (...)") as a shown frame
// of the executable holds it.
#include <string>

#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"

// The row's band of the frame (the text's white cells from column 3) against the same line printed in
// process with the built disc's own atlas: every pixel the line lights is lit in the frame, and no
// pixel it leaves dark is white there.
::testing::AssertionResult Test_StatsRowShows(const Test_Picture& rxFrame, u32 uRow, const std::string& xLine);
inline ::testing::AssertionResult Test_StatsRow14Shows(const Test_Picture& rxFrame, const std::string& xLine)
{
	return Test_StatsRowShows(rxFrame, 14, xLine);
}
