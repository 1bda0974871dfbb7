/*
 * Spreads the building of client-update messages over the frames of a cycle. DoSomeClientUpdates
 * and FinishClientUpdates set a budget and call Visit, which walks the buckets from a stored
 * cursor (bucket index and next node) and gives each node its turn in VisitNode, where the mode
 * decides whether the entity builds its message. Since an entity may leave the list during its own
 * turn, Visit and RemoveFromList keep the cursor together.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity_PeriodicClientUpdateList.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Entity_PeriodicClientUpdateList::Kelvo_Entity_PeriodicClientUpdateList()
	: m_apxHashTable(), m_uLastHashIndex(0), m_pxNextEntry(nullptr), m_uNumUpdatesPerFrame(0), m_uNumNodes(0)
{
}

Kelvo_Entity_PeriodicClientUpdateList::~Kelvo_Entity_PeriodicClientUpdateList() { Reset(); }

void Kelvo_Entity_PeriodicClientUpdateList::Reset()
{
	for (Node*& rpxHead : m_apxHashTable)
	{
		while (Node* pxNode = rpxHead)
		{
			// The head moves on before the node is freed. Only nodes are deleted here, not the
			// entities they point to.
			rpxHead = pxNode->m_pxNext;
			delete pxNode;
		}
	}
	m_uLastHashIndex = 0;
	m_pxNextEntry = nullptr;
	m_uNumUpdatesPerFrame = 0;
	m_uNumNodes = 0;
}

u32 Kelvo_Entity_PeriodicClientUpdateList::BurstCount()
{
	return Kelvo_Network::s_bExternalNetworkActive ? BURST_COUNT_EXTERNAL : BURST_COUNT_LOCAL;
}

void Kelvo_Entity_PeriodicClientUpdateList::AddToList(Kelvo_Entity_Server* pxEntity)
{
	Node*& rpxHead = m_apxHashTable[Bucket(pxEntity->GetGuid())];
	rpxHead = new Node{pxEntity, 0, ClientUpdateList_UpdateMode_Always, rpxHead};
	++m_uNumNodes;
}

Kelvo_Entity_PeriodicClientUpdateList::Node* Kelvo_Entity_PeriodicClientUpdateList::Find(
	const Kelvo_Entity_Server* pxEntity) const
{
	Node* pxNode = m_apxHashTable[Bucket(pxEntity->GetGuid())];
	while (pxNode && pxNode->m_pxEntity != pxEntity)
		pxNode = pxNode->m_pxNext;
	return pxNode;
}

Kelvo_Entity_PeriodicClientUpdateList::Node* Kelvo_Entity_PeriodicClientUpdateList::FindOrAdd(
	Kelvo_Entity_Server* pxEntity, bool& rbAdded)
{
	Node* pxNode = Find(pxEntity);
	rbAdded = pxNode == nullptr;
	if (rbAdded)
	{
		AddToList(pxEntity);
		// AddToList puts the new node at the bucket's head, so no second search is needed.
		pxNode = m_apxHashTable[Bucket(pxEntity->GetGuid())];
	}
	return pxNode;
}

bool Kelvo_Entity_PeriodicClientUpdateList::RemoveFromList(const Kelvo_Entity_Server* pxEntity)
{
	// The walk holds the link that leads to a node, not the node, so a bucket's head and an inner
	// node are unlinked in the same way.
	Node** ppxLink = &m_apxHashTable[Bucket(pxEntity->GetGuid())];
	while (*ppxLink && (*ppxLink)->m_pxEntity != pxEntity)
		ppxLink = &(*ppxLink)->m_pxNext;
	Node* pxNode = *ppxLink;
	if (!pxNode)
		return false;
	// Without this step Visit would go on from a freed node.
	if (m_pxNextEntry == pxNode)
		m_pxNextEntry = pxNode->m_pxNext;
	*ppxLink = pxNode->m_pxNext;
	delete pxNode;
	--m_uNumNodes;
	return true;
}

void Kelvo_Entity_PeriodicClientUpdateList::SetAlwaysUpdate(Kelvo_Entity_Server* pxEntity, bool bAlways)
{
	bool bAdded;
	Node* pxNode = FindOrAdd(pxEntity, bAdded);
	if (bAlways)
	{
		pxNode->m_eMode = ClientUpdateList_UpdateMode_Always;
		return;
	}
	pxNode->m_eMode = ClientUpdateList_UpdateMode_Burst;
	// A change during a burst sets the counter back to the full count.
	pxNode->m_uNextUpdateTime = BurstCount();
}

void Kelvo_Entity_PeriodicClientUpdateList::UpdateNeeded(Kelvo_Entity_Server* pxEntity)
{
	bool bAdded;
	Node* pxNode = FindOrAdd(pxEntity, bAdded);
	// A node just listed also stands in mode always, because AddToList sets it; bAdded tells it
	// from one put there earlier, and lets it start with a burst.
	if (!bAdded && pxNode->m_eMode == ClientUpdateList_UpdateMode_Always)
		return;
	pxNode->m_eMode = ClientUpdateList_UpdateMode_Burst;
	pxNode->m_uNextUpdateTime = BurstCount();
}

int Kelvo_Entity_PeriodicClientUpdateList::GetUpdateMode(u32 uGuid) const
{
	for (const Node* pxNode = m_apxHashTable[Bucket(uGuid)]; pxNode; pxNode = pxNode->m_pxNext)
	{
		// New nodes go in at the head, so of two entities sharing a GUID the one listed last
		// answers.
		if (pxNode->m_pxEntity->GetGuid() == uGuid)
			return pxNode->m_eMode;
	}
	return -1;
}

// The share is the listed count over a tenth of the frame rate, rounded half away from zero.
void Kelvo_Entity_PeriodicClientUpdateList::DoSomeClientUpdates()
{
	// Zero stands for a share not worked out yet; once set, it holds for the cycle even if the
	// list grows. At 30 frames a second 100 nodes give 100 / 3 + 0.5, cut to 33, while a single
	// node gives 0 and is left to FinishClientUpdates.
	if (m_uNumUpdatesPerFrame == 0)
		m_uNumUpdatesPerFrame = u32(f32(m_uNumNodes) / (0.1f * Kelvo_Timers::s_fFrameRate) + 0.5f);
	Visit(m_uNumUpdatesPerFrame);
}

void Kelvo_Entity_PeriodicClientUpdateList::FinishClientUpdates()
{
	// The full node count is an upper bound on what the cycle has left at this point.
	m_uNumUpdatesPerFrame = m_uNumNodes;
	Visit(m_uNumUpdatesPerFrame);
	m_uLastHashIndex = 0;
	m_pxNextEntry = nullptr;
	m_uNumUpdatesPerFrame = 0;
}

// Resumes at the stored bucket and node; the next node is stored before each visit, so that a
// removal of the visited node (by its own entity, or here at the end of a burst) moves it on. The
// visited node may be gone once its entity has built its message: only the entity is used after.
void Kelvo_Entity_PeriodicClientUpdateList::Visit(u32 uBudget)
{
	const u32 uNow = Kelvo_Timers::s_uMilliSecondsSinceStart;
	for (; m_uLastHashIndex < HASH_SIZE; ++m_uLastHashIndex)
	{
		// A stored node belongs to the bucket at the stored index; null means starting at that
		// bucket's head.
		Node* pxNode = m_pxNextEntry ? m_pxNextEntry : m_apxHashTable[m_uLastHashIndex];
		m_pxNextEntry = nullptr;
		while (pxNode && uBudget != 0)
		{
			m_pxNextEntry = pxNode->m_pxNext;
			--uBudget;
			Kelvo_Entity_Server* pxEntity = pxNode->m_pxEntity;
			// The search is by entity, so if the entity has already taken itself off, this finds
			// nothing and changes nothing.
			if (VisitNode(*pxNode, uNow))
				RemoveFromList(pxEntity);
			pxNode = m_pxNextEntry;
		}
		if (pxNode)
		{
			// The budget ran out inside this bucket, so the index stays put. When the loop instead
			// runs to its end, the index stays at 32 and further calls visit nothing until the
			// cycle is restarted.
			m_pxNextEntry = pxNode;
			return;
		}
	}
}

// The node is changed before the entity builds its message, and not touched after.
bool Kelvo_Entity_PeriodicClientUpdateList::VisitNode(Node& rxNode, u32 uNow)
{
	Kelvo_Entity_Server* pxEntity = rxNode.m_pxEntity;
	// Such an entity uses up one visit of the budget, but its burst counter stands still.
	if (pxEntity->IsReadyToBeDestroyed())
		return false;
	switch (rxNode.m_eMode)
	{
	case ClientUpdateList_UpdateMode_Always:
		pxEntity->MakeClientUpdateMessage();
		return false;
	case ClientUpdateList_UpdateMode_Burst:
	{
		bool bRemove = false;
		// The visit that reaches zero still sends: a count of 5 gives five messages, a count of 1
		// gives one.
		if (--rxNode.m_uNextUpdateTime == 0)
		{
			if (Kelvo_Network::s_bExternalNetworkActive)
			{
				rxNode.m_eMode = ClientUpdateList_UpdateMode_Heartbeat;
				rxNode.m_uNextUpdateTime =
					uNow + HEARTBEAT_FIRST_MS + Kelvo_Random::s_xSeededGenerator.Next() % HEARTBEAT_SPREAD;
			}
			else
			{
				// Removal is only reported from here; Visit does it once the message is built.
				bRemove = true;
			}
		}
		pxEntity->MakeClientUpdateMessage();
		return bRemove;
	}
	case ClientUpdateList_UpdateMode_Heartbeat:
		if (uNow >= rxNode.m_uNextUpdateTime)
		{
			// Counted from the due time, not from now, so lateness does not add up: due at 7,000
			// and visited at 7,040, the next is due at 12,000.
			rxNode.m_uNextUpdateTime += HEARTBEAT_INTERVAL_MS;
			pxEntity->MakeClientUpdateMessage();
		}
		return false;
	}
	return false;
}
