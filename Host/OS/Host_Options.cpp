/*
 * Turns the command line into one shared Host_Options record and answers where the disc, data and
 * flash folders are. Host_ParseOptions walks the arguments, and ParseOption hands each to the
 * parser for its kind, which writes straight into s_xOptions or, for window and clock choices,
 * into a LaterChoices settled after the last argument. A parser that refuses its input prints the
 * reason to standard error and returns false, which ends the parse at the first error. Text values
 * are kept as pointers into argv, not copied. The folder getters read the same record, so they
 * give the user's choice only once parsing is done.
 */
#include "Host/OS/Host_Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Host/OS/Host_Exit.h"
#include "Host/Window/Host_Window.h"

namespace
{
// constinit matters here: Host_ParseCommandLine fills this record from a priority 101 constructor,
// and an initialiser run at start-up with default priority would come later and overwrite the
// parsed options.
constinit Host_Options s_xOptions;
int s_iArgc = 0;
char** s_apszArgv = nullptr;

// Both paths are built on first request; an empty first character means not built yet.
char s_acDataRoot[4096];
char s_acNandRoot[4096];

// Accepts a whole decimal number from 0 to iMax and leaves riOut alone otherwise. Null and empty
// text are refused, so callers can pass ArgumentReader::Value() without checking it.
bool ParseUnsigned(const char* sz, s64 iMax, s64& riOut)
{
	if (!sz || !*sz)
		return false;
	// strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
	// good number.
	errno = 0;
	char* pEnd = nullptr;
	const long long iValue = std::strtoll(sz, &pEnd, 10);
	// The end pointer must have reached the terminator, so "12x" is refused rather than read as
	// 12.
	if (errno != 0 || *pEnd != '\0' || iValue < 0 || iValue > iMax)
		return false;
	riOut = iValue;
	return true;
}

// "N:TEXT" with a frame number before the first colon.
bool ParseFrameLine(const char* sz, Host_FrameLine& rxOut)
{
	// Only the first colon splits: "120:a:b" gives frame 120 and the text "a:b". The text may be
	// empty here; ParseFrameOption decides whether that is allowed.
	const char* pColon = std::strchr(sz, ':');
	if (!pColon || pColon == sz)
		return false;
	// The number is copied out because ParseUnsigned wants it to end at a terminator, not at the
	// colon. Fifteen characters fit, more than the ten digits of the largest frame, 4294967295.
	char acNumber[16];
	const size_t uLen = static_cast<size_t>(pColon - sz);
	if (uLen >= sizeof(acNumber))
		return false;
	std::memcpy(acNumber, sz, uLen);
	acNumber[uLen] = '\0';
	s64 iFrame = 0;
	if (!ParseUnsigned(acNumber, 0xFFFFFFFFll, iFrame))
		return false;
	rxOut.m_uFrame = static_cast<u32>(iFrame);
	rxOut.m_szText = pColon + 1;
	return true;
}

// Set at compile time for the same reason as s_xOptions: ChooseSink calls through it before the
// default-priority initialisers have run.
constinit Host_DisplayProbe s_pfnDisplayProbe = Host_WindowProbeDisplay;

// Always returns false, so a parser can report and refuse in one return statement. A null szArg
// leaves out the colon and the argument.
bool Fail(const char* szProgram, const char* szWhat, const char* szArg)
{
	std::fprintf(stderr, "%s: %s%s%s\n", szProgram, szWhat, szArg ? ": " : "", szArg ? szArg : "");
	std::fprintf(stderr, "Try '%s --help'.\n", szProgram);
	return false;
}

// No "--help" hint: nothing is wrong with the command line.
bool NoDisplay(const char* szProgram, const char* szWhy)
{
	std::fprintf(stderr, "%s: --window: no display can be opened (%s)\n", szProgram, szWhy ? szWhy : "no reason given");
	return false;
}

// A window when asked for or, with neither option, when a display opens.
bool ChooseSink(const char* szProgram, int iWindow)
{
	// iWindow is 0 for headless, 1 for a window and -1 for no choice. Headless returns before the
	// probe, so such a run never touches the display. A failed probe is an error only for 1; for
	// -1 it quietly selects headless.
	if (iWindow == 0)
	{
		s_xOptions.m_bHeadless = true;
		return true;
	}
	const char* szWhy = nullptr;
	const bool bDisplay = s_pfnDisplayProbe(&szWhy);
	if (iWindow == 1 && !bDisplay)
		return NoDisplay(szProgram, szWhy);
	s_xOptions.m_bHeadless = !bDisplay;
	return true;
}

bool TooMany(const char* szProgram, const char* szOpt, int iMost)
{
	char acWhat[64];
	std::snprintf(acWhat, sizeof(acWhat), "at most %d %s options can be given", iMost, szOpt);
	return Fail(szProgram, acWhat, nullptr);
}

// A run given --frames N shows frames 0 to N - 1 (counted from the run's first start): a screenshot
// of a later frame could never be taken.
bool ScreenshotsWithinRun(const char* szProgram)
{
	for (int i = 0; i < s_xOptions.m_iNumScreenshots; ++i)
	{
		const Host_FrameLine& rxShot = s_xOptions.m_axScreenshots[i];
		// With --frames 100 and --run-frames-before 50 the last frame is 149, so a screenshot of
		// frame 149 passes and one of 150 is refused. A negative m_iFrames sets no limit.
		if (s_xOptions.m_iFrames >= 0 && rxShot.m_uFrame >= s_xOptions.m_iFrames + s_xOptions.m_uRunFramesBefore)
		{
			char acWhat[96];
			std::snprintf(acWhat, sizeof(acWhat), "--screenshot of frame %u is past the last frame of --frames %lld",
						  rxShot.m_uFrame, static_cast<long long>(s_xOptions.m_iFrames + s_xOptions.m_uRunFramesBefore));
			return Fail(szProgram, acWhat, nullptr);
		}
	}
	return true;
}
} // namespace

Host_Options& Host_GetOptions() { return s_xOptions; }

// Returns the old probe so that the caller can put it back. The new one is used by the next
// Host_ParseOptions that does not ask for headless.
Host_DisplayProbe Host_SetDisplayProbe(Host_DisplayProbe pfnProbe)
{
	const Host_DisplayProbe pfnPrevious = s_pfnDisplayProbe;
	s_pfnDisplayProbe = pfnProbe;
	return pfnPrevious;
}
int Host_GetArgc() { return s_iArgc; }
char** Host_GetArgv() { return s_apszArgv; }

void Host_PrintUsage(const char* szProgram)
{
	std::printf(
		"Usage: %s [options]\n"
		"\n"
		"  --disc DIR          the disc's root folder (default: the demo disc made by the build)\n"
		"  --nand DIR          the flash memory's folder (default: $XDG_DATA_HOME/vandrels/nand)\n"
		"  --headless          no display\n"
		"  --window            an SDL2 window with keyboard, mouse and gamepad\n"
		"                      (default: a window when a display is there, else headless)\n"
		"  --frames N          stop after N frames, as if quit from the menu\n"
		"  --input FILE        scripted remote input, frame by frame\n"
		"  --dump-frames DIR   write every shown frame as PNG\n"
		"  --screenshot N:FILE write the frame shown at frame N as PNG (repeatable)\n"
		"  --draw-every-frame  draw every frame headless, though nothing shows it (to time drawn frames)\n"
		"  --audio-out FILE    write the mixed sound as a WAV file\n"
		"  --exec \"LINE\"       a developer-console line run after start-up (repeatable)\n"
		"  --exec-at N:LINE    a developer-console line run at frame N (repeatable)\n"
		"  --realtime          time from the host clock (default in a window)\n"
		"  --virtual-time      time advanced one 60 Hz frame per retrace (default headless)\n"
		"  --mem1 MB           the first memory bank's size (below 2048; default 256)\n"
		"  --mem2 MB           the second memory bank's size (below 2048; default 512)\n"
		"  --run-frames-before N  the run's frames before this start (given by a restart)\n"
		"  --help              this list\n",
		szProgram);
}

namespace
{
// What the command line chose that is settled only once it is all read: -1 where it chose nothing.
struct LaterChoices
{
	int m_iWindow = -1;
	int m_iRealtime = -1;
};

// The arguments being read, and the value-taking option's next argument.
struct ArgumentReader
{
	int m_iArgc;
	char** m_apszArgv;
	int m_i;
	// Steps m_i onto the value, and the loop in Host_ParseOptions then steps past it. The next
	// argument is taken whatever it looks like: "--disc --headless" names a folder called
	// "--headless". At the end of the arguments it returns null and m_i stays put.
	const char* Value() { return m_i + 1 < m_iArgc ? m_apszArgv[++m_i] : nullptr; }
};

// "--help" ends the program; the others are remembered for after the command line.
bool ParseSwitch(const char* szProgram, const char* szOpt, LaterChoices& rxChoices)
{
	// Acts as soon as it is met: a bad option before it is reported instead, and whatever follows
	// it is never read.
	if (!std::strcmp(szOpt, "--help") || !std::strcmp(szOpt, "-h"))
	{
		Host_PrintUsage(szProgram);
		Host_Exit(0);
	}
	// Only two spellings reach the assignment, so the third character tells them apart. When both
	// are given, the later one wins; the same holds for the two clock options.
	if (!std::strcmp(szOpt, "--headless") || !std::strcmp(szOpt, "--window"))
		rxChoices.m_iWindow = szOpt[2] == 'w' ? 1 : 0;
	else if (!std::strcmp(szOpt, "--realtime") || !std::strcmp(szOpt, "--virtual-time"))
		rxChoices.m_iRealtime = szOpt[2] == 'r' ? 1 : 0;
	else if (!std::strcmp(szOpt, "--draw-every-frame"))
		s_xOptions.m_bDrawEveryFrame = true;
	else
		return false;
	return true;
}

// The options that name a file or folder; null for another option.
const char** PathField(const char* szOpt)
{
	// Returning the field's address lets ParseOption do the value check and the store once for all
	// five options. A repeated option replaces the earlier value.
	return !std::strcmp(szOpt, "--disc")		  ? &s_xOptions.m_szDisc
		   : !std::strcmp(szOpt, "--nand")		  ? &s_xOptions.m_szNand
		   : !std::strcmp(szOpt, "--input")		  ? &s_xOptions.m_szInput
		   : !std::strcmp(szOpt, "--dump-frames") ? &s_xOptions.m_szDumpFrames
		   : !std::strcmp(szOpt, "--audio-out")	  ? &s_xOptions.m_szAudioOut
												  : nullptr;
}

bool ParseCount(const char* szProgram, const char* szOpt, const char* szValue)
{
	// The third character separates the two options, 'f' for --frames and 'r' for
	// --run-frames-before. A missing value arrives as null and gets the same message as a
	// malformed one.
	if (!std::strcmp(szOpt, "--frames") || !std::strcmp(szOpt, "--run-frames-before"))
	{
		s64 iFrames = 0;
		if (!ParseUnsigned(szValue, 0x7FFFFFFF, iFrames))
			return Fail(szProgram, szOpt[2] == 'f' ? "--frames takes a frame count" : "--run-frames-before takes a frame count",
						nullptr);
		if (szOpt[2] == 'f')
			s_xOptions.m_iFrames = iFrames;
		else
			s_xOptions.m_uRunFramesBefore = u32(iFrames);
		return true;
	}
	// What is left is --mem1 or --mem2, told apart by the digit at index 5. ParseUnsigned enforces
	// the upper limit and the test beside it the lower one, so 16 and 2047 are both accepted.
	s64 iMB = 0;
	if (!ParseUnsigned(szValue, 2047, iMB) || iMB < 16)
		return Fail(szProgram, "memory sizes are from 16 to 2047 MB", szOpt);
	(szOpt[5] == '1' ? s_xOptions.m_uMem1MB : s_xOptions.m_uMem2MB) = static_cast<u32>(iMB);
	return true;
}

bool ParseExec(const char* szProgram, const char* szOpt, const char* szLine)
{
	// Only a missing argument is refused; an empty line is stored like any other.
	if (!szLine)
		return Fail(szProgram, "missing value for", szOpt);
	if (s_xOptions.m_iNumExec >= HOST_MAX_EXEC_LINES)
		return TooMany(szProgram, szOpt, HOST_MAX_EXEC_LINES);
	s_xOptions.m_aszExec[s_xOptions.m_iNumExec++] = szLine;
	return true;
}

// "--exec-at N:LINE" and "--screenshot N:FILE".
bool ParseFrameOption(const char* szProgram, const char* szOpt, ArgumentReader& rxArgs)
{
	const bool bExec = !std::strcmp(szOpt, "--exec-at");
	int& riCount = bExec ? s_xOptions.m_iNumExecAt : s_xOptions.m_iNumScreenshots;
	Host_FrameLine* pxTable = bExec ? s_xOptions.m_axExecAt : s_xOptions.m_axScreenshots;
	const int iMost = bExec ? HOST_MAX_EXEC_LINES : HOST_MAX_SCREENSHOTS;
	// Checked before parsing because ParseFrameLine writes directly into the slot at riCount.
	if (riCount >= iMost)
		return TooMany(szProgram, szOpt, iMost);
	const char* szValue = rxArgs.Value();
	if (!szValue || !ParseFrameLine(szValue, pxTable[riCount]))
		return Fail(szProgram, "expected N:TEXT after", szOpt);
	if (!bExec && !*pxTable[riCount].m_szText)
		return Fail(szProgram, "--screenshot needs a file name after the frame number", szValue);
	// Counted only after every check has passed, so a refused entry never becomes part of the
	// table.
	++riCount;
	return true;
}

// One option (and its value, which the reader moves past).
bool ParseOption(const char* szProgram, ArgumentReader& rxArgs, LaterChoices& rxChoices)
{
	const char* szOpt = rxArgs.m_apszArgv[rxArgs.m_i];
	if (ParseSwitch(szProgram, szOpt, rxChoices))
		return true;
	if (const char** pszField = PathField(szOpt))
	{
		const char* szValue = rxArgs.Value();
		if (!szValue || !*szValue)
			return Fail(szProgram, "missing value for", szOpt);
		*pszField = szValue;
		return true;
	}
	if (!std::strcmp(szOpt, "--frames") || !std::strcmp(szOpt, "--mem1") || !std::strcmp(szOpt, "--mem2") ||
		!std::strcmp(szOpt, "--run-frames-before"))
		return ParseCount(szProgram, szOpt, rxArgs.Value());
	if (!std::strcmp(szOpt, "--exec"))
		return ParseExec(szProgram, szOpt, rxArgs.Value());
	if (!std::strcmp(szOpt, "--exec-at") || !std::strcmp(szOpt, "--screenshot"))
		return ParseFrameOption(szProgram, szOpt, rxArgs);
	return Fail(szProgram, "unknown option", szOpt);
}

// A disc folder that is missing or not a folder could only give a run with nothing on its disc. One
// line, without the "--help" hint: the command line itself is well formed.
bool DiscFolderExists(const char* szProgram)
{
	// Null means that --disc was not given; the default folder is not checked here. stat follows
	// symbolic links, so a link to a folder passes.
	const char* szDisc = s_xOptions.m_szDisc;
	struct stat xStat;
	const bool bFound = szDisc && stat(szDisc, &xStat) == 0;
	if (!szDisc || (bFound && S_ISDIR(xStat.st_mode)))
		return true;
	std::fprintf(stderr, "%s: --disc %s: %s\n", szProgram, szDisc, bFound ? "not a folder" : std::strerror(errno));
	return false;
}
} // namespace

// The options one by one, then the checks that need them all, then the choices they settle.
bool Host_ParseOptions(int iArgc, char** apszArgv)
{
	s_iArgc = iArgc;
	s_apszArgv = apszArgv;
	const char* szProgram = iArgc > 0 ? apszArgv[0] : "vandrels";
	LaterChoices xChoices;
	// Starts at 1 to skip the program name. Nothing resets s_xOptions first, so a second call adds
	// to the exec and screenshot tables of the one before.
	for (ArgumentReader xArgs{iArgc, apszArgv, 1}; xArgs.m_i < iArgc; ++xArgs.m_i)
		if (!ParseOption(szProgram, xArgs, xChoices))
			return false;
	// These wait for the whole command line because --frames may come after --screenshot.
	// ChooseSink is last, so the display is not probed for a run already refused.
	if (!ScreenshotsWithinRun(szProgram) || !DiscFolderExists(szProgram) || !ChooseSink(szProgram, xChoices.m_iWindow))
		return false;
	// Needs m_bHeadless, which ChooseSink has just settled: with no clock option, headless runs on
	// virtual time and a window on real time. An explicit option overrides either.
	s_xOptions.m_bVirtualTime = xChoices.m_iRealtime < 0 ? s_xOptions.m_bHeadless : xChoices.m_iRealtime == 0;
	return true;
}

const char* Host_GetDiscRoot() { return s_xOptions.m_szDisc ? s_xOptions.m_szDisc : VANDRELS_DEFAULT_DISC; }

const char* Host_GetDataRoot()
{
	if (s_xOptions.m_szData)
		return s_xOptions.m_szData;
	if (!s_acDataRoot[0])
	{
		const char* szXdg = std::getenv("XDG_DATA_HOME");
		const char* szHome = std::getenv("HOME");
		// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is then
		// /home/u/.local/share/ plus the program's folder; without HOME it is relative to the
		// current folder.
		if (szXdg && *szXdg)
			std::snprintf(s_acDataRoot, sizeof(s_acDataRoot), "%s/vandrels", szXdg);
		else
			std::snprintf(s_acDataRoot, sizeof(s_acDataRoot), "%s/.local/share/vandrels", szHome ? szHome : ".");
	}
	return s_acDataRoot;
}

const char* Host_GetNandRoot()
{
	if (s_xOptions.m_szNand)
		return s_xOptions.m_szNand;
	// The numbers meet exactly: 4090 characters, five for "/nand" and the terminator make 4096.
	if (!s_acNandRoot[0])
	{
		// At most 4090 characters of the data root, so that "/nand" always fits.
		std::snprintf(s_acNandRoot, sizeof(s_acNandRoot), "%.4090s/nand", Host_GetDataRoot());
	}
	return s_acNandRoot;
}
