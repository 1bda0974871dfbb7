// A disc shared with other tests (the built demo disc) is only read: a test that writes on it fails,
// and one that needs files of its own beside the shared disc's sees the disc through a folder of its
// own, whose writes never reach the shared folder.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// A shared disc of two entries: a file at the top and a folder holding one.
std::string SharedDisc()
{
	const std::string xShared = Test_ScratchDir(Test_CurrentTestName() + "-shared");
	Tool_WriteFile(xShared + "/core.klv", {1, 2, 3});
	Tool_WriteFile(xShared + "/graphics/sky.tpl", {4, 5});
	return xShared;
}
} // namespace

TEST(Test_Disc, ASharedDiscIsNeverWritten)
{
	const std::string xShared = SharedDisc();
	const Test_Disc xDisc(xShared);
	EXPECT_NONFATAL_FAILURE(xDisc.Write("hum.klv", {9}), "is shared with other tests");
	EXPECT_FALSE(std::filesystem::exists(xShared + "/hum.klv"));
}

TEST(Test_Disc, AnOverlayReadsTheSharedDiscAndKeepsItsWritesToItself)
{
	const std::string xShared = SharedDisc();
	const Test_Disc xDisc(xShared, Test_Disc::Overlay{});
	EXPECT_EQ(Test_ReadFile(xDisc.HostPath("core.klv")), std::string("\x01\x02\x03"));
	EXPECT_EQ(Test_ReadFile(xDisc.HostPath("graphics/sky.tpl")), std::string("\x04\x05"));

	xDisc.Write("hum.klv", {9});
	xDisc.Write("core.klv", {7});
	EXPECT_EQ(Test_ReadFile(xDisc.HostPath("hum.klv")), std::string("\x09"));
	EXPECT_EQ(Test_ReadFile(xDisc.HostPath("core.klv")), std::string("\x07"));
	EXPECT_FALSE(std::filesystem::exists(xShared + "/hum.klv"));
	EXPECT_EQ(Test_ReadFile(xShared + "/core.klv"), std::string("\x01\x02\x03")) << "the shared file is untouched";
	xDisc.Write("graphics/sky.tpl", {8});
	xDisc.Write("graphics/new.tpl", {6});
	EXPECT_EQ(Test_ReadFile(xDisc.HostPath("graphics/sky.tpl")), std::string("\x08"));
	EXPECT_EQ(Test_ReadFile(xShared + "/graphics/sky.tpl"), std::string("\x04\x05"));
	EXPECT_FALSE(std::filesystem::exists(xShared + "/graphics/new.tpl"));
}
