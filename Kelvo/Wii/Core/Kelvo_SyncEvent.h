#pragma once
// A one-shot event: a flag guarded by a platform mutex and condition (m_bSignalledOS), beside a copy
// of the flag that may be read without the mutex (m_bSignalled). The worker-thread start handshake
// and the "a worker exists" mark are made of these.
#include <atomic>

#include "Host/OS/OSMutex.h"

class Kelvo_Platform_SyncEvent
{
public:
	Kelvo_Platform_SyncEvent()
	{
		OSInitCond(&m_xCondition);
		OSInitMutex(&m_xMutex);
	}
	Kelvo_Platform_SyncEvent(const Kelvo_Platform_SyncEvent&) = delete;
	Kelvo_Platform_SyncEvent& operator=(const Kelvo_Platform_SyncEvent&) = delete;

	OSCond m_xCondition;
	OSMutex m_xMutex;
	bool m_bSignalledOS = false;
};

class Kelvo_SyncEvent : public Kelvo_Platform_SyncEvent
{
public:
	// Sets both flags and wakes whoever waits.
	void Signal()
	{
		m_bSignalled = true;
		OSLockMutex(&m_xMutex);
		m_bSignalledOS = true;
		OSSignalCond(&m_xCondition);
		OSUnlockMutex(&m_xMutex);
	}

	// Waits (passing the processor on) until the event is signalled.
	void Wait()
	{
		OSLockMutex(&m_xMutex);
		while (!m_bSignalledOS)
			OSWaitCond(&m_xCondition, &m_xMutex);
		OSUnlockMutex(&m_xMutex);
	}

	// Clears the guarded flag first, then the unguarded one.
	void Clear()
	{
		OSLockMutex(&m_xMutex);
		m_bSignalledOS = false;
		OSUnlockMutex(&m_xMutex);
		m_bSignalled = false;
	}

	// Read by the other thread without the mutex, hence atomic.
	std::atomic<bool> m_bSignalled{false};
};
