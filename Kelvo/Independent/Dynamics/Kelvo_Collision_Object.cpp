/*
 * Answers rays against a body's box or bounding sphere and turns the box into triangles. A ray
 * meets the cheap rejections first: the ignore flags, then the sphere, and for the box test the
 * box itself in body space. Both gates compare with the distance already in the output, so testing
 * several objects against one output leaves the nearest hit. The box and radius must be set
 * beforehand.
 */
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"

// Each triangle is wound so that its normal points out of the box. For {0, 4, 5} the edges are (1,
// 0, 0) and (1, 0, 1), whose cross product is (0, -1, 0); swapping two corners would turn it
// inwards.
const s32 Kelvo_Collision_Object::s_iaTriIndex[12][3] = {
	{0, 4, 5}, {1, 0, 5}, // minimum Y
	{4, 6, 7}, {5, 4, 7}, // maximum X
	{0, 2, 6}, {4, 0, 6}, // minimum Z
	{3, 7, 6}, {2, 3, 6}, // maximum Y
	{0, 1, 3}, {2, 0, 3}, // minimum X
	{1, 5, 7}, {3, 1, 7}, // maximum Z
};

void Kelvo_Collision_Object::ResetBB()
{
	// Elements come in minimum and maximum pairs, one pair per axis. Only exact equality counts: 2
	// to 2 becomes 2 to 2.001.
	for (int i = 0; i < 6; i += 2)
		if (m_xBoundingBox.m_fElement[i] == m_xBoundingBox.m_fElement[i + 1])
			m_xBoundingBox.m_fElement[i + 1] += 0.001f;
}

s32 Kelvo_Collision_Object::FillPolyArray(s32 iMaxPolys, Kelvo_Collision_Poly** ppxPolys,
										  const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3* pxOrientation) const
{
	if (iMaxPolys < 1 || !ppxPolys || !*ppxPolys)
		return 0;
	Kelvo_Vector_3 axCorner[8];
	const Kelvo_Bounding_Box& b = m_xBoundingBox;
	for (int k = 0; k < 8; k++)
	{
		// The bits of k choose the side: k = 5 gives MaxX, MinY, MaxZ.
		const Kelvo_Vector_3 xCorner(k & 4 ? b.MaxX : b.MinX, k & 2 ? b.MaxY : b.MinY, k & 1 ? b.MaxZ : b.MinZ);
		axCorner[k] = (pxOrientation ? xCorner * *pxOrientation : xCorner) + xPosition;
	}
	s32 iWritten = 0;
	// A small limit can split a face: 5 writes two whole faces and half of the third.
	for (; iWritten < 12 && iWritten < iMaxPolys; iWritten++)
	{
		const s32* pi = s_iaTriIndex[iWritten];
		const Kelvo_Vector_3 &v0 = axCorner[pi[0]], &v1 = axCorner[pi[1]], &v2 = axCorner[pi[2]];
		(*ppxPolys)++->Set(v0, v1, v2, Kelvo_Collision_Poly::UnitNormal(v0, v1, v2));
	}
	return iWritten;
}

bool Kelvo_Collision_Object::LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
									 const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const
{
	return LOSTestRotatedBB(xPosition, xOrientation, xInput, xOutput);
}

bool Kelvo_Collision_Object::IgnoredBy(const Kelvo_LOS_InputData& xInput) const
{
	// One shared bit is enough; an object with no flags is never ignored.
	return (xInput.m_uPolyFlagsToIgnore & m_usOverallFlags) != 0;
}

bool Kelvo_Collision_Object::SphereGate(const Kelvo_Vector_3& xCentre, const Kelvo_LOS_InputData& xInput,
										const Kelvo_LOS_OutputData& xOutput, f32& rfDistance) const
{
	return Kelvo_Maths::RayIntersectsSphere(xInput.m_xOrigin, xInput.m_xDirection, xCentre, m_fBoundingRadius,
											&rfDistance, false) &&
		   rfDistance < xOutput.m_fDistanceToIntersection;
}

bool Kelvo_Collision_Object::BoxGate(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
									 const Kelvo_LOS_InputData& xInput, const Kelvo_LOS_OutputData& xOutput,
									 f32& rfDistance, bool& rbInside, Kelvo_Vector_3& rxNormal) const
{
	// The ray is moved into body space so that the box stays axis-aligned. A pure rotation keeps
	// lengths, so the distance found also holds in world space.
	const Kelvo_Vector_3 xOrigin = xOrientation.ApplyTranspose(xInput.m_xOrigin - xPosition);
	const Kelvo_Vector_3 xDirection = xOrientation.ApplyTranspose(xInput.m_xDirection);
	return Kelvo_Maths::RayIntersectsBoundingBox(xOrigin, xDirection, m_xBoundingBox, &rfDistance, nullptr, &rbInside,
												 &rxNormal) &&
		   rfDistance < xOutput.m_fDistanceToIntersection;
}

void Kelvo_Collision_Object::WriteHit(Kelvo_LOS_OutputData& xOutput, f32 fDistance, u16 usFlags, s16 sMaterial,
									  const Kelvo_Vector_3& xNormal) const
{
	xOutput.m_fDistanceToIntersection = fDistance;
	xOutput.m_iHitBoneID = -1;
	xOutput.m_iHitAttachmentID = -1;
	xOutput.m_usPolyFlags = usFlags;
	xOutput.m_sMaterialID = sMaterial;
	xOutput.m_xNormal = xNormal;
}

bool Kelvo_Collision_Object::LOSTestRotatedBB(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
											  const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const
{
	f32 fDistance;
	bool bInside;
	Kelvo_Vector_3 xNormal;
	// The order matters: the box gate overwrites the sphere's distance, and its outputs are used
	// only once it has passed.
	if (IgnoredBy(xInput) ||
		!SphereGate(xPosition + m_xBoundingBox.GetCentre() * xOrientation, xInput, xOutput, fDistance) ||
		!BoxGate(xPosition, xOrientation, xInput, xOutput, fDistance, bInside, xNormal))
		return false;
	// The box normal is in body space and is turned back to world space here.
	WriteHit(xOutput, fDistance, m_usOverallFlags, m_sOverallMaterial, xNormal * xOrientation);
	xOutput.m_bStartedInside = bInside;
	return true;
}

bool Kelvo_Collision_Object::LOSTestSphere(const Kelvo_Vector_3& xPosition, const Kelvo_LOS_InputData& xInput,
										   Kelvo_LOS_OutputData& xOutput) const
{
	const Kelvo_Vector_3 xCentre = xPosition + m_xBoundingBox.GetCentre();
	f32 fDistance;
	if (IgnoredBy(xInput) || !SphereGate(xCentre, xInput, xOutput, fDistance))
		return false;
	Kelvo_Vector_3 xNormal = xInput.m_xOrigin + xInput.m_xDirection * fDistance - xCentre;
	xNormal.Normalise();
	WriteHit(xOutput, fDistance, m_usOverallFlags, m_sOverallMaterial, xNormal);
	return true;
}
