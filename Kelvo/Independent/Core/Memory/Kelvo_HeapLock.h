#pragma once
// The lock of one heap: a word taken with one atomic exchange when no other thread holds it, and a
// wait in the kernel (a futex, through std::atomic's wait) only when one does, so that an uncontended
// allocation pays one atomic operation each way and no library call. While the process has a single
// thread nobody else can hold it and it is not taken at all, as the C library's own allocator does
// in a single-threaded process; the holder then must not start threads inside it (the heap's callbacks
// start none).
#include <atomic>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KELVO_HEAPLOCK_KNOWS_SINGLE_THREADED 1
#endif

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_HeapLock
{
public:
	constexpr Kelvo_HeapLock() = default;
	Kelvo_HeapLock(const Kelvo_HeapLock&) = delete;
	Kelvo_HeapLock& operator=(const Kelvo_HeapLock&) = delete;

	// Holds the lock for its own lifetime (or nothing, on a single thread).
	class Guard
	{
	public:
		explicit Guard(Kelvo_HeapLock& rxLock) : m_pxLock(SingleThreaded() ? nullptr : &rxLock)
		{
			if (m_pxLock)
				m_pxLock->Lock();
		}
		~Guard()
		{
			if (m_pxLock)
				m_pxLock->Unlock();
		}
		Guard(const Guard&) = delete;
		Guard& operator=(const Guard&) = delete;

	private:
		Kelvo_HeapLock* m_pxLock;
	};

	void Lock()
	{
		u32 uSeen = kuFree;
		if (m_uState.compare_exchange_strong(uSeen, kuHeld, std::memory_order_acquire, std::memory_order_relaxed))
			return;
		// Held: mark it as waited for, and sleep until the holder lets go.
		if (uSeen != kuWaitedFor)
			uSeen = m_uState.exchange(kuWaitedFor, std::memory_order_acquire);
		while (uSeen != kuFree)
		{
			m_uState.wait(kuWaitedFor, std::memory_order_relaxed);
			uSeen = m_uState.exchange(kuWaitedFor, std::memory_order_acquire);
		}
	}

	void Unlock()
	{
		if (m_uState.exchange(kuFree, std::memory_order_release) == kuWaitedFor)
			m_uState.notify_one();
	}

	// True while the process has one thread: nobody else can reach a heap then.
	static bool SingleThreaded()
	{
#ifdef KELVO_HEAPLOCK_KNOWS_SINGLE_THREADED
		return __libc_single_threaded;
#else
		return false;
#endif
	}

private:
	static constexpr u32 kuFree = 0, kuHeld = 1, kuWaitedFor = 2;
	std::atomic<u32> m_uState{kuFree};
};
