/*
 * Runs the whole game inside a test. The constructor puts the clock, video and flow state at a
 * known start, writes the disc files the start-up reads, then initialises engine and game. A test
 * steps the main loop pass by pass, waits a bounded number of passes for a state, and enters a
 * level through the development front end. The flow state lives in statics that outlast the
 * fixture, so it is reset both before the start-up and after the shutdown.
 */
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_CoreTest.h"

#include <cstring>
#include <filesystem>

#include "Host/OS/Host_Time.h"
#include "Host/VI/Host_VI.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// The files the start-up and every story level's start read, each an empty chunk file (and the game
// look's gradient).
const char* const kaszStartUpFiles[] = {
	"Misc/Goals_en.klvBE",	   "Misc/common.klv",		  "graphics/tools_fonts.klvBE",
	"graphics/vandfont.klvBE", "graphics/DigiFont.klvBE", "Misc/Menu/Wii_en.klvBE",
	"GUIMenu/loadpage.guiBE",  "GUIMenu/wii.guiBE",		  "Sounds/GmSnd.klvBE",
	"GUIMenu/GUIAudio.klvBE",  "Misc/Menu/Menu_en.klvBE", "GUIMenu/FRLayout.guiBE",
	"GUIMenu/gamemenu.guiBE", "GUIMenu/GloblHUD.guiBE",	  "GUIMenu/Intrpts.guiBE",
	"GUIMenu/TovikHUD.guiBE", "GUIMenu/JorvHUD.guiBE",	  "GUIMenu/WennHUD.guiBE",
	"GUIMenu/HaldaHUD.guiBE",
};
} // namespace

// The clock's mode is taken here, before the body switches it to virtual, so that the destructor
// can put it back.
Vand_CoreTest::Vand_CoreTest() : m_bWasVirtual(Host_TimeIsVirtual())
{
	Host_TimeSetVirtual(true);
	Host_VIReset();
	Test_Render::StartFromPowerOn();
	Test_Render::SetScreen();
	for (const char* szName : kaszStartUpFiles)
	{
		Tool_ChunkWriter xFile;
		m_xDisc.Write(szName, xFile.Terminator().Data());
	}
	m_xDisc.Write("graphics/gradientgb.tpl", Tool_WriteGradientGBTPL());
	// The debug text's font as the demo disc holds it, and a beam file of no tiles.
	std::filesystem::create_directories(m_xDisc.HostPath("graphics/tools"));
	std::filesystem::copy_file(std::string(Test_BinaryDir()) + "/disc/graphics/tools/font.tpl",
							   m_xDisc.HostPath("graphics/tools/font.tpl"), std::filesystem::copy_options::overwrite_existing);
	m_xDisc.Write("graphics/beams.klvBE", Tool_ChunkWriter().Terminator().Data());
	m_xDisc.WriteThoughtBubbleLayout();
	ResetFlowState();
	// Both early phases run before either late one, with the engine ahead of the game in each; the
	// destructor shuts down in the opposite order.
	Kelvo_Core::EarlyInitialise();
	Vand_Core::EarlyInitialise();
	Kelvo_Core::LateInitialise();
	Vand_Core::LateInitialise();
}

// The program ends the way a quit ends it: the pass that enters the quit state leaves the running
// level first.
Vand_CoreTest::~Vand_CoreTest()
{
	Vand_Core::RequestState(VAND_GAMESTATE_SHUTTING_DOWN);
	// Pass() does the work in the condition. The loop ends at the first pass that returns false,
	// and after three passes at the latest, so a game that never quits cannot hang the test.
	for (u32 i = 0; i < 3 && Pass(); ++i)
	{
	}
	Vand_Core::Shutdown();
	Kelvo_Core::Shutdown();
	Test_Render::ReleaseDisplayBuffers();
	Host_VIReset();
	Host_TimeSetVirtual(m_bWasVirtual);
	ResetFlowState();
}

void Vand_CoreTest::ResetFlowState()
{
	Vand_Core::s_eGameState = VAND_GAMESTATE_VOID;
	Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
	Vand_Core::s_bReadyToQuit = false;
	Vand_Core::s_bStartedFromDevMenu = false;
	Vand_DevelopmentFrontEnd::s_bSetupComplete = false;
	Vand_DevelopmentFrontEnd::s_bQuitRequested = false;
	Vand_Game_Core::s_bRequestExit = false;
	Vand_Game_Core::s_bRequestContinue = false;
	Vand_PlayerProfileLoadAndSave::s_eResult = VAND_LOADSAVE_INACTIVE;
	Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
	Vand_Settings::SetLevelName("");
	Vand_Settings::SetPendingLevelName("");
	Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	Vand_Settings::s_xTransitionData.Clear();
}

void Vand_CoreTest::WriteEmptyLevels(const std::vector<const char*>& aszPaths)
{
	for (const char* szPath : aszPaths)
		m_xDisc.Write(szPath, Tool_ChunkWriter().Terminator().Data());
}

bool Vand_CoreTest::Pass() { return Vand_Core::MainLoop(); }

void Vand_CoreTest::PassUntil(VAND_GAMESTATE_ID eState)
{
	// The state is checked before each pass: none runs if it is already reached, and at most five
	// run otherwise.
	for (u32 i = 0; i < 5 && Vand_Core::s_eGameState != eState; ++i)
		Pass();
	// A failure here returns from this function alone; the caller carries on with its next line.
	ASSERT_EQ(Vand_Core::s_eGameState, eState);
}

void Vand_CoreTest::EnterLevelFromFrontEnd(const char* szLevelPath)
{
	PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	Vand_Settings::SetLevelName(szLevelPath);
	// Set after the level name, since the next pass may already act on it, and cleared once in the
	// level so that a later return to the front end does not find it still set.
	Vand_DevelopmentFrontEnd::s_bSetupComplete = true;
	PassUntil(VAND_GAMESTATE_IN_GAME);
	Vand_DevelopmentFrontEnd::s_bSetupComplete = false;
}

std::string Vand_CoreTest::LevelName() { return Vand_Settings::s_acLevelName; }
std::string Vand_CoreTest::PendingLevelName() { return Vand_Settings::s_szPendingLevelName; }
bool Vand_CoreTest::MessageLayerRuns() { return Kelvo_Network::IsInitialised(); }

bool Vand_CoreTest::TransitionDataIsEmpty()
{
	// Compares the whole storage, padding included, so a single nonzero byte makes the data count
	// as not empty.
	const u8 aucZero[sizeof(Vand_TransitionData)] = {};
	return std::memcmp(&Vand_Settings::s_xTransitionData, aucZero, sizeof(aucZero)) == 0;
}

void Vand_CoreTest::FillTransitionData()
{
	// Leaves no byte zero, so TransitionDataIsEmpty() is false until the data is cleared.
	std::memset(static_cast<void*>(&Vand_Settings::s_xTransitionData), 0x5A, sizeof(Vand_TransitionData));
}
