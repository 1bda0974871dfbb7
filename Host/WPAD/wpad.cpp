/*
 * Answers which remote is in a channel and what it is doing, taking the state from an input script
 * or from the window's devices. WPADProbe and outside readers both go through
 * Host_WPADGetRemoteState, which picks the source anew at each call. The script is loaded when
 * first needed, by WPADInit or by a read. The allocator pair and the sleep time are merely kept
 * here to be read back.
 */
#include "Host/WPAD/wpad.h"

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_InputScript.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Host/Window/Host_Window.h"

namespace
{
WPADAlloc s_pfnAlloc = nullptr;
WPADFree s_pfnFree = nullptr;
u8 s_ucAutoSleepMinutes = 0;

Host_InputScript s_xScript;
bool s_bScriptLoaded = false;
u32 s_uScriptStartFrame = 0; // the main-loop frame that is the script's frame 0
u32 s_auDeviceType[WPAD_MAX_CONTROLLERS] = {WPAD_DEV_NOT_FOUND, WPAD_DEV_NOT_FOUND, WPAD_DEV_NOT_FOUND, WPAD_DEV_NOT_FOUND};
bool s_bTestScript = false; // a test's script text stands in for the options' file

// A script drives the remotes when one is given; otherwise the window's devices, when it is open.
bool ScriptGiven() { return s_bTestScript || Host_GetOptions().m_szInput; }

Host_InputScript& Script()
{
	if (!s_bScriptLoaded)
	{
		const char* szPath = Host_GetOptions().m_szInput;
		if (szPath)
			s_xScript.Load(szPath);
		else
			s_xScript.Parse("", "");
		// Set even when loading failed, so a bad file is reported once and not at every read.
		s_bScriptLoaded = true;
	}
	return s_xScript;
}
} // namespace

void WPADInit() { Script(); }

void WPADRegisterAllocator(WPADAlloc pfnAlloc, WPADFree pfnFree)
{
	s_pfnAlloc = pfnAlloc;
	s_pfnFree = pfnFree;
}

void WPADSetAutoSleepTime(u8 ucMinutes) { s_ucAutoSleepMinutes = ucMinutes; }

s32 WPADProbe(s32 iChan, u32* puType)
{
	const Host_RemoteState xState = Host_WPADGetRemoteState(iChan);
	if (puType)
		*puType = !xState.m_bConnected ? WPAD_DEV_NOT_FOUND : xState.m_bNunchuk ? WPAD_DEV_FREESTYLE : WPAD_DEV_CORE;
	// A channel out of range comes back disconnected, so the index is never used with one.
	if (puType && xState.m_bConnected && s_auDeviceType[iChan] != WPAD_DEV_NOT_FOUND)
		*puType = s_auDeviceType[iChan];
	return xState.m_bConnected ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
}

Host_RemoteState Host_WPADGetRemoteState(s32 iChan)
{
	if (iChan < 0 || iChan >= WPAD_MAX_CONTROLLERS)
		return Host_RemoteState();
	const u32 uFrame = Host_TimeFramesCompleted();
	if (!ScriptGiven() && Host_WindowIsOpen())
		return Host_WindowGetRemoteState(iChan, uFrame);
	// The unsigned subtraction below would wrap for earlier frames. With a start frame of 100,
	// main-loop frame 130 reads the script's frame 30.
	if (uFrame < s_uScriptStartFrame)
		return Host_RemoteState();
	return Script().GetState(static_cast<u32>(iChan), uFrame - s_uScriptStartFrame);
}

void Host_WPADUseScriptText(const char* szText, u32 uStartFrame)
{
	// With text, the flag keeps Script() from loading the options' file over it; with null,
	// clearing it makes the next Script() call load that file again.
	s_bScriptLoaded = szText != nullptr;
	s_bTestScript = szText != nullptr;
	s_uScriptStartFrame = szText ? uStartFrame : 0;
	if (szText)
		s_xScript.Parse(szText, "(test)");
}

void Host_WPADSetDeviceType(s32 iChan, u32 uType)
{
	if (iChan >= 0 && iChan < WPAD_MAX_CONTROLLERS)
		s_auDeviceType[iChan] = uType;
}

void Host_WPADGetAllocator(WPADAlloc* ppfnAlloc, WPADFree* ppfnFree)
{
	*ppfnAlloc = s_pfnAlloc;
	*ppfnFree = s_pfnFree;
}

u8 Host_WPADGetAutoSleepTime() { return s_ucAutoSleepMinutes; }
