#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

#include <cstdio>

Kelvo_LoadRefusal::OutputFunction Kelvo_LoadRefusal::s_pfnOutput = Kelvo_LoadRefusal::DefaultOutput;

// Until the engine's log files exist the line goes to the error stream, where the loads log's lines
// would be looked for on a host run.
void Kelvo_LoadRefusal::DefaultOutput(const char* szLine) { std::fputs(szLine, stderr); }
