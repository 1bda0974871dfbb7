/*
 * Backs Kelvo_Mutex with an OSMutex placed in the object's own byte array, which the lock and
 * unlock hooks reach through one cast. The constructor must run before either hook, because
 * OSInitMutex prepares those bytes.
 */
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_Mutex.h"

namespace
{
OSMutex* PlatformMutex(unsigned char* pucStorage) { return reinterpret_cast<OSMutex*>(pucStorage); }
} // namespace

static_assert(sizeof(OSMutex) <= sizeof(Kelvo_Platform_MutexData), "the platform mutex must fit its storage");

Kelvo_Mutex::Kelvo_Mutex()
	: m_xLockOwnerThreadID(Kelvo_Thread_System::Platform_GetInvalidThreadID()), m_uLockCount(0)
{
	OSInitMutex(PlatformMutex(m_aucPlatformMutex));
}

void Kelvo_Mutex::Platform_Lock() { OSLockMutex(PlatformMutex(m_aucPlatformMutex)); }
void Kelvo_Mutex::Platform_Unlock() { OSUnlockMutex(PlatformMutex(m_aucPlatformMutex)); }

// Does nothing unless KELVO_HEAVY_CHECKS is defined. The owner ID must still be set when this is
// called.
void Kelvo_Mutex::CheckUnlockOwner() const
{
#ifdef KELVO_HEAVY_CHECKS
	if (m_xLockOwnerThreadID != Kelvo_Thread_System::Platform_GetCurrentThreadID())
		OSPanic(__FILE__, __LINE__, "Kelvo_Mutex unlocked by a thread that does not hold it\n");
#endif
}
