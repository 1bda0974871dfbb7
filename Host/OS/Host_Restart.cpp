#include "Host/OS/Host_Restart.h"

#include <cstdlib>
#include <string>

#include "Host/OS/Host_Options.h"

namespace
{
// The options followed by a value, which is passed on unread (it may look like an option).
bool TakesValue(const std::string& xArg)
{
	for (const char* sz : {"--disc", "--nand", "--frames", "--input", "--dump-frames", "--screenshot", "--audio-out", "--exec",
						   "--exec-at", "--mem1", "--mem2", "--run-frames-before"})
		if (xArg == sz)
			return true;
	return false;
}
} // namespace

// "--frames N" counts the frames of the whole run: the program started over is given the frames
// left. It is told the run's frames before it ("--run-frames-before"), from which its shown frames
// are numbered for "--dump-frames" and "--screenshot" (whose frames count the whole run) and after
// which it carries the "--audio-out" file on. Every other argument goes as it came.
std::vector<std::string> Host_RestartArguments(int iArgc, char* const* apszArgv, u32 uFramesUsed)
{
	const s64 iFrames = Host_GetOptions().m_iFrames;
	const s64 iLeft = iFrames - s64(uFramesUsed);
	if (iFrames >= 0 && iLeft <= 0)
		return {};
	std::vector<std::string> axArgs;
	for (int i = 0; i < iArgc; ++i)
	{
		const std::string xArg = apszArgv[i];
		if (!TakesValue(xArg) || i + 1 >= iArgc)
		{
			axArgs.push_back(xArg);
			continue;
		}
		const std::string xValue = apszArgv[++i];
		if (xArg == "--frames" && iFrames >= 0)
			axArgs.insert(axArgs.end(), {xArg, std::to_string(iLeft)});
		else if (xArg != "--run-frames-before")
			axArgs.insert(axArgs.end(), {xArg, xValue});
	}
	axArgs.insert(axArgs.end(), {"--run-frames-before", std::to_string(u64(Host_GetOptions().m_uRunFramesBefore) + uFramesUsed)});
	return axArgs;
}
