// The game's halves of the engine's platform start-up: the camera's defaults, then the font files in
// the persistent texture group and the platform's menu text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// Each file read, with the texture group current while its chunks were read.
std::vector<std::string> g_axRead;

// Notes the file and the texture group for each chunk handed to it. The group has to be read here,
// during the load, because it changes between the fonts and the menu text and only the last one
// could be seen afterwards.
bool RecordGroup(Kelvo_Chunk_Header*, Kelvo_Chunk_File_Stream& rxStream)
{
	g_axRead.push_back(std::string(Kelvo_FileAccess::GetFilename(rxStream.GetFileHandle())) + " in group " +
					   std::to_string(Kelvo_Texture_Management::s_uCurResetGroup));
	return false;
}

TEST(Kelvo_Core_PlatformProject, TheEarlyHalfSetsAFourByThreeWholeScreenAndTheGameCamerasView)
{
	// Starts from a quarter-size, shifted view and a wide screen, so the checks below pass only if
	// the call sets these values itself.
	Kelvo_Camera::SetViewingArea(0.5f, 0.5f, 0.5f, 0.0f);
	Kelvo_Camera::SetPhysicalScreenAspectRatio(16.0f / 9.0f);
	Kelvo_Core::PlatformProject_EarlyInitialise();
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	EXPECT_EQ(Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio, 1.3333334f);
	EXPECT_EQ(rxCamera.ViewingArea.Width, 1.0f);
	EXPECT_EQ(rxCamera.ViewingArea.Height, 1.0f);
	EXPECT_EQ(rxCamera.ViewingArea.XOffset, 0.0f);
	EXPECT_EQ(rxCamera.ViewingArea.YOffset, 0.0f);
	EXPECT_FLOAT_EQ(Kelvo_Camera::GetHorizontalFieldOfView(), 1.3100442f);
	EXPECT_FLOAT_EQ(rxCamera.XOverYAspectRatio, 1.3333334f);
	// The camera is static, so it is put back for the tests that follow.
	Kelvo_Camera::SetToDefaults();
}

TEST(Kelvo_Core_PlatformProject, TheLateHalfLoadsTheFontsInThePersistentGroupThenTheMenuText)
{
	Test_Disc xDisc;
	for (const char* szName : {"graphics/tools_fonts.klvBE", "graphics/vandfont.klvBE", "graphics/DigiFont.klvBE",
							   "Misc/Menu/Wii_en.klvBE"})
	{
		Tool_ChunkWriter xFile;
		// One empty chunk and a terminator: enough for the recorder to be called once a file,
		// giving four entries.
		xDisc.Write(szName, xFile.Begin("zzzz").End().Terminator().Data());
	}
	Kelvo_LocalisedText::Initialise(0);
	Kelvo_Texture_Management::Initialise();
	g_axRead.clear();
	{
		// The recorder is in place only within this block, around the load.
		Test_ScopedParser xParser(RecordGroup);
		Kelvo_Core::PlatformProject_LateInitialise();
	}
	// The order counts as well as the groups. The menu text keeps the backslashes it is asked for
	// with, though the disc file was written with forward slashes.
	const std::vector<std::string> axExpected = {
		"graphics/tools_fonts.klvBE in group 1",
		"graphics/vandfont.klvBE in group 1",
		"graphics/DigiFont.klvBE in group 1",
		"Misc\\Menu\\Wii_en.klvBE in group 3",
	};
	EXPECT_EQ(g_axRead, axExpected);
	// The fonts' group 1 was only for their loading; the group is 3 by the time the menu text is
	// read and stays so.
	EXPECT_EQ(Kelvo_Texture_Management::s_uCurResetGroup, 3u);
	EXPECT_EQ(xDisc.LoadLog(), "");
	Kelvo_Texture_Management::Shutdown();
}
} // namespace
