/*
 * Gathers bodies near a box into a linked list of heap entries. MakeQuery empties the old list,
 * then draws on the two spatial hashes and the dynamic list as its flags ask. Every candidate goes
 * through Consider, which tests the box, drops repeats and puts the new entry at the head.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Query.h"

#include <new>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

void Kelvo_Physics_Broadphase_Query::FreeEntries()
{
	while (Kelvo_Physics_Broadphase_Entry* pxEntry = m_pxFirstEntry)
	{
		// The head moves on before the delete, because the link lies inside the entry being freed.
		m_pxFirstEntry = pxEntry->m_pxNextEntry;
		delete pxEntry;
	}
}

u32 Kelvo_Physics_Broadphase_Query::GetNumberOfEntries() const
{
	u32 uCount = 0;
	for (const Kelvo_Physics_Broadphase_Entry* px = m_pxFirstEntry; px; px = px->m_pxNextEntry)
		++uCount;
	return uCount;
}

void Kelvo_Physics_Broadphase_Query::Consider(Kelvo_Physics_RigidBodyInstance* pxInstance, const Kelvo_Bounding_Box& xBox)
{
	if (!pxInstance->m_xBoundingBox.Overlaps(xBox))
		return;
	// A body spanning several cells is met once per cell. The scan is linear in the list, so it
	// follows the cheaper box test.
	for (const Kelvo_Physics_Broadphase_Entry* px = m_pxFirstEntry; px; px = px->m_pxNextEntry)
		if (px->m_pxInstance == pxInstance)
			return;
	// A record that cannot be had leaves the body out, as if it were further away.
	Kelvo_Physics_Broadphase_Entry* pxEntry = new (std::nothrow) Kelvo_Physics_Broadphase_Entry{pxInstance, m_pxFirstEntry};
	if (pxEntry)
		m_pxFirstEntry = pxEntry;
}

void Kelvo_Physics_Broadphase_Query::AddDynamicListBodies(const Kelvo_Bounding_Box& xBox, bool bActors)
{
	for (Kelvo_Physics_RigidBodyInstance* px = Kelvo_Physics_RigidBodyInstance::s_pxDynamicList; px; px = px->m_pxNextInstance)
		if (px->m_bActor == bActors && !px->m_bIgnore)
			Consider(px, xBox);
}

void Kelvo_Physics_Broadphase_Query::AddHashedBodies(Kelvo_Physics_SpatialHash& rxHash, const Kelvo_Bounding_Box& xBox,
													 bool bExternallyControlledOnly)
{
	rxHash.ForEachCell(xBox,
					   [&](u32, const Kelvo_Physics_SpatialHash_Entry* pxFirst)
					   {
						   for (const Kelvo_Physics_SpatialHash_Entry* px = pxFirst; px; px = px->m_pxNextInCell)
						   {
							   Kelvo_Physics_RigidBodyInstance* pxBody = px->m_pxInstance;
							   // The externally controlled filter is for the dynamic hash:
							   // MakeQuery takes the other moving bodies from the dynamic list
							   // instead.
							   if (!pxBody->m_bIgnore &&
								   (pxBody->m_bExternallyControlled || !bExternallyControlledOnly))
								   Consider(pxBody, xBox);
						   }
						   // True keeps the walk going through the remaining cells.
						   return true;
					   });
}

void Kelvo_Physics_Broadphase_Query::MakeQuery(const Kelvo_Bounding_Box& xBroadphaseAABB, bool bTestAgainstStatics,
											   bool bTestAgainstExternalControl, bool bTestAgainstActors,
											   bool bTestAgainstDynamics)
{
	// Emptying first lets one query object be used again.
	FreeEntries();
	if (bTestAgainstExternalControl)
		AddHashedBodies(Kelvo_Physics_Broadphase_System::s_xDynamicHash, xBroadphaseAABB, true);
	if (bTestAgainstStatics)
		AddHashedBodies(Kelvo_Physics_Broadphase_System::s_xStaticHash, xBroadphaseAABB, false);
	if (bTestAgainstDynamics)
		AddDynamicListBodies(xBroadphaseAABB, false);
	// Actors are added last, so they stand ahead of the other kinds in the list.
	if (bTestAgainstActors)
		AddDynamicListBodies(xBroadphaseAABB, true);
}
