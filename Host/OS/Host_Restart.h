#pragma once
// Ours: the command line a restart (OSRestart) starts the program over with.
#include <string>
#include <vector>

#include "Host/OS/OSTypes.h"

// The arguments after uFramesUsed frames (the one the restart came in included): as given, with
// "--frames" the frames left and "--run-frames-before" the run's frames so far; none when "--frames"
// is used up.
std::vector<std::string> Host_RestartArguments(int iArgc, char* const* apszArgv, u32 uFramesUsed);
