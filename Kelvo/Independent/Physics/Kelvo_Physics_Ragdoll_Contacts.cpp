// A ragdoll's contacts with the static world: keeping the sticky ones (static friction until the node
// slides or lifts off) and finding new ones between the nodes and the faces of the ragdoll's cache.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
typedef Kelvo_Physics_Ragdoll Ragdoll;

// The face's unit normal, the side the ragdoll rests on (left as it is when of zero length).
Kelvo_AVector3 UnitNormal(const Kelvo_Physics_Tri& xTri)
{
	Kelvo_AVector3 n = xTri.GetFaceNormal();
	n.Normalise();
	return n;
}

void Unlink(Kelvo_Physics_Ragdoll_Node& rxNode, Kelvo_Physics_Contact* pxContact)
{
	if (pxContact->m_pxPrev)
		pxContact->m_pxPrev->m_pxNext = pxContact->m_pxNext;
	else
		rxNode.m_pxContact = pxContact->m_pxNext;
	if (pxContact->m_pxNext)
		pxContact->m_pxNext->m_pxPrev = pxContact->m_pxPrev;
}

// One contact of the node: held (the node put back on the contact point, or only its slide removed
// while it hovers just above the plane, and the deepest penetration decayed) or broken (pushed out
// along the normal when below the plane, unlinked and freed). True when it holds.
bool SatisfyContact(Kelvo_Physics_Ragdoll_Node& rxNode, Kelvo_Physics_Contact* pxContact)
{
	Kelvo_AVector3& rxPosition = rxNode.m_xPosition;
	const Kelvo_AVector3 n = UnitNormal(Kelvo_Physics_Tri(pxContact->m_uEnvironmentFaceIndex));
	const Kelvo_AVector3 xDisplacement = rxPosition - pxContact->m_xContactPosition;
	const f32 fPenetration = -(xDisplacement * n);
	if (fPenetration > pxContact->m_fMaxPenetration)
		pxContact->m_fMaxPenetration = fPenetration;
	const Kelvo_AVector3 xDisplacementInPlane = xDisplacement + n * fPenetration;
	const f32 fMaxDistBeforeFrictionBreaks =
		Ragdoll::kfFrictionSlack + Ragdoll::kfFrictionPenetrationScale * pxContact->m_fMaxPenetration;
	pxContact->m_bBroken =
		fPenetration < Ragdoll::kfLiftOff || xDisplacementInPlane.Magnitude() > fMaxDistBeforeFrictionBreaks;
	if (!pxContact->m_bBroken)
	{
		if (fPenetration >= 0.0f)
			rxPosition = pxContact->m_xContactPosition;
		else
			rxPosition -= xDisplacementInPlane;
		pxContact->m_fMaxPenetration *= Ragdoll::kfMaxPenetrationDecay;
		return true;
	}
	if (fPenetration >= 0.0f)
		rxPosition += n * fPenetration;
	Unlink(rxNode, pxContact);
	Kelvo_Physics_Contact::Destroy(pxContact);
	return false;
}

bool HasContactWithFace(const Kelvo_Physics_Ragdoll_Node& rxNode, u32 uFaceID)
{
	for (const Kelvo_Physics_Contact* px = rxNode.m_pxContact; px; px = px->m_pxNext)
		if (px->m_uEnvironmentFaceIndex == uFaceID)
			return true;
	return false;
}
} // namespace

void Kelvo_Physics_Ragdoll::SatisfyContacts()
{
	for (u32 u = 0; u < m_uNumberOfNodes; ++u)
	{
		Kelvo_Physics_Ragdoll_Node& rxNode = m_pxNodes[u];
		for (Kelvo_Physics_Contact* px = rxNode.m_pxContact; px;)
		{
			Kelvo_Physics_Contact* pxNext = px->m_pxNext;
			SatisfyContact(rxNode, px);
			px = pxNext;
		}
	}
}

void Kelvo_Physics_Ragdoll::CollideNodesWithEnvironment()
{
	for (const Kelvo_Physics_EnvironmentCache_Face* pxFace = m_xEnvironmentCache.GetFaceList(); pxFace;
		 pxFace = pxFace->m_pxNext)
		for (u32 u = 0; u < m_uNumberOfNodes; ++u)
			if (!HasContactWithFace(m_pxNodes[u], pxFace->m_uFaceID))
				CollideNode(m_pxNodes[u], pxFace->m_uFaceID, pxFace->m_xTri, pxFace->m_xUnitNormal);
}

// A node reaching into the face's plane is put on the face: where its lowest point's path of the step
// (cast from one step's movement further back) first meets the face's front, or, when it was not
// moving into the face or that path misses, straight out along the normal when that is within the
// node's radius. The new contact goes at the front of the node's list. A node that did not move in
// the step makes none.
bool Kelvo_Physics_Ragdoll::CollideNode(Kelvo_Physics_Ragdoll_Node& rxNode, u32 uFaceID, const Kelvo_Physics_Tri& xTri,
										 const Kelvo_AVector3& n)
{
	const Kelvo_AVector3& V0 = xTri.m_xV[0];
	const Kelvo_AVector3& V1 = xTri.m_xV[1];
	const Kelvo_AVector3& V2 = xTri.m_xV[2];
	const Kelvo_AVector3 xEnd = rxNode.m_xPosition - n * kfNodeRadius;
	const f32 fDistance = (V0 - xEnd) * n;
	if (fDistance < 0.0f)
		return false;
	const Kelvo_AVector3 xStart = rxNode.m_xPrevPosition - n * kfNodeRadius;
	Kelvo_AVector3 xDisp = xEnd - xStart;
	const f32 fLength = xDisp.NormaliseReturningMagnitude();
	if (2.0f * fLength == 0.0f)
		return false;
	bool bFront = false, bPlaced = false;
	f32 t = 0.0f;
	if (xDisp * n <= kfMovingIntoFace)
	{
		const Kelvo_AVector3 xOrigin = xStart - xDisp * fLength;
		if (Kelvo_Physics_System::RayIntersectsTri(xOrigin, xDisp, V0, V1, V2, bFront, t) && bFront && t >= 0.0f &&
			t <= 2.0f * fLength)
		{
			rxNode.m_xPosition = xOrigin + xDisp * t + n * kfPlacementRadius;
			bPlaced = true;
		}
	}
	if (!bPlaced && Kelvo_Physics_System::RayIntersectsTri(xEnd, n, V0, V1, V2, bFront, t) && !bFront && t >= 0.0f &&
		t <= kfNodeRadius)
	{
		rxNode.m_xPosition += n * t;
		bPlaced = true;
	}
	if (!bPlaced)
		return false;
	Kelvo_Physics_Contact* pxContact = Kelvo_Physics_Contact::Create();
	if (!pxContact)
		return true;
	pxContact->m_xContactPosition = rxNode.m_xPosition;
	pxContact->m_uEnvironmentFaceIndex = uFaceID;
	pxContact->m_fMaxPenetration = fDistance;
	pxContact->m_pxNext = rxNode.m_pxContact;
	if (rxNode.m_pxContact)
		rxNode.m_pxContact->m_pxPrev = pxContact;
	rxNode.m_pxContact = pxContact;
	return true;
}
