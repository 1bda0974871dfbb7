/*
 * Decides which frames are worth drawing and converting, and passes shown frames to the window and
 * to PNG files. Every entry point that takes or reads a frame number adds the frames of earlier
 * starts itself, so callers pass this start's own number. A failed dump write sets a flag that
 * ends dumping until Host_VideoSinkReset.
 */
#include "Host/VI/Host_VideoSink.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/VI/Host_PNG.h"
#include "Host/Window/Host_Window.h"

namespace
{
// The dump stops at its first failure.
bool s_bDumpFailed = false;

bool IsScreenshotFrame(const Host_Options& rxOptions, u32 uFrame)
{
	for (int i = 0; i < rxOptions.m_iNumScreenshots; ++i)
		if (rxOptions.m_axScreenshots[i].m_uFrame == uFrame)
			return true;
	return false;
}

bool IsDumping(const Host_Options& rxOptions) { return rxOptions.m_szDumpFrames && !s_bDumpFailed; }

void DumpFrame(const char* szDir, const u8* pucRGB, u32 uWidth, u32 uHeight, u32 uFrame)
{
	// The error is not looked at: if the directory is missing after this, writing the file fails
	// and is reported below.
	std::error_code xError;
	std::filesystem::create_directories(szDir, xError);
	char acPath[4096];
	std::snprintf(acPath, sizeof(acPath), "%s/frame_%06u.png", szDir, uFrame);
	if (const char* szWhy = Host_PNGWriteRGB(acPath, pucRGB, uWidth, uHeight))
	{
		OSReport("--dump-frames: cannot write %s (%s); no further frames are dumped\n", acPath, szWhy);
		s_bDumpFailed = true;
	}
}
} // namespace

// Shown frames are numbered across restarts: this start's frame 0 is the run's frame after the ones
// before it.
bool Host_VideoSinkWants(u32 uFrame)
{
	const Host_Options& rxOptions = Host_GetOptions();
	uFrame += rxOptions.m_uRunFramesBefore;
	return Host_WindowIsOpen() || IsDumping(rxOptions) || IsScreenshotFrame(rxOptions, uFrame);
}

bool Host_VideoSinkMaySee()
{
	const Host_Options& rxOptions = Host_GetOptions();
	if (Host_WindowIsOpen() || IsDumping(rxOptions) || rxOptions.m_bDrawEveryFrame)
		return true;
	const u32 uFrame = Host_TimeFramesCompleted() + rxOptions.m_uRunFramesBefore;
	for (int i = 0; i < rxOptions.m_iNumScreenshots; ++i)
	{
		const u32 uShot = rxOptions.m_axScreenshots[i].m_uFrame;
		// The first test keeps the unsigned subtraction from wrapping for shots already past. For
		// a shot at frame 100, frames 97 to 100 qualify; 96 and 101 do not.
		if (uShot >= uFrame && uShot - uFrame <= HOST_VIDEO_SINK_DRAW_AHEAD)
			return true;
	}
	return false;
}

void Host_VideoSinkFrame(const u8* pucRGB, u32 uWidth, u32 uHeight, u32 uFrame)
{
	Host_WindowShowFrame(pucRGB, uWidth, uHeight);
	const Host_Options& rxOptions = Host_GetOptions();
	uFrame += rxOptions.m_uRunFramesBefore;
	if (IsDumping(rxOptions))
		DumpFrame(rxOptions.m_szDumpFrames, pucRGB, uWidth, uHeight, uFrame);
	for (int i = 0; i < rxOptions.m_iNumScreenshots; ++i)
	{
		const Host_FrameLine& rxShot = rxOptions.m_axScreenshots[i];
		// The search goes on after a match, as several screenshots may name the same frame with
		// different files.
		if (rxShot.m_uFrame != uFrame)
			continue;
		if (const char* szWhy = Host_PNGWriteRGB(rxShot.m_szText, pucRGB, uWidth, uHeight))
			OSReport("--screenshot of frame %u: cannot write %s (%s)\n", uFrame, rxShot.m_szText, szWhy);
	}
}

// Clears only the dump's failure; the frame offset belongs to the options.
void Host_VideoSinkReset() { s_bDumpFailed = false; }
