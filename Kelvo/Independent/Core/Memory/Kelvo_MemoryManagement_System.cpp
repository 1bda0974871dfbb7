/*
 * Runs the platform's heap set-up once; concurrent callers wait until it finishes.
 */
#include "Kelvo/Independent/Core/Memory/Kelvo_MemoryManagement_System.h"

#include <cstdlib>
#include <mutex>

namespace
{
// Constant-initialised, since CreateMainHeap can run before any dynamic initialiser.
constinit bool s_bFirstConstruction = true;
constinit std::mutex s_xCreationLock;
} // namespace

void Kelvo_MemoryManagement_System::CreateMainHeap()
{
	std::lock_guard<std::mutex> xGuard(s_xCreationLock);
	if (!s_bFirstConstruction)
		return;
	s_bFirstConstruction = false;
	Platform_Initialise();
	std::atexit(Platform_Shutdown);
}
