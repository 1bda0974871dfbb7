// The baton scheduler: the main thread and a worker never run engine code at once, and the baton only
// changes hands at a yield, a sleep or a blocking wait.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Host/OS/OS.h"

namespace
{
// Work done "inside the engine": each step checks that nobody else is inside and records its name.
struct Trace
{
	std::atomic<int> m_iInside{0};
	std::atomic<bool> m_bOverlap{false};
	std::vector<std::string> m_axEvents;

	void Step(const char* szEvent)
	{
		if (m_iInside.fetch_add(1) != 0)
			m_bOverlap = true;
		m_axEvents.push_back(szEvent);
		// A long-ish critical section: a pre-emptive scheduler would interleave here.
		volatile int iSpin = 0;
		for (int i = 0; i < 20000; ++i)
			iSpin = iSpin + 1;
		m_iInside.fetch_sub(1);
	}
};

Trace* g_pxTrace = nullptr;
OSThread g_xWorker;

void* WorkerYielding(void*)
{
	g_pxTrace->Step("worker 1");
	OSYieldThread();
	g_pxTrace->Step("worker 2");
	OSYieldThread();
	g_pxTrace->Step("worker 3");
	return reinterpret_cast<void*>(42);
}

void* WorkerWithoutYield(void*)
{
	for (int i = 0; i < 3; ++i)
		g_pxTrace->Step("worker");
	return nullptr;
}
} // namespace

TEST(OSThread, HandsOverOnlyAtYields)
{
	Trace xTrace;
	g_pxTrace = &xTrace;
	ASSERT_TRUE(OSCreateThread(&g_xWorker, WorkerYielding, nullptr, nullptr, 0xC000, 16, 0));
	EXPECT_EQ(OSResumeThread(&g_xWorker), 1);
	// The worker is ready but the main thread keeps the baton until it yields.
	xTrace.Step("main 1");
	xTrace.Step("main 2");
	OSYieldThread();
	xTrace.Step("main 3");
	OSYieldThread();
	xTrace.Step("main 4");
	void* pResult = nullptr;
	ASSERT_TRUE(OSJoinThread(&g_xWorker, &pResult));
	EXPECT_EQ(pResult, reinterpret_cast<void*>(42));
	EXPECT_FALSE(xTrace.m_bOverlap);
	const std::vector<std::string> axExpected = {"main 1", "main 2",   "worker 1", "main 3",
												 "worker 2", "main 4", "worker 3"};
	EXPECT_EQ(xTrace.m_axEvents, axExpected);
}

TEST(OSThread, WorkerThatNeverYieldsRunsToTheEndOnceGivenTheBaton)
{
	Trace xTrace;
	g_pxTrace = &xTrace;
	ASSERT_TRUE(OSCreateThread(&g_xWorker, WorkerWithoutYield, nullptr, nullptr, 0xC000, 16, 0));
	OSResumeThread(&g_xWorker);
	xTrace.Step("main");
	OSYieldThread(); // the worker runs all three steps before the main thread gets the baton back
	xTrace.Step("main");
	EXPECT_TRUE(OSIsThreadTerminated(&g_xWorker));
	OSJoinThread(&g_xWorker, nullptr);
	const std::vector<std::string> axExpected = {"main", "worker", "worker", "worker", "main"};
	EXPECT_EQ(xTrace.m_axEvents, axExpected);
	EXPECT_FALSE(xTrace.m_bOverlap);
}

TEST(OSThread, YieldWithNobodyReadyKeepsRunning)
{
	OSThread* pxSelf = OSGetCurrentThread();
	OSYieldThread();
	EXPECT_EQ(OSGetCurrentThread(), pxSelf);
	EXPECT_TRUE(Host_Baton::HoldsBaton());
}

namespace
{
OSMutex g_xMutex;
OSCond g_xCond;
bool g_bSignalled = false;

void* WorkerTakesMutexThenSignals(void*)
{
	OSLockMutex(&g_xMutex); // held by the main thread: passes the baton back and waits
	g_pxTrace->Step("worker has mutex");
	g_bSignalled = true;
	OSSignalCond(&g_xCond);
	OSUnlockMutex(&g_xMutex);
	return nullptr;
}
} // namespace

TEST(OSMutex, RecursiveLockAndBlockingWaitPassTheBaton)
{
	Trace xTrace;
	g_pxTrace = &xTrace;
	OSInitMutex(&g_xMutex);
	OSInitCond(&g_xCond);
	g_bSignalled = false;
	OSLockMutex(&g_xMutex);
	OSLockMutex(&g_xMutex); // recursive: depth 2
	EXPECT_EQ(g_xMutex.count, 2);
	ASSERT_TRUE(OSCreateThread(&g_xWorker, WorkerTakesMutexThenSignals, nullptr, nullptr, 0xC000, 16, 0));
	OSResumeThread(&g_xWorker);
	OSYieldThread(); // the worker blocks on the mutex and hands the baton back
	xTrace.Step("main after yield");
	while (!g_bSignalled)
		OSWaitCond(&g_xCond, &g_xMutex); // releases both levels, the worker runs, signals
	EXPECT_EQ(g_xMutex.thread, OSGetCurrentThread());
	EXPECT_EQ(g_xMutex.count, 2); // taken back at its old depth
	OSUnlockMutex(&g_xMutex);
	OSUnlockMutex(&g_xMutex);
	EXPECT_EQ(g_xMutex.thread, nullptr);
	OSJoinThread(&g_xWorker, nullptr);
	const std::vector<std::string> axExpected = {"main after yield", "worker has mutex"};
	EXPECT_EQ(xTrace.m_axEvents, axExpected);
	EXPECT_FALSE(xTrace.m_bOverlap);
}
