#pragma once
// Two bodies whose boxes overlap in a physics step, kept in the world's pairing list from the first
// step that asks for them until they part, are moved apart by a placement or teleport, or one of
// them is destroyed. The pair key is (B's number << 16) + A's number.
//
// This holds the record, the list and the bookkeeping the bodies call when they leave or are placed;
// the broadphase creates pairings and the islands solve them.
#include "Kelvo/Independent/Core/Kelvo_MempoolHashListTemplate.h"

class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_Pairing
{
public:
	static constexpr u32 kuPairingsPerBlock = 16;

	u32 m_uLastUpdateStamp;
	Kelvo_Physics_RigidBodyInstance* m_pxInstanceA;
	Kelvo_Physics_RigidBodyInstance* m_pxInstanceB;
	f32 m_fMassCoefficient;

	bool UsesInstance(const Kelvo_Physics_RigidBodyInstance* pxInstance) const
	{
		return m_pxInstanceA == pxInstance || m_pxInstanceB == pxInstance;
	}
	// Called just before the record goes back to the pool: one pairing fewer; with bWake each of the
	// two bodies that is not static is woken.
	void OnDeletion(bool bWake);

	// Removes every pairing of the body, each with OnDeletion(true) first.
	static void DeletePairingsUsingInstance(const Kelvo_Physics_RigidBodyInstance* pxInstance);

	static Kelvo_MempoolHashListTemplate<Kelvo_Physics_Pairing> s_xPairingsList;
	static u32 s_uNumberOfActivePairings;
};
