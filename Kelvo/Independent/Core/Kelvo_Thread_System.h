#pragma once
// Engine threads: the main thread and, during a level load, one worker. Thread ids are the platform's
// thread handles; -1 is the invalid id.
#include <cstdint>

typedef std::intptr_t Kelvo_ThreadID;

class Kelvo_Thread_System
{
public:
	static Kelvo_ThreadID Platform_GetCurrentThreadID();
	static Kelvo_ThreadID Platform_GetInvalidThreadID() { return -1; }
};
