/*
 * Builds the demo's command line and hands it to the shared runner, returning a pointer to the
 * runner's result with the output folder.
 */
#include "Tests/Support/Test_TheDemoRun.h"

#include <vector>

#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_SharedRun.h"

Test_TheDemoRun Test_RunTheDemo(u32 uFrames)
{
	// The frame count is part of the folder's name, so runs of different lengths keep their files
	// apart.
	const std::string xFolder = Test_SharedRunDir("the-demo-run-" + std::to_string(uFrames));
	std::vector<std::string> axArgs = {"--headless",
									   "--virtual-time",
									   "--exec",
									   "Menu.LoadNamedEpisode Demo",
									   "--input",
									   std::string(Test_BinaryDir()) + "/disc/Input/demo.txt",
									   "--frames",
									   std::to_string(uFrames),
									   "--audio-out",
									   xFolder + "/out.wav"};
	// Frame 60 becomes "60:", the folder, then "/d.png".
	for (const Test_TheDemoRunShot& rxShot : kaxTest_TheDemoRunShots)
		axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(rxShot.m_uFrame) + ":" + xFolder + "/" + rxShot.m_szFile});
	return {&Test_RunVandrelsShared(axArgs), xFolder};
}
