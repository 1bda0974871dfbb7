// The executable's command line, parsed before any static initialiser of the engine runs: the first
// one builds the main heap, whose size is an option. glibc hands argc and argv to initialisation
// functions; priority 101 runs this before the default-priority C++ initialisers. The window, when
// the options choose one, opens here too, on the thread that goes on to run main. Draws of frames
// that no window, dump or screenshot can show are left out (Host/GX/Host_GXLeftOut.h).
#include <cstdio>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Options.h"
#include "Host/VI/Host_VideoSink.h"
#include "Host/Window/Host_Window.h"

__attribute__((constructor(101))) static void Host_ParseCommandLine(int iArgc, char** apszArgv, char**)
{
	if (!Host_ParseOptions(iArgc, apszArgv))
		Host_Exit(HOST_EXIT_USAGE);
	const char* szWhy = nullptr;
	if (!Host_GetOptions().m_bHeadless && !Host_WindowOpen(&szWhy))
	{
		std::fprintf(stderr, "%s: the window cannot be opened (%s)\n", iArgc > 0 ? apszArgv[0] : "vandrels", szWhy);
		Host_Exit(HOST_EXIT_USAGE);
	}
	Host_GXSetDrawFilter(Host_VideoSinkMaySee);
}
