#pragma once
// The executable's host options (our own). The executable parses its command line before any static
// initialiser of the engine runs (Host_CommandLine.cpp); test programs never parse theirs and set the
// fields they need directly. Nothing here allocates: strings point into the program's argv (or into
// storage the caller keeps alive), so the options can be read while the engine's heap is being built.
#include "Host/OS/OSTypes.h"

constexpr int HOST_MAX_EXEC_LINES = 64;
constexpr int HOST_MAX_SCREENSHOTS = 64;

struct Host_FrameLine
{
	u32 m_uFrame;
	const char* m_szText;
};

struct Host_Options
{
	const char* m_szDisc = nullptr;		 // the disc's root folder (null: the demo disc of the build)
	const char* m_szNand = nullptr;		 // the flash memory's folder (null: the data folder's nand/)
	const char* m_szData = nullptr;		 // the data folder (null: $XDG_DATA_HOME/vandrels); no option sets it
	bool m_bHeadless = true;			 // no window (the window's layer: Host/Window/Host_Window.h)
	s64 m_iFrames = -1;					 // quit after this many frames (-1: run until quit)
	const char* m_szInput = nullptr;	 // scripted remote input
	const char* m_szDumpFrames = nullptr; // folder for every shown frame as PNG
	bool m_bDrawEveryFrame = false;		 // draw every frame, whether or not anything shows it
	const char* m_szAudioOut = nullptr;	 // WAV file of the mixed sound
	bool m_bVirtualTime = true;			 // virtual time (default headless) or the host clock
	u32 m_uMem1MB = 256;				 // first memory bank, MB
	u32 m_uMem2MB = 512;				 // second memory bank, MB
	u32 m_uRunFramesBefore = 0;			 // frames of the run before this start (a restart gives them)

	int m_iNumScreenshots = 0;
	Host_FrameLine m_axScreenshots[HOST_MAX_SCREENSHOTS] = {}; // frame number and PNG file
	int m_iNumExec = 0;
	const char* m_aszExec[HOST_MAX_EXEC_LINES] = {}; // console lines run after start-up
	int m_iNumExecAt = 0;
	Host_FrameLine m_axExecAt[HOST_MAX_EXEC_LINES] = {}; // console lines run at a frame
};

Host_Options& Host_GetOptions();

// Parses the executable's arguments into the options. Returns false (after printing why to standard
// error) on a bad option, or on "--window" when no display can be opened; "--help" prints the option
// list and exits 0. Without "--headless" the display probe decides: a window when it opens a display.
bool Host_ParseOptions(int iArgc, char** apszArgv);

// Whether a display can be opened (when not, *pszWhy says why): the window's own probe
// (Host_WindowProbeDisplay) unless a test puts another in its place. Returns the previous one.
typedef bool (*Host_DisplayProbe)(const char** pszWhy);
Host_DisplayProbe Host_SetDisplayProbe(Host_DisplayProbe pfnProbe);
void Host_PrintUsage(const char* szProgram);

// The disc root and flash folder in force (the options, else the defaults).
const char* Host_GetDiscRoot();
const char* Host_GetNandRoot();
// The data folder that holds the flash folder's default and logfiles/.
const char* Host_GetDataRoot();

// The program's arguments as the executable received them (for the console's restart).
int Host_GetArgc();
char** Host_GetArgv();
