#include "Host/OS/OSMutex.h"

// Mutex and condition state is guarded by the scheduler's lock; a thread that must wait passes the
// baton on (Host_Baton::WaitOn) and retries when it is woken and holds the baton again.

namespace
{
// Scheduler lock held.
void LockHeld(OSMutex* pxMutex, s32 iDepth)
{
	OSThread* pxSelf = Host_Baton::CurrentThread();
	for (;;)
	{
		if (!pxMutex->thread)
		{
			pxMutex->thread = pxSelf;
			pxMutex->count = iDepth;
			return;
		}
		if (pxMutex->thread == pxSelf)
		{
			pxMutex->count += iDepth;
			return;
		}
		Host_Baton::WaitOn(&pxMutex->queue);
	}
}

// Scheduler lock held. Frees the mutex whatever its depth and wakes its waiters.
void Release(OSMutex* pxMutex)
{
	pxMutex->thread = nullptr;
	pxMutex->count = 0;
	Host_Baton::WakeAll(&pxMutex->queue);
}
} // namespace

void OSInitMutex(OSMutex* pxMutex)
{
	OSInitThreadQueue(&pxMutex->queue);
	pxMutex->thread = nullptr;
	pxMutex->count = 0;
}

void OSLockMutex(OSMutex* pxMutex)
{
	Host_Baton::Lock();
	LockHeld(pxMutex, 1);
	Host_Baton::Unlock();
}

void OSUnlockMutex(OSMutex* pxMutex)
{
	Host_Baton::Lock();
	if (pxMutex->thread == Host_Baton::CurrentThread() && --pxMutex->count <= 0)
		Release(pxMutex);
	Host_Baton::Unlock();
}

BOOL OSTryLockMutex(OSMutex* pxMutex)
{
	Host_Baton::Lock();
	OSThread* pxSelf = Host_Baton::CurrentThread();
	BOOL bTaken = FALSE;
	if (!pxMutex->thread || pxMutex->thread == pxSelf)
	{
		pxMutex->thread = pxSelf;
		++pxMutex->count;
		bTaken = TRUE;
	}
	Host_Baton::Unlock();
	return bTaken;
}

void OSInitCond(OSCond* pxCond) { OSInitThreadQueue(&pxCond->queue); }

void OSWaitCond(OSCond* pxCond, OSMutex* pxMutex)
{
	Host_Baton::Lock();
	const s32 iDepth = pxMutex->thread == Host_Baton::CurrentThread() ? pxMutex->count : 0;
	if (iDepth > 0)
		Release(pxMutex);
	Host_Baton::WaitOn(&pxCond->queue);
	if (iDepth > 0)
		LockHeld(pxMutex, iDepth);
	Host_Baton::Unlock();
}

void OSSignalCond(OSCond* pxCond)
{
	Host_Baton::Lock();
	Host_Baton::WakeAll(&pxCond->queue);
	Host_Baton::Unlock();
}
