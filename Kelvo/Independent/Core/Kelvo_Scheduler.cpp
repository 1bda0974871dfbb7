/*
 * Keeps callback copies in a queue sorted by due time and runs the due ones from its head.
 * RegisterCallback builds an entry and its copy in pool memory and Insert places it; Update runs
 * an entry through RunEntry, takes it out and inserts it again with a new due time. While
 * m_bMidUpdate is set, registrations and removals go to two waiting lists instead, which
 * ApplyWaitingChanges empties once the loop has ended.
 */
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
// Built on first use, which every scheduler's constructor makes, so that a scheduler built by a
// static initialiser finds them and they outlive it.
Kelvo_ResizingMempool& QueueListNodeMempool()
{
	static Kelvo_ResizingMempool s_xQueueListNodeMempool(Kelvo_Scheduler::POOL_ELEMENTS_PER_BLOCK,
														 sizeof(Kelvo_List<Kelvo_Scheduler::QueueEntry>::Node));
	return s_xQueueListNodeMempool;
}

Kelvo_ResizingMempool& QueueEntryMempool()
{
	static Kelvo_ResizingMempool s_xQueueEntryMempool(Kelvo_Scheduler::POOL_ELEMENTS_PER_BLOCK,
													  sizeof(Kelvo_Scheduler::QueueEntry));
	return s_xQueueEntryMempool;
}

Kelvo_ResizingMempool& CallbackMempool()
{
	static Kelvo_ResizingMempool s_xCallbackMempool(Kelvo_Scheduler::POOL_ELEMENTS_PER_BLOCK,
													static_cast<u32>(KELVO_CALLBACK_FLOAT_SIZE));
	return s_xCallbackMempool;
}
} // namespace

void* Kelvo_Scheduler::AllocateFromQueueListNodeMempool() { return QueueListNodeMempool().Allocate(); }
void Kelvo_Scheduler::DeallocateToQueueListNodeMempool(void* pNode) { QueueListNodeMempool().Free(pNode); }

Kelvo_Scheduler::Kelvo_Scheduler()
	: m_fMaxPerFrameTime(MAX_PER_FRAME_TIME), m_iNextHandle(0), m_bMidUpdate(false),
	  m_xQueue(AllocateFromQueueListNodeMempool, DeallocateToQueueListNodeMempool), m_fAvExecutionPeriodFraction(0.0f),
	  m_fAvPerFrameTime(0.0f), m_fAvTasksPerFrame(0.0f), m_iNumEntries(0),
	  m_fPrevScaledTime(Kelvo_Timers::s_fLocalScaledTime), m_fAvTimeBetweenUpdates(0.0f)
{
	QueueListNodeMempool();
	QueueEntryMempool();
	CallbackMempool();
}

Kelvo_Scheduler::~Kelvo_Scheduler()
{
	FreeEntries(m_xQueue);
	FreeEntries(m_xToBeRegistered);
	for (auto* pxNode = m_xToBeUnregistered.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		delete pxNode->m_pxObject;
	m_xToBeUnregistered.RemoveAll();
}

void Kelvo_Scheduler::FreeEntries(Kelvo_List<QueueEntry>& rxList)
{
	for (auto* pxNode = rxList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		FreeEntry(pxNode->m_pxObject);
	rxList.RemoveAll();
}

void Kelvo_Scheduler::FreeEntry(QueueEntry* pxEntry)
{
	// The pool runs no destructors, so the callback is destroyed by hand before its memory goes
	// back. The entry goes last because the callback's address is read from it.
	pxEntry->m_pxCallback->~Kelvo_Callback_Base();
	CallbackMempool().Free(pxEntry->m_pxCallback);
	QueueEntryMempool().Free(pxEntry);
}

// Before the first entry due later, so entries due together keep the order they came in.
// An entry that gets no queue node (no memory) is dropped, and the count follows.
void Kelvo_Scheduler::Insert(QueueEntry* pxEntry)
{
	auto* pxNode = m_xQueue.GetHead();
	while (pxNode && pxNode->m_pxObject->m_fNextExecutionTime <= pxEntry->m_fNextExecutionTime)
		pxNode = pxNode->m_pxNext;
	if (!m_xQueue.InsertBefore(pxNode, pxEntry))
	{
		FreeEntry(pxEntry);
		--m_iNumEntries;
	}
}

int Kelvo_Scheduler::RegisterCallback(f32 fMaxUpdatePeriod, const Kelvo_Callback_Base* pxCallback)
{
	void* pEntryMemory = QueueEntryMempool().Allocate();
	void* pCallbackMemory = pEntryMemory ? CallbackMempool().Allocate() : nullptr;
	if (!pCallbackMemory)
	{
		QueueEntryMempool().Free(pEntryMemory);
		return -1;
	}
	// A new callback counts as expensive (its whole period) until it has run.
	const f32 fNow = Kelvo_Timers::s_fLocalScaledTime;
	// At time 10, with a period of 2 and a fraction of 0.25, the first run is due at 10.5 and the
	// last run is set to 8.5, so a callback run on time is first told a period of 2.
	const f32 fNext = fNow + Kelvo_Random::s_xSharedGenerator.NextUnit() * fMaxUpdatePeriod;
	QueueEntry* pxEntry = new (pEntryMemory) QueueEntry{m_iNextHandle++, pxCallback->Clone(pCallbackMemory),
														fMaxUpdatePeriod, fNext - fMaxUpdatePeriod, fNext, fMaxUpdatePeriod};
	if (m_bMidUpdate)
	{
		if (!m_xToBeRegistered.AddHead(pxEntry))
		{
			FreeEntry(pxEntry);
			return -1;
		}
		return pxEntry->m_iHandle;
	}
	// Insert may free the entry, so the handle is saved beforehand, and a queue that has not grown
	// means failure.
	const int iHandle = pxEntry->m_iHandle;
	++m_iNumEntries;
	const int iQueued = m_xQueue.GetNumEntries();
	Insert(pxEntry);
	return m_xQueue.GetNumEntries() != iQueued ? iHandle : -1;
}

void Kelvo_Scheduler::UnregisterCallback(int iHandle)
{
	// The running callback may be removing itself, and its entry has to outlive the call, so the
	// handle waits.
	if (m_bMidUpdate)
	{
		if (int* piHandle = new (std::nothrow) int(iHandle); piHandle && !m_xToBeUnregistered.AddHead(piHandle))
			delete piHandle;
		return;
	}
	for (auto* pxNode = m_xQueue.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
	{
		if (pxNode->m_pxObject->m_iHandle == iHandle)
		{
			QueueEntry* pxEntry = pxNode->m_pxObject;
			m_xQueue.RemoveNode(pxNode);
			FreeEntry(pxEntry);
			--m_iNumEntries;
			return;
		}
	}
}

// The weight of a run in the averages grows with the time since the previous run.
void Kelvo_Scheduler::RunEntry(QueueEntry& rxEntry, f32 fNow)
{
	const f32 fPeriod = fNow - rxEntry.m_fLastExecutionTime;
	const f32 fStart = Kelvo_Timers::GetTimeInFrame();
	rxEntry.m_pxCallback->Execute(fPeriod);
	const f32 fDuration = Kelvo_Timers::GetTimeInFrame() - fStart;
	// A period of 0.2 s gives a weight of 0.3; from 0.8 s on it stays at 0.9, so part of the old
	// average is kept.
	const f32 fWeight = 0.1f + fPeriod < 0.9f ? 0.1f + fPeriod : 0.9f;
	rxEntry.m_fAvExecutionTime += fWeight * (fDuration - rxEntry.m_fAvExecutionTime);
	rxEntry.m_fLastExecutionTime = fNow;
	m_fAvExecutionPeriodFraction += fWeight * (fPeriod / rxEntry.m_fMaxUpdatePeriod - m_fAvExecutionPeriodFraction);
}

void Kelvo_Scheduler::Update()
{
	m_bMidUpdate = true;
	const f32 fStart = Kelvo_Timers::GetTimeInFrame();
	const f32 fNow = Kelvo_Timers::s_fLocalScaledTime;
	m_fAvTimeBetweenUpdates += 0.01f * ((fNow - m_fPrevScaledTime) - m_fAvTimeBetweenUpdates);

	int iRun = 0;
	auto* pxCurrent = m_xQueue.GetHead();
	while (pxCurrent && pxCurrent->m_pxObject->m_fNextExecutionTime < fNow)
	{
		QueueEntry* pxEntry = pxCurrent->m_pxObject;
		// One that already ran at this scaled time (the game is paused) is only rescheduled.
		if (pxEntry->m_fLastExecutionTime != fNow)
		{
			RunEntry(*pxEntry, fNow);
			++iRun;
		}
		m_xQueue.RemoveNode(pxCurrent);
		// With a positive period the new due time lies beyond fNow, so the entry cannot run twice
		// in one update.
		pxEntry->m_fNextExecutionTime = fNow + Kelvo_Timers::GetTimeInFrame() + pxEntry->m_fMaxUpdatePeriod;
		Insert(pxEntry);
		pxCurrent = m_xQueue.GetHead();
		// With 6 ms spent and a next average of 2 ms, the sum of 8 ms passes the 7.5 ms limit and
		// the loop ends; the entries left stay due at the head of the queue.
		const f32 fSpent = Kelvo_Timers::GetTimeInFrame() - fStart;
		if (pxCurrent && pxCurrent->m_pxObject->m_fAvExecutionTime + fSpent > m_fMaxPerFrameTime)
			break;
	}

	const f32 fSpent = Kelvo_Timers::GetTimeInFrame() - fStart;
	m_fAvPerFrameTime += 0.01f * (fSpent - m_fAvPerFrameTime);
	m_fAvTasksPerFrame += 0.01f * (static_cast<f32>(iRun) - m_fAvTasksPerFrame);
	m_fPrevScaledTime = fNow;
	// The flag has to fall first: with it set, UnregisterCallback would put each handle back on
	// the list that ApplyWaitingChanges is emptying, and that loop would not end.
	m_bMidUpdate = false;
	ApplyWaitingChanges();
}

// Registrations first, then removals.
void Kelvo_Scheduler::ApplyWaitingChanges()
{
	// This order lets a callback registered and removed within one update be found in the queue by
	// its removal.
	for (auto* pxNode = m_xToBeRegistered.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
	{
		// Counted before Insert, which takes one off again when it drops the entry.
		++m_iNumEntries;
		Insert(pxNode->m_pxObject);
	}
	m_xToBeRegistered.RemoveAll();
	while (auto* pxNode = m_xToBeUnregistered.GetHead())
	{
		int* piHandle = pxNode->m_pxObject;
		m_xToBeUnregistered.RemoveNode(pxNode);
		UnregisterCallback(*piHandle);
		delete piHandle;
	}
}
