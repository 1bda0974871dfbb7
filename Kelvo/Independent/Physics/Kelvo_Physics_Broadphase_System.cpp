#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

Kelvo_Physics_SpatialHash Kelvo_Physics_Broadphase_System::s_xStaticHash;
Kelvo_Physics_SpatialHash Kelvo_Physics_Broadphase_System::s_xDynamicHash;

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

f32 LargestSide(const Kelvo_Bounding_Box& xBox)
{
	const Kelvo_Vector_3 xSize = xBox.GetSize();
	return Kelvo_Maths::Max(xSize.x, Kelvo_Maths::Max(xSize.y, xSize.z));
}

// The pair in the order a pairing takes them: the lower handle first.
bool LowerFirst(const Body* pxFirst, const Body* pxSecond) { return pxFirst->m_iHandle < pxSecond->m_iHandle; }

void AskForPairing(Body* pxFirst, Body* pxSecond)
{
	if (LowerFirst(pxFirst, pxSecond))
		Kelvo_Physics_Pairing::GetOrCreatePairing(pxFirst, pxSecond, true);
	else
		Kelvo_Physics_Pairing::GetOrCreatePairing(pxSecond, pxFirst, true);
}

// The bodies of a cell that a body meets, gathered while the cell is read and asked for in the
// cell's order afterwards, each pair's table slot fetched when it is found: the slots lie anywhere
// in the table, and their loads overlap the rest of the cell's instead of stalling one by one.
// Asking for a pairing changes neither the cell's entries nor any body's box, so asking later asks
// for the same pairings in the same order.
class MetBodies
{
public:
	explicit MetBodies(Body* pxBody) : m_pxBody(pxBody) {}
	~MetBodies() { AskForAll(); }
	void Add(Body* pxOther)
	{
		if (m_uCount == kuMost)
			AskForAll();
		if (LowerFirst(m_pxBody, pxOther))
			Kelvo_Physics_Pairing::s_xTable.FetchAhead(m_pxBody, pxOther);
		else
			Kelvo_Physics_Pairing::s_xTable.FetchAhead(pxOther, m_pxBody);
		m_apxOthers[m_uCount++] = pxOther;
	}
	void AskForAll()
	{
		for (u32 i = 0; i < m_uCount; ++i)
			AskForPairing(m_pxBody, m_apxOthers[i]);
		m_uCount = 0;
	}

private:
	static constexpr u32 kuMost = 16;
	Body* m_pxBody;
	Body* m_apxOthers[kuMost];
	u32 m_uCount = 0;
};

// Kelvo_Bounding_Box::Overlaps with its six comparisons all made and joined without a branch between
// them: whether two bodies sharing a cell overlap, and along which axis they part, is hard to foresee.
bool OverlapsWithoutBranches(const Kelvo_Bounding_Box& a, const Kelvo_Bounding_Box& b)
{
	return (b.MinX <= a.MaxX) & (a.MinX <= b.MaxX) & (b.MinY <= a.MaxY) & (a.MinY <= b.MaxY) & (b.MinZ <= a.MaxZ) &
		   (a.MinZ <= b.MaxZ);
}
} // namespace

void Kelvo_Physics_Broadphase_System::Reset()
{
	s_xStaticHash.Reset();
	s_xDynamicHash.Reset();
}

void Kelvo_Physics_Broadphase_System::Shutdown()
{
	Reset();
	s_xStaticHash.Release();
	s_xDynamicHash.Release();
}

void Kelvo_Physics_Broadphase_System::AddObjectToStaticBroadphase(Body* pxInstance, bool bMakePairings, bool bRememberObject)
{
	AddObject(s_xStaticHash, pxInstance, bMakePairings, bRememberObject);
}

void Kelvo_Physics_Broadphase_System::AddObjectToDynamicBroadphase(Body* pxInstance, bool bMakePairings, bool bRememberObject)
{
	AddObject(s_xDynamicHash, pxInstance, bMakePairings, bRememberObject);
}

bool Kelvo_Physics_Broadphase_System::IsSmallEnoughToHash(Body* pxInstance, f32 fLargestSide)
{
	if (!(fLargestSide > kfLargestHashedSide))
		return true;
	if (!pxInstance->m_bReportedAsTooLargeToHash)
	{
		pxInstance->m_bReportedAsTooLargeToHash = true;
		const Kelvo_Vector_3 xCentre = pxInstance->m_xCentreOfMass.ToVector3();
		__Kelvo_OutputToDebugger("Physics: body %d (entity %u) at (%.2f, %.2f, %.2f) is %.2f units across, more than "
								 "%.0f: it is left out of the broadphase and collides with no other body\n",
								 pxInstance->m_iHandle, pxInstance->m_uEntityGuid, xCentre.x, xCentre.y, xCentre.z,
								 fLargestSide, kfLargestHashedSide);
	}
	return false;
}

// A cell already holding this body was handled when the body entered it: no second entry, and no
// pairing with itself.
void Kelvo_Physics_Broadphase_System::AddObject(Kelvo_Physics_SpatialHash& rxHash, Body* pxInstance, bool bMakePairings,
												bool bRememberObject)
{
	const Kelvo_Bounding_Box& xBox = pxInstance->m_xBoundingBox;
	const f32 fLargestSide = LargestSide(xBox);
	if (!IsSmallEnoughToHash(pxInstance, fLargestSide))
		return;
	if (bRememberObject)
		rxHash.m_fLargestObjectExtent = Kelvo_Maths::Max(rxHash.m_fLargestObjectExtent, fLargestSide);
	// A pairing needs the boxes to overlap: most bodies sharing a cell are apart, and are passed over
	// here without the full question (whose other tests have no effect when the boxes are apart).
	rxHash.ForEachCell(xBox,
					   [&](u32 uHash, const Kelvo_Physics_SpatialHash_Entry* pxFirst)
					   {
						   MetBodies xMet(pxInstance);
						   for (const Kelvo_Physics_SpatialHash_Entry* px = pxFirst; px; px = px->m_pxNextInCell)
						   {
							   Body* pxOther = px->m_pxInstance;
							   if (pxOther == pxInstance)
								   return true;
							   if (bMakePairings && OverlapsWithoutBranches(xBox, pxOther->m_xBoundingBox))
								   xMet.Add(pxOther);
						   }
						   xMet.AskForAll();
						   if (bRememberObject)
							   rxHash.AddEntry(pxInstance, uHash);
						   return true;
					   });
}

Kelvo_OBB Kelvo_Physics_Broadphase_System::GetBodyOBB(const Body* pxInstance)
{
	return Kelvo_OBB(pxInstance->GetHalfExtents(), pxInstance->m_xCentreOfMass, pxInstance->m_xInstanceOrientation);
}

Kelvo_Bounding_Box Kelvo_Physics_Broadphase_System::GetAxisAlignedBox(const Kelvo_OBB& xOBB)
{
	const Kelvo_AVector3 e = xOBB.GetAxisAlignedHalfExtent();
	const Kelvo_AVector3& c = xOBB.m_xCentre;
	return Kelvo_Bounding_Box(c.m_fX - e.m_fX, c.m_fX + e.m_fX, c.m_fY - e.m_fY, c.m_fY + e.m_fY, c.m_fZ - e.m_fZ,
							  c.m_fZ + e.m_fZ);
}

bool Kelvo_Physics_Broadphase_System::DoesOBBIntersectObjects(Kelvo_Physics_SpatialHash& rxHash, const Kelvo_OBB& xOBB,
															  int iHandleOfObjectToIgnore)
{
	bool bFound = false;
	rxHash.ForEachCell(GetAxisAlignedBox(xOBB),
					   [&](u32, const Kelvo_Physics_SpatialHash_Entry* pxFirst)
					   {
						   for (const Kelvo_Physics_SpatialHash_Entry* px = pxFirst; px && !bFound; px = px->m_pxNextInCell)
						   {
							   const Body* pxBody = px->m_pxInstance;
							   if (pxBody->m_iHandle == iHandleOfObjectToIgnore || pxBody->m_bIgnore)
								   continue;
							   bFound = xOBB.Intersects(GetBodyOBB(pxBody));
						   }
						   return !bFound;
					   });
	return bFound;
}

bool Kelvo_Physics_Broadphase_System::DoesOBBIntersectStaticObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore)
{
	return DoesOBBIntersectObjects(s_xStaticHash, xOBB, iHandleOfObjectToIgnore);
}

bool Kelvo_Physics_Broadphase_System::DoesOBBIntersectDynamicObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore)
{
	return DoesOBBIntersectObjects(s_xDynamicHash, xOBB, iHandleOfObjectToIgnore);
}
