// The program's entry point: exception handlers, the viewport, the engine's and the game's start-up,
// the executable's console lines, the frame loop, the shutdowns and the final stop.
#include "Host/DVD/dvd.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/Window/Host_Window.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionHandler.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExecLines.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

namespace
{
// "--frames N", and closing the window, ask the game to quit (after N frames, or at the next frame)
// through the same request the menu's "Quit" makes.
void CheckFrameLimit()
{
	const s64 iLimit = Host_GetOptions().m_iFrames;
	if ((iLimit >= 0 && Host_TimeFramesCompleted() >= static_cast<u64>(iLimit)) || Host_WindowCloseRequested())
		Vand_Core::RequestState(VAND_GAMESTATE_SHUTTING_DOWN);
}
// A disc folder from which start-up opened no file at all is hardly a disc: the load log names each
// file that failed, and one line on standard error says so where a person looks first.
void CheckDiscWasRead()
{
	if (Host_DVDFilesOpened() == 0)
		OSReport("The disc folder %s holds none of the files the game opens at start (the load log names them)\n",
				 Host_GetDiscRoot());
}
} // namespace

int main()
{
	Kelvo_Wii_ExceptionHandler::Register();
	OSReport("Registered error handlers\n");
	Kelvo_Wii_ROMFont::Initialise();

	Kelvo_Viewport::Height = 480;
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::CentreX = 320.0f;
	Kelvo_Viewport::CentreY = 240.0f;

	Kelvo_Core::EarlyInitialise();
	Vand_Core::EarlyInitialise();
	Kelvo_Core::LateInitialise();
	Vand_Core::LateInitialise();
	CheckDiscWasRead();
	Kelvo_Wii_ExecLines::RunStartUpLines();

	for (;;)
	{
		CheckFrameLimit();
		Kelvo_Wii_ExecLines::RunFrameLines(Host_TimeFramesCompleted());
		if (!Vand_Core::MainLoop())
			break;
		Host_TimeEndOfFrame();
	}

	Vand_Core::Shutdown();
	Kelvo_Core::Shutdown();
	OSPanic("Kelvo_Wii_Main", 171, "Finished\n");
}
