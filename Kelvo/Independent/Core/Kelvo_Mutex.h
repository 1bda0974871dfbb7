#pragma once
// The engine's recursive lock: the owning thread may lock it again, and it is free once every lock
// has been matched by an unlock. It guards the texture registry, the graphics frame and the debugger
// output, the state that both engine threads touch.
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The platform mutex, kept as opaque storage so that this header needs no platform header; the
// platform layer checks that its mutex fits.
class Kelvo_Platform_MutexData
{
protected:
	alignas(8) unsigned char m_aucPlatformMutex[40];
};

class Kelvo_Mutex : public Kelvo_Platform_MutexData
{
public:
	Kelvo_Mutex();
	Kelvo_Mutex(const Kelvo_Mutex&) = delete;
	Kelvo_Mutex& operator=(const Kelvo_Mutex&) = delete;

	void Lock()
	{
		const Kelvo_ThreadID iSelf = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		if (m_xLockOwnerThreadID != iSelf)
		{
			Platform_Lock();
			m_xLockOwnerThreadID = iSelf;
		}
		++m_uLockCount;
	}

	void Unlock()
	{
		if (m_uLockCount == 0)
			return;
		CheckUnlockOwner();
		if (--m_uLockCount == 0)
		{
			m_xLockOwnerThreadID = Kelvo_Thread_System::Platform_GetInvalidThreadID();
			Platform_Unlock();
		}
	}

	Kelvo_ThreadID GetOwner() const { return m_xLockOwnerThreadID; }
	u32 GetLockCount() const { return m_uLockCount; }

private:
	void Platform_Lock();
	void Platform_Unlock();

	// An unlock by a thread that does not hold the lock is a programming error: the checking build
	// stops on it, the release build keeps going as the console did.
	void CheckUnlockOwner() const;

	Kelvo_ThreadID m_xLockOwnerThreadID;
	u32 m_uLockCount;
};
