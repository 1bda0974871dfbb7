// The engine's worker thread over the baton scheduler: one at a time, the start handshake, yields
// and thread ids; and the recursive mutex between the two threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Mutex.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"

namespace
{
std::vector<std::string> g_axEvents;
bool g_bRelease = false;
Kelvo_ThreadID g_iWorkerID = -1;

// Yields until released, so that the main thread runs while this worker still exists.
void WaitingWorker(const void* pUserData)
{
	g_iWorkerID = Kelvo_Thread_System::Platform_GetCurrentThreadID();
	g_axEvents.push_back("worker started with " + std::to_string(*static_cast<const int*>(pUserData)));
	while (!g_bRelease)
		Kelvo_Thread_System::Platform_YieldCurrentThread();
	g_axEvents.push_back("worker done");
}

void NeverRuns(const void*) { g_axEvents.push_back("second worker"); }

// Main yields until the worker has ended; the baton comes back only then.
void YieldUntilWorkerEnds()
{
	for (int i = 0; i < 4; ++i)
		Kelvo_Thread_System::Platform_YieldCurrentThread();
}

Kelvo_Mutex* g_pxMutex = nullptr;

void LockingWorker(const void*)
{
	g_axEvents.push_back("worker locking");
	g_pxMutex->Lock();
	g_axEvents.push_back("worker holds the lock");
	g_pxMutex->Unlock();
}
} // namespace

TEST(Kelvo_Thread_System, OneWorkerAtATime)
{
	g_axEvents.clear();
	g_bRelease = false;
	{
		// The user data lives on the creator's stack, which the worker may only read before it signals.
		const int iUserData = 7;
		ASSERT_TRUE(Kelvo_Thread_System::Platform_CreateThread("loading thread", WaitingWorker, &iUserData));
	}
	EXPECT_EQ(g_axEvents, std::vector<std::string>{"worker started with 7"});
	EXPECT_NE(g_iWorkerID, Kelvo_Thread_System::Platform_GetCurrentThreadID());
	EXPECT_NE(g_iWorkerID, Kelvo_Thread_System::Platform_GetInvalidThreadID());

	// A second worker is refused while the first exists, and never queued.
	EXPECT_FALSE(Kelvo_Thread_System::Platform_CreateThread("second", NeverRuns, nullptr));
	g_bRelease = true;
	YieldUntilWorkerEnds();
	EXPECT_EQ(g_axEvents, (std::vector<std::string>{"worker started with 7", "worker done"}));

	// Once it has returned, the next creation succeeds.
	g_bRelease = true;
	const int iAgain = 8;
	EXPECT_TRUE(Kelvo_Thread_System::Platform_CreateThread("again", WaitingWorker, &iAgain));
	YieldUntilWorkerEnds();
	EXPECT_EQ(g_axEvents.size(), 4u);
	EXPECT_EQ(g_axEvents[2], "worker started with 8");
}

TEST(Kelvo_Thread_System, YieldWithoutAnotherThreadReturnsAtOnce)
{
	const Kelvo_ThreadID iMain = Kelvo_Thread_System::Platform_GetCurrentThreadID();
	Kelvo_Thread_System::Platform_YieldCurrentThread();
	EXPECT_EQ(Kelvo_Thread_System::Platform_GetCurrentThreadID(), iMain);
	EXPECT_EQ(Kelvo_Thread_System::Platform_GetInvalidThreadID(), -1);
}

TEST(Kelvo_Mutex, ThreeLocksNeedThreeUnlocksBeforeAnotherThreadGetsIt)
{
	Kelvo_Mutex xMutex;
	g_pxMutex = &xMutex;
	g_axEvents.clear();
	for (int i = 0; i < 3; ++i)
		xMutex.Lock();
	EXPECT_EQ(xMutex.GetLockCount(), 3u);
	ASSERT_TRUE(Kelvo_Thread_System::Platform_CreateThread("locker", LockingWorker, nullptr));
	// The worker blocked on the lock and handed the processor back.
	EXPECT_EQ(g_axEvents, std::vector<std::string>{"worker locking"});
	xMutex.Unlock();
	xMutex.Unlock();
	YieldUntilWorkerEnds();
	EXPECT_EQ(g_axEvents.size(), 1u);
	xMutex.Unlock();
	EXPECT_EQ(xMutex.GetOwner(), Kelvo_Thread_System::Platform_GetInvalidThreadID());
	YieldUntilWorkerEnds();
	EXPECT_EQ(g_axEvents, (std::vector<std::string>{"worker locking", "worker holds the lock"}));

	// An unlock at count 0 changes nothing.
	xMutex.Unlock();
	EXPECT_EQ(xMutex.GetLockCount(), 0u);
	xMutex.Lock();
	EXPECT_EQ(xMutex.GetOwner(), Kelvo_Thread_System::Platform_GetCurrentThreadID());
	xMutex.Unlock();
}

#ifdef KELVO_HEAVY_CHECKS
namespace
{
void LockAndLeave(const void*) { g_pxMutex->Lock(); }
} // namespace

// The checking build stops on an unlock by a thread that does not hold the lock.
TEST(Kelvo_MutexDeathTest, UnlockByAnotherThreadStops)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			Kelvo_Mutex xMutex;
			g_pxMutex = &xMutex;
			Kelvo_Thread_System::Platform_CreateThread("holder", LockAndLeave, nullptr);
			YieldUntilWorkerEnds();
			xMutex.Unlock();
		},
		::testing::ExitedWithCode(2), "unlocked by a thread that does not hold it");
}
#endif
