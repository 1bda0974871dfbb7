/*
 * Ends pairings on behalf of the bodies, keeping the active count and the lookup table in step
 * with the list.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

Kelvo_MempoolHashListTemplate<Kelvo_Physics_Pairing> Kelvo_Physics_Pairing::s_xPairingsList(kuPairingsPerBlock);
u32 Kelvo_Physics_Pairing::s_uNumberOfActivePairings = 0;

void Kelvo_Physics_Pairing::OnDeletion(bool bWake)
{
	--s_uNumberOfActivePairings;
	// The table is searched by both bodies, so their pointers must still be set here.
	s_xTable.Erase(m_pxInstanceA, m_pxInstanceB);
	if (!bWake)
		return;
	m_pxInstanceA->WakeUp();
	m_pxInstanceB->WakeUp();
}

void Kelvo_Physics_Pairing::DeletePairingsUsingInstance(const Kelvo_Physics_RigidBodyInstance* pxInstance)
{
	s_xPairingsList.RemoveIf([pxInstance](const Kelvo_Physics_Pairing& rxPairing)
							 { return rxPairing.UsesInstance(pxInstance); },
							 [](Kelvo_Physics_Pairing& rxPairing) { rxPairing.OnDeletion(true); });
}
