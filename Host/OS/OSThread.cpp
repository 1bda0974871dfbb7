#include "Host/OS/OSThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Host/OS/OS.h"
#include "Host/OS/Host_Idle.h"
#include "Host/OS/Host_Time.h"

namespace
{
std::mutex s_xLock;				   // guards everything below and all mutex/condition state
std::condition_variable s_xBatonCv; // signalled whenever the baton changes hands
OSThread* s_pxRunning = nullptr;   // holder of the baton; null while every engine thread waits
OSThreadQueue s_xReady = {nullptr, nullptr};
OSThread s_xMainThread;
bool s_bMainRegistered = false;
thread_local OSThread* t_pxCurrent = nullptr;
std::atomic<Host_IdleHook> s_pfnIdleHook{nullptr};

void Enqueue(OSThreadQueue* pxQueue, OSThread* pxThread)
{
	pxThread->m_pxNextInQueue = nullptr;
	if (pxQueue->tail)
		pxQueue->tail->m_pxNextInQueue = pxThread;
	else
		pxQueue->head = pxThread;
	pxQueue->tail = pxThread;
}

OSThread* Dequeue(OSThreadQueue* pxQueue)
{
	OSThread* pxThread = pxQueue->head;
	if (pxThread)
	{
		pxQueue->head = pxThread->m_pxNextInQueue;
		if (!pxQueue->head)
			pxQueue->tail = nullptr;
		pxThread->m_pxNextInQueue = nullptr;
	}
	return pxThread;
}

// Lock held. Hands the baton to the first ready thread (or to nobody).
void PassBaton()
{
	s_pxRunning = Dequeue(&s_xReady);
	if (s_pxRunning)
		s_pxRunning->state = OS_THREAD_STATE_RUNNING;
	s_xBatonCv.notify_all();
}

// Lock held. Makes a thread ready; when nobody holds the baton it is handed over at once.
void MakeReady(OSThread* pxThread)
{
	pxThread->state = OS_THREAD_STATE_READY;
	Enqueue(&s_xReady, pxThread);
	if (!s_pxRunning)
		PassBaton();
}

void WaitForBaton(std::unique_lock<std::mutex>& rxLock, OSThread* pxSelf)
{
	s_xBatonCv.wait(rxLock, [pxSelf] { return s_pxRunning == pxSelf; });
}

// Lock held. Registers the calling host thread as the main thread when no thread is known yet.
OSThread* CurrentLocked()
{
	if (!t_pxCurrent && !s_bMainRegistered)
	{
		s_bMainRegistered = true;
		s_xMainThread = OSThread{};
		s_xMainThread.state = OS_THREAD_STATE_RUNNING;
		s_xMainThread.priority = 16;
		s_xMainThread.m_xHostThread = pthread_self();
		s_xMainThread.m_bHostThreadStarted = true;
		t_pxCurrent = &s_xMainThread;
		s_pxRunning = &s_xMainThread;
	}
	else if (!t_pxCurrent)
	{
		// A host thread outside the scheme: it gets an identity, never the baton.
		thread_local OSThread t_xForeign;
		t_xForeign = OSThread{};
		t_xForeign.state = OS_THREAD_STATE_RUNNING;
		t_xForeign.m_xHostThread = pthread_self();
		t_xForeign.m_bForeign = true;
		t_pxCurrent = &t_xForeign;
	}
	return t_pxCurrent;
}

void* HostThreadEntry(void* pArg)
{
	OSThread* pxSelf = static_cast<OSThread*>(pArg);
	t_pxCurrent = pxSelf;
	{
		std::unique_lock<std::mutex> xLock(s_xLock);
		WaitForBaton(xLock, pxSelf);
	}
	OSExitThread(pxSelf->m_pfnFunc(pxSelf->m_pParam));
}
} // namespace

void OSInitThreadQueue(OSThreadQueue* pxQueue) { pxQueue->head = pxQueue->tail = nullptr; }

OSThread* OSGetCurrentThread()
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	return CurrentLocked();
}

BOOL OSCreateThread(OSThread* pxThread, OSThreadFunc pfnFunc, void* pParam, void*, u32, OSPriority iPriority,
					u16 uAttr)
{
	{
		std::lock_guard<std::mutex> xGuard(s_xLock);
		CurrentLocked();
		*pxThread = OSThread{};
		pxThread->state = OS_THREAD_STATE_READY;
		pxThread->attr = uAttr;
		pxThread->suspend = 1;
		pxThread->priority = iPriority;
		pxThread->m_pfnFunc = pfnFunc;
		pxThread->m_pParam = pParam;
		OSInitThreadQueue(&pxThread->queueJoin);
	}
	// The host thread starts at once but runs nothing until it holds the baton, which it can only get
	// after OSResumeThread has made it ready.
	pthread_attr_t xAttr;
	pthread_attr_init(&xAttr);
	pthread_attr_setdetachstate(&xAttr, PTHREAD_CREATE_DETACHED);
	pthread_attr_setstacksize(&xAttr, 8u << 20);
	const int iError = pthread_create(&pxThread->m_xHostThread, &xAttr, HostThreadEntry, pxThread);
	pthread_attr_destroy(&xAttr);
	if (iError != 0)
	{
		pxThread->state = OS_THREAD_STATE_EXITED;
		return FALSE;
	}
	pxThread->m_bHostThreadStarted = true;
	return TRUE;
}

s32 OSResumeThread(OSThread* pxThread)
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	const s32 iPrevious = pxThread->suspend;
	if (iPrevious > 0 && --pxThread->suspend == 0 && pxThread->state == OS_THREAD_STATE_READY)
		MakeReady(pxThread);
	return iPrevious;
}

s32 OSSuspendThread(OSThread* pxThread)
{
	// Only a thread that has not started yet can be suspended here; the engine suspends none.
	std::lock_guard<std::mutex> xGuard(s_xLock);
	return pxThread->suspend++;
}

void OSDetachThread(OSThread* pxThread)
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	pxThread->attr |= OS_THREAD_ATTR_DETACH;
}

BOOL OSIsThreadTerminated(OSThread* pxThread)
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	return pxThread->state == OS_THREAD_STATE_MORIBUND || pxThread->state == OS_THREAD_STATE_EXITED;
}

BOOL OSJoinThread(OSThread* pxThread, void** ppVal)
{
	std::unique_lock<std::mutex> xLock(s_xLock);
	OSThread* pxSelf = CurrentLocked();
	while (pxThread->state != OS_THREAD_STATE_MORIBUND && pxThread->state != OS_THREAD_STATE_EXITED)
	{
		pxSelf->state = OS_THREAD_STATE_WAITING;
		Enqueue(&pxThread->queueJoin, pxSelf);
		PassBaton();
		WaitForBaton(xLock, pxSelf);
	}
	if (ppVal)
		*ppVal = pxThread->val;
	pxThread->state = OS_THREAD_STATE_EXITED;
	return TRUE;
}

void OSExitThread(void* pVal)
{
	{
		std::lock_guard<std::mutex> xGuard(s_xLock);
		OSThread* pxSelf = CurrentLocked();
		pxSelf->val = pVal;
		pxSelf->state = OS_THREAD_STATE_MORIBUND;
		while (OSThread* pxJoiner = Dequeue(&pxSelf->queueJoin))
			MakeReady(pxJoiner);
		if (s_pxRunning == pxSelf)
			PassBaton();
	}
	pthread_exit(nullptr);
}

Host_IdleHook Host_SetIdleHook(Host_IdleHook pfnHook) { return s_pfnIdleHook.exchange(pfnHook); }

void OSYieldThread()
{
	std::unique_lock<std::mutex> xLock(s_xLock);
	OSThread* pxSelf = CurrentLocked();
	if (s_pxRunning != pxSelf)
		return;
	if (!s_xReady.head)
	{
		// Nobody else can run: the console would idle until the next interrupt.
		xLock.unlock();
		if (Host_IdleHook pfnHook = s_pfnIdleHook.load())
			pfnHook();
		return;
	}
	pxSelf->state = OS_THREAD_STATE_READY;
	Enqueue(&s_xReady, pxSelf);
	PassBaton();
	WaitForBaton(xLock, pxSelf);
}

void OSSleepTicks(OSTime iTicks)
{
	if (Host_TimeIsVirtual() || iTicks <= 0)
	{
		OSYieldThread();
		return;
	}
	std::unique_lock<std::mutex> xLock(s_xLock);
	OSThread* pxSelf = CurrentLocked();
	pxSelf->state = OS_THREAD_STATE_WAITING;
	PassBaton();
	xLock.unlock();
	std::this_thread::sleep_for(std::chrono::nanoseconds(iTicks * 4000 / 243));
	xLock.lock();
	MakeReady(pxSelf);
	WaitForBaton(xLock, pxSelf);
}

OSPriority OSGetThreadPriority(OSThread* pxThread) { return pxThread->priority; }

BOOL OSSetThreadPriority(OSThread* pxThread, OSPriority iPriority)
{
	pxThread->priority = iPriority;
	return TRUE;
}

OSThread* Host_Baton::CurrentThread() { return CurrentLocked(); }

void Host_Baton::Lock() { s_xLock.lock(); }
void Host_Baton::Unlock() { s_xLock.unlock(); }

void Host_Baton::WaitOn(OSThreadQueue* pxQueue)
{
	std::unique_lock<std::mutex> xLock(s_xLock, std::adopt_lock);
	OSThread* pxSelf = CurrentLocked();
	if (pxSelf->m_bForeign)
		OSPanic(__FILE__, __LINE__, "a host thread outside the engine waited on an OS object\n");
	pxSelf->state = OS_THREAD_STATE_WAITING;
	Enqueue(pxQueue, pxSelf);
	if (s_pxRunning == pxSelf)
		PassBaton();
	WaitForBaton(xLock, pxSelf);
	xLock.release();
}

void Host_Baton::WakeAll(OSThreadQueue* pxQueue)
{
	while (OSThread* pxThread = Dequeue(pxQueue))
		MakeReady(pxThread);
}

bool Host_Baton::HoldsBaton()
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	return s_pxRunning != nullptr && s_pxRunning == CurrentLocked();
}
