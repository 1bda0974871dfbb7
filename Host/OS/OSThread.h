#pragma once
// Threads. The console's scheduler never pre-empts a thread for another of equal priority, and the
// engine relies on it: its allocator, file handles and loader take no locks. Here every engine thread
// is a real host thread, but only the one holding the baton runs engine code; the baton passes only
// at a yield, a sleep or a blocking wait (a mutex held by another thread, a condition, a join), to
// the thread that became ready first. All engine threads run at one priority (the engine uses 16 for
// both of its threads); priorities are kept but not ranked.
//
// The first thread that touches this layer (the one running static initialisers) is the main thread
// and holds the baton from the start. Host threads that never call in here (a test framework's, the
// sound device's) are outside the scheme and must not run engine code.
#include <pthread.h>

#include "Host/OS/OSTypes.h"

enum OSThreadState
{
	OS_THREAD_STATE_EXITED = 0,
	OS_THREAD_STATE_READY = 1,
	OS_THREAD_STATE_RUNNING = 2,
	OS_THREAD_STATE_WAITING = 4,
	OS_THREAD_STATE_MORIBUND = 8,
};

constexpr u16 OS_THREAD_ATTR_DETACH = 0x0001;

struct OSThread;
struct OSMutex;

// Threads waiting on one object, in the order they started waiting.
struct OSThreadQueue
{
	OSThread* head;
	OSThread* tail;
};

struct OSThread
{
	u16 state;		  // OSThreadState
	u16 attr;		  // OS_THREAD_ATTR_*
	s32 suspend;	  // suspend count: runnable at 0
	OSPriority priority;
	void* val;		  // the thread function's result
	OSThreadQueue queueJoin;

	// Host-side state (ours).
	void* (*m_pfnFunc)(void*);
	void* m_pParam;
	OSThread* m_pxNextInQueue; // link in the ready queue or in one wait queue
	pthread_t m_xHostThread;
	bool m_bHostThreadStarted;
	bool m_bForeign; // a host thread that never holds the baton
};

typedef void* (*OSThreadFunc)(void*);

void OSInitThreadQueue(OSThreadQueue* pxQueue);
OSThread* OSGetCurrentThread();

// Creates a thread, suspended (suspend count 1). The stack given is the console's; a host thread uses
// its own (larger) stack. Returns FALSE when the host cannot create the thread.
BOOL OSCreateThread(OSThread* pxThread, OSThreadFunc pfnFunc, void* pParam, void* pStack, u32 uStackSize,
					OSPriority iPriority, u16 uAttr);
// Lowers the suspend count; at 0 the thread is ready and runs when the baton reaches it. Returns the
// previous count. The caller keeps running.
s32 OSResumeThread(OSThread* pxThread);
s32 OSSuspendThread(OSThread* pxThread);
void OSDetachThread(OSThread* pxThread);
BOOL OSIsThreadTerminated(OSThread* pxThread);
// Waits for the thread's end (passing the baton meanwhile) and gives its result.
BOOL OSJoinThread(OSThread* pxThread, void** ppVal);
[[noreturn]] void OSExitThread(void* pVal);

// Gives the baton to the first ready thread, if any, and waits for it to come back.
void OSYieldThread();
// Sleeps: other ready threads run meanwhile. In virtual time a sleep is a yield (no host time passes,
// so runs stay deterministic).
void OSSleepTicks(OSTime iTicks);

OSPriority OSGetThreadPriority(OSThread* pxThread);
BOOL OSSetThreadPriority(OSThread* pxThread, OSPriority iPriority);

// Host-internal (ours): blocking primitives used by the mutex and condition code.
namespace Host_Baton
{
// Blocks the calling thread on the queue (under the scheduler's lock) until another thread wakes it;
// the baton passes to the next ready thread meanwhile.
void WaitOn(OSThreadQueue* pxQueue);
// Makes every thread waiting on the queue ready, in order. The caller keeps the baton.
void WakeAll(OSThreadQueue* pxQueue);
// The scheduler's lock, which guards mutex and condition state; WaitOn and WakeAll need it held.
void Lock();
void Unlock();
// The calling thread's record, with the scheduler's lock already held.
OSThread* CurrentThread();
// True when the calling thread currently holds the baton.
bool HoldsBaton();
} // namespace Host_Baton
