/*
 * Handles the reset button, restarts and the return to the menu, each of which can be diverted
 * through a registered function pointer. A restart without a hook closes the current frame,
 * rebuilds the argument list and replaces the process with a fresh copy of itself. The reset code
 * goes to the hook only.
 */
#include "Host/OS/OSReset.h"

#include <cstdio>
#include <unistd.h>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Restart.h"
#include "Host/OS/Host_Time.h"

namespace
{
bool s_bResetPressed = false;
OSResetCallback s_pfnResetCallback = nullptr;
Host_RestartHook s_pfnRestartHook = nullptr;
Host_ReturnToMenuHook s_pfnReturnToMenuHook = nullptr;
} // namespace

BOOL OSGetResetButtonState() { return s_bResetPressed ? TRUE : FALSE; }

OSResetCallback OSSetResetCallback(OSResetCallback pfnCallback)
{
	const OSResetCallback pfnPrevious = s_pfnResetCallback;
	s_pfnResetCallback = pfnCallback;
	return pfnPrevious;
}

void Host_SetResetButton(bool bPressed)
{
	// Stored before the callback runs, so the callback already reads the button as pressed. It
	// runs on the caller's thread, again for each call with true.
	s_bResetPressed = bPressed;
	if (bPressed && s_pfnResetCallback)
		s_pfnResetCallback();
}

Host_RestartHook Host_SetRestartHook(Host_RestartHook pfnHook)
{
	const Host_RestartHook pfnPrevious = s_pfnRestartHook;
	s_pfnRestartHook = pfnHook;
	return pfnPrevious;
}

void OSRestart(u32 uResetCode)
{
	if (s_pfnRestartHook)
	{
		s_pfnRestartHook(uResetCode);
		return;
	}
	char** apszArgv = Host_GetArgv();
	if (!apszArgv)
		OSPanic(__FILE__, __LINE__, "restart requested outside the executable\n");
	// The frame the restart came in ends as every frame does, so that its picture and its sound reach
	// the run's output before the program starts over.
	Host_TimeEndOfFrame();
	// Read after the frame has ended, so the count includes the frame that asked for the restart.
	std::vector<std::string> axArgs = Host_RestartArguments(Host_GetArgc(), apszArgv, Host_TimeFramesCompleted());
	if (axArgs.empty())
	{
		std::fputs("Restart: the run's --frames are used up; the program ends\n", stderr);
		Host_Exit(HOST_EXIT_FINISHED);
	}
	std::vector<char*> apszArgs;
	// By reference: the pointers lead into axArgs itself, which must stay unchanged until execv.
	for (std::string& rxArg : axArgs)
		apszArgs.push_back(rxArg.data());
	apszArgs.push_back(nullptr);
	// execv discards whatever stdio still has buffered.
	std::fflush(stdout);
	std::fflush(stderr);
	execv("/proc/self/exe", apszArgs.data());
	// Reached only if execv failed, as it does not return on success.
	OSPanic(__FILE__, __LINE__, "restart failed\n");
}

Host_ReturnToMenuHook Host_SetReturnToMenuHook(Host_ReturnToMenuHook pfnHook)
{
	const Host_ReturnToMenuHook pfnPrevious = s_pfnReturnToMenuHook;
	s_pfnReturnToMenuHook = pfnHook;
	return pfnPrevious;
}

void OSReturnToMenu()
{
	if (s_pfnReturnToMenuHook)
	{
		s_pfnReturnToMenuHook();
		return;
	}
	std::fputs("Returning to the system menu: the program ends\n", stderr);
	Host_Exit(HOST_EXIT_FINISHED);
}
