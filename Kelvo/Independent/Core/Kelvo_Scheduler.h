#pragma once
// Periodic callbacks within a per-frame time budget. Each callback asks to run at least once per
// period (seconds of scaled game time); the queue is ordered by the time each is next due, and an
// update runs the due ones, earliest first, until the next one's running average cost would take the
// update past 7.5 ms (the first due callback always runs). A new callback's first due time is drawn at
// random within its period, so that callbacks registered together (all brains of a level) spread
// over frames. Registrations and removals asked for from inside a callback take effect at the end of
// that update, registrations first. Main thread only.
//
// Entries, callback copies and queue nodes come from pools shared by every scheduler, 16 elements a
// block.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Callback_Base;

class Kelvo_Scheduler
{
public:
	struct QueueEntry
	{
		int m_iHandle;
		Kelvo_Callback_Base* m_pxCallback; // the scheduler's own copy
		f32 m_fMaxUpdatePeriod;
		f32 m_fLastExecutionTime;
		f32 m_fNextExecutionTime;
		f32 m_fAvExecutionTime; // running average of a run's real time, seconds
	};

	static constexpr f32 MAX_PER_FRAME_TIME = 0.0075f;
	static constexpr u32 POOL_ELEMENTS_PER_BLOCK = 16;

	Kelvo_Scheduler();
	~Kelvo_Scheduler();
	Kelvo_Scheduler(const Kelvo_Scheduler&) = delete;
	Kelvo_Scheduler& operator=(const Kelvo_Scheduler&) = delete;

	// Copies the callback (the caller's may go away); the handle, or -1 when no memory could be had.
	int RegisterCallback(f32 fMaxUpdatePeriod, const Kelvo_Callback_Base* pxCallback);
	// An unknown handle does nothing.
	void UnregisterCallback(int iHandle);
	// Once per frame.
	void Update();

	static void* AllocateFromQueueListNodeMempool();
	static void DeallocateToQueueListNodeMempool(void* pNode);

	const Kelvo_List<QueueEntry>& GetQueue() const { return m_xQueue; }
	int GetNumEntries() const { return m_iNumEntries; }
	f32 GetAvTasksPerFrame() const { return m_fAvTasksPerFrame; }

private:
	void Insert(QueueEntry* pxEntry);
	void RunEntry(QueueEntry& rxEntry, f32 fNow);
	void FreeEntry(QueueEntry* pxEntry);
	void FreeEntries(Kelvo_List<QueueEntry>& rxList);
	void ApplyWaitingChanges();

	f32 m_fMaxPerFrameTime;
	int m_iNextHandle;
	bool m_bMidUpdate;
	Kelvo_List<QueueEntry> m_xQueue;
	Kelvo_List<QueueEntry> m_xToBeRegistered;
	Kelvo_List<int> m_xToBeUnregistered;
	f32 m_fAvExecutionPeriodFraction;
	f32 m_fAvPerFrameTime;
	f32 m_fAvTasksPerFrame;
	int m_iNumEntries;
	f32 m_fPrevScaledTime;
	f32 m_fAvTimeBetweenUpdates;
};
