/*
 * Groups bodies and pairings into islands held as linked lists. Create pushes an island on the
 * global list, AddObject and AddPairing push nodes at its front, and Absorb joins two islands by
 * linking last node to first. Islands and nodes share one pool, so ResetAll ends them all
 * together.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

Kelvo_Physics_Island* Kelvo_Physics_Island::s_pxFirstIsland = nullptr;
Kelvo_Physics_MemoryPool Kelvo_Physics_Island::s_xMemory(Kelvo_Physics_Island::kuInitialRecords *
														  sizeof(Kelvo_Physics_Island));

void Kelvo_Physics_Island::ResetAll()
{
	// The bodies' m_pxIsland is not cleared here, so it must not be followed until AddObject sets
	// it again.
	s_pxFirstIsland = nullptr;
	s_xMemory.Reset();
}

Kelvo_Physics_Island* Kelvo_Physics_Island::Create()
{
	// New value-initialises the island, so its list pointers start null.
	Kelvo_Physics_Island* pxIsland = s_xMemory.New<Kelvo_Physics_Island>();
	if (!pxIsland)
		return nullptr;
	pxIsland->m_pxNextIsland = s_pxFirstIsland;
	s_pxFirstIsland = pxIsland;
	return pxIsland;
}

void Kelvo_Physics_Island::CreateForLoneObject(Kelvo_Physics_RigidBodyInstance* pxObject)
{
	if (Kelvo_Physics_Island* pxIsland = Create())
		pxIsland->AddObject(pxObject);
}

void Kelvo_Physics_Island::AddObject(Kelvo_Physics_RigidBodyInstance* pxObject)
{
	Kelvo_Physics_Island_ObjectNode* pxNode = s_xMemory.New<Kelvo_Physics_Island_ObjectNode>();
	if (!pxNode)
		return;
	pxNode->m_pxObject = pxObject;
	pxNode->m_pxNextObjectNode = m_pxObjectNode;
	// Later nodes go in front, so the first one added stays last.
	if (!m_pxObjectNode)
		m_pxLastObjectNode = pxNode;
	m_pxObjectNode = pxNode;
	pxObject->m_pxIsland = this;
}

void Kelvo_Physics_Island::AddPairing(Kelvo_Physics_Pairing* pxPairing)
{
	Kelvo_Physics_Island_PairingNode* pxNode = s_xMemory.New<Kelvo_Physics_Island_PairingNode>();
	if (!pxNode)
		return;
	pxNode->m_pxPairing = pxPairing;
	pxNode->m_pxNextPairingNode = m_pxPairingNode;
	if (!m_pxPairingNode)
		m_pxLastPairingNode = pxNode;
	m_pxPairingNode = pxNode;
}

void Kelvo_Physics_Island::Absorb(Kelvo_Physics_Island& rxOther)
{
	// Costs one step per body of rxOther, which must be a different island: the clearing below
	// would empty this one too.
	for (Kelvo_Physics_Island_ObjectNode* px = rxOther.m_pxObjectNode; px; px = px->m_pxNextObjectNode)
		px->m_pxObject->m_pxIsland = this;
	if (rxOther.m_pxObjectNode)
	{
		(m_pxObjectNode ? m_pxLastObjectNode->m_pxNextObjectNode : m_pxObjectNode) = rxOther.m_pxObjectNode;
		m_pxLastObjectNode = rxOther.m_pxLastObjectNode;
	}
	if (rxOther.m_pxPairingNode)
	{
		(m_pxPairingNode ? m_pxLastPairingNode->m_pxNextPairingNode : m_pxPairingNode) = rxOther.m_pxPairingNode;
		m_pxLastPairingNode = rxOther.m_pxLastPairingNode;
	}
	// The last-node pointers may stay stale, since they are read only while the head is set.
	rxOther.m_pxObjectNode = nullptr;
	rxOther.m_pxPairingNode = nullptr;
}
