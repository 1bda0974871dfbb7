#include "Host/VI/Host_VideoSink.h"

#include <cstdio>

#include "Host/OS/Host_Options.h"
#include "Host/VI/Host_PNG.h"

namespace
{
bool IsScreenshotFrame(const Host_Options& rxOptions, u32 uFrame)
{
	for (int i = 0; i < rxOptions.m_iNumScreenshots; ++i)
		if (rxOptions.m_axScreenshots[i].m_uFrame == uFrame)
			return true;
	return false;
}
} // namespace

bool Host_VideoSinkWants(u32 uFrame)
{
	const Host_Options& rxOptions = Host_GetOptions();
	return rxOptions.m_szDumpFrames || IsScreenshotFrame(rxOptions, uFrame);
}

void Host_VideoSinkFrame(const u8* pucRGB, u32 uWidth, u32 uHeight, u32 uFrame)
{
	const Host_Options& rxOptions = Host_GetOptions();
	if (rxOptions.m_szDumpFrames)
	{
		char acPath[4096];
		std::snprintf(acPath, sizeof(acPath), "%s/frame_%06u.png", rxOptions.m_szDumpFrames, uFrame);
		Host_PNGWriteRGB(acPath, pucRGB, uWidth, uHeight);
	}
	for (int i = 0; i < rxOptions.m_iNumScreenshots; ++i)
		if (rxOptions.m_axScreenshots[i].m_uFrame == uFrame)
			Host_PNGWriteRGB(rxOptions.m_axScreenshots[i].m_szText, pucRGB, uWidth, uHeight);
}
