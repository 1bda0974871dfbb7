// The worker thread over the platform's threads, with the start handshake: the start parameters live
// on the creator's stack, so the creator waits until the worker has copied them.
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Wii/Core/Kelvo_SyncEvent.h"

namespace
{
struct Kelvo_Wii_ThreadStartParameters
{
	Kelvo_SyncEvent* m_pxStarted;
	Kelvo_ThreadFunc m_pfnThreadFunc;
	const void* m_pUserData;
};

constexpr u32 WORKER_STACK_SIZE = 0xC000;
constexpr OSPriority WORKER_PRIORITY = 16; // the main thread's: neither pre-empts the other

// Signalled while a worker exists.
Kelvo_SyncEvent g_xThreadSyncEvent;
OSThread g_xThread;
// The console's stack for the worker; a host thread runs on its own, larger one.
alignas(32) u8 g_acStack[WORKER_STACK_SIZE];

void* Kelvo_Wii_ThreadStartup(void* pParameters)
{
	const Kelvo_Wii_ThreadStartParameters* pxStart = static_cast<Kelvo_Wii_ThreadStartParameters*>(pParameters);
	const Kelvo_ThreadFunc pfnThreadFunc = pxStart->m_pfnThreadFunc;
	const void* pUserData = pxStart->m_pUserData;
	// From here on the creator's stack is not touched again: it may return.
	pxStart->m_pxStarted->Signal();
	pfnThreadFunc(pUserData);
	g_xThreadSyncEvent.Clear();
	return nullptr;
}
} // namespace

bool Kelvo_Thread_System::Platform_CreateThread(const char*, Kelvo_ThreadFunc pfnThreadFunc, const void* pUserData)
{
	if (g_xThreadSyncEvent.m_bSignalled)
		return false;
	g_xThreadSyncEvent.Signal();

	Kelvo_SyncEvent xStarted;
	Kelvo_Wii_ThreadStartParameters xStart = {&xStarted, pfnThreadFunc, pUserData};
	if (!OSCreateThread(&g_xThread, Kelvo_Wii_ThreadStartup, &xStart, g_acStack + WORKER_STACK_SIZE,
						WORKER_STACK_SIZE, WORKER_PRIORITY, OS_THREAD_ATTR_DETACH))
	{
		// Nothing started: the next creation may try again.
		g_xThreadSyncEvent.Clear();
		return false;
	}
	const s32 iPreviousSuspendCount = OSResumeThread(&g_xThread);
	xStarted.Wait();
	return iPreviousSuspendCount <= 1;
}

void Kelvo_Thread_System::Platform_YieldCurrentThread() { OSYieldThread(); }

bool Kelvo_Thread_System::Platform_IsWorkerThread()
{
	return g_xThreadSyncEvent.m_bSignalled && OSGetCurrentThread() == &g_xThread;
}

Kelvo_ThreadID Kelvo_Thread_System::Platform_GetCurrentThreadID()
{
	return reinterpret_cast<Kelvo_ThreadID>(OSGetCurrentThread());
}
