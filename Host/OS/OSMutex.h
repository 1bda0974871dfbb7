#pragma once
// Mutexes (recursive per thread, as on the console) and condition variables, over the baton
// scheduler of OSThread.h: a thread that must wait passes the baton on.
#include "Host/OS/OSThread.h"

struct OSMutex
{
	OSThreadQueue queue; // threads waiting for it
	OSThread* thread;	 // holder, null when free
	s32 count;			 // nesting depth
};

struct OSCond
{
	OSThreadQueue queue;
};

void OSInitMutex(OSMutex* pxMutex);
void OSLockMutex(OSMutex* pxMutex);
void OSUnlockMutex(OSMutex* pxMutex);
BOOL OSTryLockMutex(OSMutex* pxMutex);

void OSInitCond(OSCond* pxCond);
// Releases the mutex entirely, waits for a signal, then takes the mutex back at its old depth.
void OSWaitCond(OSCond* pxCond, OSMutex* pxMutex);
// Wakes every thread waiting on the condition; the caller keeps running.
void OSSignalCond(OSCond* pxCond);
