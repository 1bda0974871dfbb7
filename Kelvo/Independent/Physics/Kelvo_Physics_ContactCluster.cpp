#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

namespace
{
// Built before main by this unit's static initialiser; its blocks are freed at program exit.
Kelvo_ResizingMempool g_xContactClusterPool(Kelvo_Physics_ContactCluster::kuClustersPerBlock,
											sizeof(Kelvo_Physics_ContactCluster));
} // namespace

Kelvo_Physics_ContactCluster* Kelvo_Physics_ContactCluster::Create()
{
	Kelvo_Physics_ContactCluster* pxCluster = static_cast<Kelvo_Physics_ContactCluster*>(g_xContactClusterPool.Allocate());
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
