/*
 * Empties a cluster list from its head, reading each link before Destroy hands that cluster's
 * storage back.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster_List.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"

void Kelvo_Physics_ContactCluster_List::Reset()
{
	while (Kelvo_Physics_ContactCluster* pxCluster = m_pxClusterHead)
	{
		m_pxClusterHead = pxCluster->m_pxNextCluster;
		Kelvo_Physics_ContactCluster::Destroy(pxCluster);
	}
}
