// Asking for the pairing of two bodies, putting them into one island, and the world's removals.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

typedef Kelvo_MempoolHashListTemplate_Node<Kelvo_Physics_Pairing> PairingNode;

Kelvo_Physics_PairingTable Kelvo_Physics_Pairing::s_xTable;

u32 Kelvo_Physics_Pairing::MakeKey(const Kelvo_Physics_RigidBodyInstance* pxInstanceA,
								   const Kelvo_Physics_RigidBodyInstance* pxInstanceB)
{
	// B's handle fills the upper half: handles 3 for A and 2 for B give 0x00020003, and the
	// swapped pair gives 0x00030002.
	return (static_cast<u32>(pxInstanceB->m_iHandle) << 16) + static_cast<u32>(pxInstanceA->m_iHandle);
}

bool Kelvo_Physics_Pairing::MayCollide(const Kelvo_Physics_RigidBodyInstance* pxInstanceA,
									   const Kelvo_Physics_RigidBodyInstance* pxInstanceB)
{
	// Either body can veto the pair, through its own flag or by naming the other's handle, so both
	// directions are tested.
	if (pxInstanceA->m_bIgnore || pxInstanceA->m_iHandleToIgnore == pxInstanceB->m_iHandle)
		return false;
	if (pxInstanceB->m_bIgnore || pxInstanceB->m_iHandleToIgnore == pxInstanceA->m_iHandle)
		return false;
	return pxInstanceA->CollisionGroupsAllowCollision(pxInstanceB) &&
		   pxInstanceA->m_xBoundingBox.Overlaps(pxInstanceB->m_xBoundingBox);
}

// The list alone decides what exists: a list emptied wholesale leaves the index nothing to mirror.
PairingNode* Kelvo_Physics_Pairing::Find(u32 uKey, const Kelvo_Physics_RigidBodyInstance* pxA,
										 const Kelvo_Physics_RigidBodyInstance* pxB)
{
	// Entries left over from an emptied list would hand out nodes that are no longer in it, so
	// they go before the lookup.
	if (!s_xPairingsList.GetHead())
		s_xTable.Clear();
	PairingNode* pxNode = static_cast<PairingNode*>(s_xTable.Find(pxA, pxB));
	// The table matches addresses and the key matches handles. If a body at the same address now
	// has another handle, the node found counts as no pairing, and Create's Insert then overwrites
	// the entry for that pair.
	return pxNode && pxNode->m_uHash == uKey ? pxNode : nullptr;
}

PairingNode* Kelvo_Physics_Pairing::Create(u32 uKey, Kelvo_Physics_RigidBodyInstance* pxA,
										   Kelvo_Physics_RigidBodyInstance* pxB)
{
	PairingNode* pxNode = s_xPairingsList.Add(uKey);
	if (!pxNode)
		return nullptr;
	// The list and the table must agree, so a node that cannot be indexed is taken out again. That
	// removal relies on Add having put the new node at the head. The active count rises only once
	// both have succeeded.
	if (!s_xTable.Insert(pxA, pxB, pxNode))
	{
		s_xPairingsList.Remove(s_xPairingsList.m_pxHead);
		return nullptr;
	}
	++s_uNumberOfActivePairings;
	pxNode->m_xData.m_pxInstanceA = pxA;
	pxNode->m_xData.m_pxInstanceB = pxB;
	return pxNode;
}

Kelvo_Physics_Pairing* Kelvo_Physics_Pairing::GetOrCreatePairing(Kelvo_Physics_RigidBodyInstance* pxInstanceA,
																  Kelvo_Physics_RigidBodyInstance* pxInstanceB,
																  bool bAssignIslands)
{
	if (!MayCollide(pxInstanceA, pxInstanceB))
		return nullptr;
	// The order of the arguments is part of the identity: asking for the same two bodies the other
	// way round looks for a different pairing.
	const u32 uKey = MakeKey(pxInstanceA, pxInstanceB);
	PairingNode* pxNode = Find(uKey, pxInstanceA, pxInstanceB);
	if (!pxNode)
		pxNode = Create(uKey, pxInstanceA, pxInstanceB);
	if (!pxNode)
		return nullptr;
	Kelvo_Physics_Pairing& rxPairing = pxNode->m_xData;
	// This stamp keeps the pairing through RemoveBrokenParings, so it is renewed for a found
	// pairing as well as a new one.
	rxPairing.m_uLastUpdateStamp = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	if (bAssignIslands)
		rxPairing.JoinIslands();
	rxPairing.UpdateMassCoefficient();
	return &rxPairing;
}

void Kelvo_Physics_Pairing::UpdateMassCoefficient()
{
	const f32 fSum = m_pxInstanceA->GetInvMass(true) + m_pxInstanceB->GetInvMass(true);
	// Inverse masses of 0.5 and 0.25 give 1 / 0.75 = 1.333; multiplied by each inverse mass this
	// yields shares of 2/3 and 1/3. Two immovable bodies get 0 instead of a division by zero.
	m_fMassCoefficient = fSum > 0.0f ? 1.0f / fSum : 0.0f;
}

void Kelvo_Physics_Pairing::AddIslandNode(Kelvo_Physics_Island* pxIsland)
{
	pxIsland->AddPairing(this);
	// JoinIslands compares this stamp with the step count, so a pairing asked for twice in one
	// step is not listed twice.
	m_uIslandNodeStamp = Kelvo_Physics_System::s_uPhysicsUpdateCount;
}

// Only dynamic bodies belong to an island. A pairing holds a node this step exactly when its
// dynamic bodies already share an island, so the stamp answers whether that island lists it.
void Kelvo_Physics_Pairing::JoinIslands()
{
	Kelvo_Physics_RigidBodyInstance* A = m_pxInstanceA;
	Kelvo_Physics_RigidBodyInstance* B = m_pxInstanceB;
	const bool bListed = m_uIslandNodeStamp == Kelvo_Physics_System::s_uPhysicsUpdateCount;
	if (!A->m_pxIsland && !B->m_pxIsland)
	{
		Kelvo_Physics_Island* pxIsland = Kelvo_Physics_Island::Create();
		// Without an island the pairing is still handed to the caller; it is merely unlisted, and
		// its stamp stays old.
		if (!pxIsland)
			return;
		AddIslandNode(pxIsland);
		if (A->IsDynamic())
			pxIsland->AddObject(A);
		if (B->IsDynamic())
			pxIsland->AddObject(B);
		return;
	}
	if (A->m_pxIsland && B->m_pxIsland)
	{
		if (A->m_pxIsland != B->m_pxIsland)
		{
			// The pairing now links two separate groups, so they become one. It cannot have been
			// listed while its bodies were in different islands, hence no test of bListed.
			A->m_pxIsland->Absorb(*B->m_pxIsland);
			AddIslandNode(A->m_pxIsland);
		}
		else if (!bListed)
			AddIslandNode(A->m_pxIsland);
		return;
	}
	Kelvo_Physics_Island* pxIsland = A->m_pxIsland ? A->m_pxIsland : B->m_pxIsland;
	Kelvo_Physics_RigidBodyInstance* pxOther = A->m_pxIsland ? B : A;
	// A dynamic body without an island is new to this group, so the pairing is new to it too. A
	// body that is not dynamic never gains an island here, so repeated requests come back to this
	// branch and need the stamp test.
	if (pxOther->IsDynamic())
	{
		pxIsland->AddObject(pxOther);
		AddIslandNode(pxIsland);
	}
	else if (!bListed)
		AddIslandNode(pxIsland);
}

namespace
{
// A record already deleted was counted off then; it only leaves the list now.
void DeleteUnlessDeleted(Kelvo_Physics_Pairing& rxPairing)
{
	if (!rxPairing.IsDeleted())
		rxPairing.OnDeletion(false);
}
} // namespace

void Kelvo_Physics_Pairing::RemoveBrokenParings()
{
	const u32 uStep = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	// Must run after the step's requests and before the step count moves on; otherwise pairings
	// still in use carry an old stamp and are dropped.
	s_xPairingsList.RemoveIf([uStep](const Kelvo_Physics_Pairing& rxPairing)
							 { return rxPairing.m_uLastUpdateStamp != uStep || rxPairing.IsDeleted(); },
							 DeleteUnlessDeleted);
}

void Kelvo_Physics_Pairing::DeletePairing(Kelvo_Physics_Pairing* pxPairing)
{
	if (pxPairing->IsDeleted())
		return;
	// OnDeletion runs while both bodies are still set. The node itself stays in the list until one
	// of the removal passes takes it out, so a walk over the list is not disturbed.
	pxPairing->OnDeletion(false);
	pxPairing->m_pxInstanceA = pxPairing->m_pxInstanceB = nullptr;
}

void Kelvo_Physics_Pairing::RemoveDeletedPairings()
{
	// The callback is empty because these records went through OnDeletion when they were deleted.
	s_xPairingsList.RemoveIf([](const Kelvo_Physics_Pairing& rxPairing) { return rxPairing.IsDeleted(); },
							 [](Kelvo_Physics_Pairing&) {});
}

void Kelvo_Physics_Pairing::DeleteAllPairings()
{
	s_xPairingsList.RemoveIf([](const Kelvo_Physics_Pairing&) { return true; }, DeleteUnlessDeleted);
	s_xTable.Clear();
}
