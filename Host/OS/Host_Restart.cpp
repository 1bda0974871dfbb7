#include "Host/OS/Host_Restart.h"

#include <cstdlib>

#include "Host/OS/Host_Options.h"

namespace
{
// The options followed by a value, which is passed on unread (it may look like an option).
bool TakesValue(const std::string& xArg)
{
	for (const char* sz : {"--disc", "--nand", "--frames", "--input", "--dump-frames", "--screenshot", "--audio-out", "--exec",
						   "--exec-at", "--mem1", "--mem2"})
		if (xArg == sz)
			return true;
	return false;
}
} // namespace

// "--frames N" counts the frames of the whole run: the program started over is given the frames
// left, and screenshots of frames it will no longer reach are dropped (the options would refuse
// them). Every other argument goes as it came.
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
		else if (!(xArg == "--screenshot" && iFrames >= 0 && std::strtoull(xValue.c_str(), nullptr, 10) >= u64(iLeft)))
			axArgs.insert(axArgs.end(), {xArg, xValue});
	}
	return axArgs;
}
