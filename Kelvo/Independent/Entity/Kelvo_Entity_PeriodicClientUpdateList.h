#pragma once
// When each server entity builds its client-update message (MakeClientUpdateMessage): every time its
// turn comes (mode always), a few more times after a change (burst: 5 with the external network, 1
// without), or at long intervals (heartbeat: first 100 to 5,000 ms after a burst, then every 5,000 ms).
// A burst on a single machine ends in removal from the list.
//
// Listed entities sit in 32 buckets by GUID AND 31, new ones at a bucket's head. A cycle walks the
// buckets in order; each DoSomeClientUpdates call visits a share of the listed entities (the whole list
// in about a tenth of a second's worth of frames) and the next call resumes where it stopped.
// FinishClientUpdates visits the rest of the cycle and starts a new one. An entity's
// MakeClientUpdateMessage may remove its own entity from the list.
//
// Nodes are found by the entity itself: two live entities may share a GUID (a level chunk may
// overwrite a live entity), and each must leave only its own node.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Entity_Server;

enum Kelvo_Entity_PeriodicClientUpdateList_UpdateMode : s32
{
	ClientUpdateList_UpdateMode_Always = 0,
	ClientUpdateList_UpdateMode_Burst = 1,
	ClientUpdateList_UpdateMode_Heartbeat = 2,
};

struct Kelvo_Entity_PeriodicClientUpdateList_Node
{
	Kelvo_Entity_Server* m_pxEntity;
	// Burst: updates still to send. Heartbeat: milliseconds since start of the next update.
	u32 m_uNextUpdateTime;
	Kelvo_Entity_PeriodicClientUpdateList_UpdateMode m_eMode;
	Kelvo_Entity_PeriodicClientUpdateList_Node* m_pxNext;
};

class Kelvo_Entity_PeriodicClientUpdateList
{
public:
	typedef Kelvo_Entity_PeriodicClientUpdateList_Node Node;

	static constexpr u32 HASH_SIZE = 32;
	static constexpr u32 BURST_COUNT_EXTERNAL = 5;
	static constexpr u32 BURST_COUNT_LOCAL = 1;
	static constexpr u32 HEARTBEAT_FIRST_MS = 100;
	static constexpr u32 HEARTBEAT_SPREAD = 4901;
	static constexpr u32 HEARTBEAT_INTERVAL_MS = 5000;

	Kelvo_Entity_PeriodicClientUpdateList();
	~Kelvo_Entity_PeriodicClientUpdateList();
	Kelvo_Entity_PeriodicClientUpdateList(const Kelvo_Entity_PeriodicClientUpdateList&) = delete;
	Kelvo_Entity_PeriodicClientUpdateList& operator=(const Kelvo_Entity_PeriodicClientUpdateList&) = delete;

	// Empties the list, freeing any node still listed, and starts a new cycle.
	void Reset();

	// A new node in mode always at the head of the entity's bucket; no search for an existing one.
	void AddToList(Kelvo_Entity_Server* pxEntity);
	// False when the entity is not listed.
	bool RemoveFromList(const Kelvo_Entity_Server* pxEntity);
	// Mode always, or a burst; the entity is listed first when it is not.
	void SetAlwaysUpdate(Kelvo_Entity_Server* pxEntity, bool bAlways);
	// A burst, unless the entity is listed in mode always; the entity is listed first when it is not.
	void UpdateNeeded(Kelvo_Entity_Server* pxEntity);
	// The mode of the first listed entity with the GUID; -1 when none is listed.
	int GetUpdateMode(u32 uGuid) const;

	// This frame's share of the cycle.
	void DoSomeClientUpdates();
	// The rest of the cycle; then a new cycle starts.
	void FinishClientUpdates();

	u32 GetNumNodes() const { return m_uNumNodes; }
	u32 GetNumUpdatesPerFrame() const { return m_uNumUpdatesPerFrame; }
	u32 GetLastHashIndex() const { return m_uLastHashIndex; }

private:
	static u32 Bucket(u32 uGuid) { return uGuid & (HASH_SIZE - 1); }
	static u32 BurstCount();
	Node* Find(const Kelvo_Entity_Server* pxEntity) const;
	Node* FindOrAdd(Kelvo_Entity_Server* pxEntity, bool& rbAdded);
	void Visit(u32 uBudget);
	// One node's turn; true when the node is to leave the list.
	static bool VisitNode(Node& rxNode, u32 uNow);

	Node* m_apxHashTable[HASH_SIZE];
	u32 m_uLastHashIndex;
	Node* m_pxNextEntry;
	u32 m_uNumUpdatesPerFrame;
	u32 m_uNumNodes;
};
