/*
 * Pools contact clusters and merges contacts into them by normal. A caller offers a contact to a
 * cluster and, when refused, has to place it elsewhere.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

namespace
{
// Normals and positions closer than this (squared) are the same.
const f32 kfSameSquared = 1e-6f;

// Built before main by this unit's static initialiser; its blocks are freed at program exit.
Kelvo_ResizingMempool g_xContactClusterPool(Kelvo_Physics_ContactCluster::kuClustersPerBlock,
											sizeof(Kelvo_Physics_ContactCluster));
} // namespace

Kelvo_Physics_ContactCluster* Kelvo_Physics_ContactCluster::Create()
{
	Kelvo_Physics_ContactCluster* pxCluster =
		static_cast<Kelvo_Physics_ContactCluster*>(g_xContactClusterPool.Allocate());
	if (!pxCluster)
		return nullptr;
	pxCluster->m_pxNextCluster = nullptr;
	pxCluster->m_uNumberOfContacts = 0;
	pxCluster->m_fPlanePenetrationConstant = kfNoPenetration;
	return pxCluster;
}

void Kelvo_Physics_ContactCluster::Destroy(Kelvo_Physics_ContactCluster* pxCluster)
{
	g_xContactClusterPool.Free(pxCluster);
}

const Kelvo_ResizingMempool& Kelvo_Physics_ContactCluster::GetPool() { return g_xContactClusterPool; }

bool Kelvo_Physics_ContactCluster::AddContactPosition(const Kelvo_AVector3& p, const Kelvo_AVector3& n, f32 d,
													  const Kelvo_AVector3& xCentreOfMass)
{
	// Later normals are compared with the first one taken, not an average, so the cluster's normal
	// cannot drift.
	if (m_uNumberOfContacts == 0)
		m_xNormal = n;
	else if (!((n - m_xNormal).MagnitudeSquared() < kfSameSquared) || m_uNumberOfContacts >= kuMaxContacts)
		return false;
	// With centre of mass . normal = 2, depths 0.1, 0.3 and 0.2 give 2.1, 2.3 and 2.3.
	const f32 fPlane = d + xCentreOfMass * m_xNormal;
	if (fPlane > m_fPlanePenetrationConstant)
		m_fPlanePenetrationConstant = fPlane;
	// A repeated position still counts as taken, and its depth has already been recorded above.
	// Once 15 are held, even a repeat is refused before reaching this point.
	for (u32 i = 0; i < m_uNumberOfContacts; ++i)
		if ((p - m_axContactPositions[i]).MagnitudeSquared() < kfSameSquared)
			return true;
	m_axContactPositions[m_uNumberOfContacts++] = p;
	return true;
}
