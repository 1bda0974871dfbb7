// The executable's command line, parsed before any static initialiser of the engine runs: the first
// one builds the main heap, whose size is an option. glibc hands argc and argv to initialisation
// functions; priority 101 runs this before the default-priority C++ initialisers.
#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Options.h"

__attribute__((constructor(101))) static void Host_ParseCommandLine(int iArgc, char** apszArgv, char**)
{
	if (!Host_ParseOptions(iArgc, apszArgv))
		Host_Exit(HOST_EXIT_USAGE);
}
