// Asking for the pairing of two bodies, putting them into one island, and the world's removals.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

typedef Kelvo_MempoolHashListTemplate_Node<Kelvo_Physics_Pairing> PairingNode;

u32 Kelvo_Physics_Pairing::MakeKey(const Kelvo_Physics_RigidBodyInstance* pxInstanceA,
								   const Kelvo_Physics_RigidBodyInstance* pxInstanceB)
{
	return (static_cast<u32>(pxInstanceB->m_iHandle) << 16) + static_cast<u32>(pxInstanceA->m_iHandle);
}

bool Kelvo_Physics_Pairing::MayCollide(const Kelvo_Physics_RigidBodyInstance* pxInstanceA,
									   const Kelvo_Physics_RigidBodyInstance* pxInstanceB)
{
	if (pxInstanceA->m_bIgnore || pxInstanceA->m_iHandleToIgnore == pxInstanceB->m_iHandle)
		return false;
	if (pxInstanceB->m_bIgnore || pxInstanceB->m_iHandleToIgnore == pxInstanceA->m_iHandle)
		return false;
	return pxInstanceA->CollisionGroupsAllowCollision(pxInstanceB) &&
		   pxInstanceA->m_xBoundingBox.Overlaps(pxInstanceB->m_xBoundingBox);
}

PairingNode* Kelvo_Physics_Pairing::Find(u32 uKey, const Kelvo_Physics_RigidBodyInstance* pxA,
										 const Kelvo_Physics_RigidBodyInstance* pxB)
{
	for (PairingNode* pxNode = s_xPairingsList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		if (pxNode->m_uHash == uKey && pxNode->m_xData.m_pxInstanceA == pxA && pxNode->m_xData.m_pxInstanceB == pxB)
			return pxNode;
	return nullptr;
}

Kelvo_Physics_Pairing* Kelvo_Physics_Pairing::GetOrCreatePairing(Kelvo_Physics_RigidBodyInstance* pxInstanceA,
																  Kelvo_Physics_RigidBodyInstance* pxInstanceB,
																  bool bAssignIslands)
{
	if (!MayCollide(pxInstanceA, pxInstanceB))
		return nullptr;
	const u32 uKey = MakeKey(pxInstanceA, pxInstanceB);
	PairingNode* pxNode = Find(uKey, pxInstanceA, pxInstanceB);
	if (!pxNode)
	{
		pxNode = s_xPairingsList.Add(uKey);
		if (!pxNode)
			return nullptr;
		++s_uNumberOfActivePairings;
		pxNode->m_xData.m_pxInstanceA = pxInstanceA;
		pxNode->m_xData.m_pxInstanceB = pxInstanceB;
	}
	Kelvo_Physics_Pairing& rxPairing = pxNode->m_xData;
	rxPairing.m_uLastUpdateStamp = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	if (bAssignIslands)
		rxPairing.JoinIslands();
	rxPairing.UpdateMassCoefficient();
	return &rxPairing;
}

void Kelvo_Physics_Pairing::UpdateMassCoefficient()
{
	const f32 fSum = m_pxInstanceA->GetInvMass(true) + m_pxInstanceB->GetInvMass(true);
	m_fMassCoefficient = fSum > 0.0f ? 1.0f / fSum : 0.0f;
}

void Kelvo_Physics_Pairing::AddIslandNode(Kelvo_Physics_Island* pxIsland)
{
	pxIsland->AddPairing(this);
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
			A->m_pxIsland->Absorb(*B->m_pxIsland);
			AddIslandNode(A->m_pxIsland);
		}
		else if (!bListed)
			AddIslandNode(A->m_pxIsland);
		return;
	}
	Kelvo_Physics_Island* pxIsland = A->m_pxIsland ? A->m_pxIsland : B->m_pxIsland;
	Kelvo_Physics_RigidBodyInstance* pxOther = A->m_pxIsland ? B : A;
	if (pxOther->IsDynamic())
	{
		pxIsland->AddObject(pxOther);
		AddIslandNode(pxIsland);
	}
	else if (!bListed)
		AddIslandNode(pxIsland);
}

void Kelvo_Physics_Pairing::RemoveBrokenParings()
{
	const u32 uStep = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	s_xPairingsList.RemoveIf([uStep](const Kelvo_Physics_Pairing& rxPairing) { return rxPairing.m_uLastUpdateStamp != uStep; },
							 [](Kelvo_Physics_Pairing& rxPairing) { rxPairing.OnDeletion(false); });
}

void Kelvo_Physics_Pairing::DeletePairing(Kelvo_Physics_Pairing* pxPairing)
{
	s_xPairingsList.RemoveIf([pxPairing](const Kelvo_Physics_Pairing& rxPairing) { return &rxPairing == pxPairing; },
							 [](Kelvo_Physics_Pairing& rxPairing) { rxPairing.OnDeletion(false); });
}

void Kelvo_Physics_Pairing::DeleteAllPairings()
{
	s_xPairingsList.RemoveIf([](const Kelvo_Physics_Pairing&) { return true; },
							 [](Kelvo_Physics_Pairing& rxPairing) { rxPairing.OnDeletion(false); });
}
