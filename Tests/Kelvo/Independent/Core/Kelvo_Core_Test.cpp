// The engine's four life-cycle sequences run their steps in the fixed order, and the platform core
// sets up what the rest of the engine relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/DVD/dvd.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_StepRecorder.h"

namespace
{
// Takes a plain function pointer, so it accepts the static sequences of Kelvo_Core as they are.
// The observer setter goes along with it, and the step names come back in the order they were
// reported, ready to compare with the lists below.
std::vector<std::string> RunRecorded(void (*pfnSequence)())
{
	return Test_RecordSteps(Kelvo_Core::SetStepObserver, pfnSequence);
}

// The comparison with these lists is element by element, so a step that is swapped, missing or
// added fails the test. A deliberate change to a sequence has to be made here too, and in the
// counts at the end of the life-cycle test. The platform step comes fifth, after the console,
// timers, file access and hashed text.
const std::vector<std::string> kEarly = {
	"Kelvo_CommandConsole::EarlyInitialise",  "Kelvo_Timers::Initialise",
	"Kelvo_FileAccess::Initialise",			  "Kelvo_HashedLocalisedText::Initialise",
	"Kelvo_Core::PlatformInitialise",		  "Kelvo_Core::PlatformProject_EarlyInitialise",
	"Kelvo_Render::Initialise",				  "Kelvo_Camera::SetToDefaults",
	"Kelvo_Random::Initialise",				  "Kelvo_ControlManager::Initialise",
	"Kelvo_Input::Initialise",				  "Kelvo_Environment_System::Initialise",
	"Kelvo_Module_System::Initialise",		  "Kelvo_Material_System::Initialise",
	"Kelvo_Texture_Management::Initialise",	  "Kelvo_TiledTextureManagement::Initialise",
	"Kelvo_Font_System::Initialise",		  "Kelvo_Profiling_System::Initialise",
};

// The classified lists start directly before the entity system; kShutdown takes that pair down the
// other way round, entities first.
const std::vector<std::string> kLate = {
	"Kelvo_Core::PlatformProject_LateInitialise", "Kelvo_CommandConsole::LateInitialise",
	"Kelvo_DebugText::Initialise",				  "Kelvo_GUIMenu_System::Initialise",
	"Kelvo_TextureAnimation_System::Initialise",  "Kelvo_Animation_System::Initialise",
	"Kelvo_GI_Solution::Initialise",			  "Kelvo_Lighting_System::Initialise",
	"Kelvo_Dynamics_System::Initialise",		  "Kelvo_Debugging::Initialise",
	"Kelvo_Sound_System::Initialise",			  "Kelvo_AI_Navigation_System::Initialise",
	"Kelvo_Blueprint_System::Initialise",		  "Quor_System::Initialise",
	"Kelvo_SpecialFX_System::Initialise",		  "Kelvo_StaticCorona_System::Initialise",
	"Kelvo_ClassifiedList_System::Initialise",	  "Kelvo_Entity_System::Initialise",
	"Kelvo_StaticMessage_System::Initialise",	  "Kelvo_Cutscene_System::Initialise",
	"Kelvo_Shape_System::Initialise",			  "Kelvo_Fragment_System::Initialise",
	"Kelvo_Attractor_System::Initialise",		  "Kelvo_ShapeSound_System::Initialise",
	"Kelvo_ModuleReverb_System::Initialise",	  "Kelvo_Physics_System::Initialise",
	"Kelvo_Teleport_System::Initialise",
};

// Reset has an order of its own and does not follow start-up: rendering comes first and the timers
// only in the middle. Some systems that start up have no entry here, among them file access,
// input, fonts and the classified lists.
const std::vector<std::string> kReset = {
	"Kelvo_Render::Reset",				  "Kelvo_CommandConsole::Reset",		  "Kelvo_DebugText::Reset",
	"Kelvo_Core::PlatformReset",		  "Kelvo_Entity_System::Reset",			  "Kelvo_Dynamics_System::Reset",
	"Kelvo_AI_Navigation_System::Reset",  "Kelvo_StaticMessage_System::Reset",	  "Kelvo_Environment_System::Reset",
	"Kelvo_Cutscene_System::Reset",		  "Kelvo_Skybox::ClearSkyboxObjectList",  "Kelvo_Animation_System::Reset",
	"Kelvo_Module_System::Reset",		  "Kelvo_StaticCorona_System::Reset",	  "Kelvo_TextureAnimation_System::Reset",
	"Kelvo_TiledTextureManagement::Reset", "Kelvo_Texture_Management::Reset",	  "Kelvo_Material_System::Reset",
	"Kelvo_Timers::Reset",				  "Kelvo_SpecialFX_System::Reset",		  "Kelvo_Sound_System::Reset",
	"Kelvo_GI_Solution::Reset",			  "Kelvo_Lighting_System::Reset",		  "Kelvo_Shape_System::Reset",
	"Kelvo_Fragment_System::Reset",		  "Kelvo_Attractor_System::Reset",		  "Quor_System::Reset",
	"Kelvo_Blueprint_System::Reset",	  "Kelvo_ShapeSound_System::Reset",	  "Kelvo_ModuleReverb_System::Reset",	  "Kelvo_Physics_System::Reset",
	"Kelvo_ControlManager::Reset",		  "Kelvo_GUIMenu_System::Reset",		  "Kelvo_Teleport_System::Reset",
};

// This is not start-up reversed. Rendering is split in two, with its early part first and its late
// part directly before the platform's shutdown, and physics still follows the platform as the last
// step.
const std::vector<std::string> kShutdown = {
	"Kelvo_Render::EarlyShutdown",			  "Kelvo_Teleport_System::Shutdown",
	"Kelvo_ControlManager::Shutdown",		  "Kelvo_GUIMenu_System::Shutdown",
	"Kelvo_ModuleReverb_System::Shutdown",	  "Kelvo_ShapeSound_System::Shutdown",
	"Kelvo_HashedLocalisedText::Shutdown",	  "Kelvo_Fragment_System::Shutdown",
	"Kelvo_Shape_System::Shutdown",			  "Kelvo_Timers::Shutdown",
	"Kelvo_Cutscene_System::Shutdown",		  "Kelvo_StaticCorona_System::Shutdown",
	"Kelvo_Entity_System::Shutdown",		  "Kelvo_ClassifiedList_System::Shutdown",
	"Kelvo_SpecialFX_System::Shutdown",		  "Quor_System::Shutdown",
	"Kelvo_Blueprint_System::Shutdown",		  "Kelvo_AI_Navigation_System::Shutdown",
	"Kelvo_StaticMessage_System::Shutdown",	  "Kelvo_Dynamics_System::Shutdown",
	"Kelvo_GI_Solution::Shutdown",			  "Kelvo_Lighting_System::Shutdown",
	"Kelvo_Sound_System::Shutdown",			  "Kelvo_Animation_System::Shutdown",
	"Kelvo_TextureAnimation_System::Shutdown", "Kelvo_TiledTextureManagement::Shutdown",
	"Kelvo_CommandConsole::Shutdown",		  "Kelvo_Texture_Management::Shutdown",
	"Kelvo_Material_System::Shutdown",		  "Kelvo_Input::Shutdown",
	"Kelvo_Environment_System::Shutdown",	  "Kelvo_Module_System::Shutdown",
	"Kelvo_Font_System::Shutdown",			  "Kelvo_LocalisedText::Shutdown",
	"Kelvo_FileAccess::Shutdown",			  "Kelvo_DebugText::Shutdown",
	"Kelvo_Attractor_System::Shutdown",		  "Kelvo_Render::LateShutdown",
	"Kelvo_Core::PlatformShutdown",			  "Kelvo_Physics_System::Shutdown",
};
} // namespace

// One whole life cycle: start-up, two level resets, shutdown, each in its fixed order.
TEST(Kelvo_Core, LifeCycleRunsEveryStepInOrder)
{
	Test_Disc xDisc; // the game's start-up hooks read files
	// The sequences run for real and build on each other, so these calls cannot be reordered or
	// split up. EXPECT rather than ASSERT lets a mismatch pass on to Shutdown, so the engine is
	// not left running for later tests.
	EXPECT_EQ(RunRecorded(Kelvo_Core::EarlyInitialise), kEarly);
	EXPECT_EQ(RunRecorded(Kelvo_Core::LateInitialise), kLate);
	EXPECT_EQ(RunRecorded(Kelvo_Core::Reset), kReset);
	// The second reset starts from what the first one left, and must report the same steps again.
	EXPECT_EQ(RunRecorded(Kelvo_Core::Reset), kReset);
	EXPECT_EQ(RunRecorded(Kelvo_Core::Shutdown), kShutdown);
	// The counts guard the lists themselves: a step dropped from both a sequence and its list
	// would still compare equal above.
	EXPECT_EQ(kEarly.size(), 18u);
	EXPECT_EQ(kLate.size(), 27u);
	EXPECT_EQ(kReset.size(), 34u);
	EXPECT_EQ(kShutdown.size(), 40u);
}

TEST(Kelvo_Core, PlatformInitialiseSetsUpTheMainThreadDiscAndQuantisation)
{
	Kelvo_Core::PlatformInitialise();
	EXPECT_TRUE(Kelvo_Core::Platform_IsMainThread());
	EXPECT_TRUE(Host_DVDIsInitialised());
	// In each register the upper half sets the type for loads and the lower half the type for
	// stores, both with scale 0: 4 is u8, 5 is u16, 6 is s8 and 7 is s16.
	EXPECT_EQ(OSGetGQR(2), 0x00040004u);
	EXPECT_EQ(OSGetGQR(3), 0x00050005u);
	EXPECT_EQ(OSGetGQR(4), 0x00060006u);
	EXPECT_EQ(OSGetGQR(5), 0x00070007u);
	Kelvo_Core::PlatformShutdown();
}

// The reset button only records its state; acting on it is the buffer swap's job.
TEST(Kelvo_Core, ResetButtonOnlySetsTheFlag)
{
	Kelvo_Core::PlatformInitialise();
	// The flag is static and outlives a test, so it is cleared first; the true below can then come
	// only from the press.
	Kelvo_GX::s_bResetHasBeenPressed = false;
	Host_SetResetButton(true);
	// Read straight after the press, so the flag must be set within the Host_SetResetButton call,
	// with no frame or poll between.
	EXPECT_TRUE(Kelvo_GX::s_bResetHasBeenPressed);
	Host_SetResetButton(false);
	// Cleared by hand after the release, so that no later code in this process finds a press still
	// waiting.
	Kelvo_GX::s_bResetHasBeenPressed = false;
	Kelvo_Core::PlatformShutdown();
}
