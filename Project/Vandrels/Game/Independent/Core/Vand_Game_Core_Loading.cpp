// The level's load behind the loading page, on the loading thread.
//
// The loading thread and the main thread share the level name (the settings' level path, which the
// main thread leaves alone meanwhile) and the finished flag. The thread sets the flag once, when the
// file has been read, with release order; the main thread reads it with acquire order before each
// loading frame, so that everything the load wrote is seen once the flag is. No other lock is needed:
// the host's scheduler runs one of the two threads at a time and hands over only at a yield or a
// wait, and the readers of long chunks yield between their items (the chunk loader's
// YieldBackgroundProcessing), which is where the main thread draws its loading frames.
#include <atomic>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

namespace
{
struct LoadPage
{
	VAND_GAMETYPES m_eGameType;
	const char* m_szLayoutFile;
	u32 m_uPageID;
};

// The mini-games' own pages; every other game type shows the story's.
const LoadPage kaxMiniGameLoadPages[] = {
	{VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, "GUIMenu\\loadpage_superfood.guiBE", Vand_Game_Core::kuSuperfoodLoadPageID},
	{VAND_GAMETYPE_WIIMOMENT_CATAPULT, "GUIMenu\\loadpage_catapult.guiBE", Vand_Game_Core::kuCatapultLoadPageID},
	{VAND_GAMETYPE_WIIMOMENT_JORVWINGS, "GUIMenu\\loadpage_wings.guiBE", Vand_Game_Core::kuJorvWingsLoadPageID},
	{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, "GUIMenu\\loadpage_bowling.guiBE", Vand_Game_Core::kuTovikBowlingLoadPageID},
};
const LoadPage kxStoryLoadPage = {VAND_GAMETYPE_NORMAL, "GUIMenu\\loadpage.guiBE", Vand_Game_Core::kuLoadPageID};

std::atomic<bool> g_bLoadFinished{false};
// Written by the loading thread before it raises the finished flag, read after it.
std::atomic<bool> g_bLevelFileRead{false};

const LoadPage& ChooseLoadPage()
{
	for (const LoadPage& rxPage : kaxMiniGameLoadPages)
	{
		if (rxPage.m_eGameType == Vand_Settings::s_eGameType)
			return rxPage;
	}
	return kxStoryLoadPage;
}

// The loading thread's body. A missing or damaged file is the chunk loader's to log; the flag rises
// whatever the load gave, and whether the file was read goes with it.
void ThreadFunc(const void* pLevelName)
{
	const bool bRead =
		pLevelName && Kelvo_ChunkLoading_System::LoadKelvoFile(static_cast<const char*>(pLevelName), nullptr);
	g_bLevelFileRead.store(bRead, std::memory_order_relaxed);
	g_bLoadFinished.store(true, std::memory_order_release);
}

void RunLoadingFrame()
{
	Vand_Game_Core::Report("LoadingFrame");
	Kelvo_GUIMenu_System::Update();
	Kelvo_Timers::HandlePrimaryTimer();
	Kelvo_Render::BeginFrame();
	Kelvo_GUIMenu_System::Render();
	Kelvo_Render::EndFrame();
	Kelvo_Thread_System::Platform_YieldCurrentThread();
}

// Without a thread (one still running, or none to be had) the level is read here, on the main thread:
// no loading frames, but the level starts.
void StartLoadingThread()
{
	const char* szLevelName = Vand_Settings::s_acLevelName;
	if (Kelvo_Thread_System::Platform_CreateThread("loading thread", ThreadFunc, szLevelName))
		return;
	__Kelvo_OutputToDebugger("Level start: the loading thread could not be started; %s is read on the main thread\n",
							 szLevelName);
	ThreadFunc(szLevelName);
}
} // namespace

void Vand_Game_Core_Steps::LoadLevelBehindLoadPage()
{
	const LoadPage& rxPage = ChooseLoadPage();
	g_bLoadFinished.store(false, std::memory_order_relaxed);
	Kelvo_ChunkLoading_System::LoadKelvoFile(rxPage.m_szLayoutFile, nullptr);
	// The page's pictures are registered as its layout is read; they are drawn from the first frame.
	Kelvo_Texture_Management::LoadTextures();
	Kelvo_GUIMenu_System::OpenMenuPage(rxPage.m_uPageID, false, false);
	StartLoadingThread();
	while (!g_bLoadFinished.load(std::memory_order_acquire))
		RunLoadingFrame();
	// The level's texture names are registered in its group as they are read and wait for the next
	// load of pending textures: whatever the loading frames did not load yet is loaded here, so that
	// no texture the level names is missing from its first frame on.
	Kelvo_Texture_Management::LoadTextures();
	Kelvo_GUIMenu_System::CloseMenuPage(rxPage.m_uPageID);
	Kelvo_GUIMenu_System::DestroyMenuPage(rxPage.m_uPageID, false);
	Vand_Game_Core::s_bLevelFileFailed = !g_bLevelFileRead.load(std::memory_order_relaxed);
}
