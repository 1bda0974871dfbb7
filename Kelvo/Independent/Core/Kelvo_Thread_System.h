#pragma once
// Engine threads: the main thread and, during a level load, one worker (the loader). Both run at one
// priority on a scheduler that never shares time between threads of equal priority: a thread keeps
// the processor until it blocks or yields, and the engine's unlocked state (allocator, tag stack,
// file handles, loader statics) relies on that. Thread ids are the platform's thread handles; -1 is
// the invalid id.
#include <cstdint>

typedef std::intptr_t Kelvo_ThreadID;

// A worker's entry: called once with the creator's user data.
typedef void (*Kelvo_ThreadFunc)(const void* pUserData);

class Kelvo_Thread_System
{
public:
	// Starts pfnThreadFunc(pUserData) on the worker thread and returns true once the worker has taken
	// its start parameters; false when a worker already runs (a second one is never queued) or the
	// platform refuses the thread. The name is not used.
	static bool Platform_CreateThread(const char* szName, Kelvo_ThreadFunc pfnThreadFunc, const void* pUserData);
	// Gives the processor to another ready thread of the same priority, if there is one.
	static void Platform_YieldCurrentThread();
	static Kelvo_ThreadID Platform_GetCurrentThreadID();
	// True on the worker thread while it runs.
	static bool Platform_IsWorkerThread();
	static Kelvo_ThreadID Platform_GetInvalidThreadID() { return -1; }
};
