// The pairing finders against a body's collision mesh: a box swept through the mesh's triangles, and
// a sphere stepped along its path against them. The mesh's triangles are placed with the polygonal
// body's present orientation and instance position, read afresh for every triangle, since a
// penetration may move the body between two triangles.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

// Least distance a dynamic sphere is pushed out per contact, so that a very shallow overlap still
// separates.
const f32 kfMinimumPush = 0.001f;

// Walks the mesh of P, calling fn(triangle) with each triangle placed in the world.
template <class Fn> void ForEachPlacedTri(const Body* P, Fn&& fn)
{
	Kelvo_Physics_CollisionMesh_Iterator it(P->m_pxDefinition->GetCollisionMesh());
	// One triangle is reused for the whole walk, so a callback that needs it later must copy it,
	// as the box sweep does with xImpactTri.
	Kelvo_Physics_Tri xTri;
	for (it.AccessFirstTri(); it.GetCurrentTri(xTri); it.AccessNextTri())
	{
		xTri.Transform(P->m_xInstanceOrientation, P->m_xInstancePosition);
		fn(xTri);
	}
}

// Moves a body that was not hit at the start back along its step by the part after the impact, and
// on by its velocity (as the response left it) over that part.
void Rewind(Body* pxBody, f32 fRewindTime)
{
	if (!pxBody->IsDynamic() || pxBody->m_bActor)
		return;
	// Along one axis, a centre that went from 0 to 10 with impact at 0.6 has a rewind time of 0.4:
	// it returns to 6, and a velocity of -5 after the response then takes it to 4.
	pxBody->m_xCentreOfMass -= (pxBody->m_xCentreOfMass - pxBody->m_xPreviousCentreOfMass) * fRewindTime;
	pxBody->m_xCentreOfMass += pxBody->m_xLinearVelocity * fRewindTime;
}
} // namespace

void Kelvo_Physics_Pairing::RespondFromSideOf(const Body* pxO, u32 uNumberOfContacts, const Kelvo_AVector3* pxOnO,
											  const Kelvo_AVector3* pxOnP, const Kelvo_AVector3& xNormalTowardsO)
{
	// The response expects a normal pointing from B towards A. When O is B, the normal is negated
	// and the two contact arrays change places, so callers can work from O's side whichever body
	// it is.
	if (pxO == m_pxInstanceA)
	{
		NotifyObjectsOfCollision(xNormalTowardsO);
		CalculateCollisionResponses(uNumberOfContacts, pxOnO, pxOnP, xNormalTowardsO);
		return;
	}
	NotifyObjectsOfCollision(-xNormalTowardsO);
	CalculateCollisionResponses(uNumberOfContacts, pxOnP, pxOnO, -xNormalTowardsO);
}

bool Kelvo_Physics_Pairing::ResolvePolygonPenetration(Body* O, Body* P, Kelvo_OBB& rxBox, const Kelvo_Physics_Tri& xTri)
{
	f32 fPenetration;
	Kelvo_AVector3 xNormal;
	if (!Kelvo_Physics_CCD::DoesOBBIntersectTri(rxBox, xTri, fPenetration, xNormal))
		return false;
	Kelvo_AVector3 axPointsOBB[kuMaxContactPoints], axPointsTri[kuMaxContactPoints];
	const u32 uCount = Kelvo_Physics_CCD::FindContactPoints_OBBTri(axPointsOBB, axPointsTri, rxBox, xTri, xNormal);
	// A depth of 0.3 with inverse masses 1 and 0.5 has a coefficient of 2/3, so J is 0.2 long: O
	// moves 0.2 along the normal and P 0.1 against it, together the full depth.
	const Kelvo_AVector3 J = xNormal * (fPenetration * m_fMassCoefficient);
	const Kelvo_AVector3 xBoxCorrection = J * O->GetInvMass(true);
	const Kelvo_AVector3 xPolygonCorrection = -J * P->GetInvMass(true);
	// The response measures the contacts from the present centres of mass, so it comes before the
	// corrections move them.
	RespondFromSideOf(O, uCount, axPointsOBB, axPointsTri, xNormal);
	if (O->IsDynamic())
	{
		O->m_xCentreOfMass += xBoxCorrection;
		// The caller reuses this box for the following triangles, which must meet it where the
		// body now is.
		rxBox.m_xCentre += xBoxCorrection;
	}
	if (P->IsDynamic())
	{
		P->m_xCentreOfMass += xPolygonCorrection;
		// The next triangle is placed from the instance position, so it has to move along with the
		// centre of mass.
		P->m_xInstancePosition += xPolygonCorrection;
	}
	return true;
}

bool Kelvo_Physics_Pairing::FindContactPoints_SweptOBBVsSweptPolygons(Body* O, Body* P)
{
	P->CalculateRenderingPosition();
	const Kelvo_AVector3 dO = O->m_xCentreOfMass - O->m_xPreviousCentreOfMass;
	const Kelvo_AVector3 dP = P->m_xCentreOfMass - P->m_xPreviousCentreOfMass;
	// The mesh stands at P's present place, so P's motion is taken out of the box's path. If O
	// goes from 0 to 10 and P from 20 to 16, the box starts at -4, the same 20 away from the mesh
	// as at first, and travels 14 to end at 10.
	Kelvo_OBB xBox(O->GetHalfExtents(), O->m_xPreviousCentreOfMass + dP, O->m_xInstanceOrientation);
	const Kelvo_AVector3 xRelativeVelocity = dO - dP;
	f32 fTimeToImpact = 1.0f;
	bool bPenetrationCase = false, bCollisionOccurred = false;
	Kelvo_AVector3 xAxisOfImpact(0.0f, 0.0f, 0.0f);
	Kelvo_Physics_Tri xImpactTri;
	ForEachPlacedTri(P, [&](const Kelvo_Physics_Tri& xTri)
					 {
						 if (!bPenetrationCase)
						 {
							 Kelvo_AVector3 xAxis;
							 u32 uFirstPlane = 0;
							 bool bHitEdge;
							 const f32 t = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(
								 xBox, xRelativeVelocity, xTri, xAxis, uFirstPlane, bHitEdge, false);
							 // Contact at the very start leaves no impact time to rewind to. From
							 // this triangle on, the box stands at O's present centre and overlaps
							 // are pushed apart one by one.
							 if (t <= 0.0f)
							 {
								 bPenetrationCase = true;
								 xBox.m_xCentre = O->m_xCentreOfMass;
							 }
							 else if (t < fTimeToImpact)
							 {
								 // Only the earliest impact is kept. The limit starts at 1, so a
								 // triangle reached exactly at the end of the step counts as a
								 // miss.
								 fTimeToImpact = t;
								 xAxisOfImpact = xAxis;
								 xImpactTri = xTri;
							 }
						 }
						 if (bPenetrationCase && ResolvePolygonPenetration(O, P, xBox, xTri))
							 bCollisionOccurred = true;
					 });
	// The overlaps were already answered and corrected triangle by triangle, so an impact recorded
	// earlier in the walk is dropped and nothing is rewound.
	if (bPenetrationCase)
		return bCollisionOccurred;
	if (fTimeToImpact >= 1.0f)
		return false;
	xAxisOfImpact.Normalise();
	Kelvo_AVector3 axPointsOBB[kuMaxContactPoints], axPointsTri[kuMaxContactPoints];
	// The points are taken from the box at the end of the step, because the response subtracts the
	// present centre of mass from them.
	const Kelvo_OBB xPresentBox(O->GetHalfExtents(), O->m_xCentreOfMass, O->m_xInstanceOrientation);
	const u32 uCount =
		Kelvo_Physics_CCD::FindContactPoints_OBBTri(axPointsOBB, axPointsTri, xPresentBox, xImpactTri, xAxisOfImpact);
	RespondFromSideOf(O, uCount, axPointsOBB, axPointsTri, xAxisOfImpact);
	// Follows the response, since the rewind carries each body on with its new velocity.
	Rewind(m_pxInstanceA, 1.0f - fTimeToImpact);
	Rewind(m_pxInstanceB, 1.0f - fTimeToImpact);
	return true;
}

bool Kelvo_Physics_Pairing::FindContactPoints_SweptSphereVsSweptPolygons(Body* S, Body* P)
{
	P->CalculateRenderingPosition();
	SphereSweep xSweep = MakeSphereSweep(S);
	bool bCollisionOccurred = false;
	auto fnTestAll = [&](bool bCheckDirection)
	{
		ForEachPlacedTri(P, [&](const Kelvo_Physics_Tri& xTri)
						 {
							 f32 fPenetration;
							 Kelvo_AVector3 xAxis, xPoint;
							 if (!Kelvo_Physics_CCD::FindPenetration_SphereVsTri(xTri, xSweep.m_xCentre, xSweep.m_fRadius,
																				 fPenetration, xAxis, xPoint))
								 return;
							 // Contacts the sphere is not moving into are passed over, including
							 // those of a sphere with a zero step.
							 if (bCheckDirection && !(xAxis * xSweep.m_xStep < 0.0f))
								 return;
							 bCollisionOccurred = true;
							 fPenetration *= m_fMassCoefficient;
							 if (S->IsDynamic())
							 {
								 // The pushed centre is used for the remaining triangles as well,
								 // so each is tested against the sphere's corrected place.
								 xSweep.m_xCentre +=
									 xAxis * Kelvo_Maths::Max(fPenetration * S->GetInvMass(false), kfMinimumPush);
								 S->m_xCentreOfMass = xSweep.m_xCentre;
							 }
							 // The point of the sphere's surface facing the triangle, taken after
							 // the push; it serves as the contact on both bodies.
							 const Kelvo_AVector3 xContact = xSweep.m_xCentre - xAxis * xSweep.m_fRadius;
							 RespondFromSideOf(S, 1, &xContact, &xContact, xAxis);
						 });
	};
	fnTestAll(true);
	// The first position with a contact ends the sweep. With three iterations, the start and steps
	// 1 and 2 check the direction, while step 3 accepts any overlap, so the sphere is not left
	// inside a triangle it is moving away from.
	for (u32 uStep = 1; !bCollisionOccurred && uStep <= xSweep.m_uIterations; ++uStep)
	{
		xSweep.m_xCentre += xSweep.m_xStep;
		fnTestAll(uStep != xSweep.m_uIterations);
	}
	// The body ends where the sweep stopped: at the contact, or at the last position tested when
	// nothing was hit.
	S->m_xCentreOfMass = xSweep.m_xCentre;
	return bCollisionOccurred;
}
