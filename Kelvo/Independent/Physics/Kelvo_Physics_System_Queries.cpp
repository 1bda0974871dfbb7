// The tests entities ask between steps: whether a collision object can be placed somewhere, and
// whether a box overlaps a static or a moving body.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
// Handled apart from the mask test because a face with no flags shares no bit even with 0xFFFF and
// would otherwise be skipped.
const u16 kusTestEveryFace = 0xFFFF;

bool TouchesBodies(const Kelvo_OBB& xBox, int iHandleOfObjectToIgnore, bool bConsiderStaticObjects,
				   bool bConsiderDynamicObjects)
{
	if (bConsiderDynamicObjects && Kelvo_Physics_Broadphase_System::DoesOBBIntersectDynamicObjects(xBox, iHandleOfObjectToIgnore))
		return true;
	return bConsiderStaticObjects &&
		   Kelvo_Physics_Broadphase_System::DoesOBBIntersectStaticObjects(xBox, iHandleOfObjectToIgnore);
}
} // namespace

// Bodies are tested first, and a hit there returns before any world faces are gathered. Against
// bodies the object counts as its oriented bounding box, so a box corner alone can refuse the
// placement; against the world the collision object itself is passed to the face test.
bool Kelvo_Physics_System::CanPlaceObjectAt(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
											const Kelvo_Collision_Object& xCollisionObject, u16 usFlagsOfPolysToIgnore,
											int iHandleOfObjectToIgnore, u16 usFlagsOfPolysToTestFor,
											bool bConsiderStaticObjects, bool bConsiderDynamicObjects)
{
	Kelvo_AMatrix3x3 M;
	M.FromMat3(xOrientation);
	const Kelvo_OBB xBox(xCollisionObject.m_xBoundingBox, Kelvo_AVector3(xPosition), M);
	if (TouchesBodies(xBox, iHandleOfObjectToIgnore, bConsiderStaticObjects, bConsiderDynamicObjects))
		return false;
	Kelvo_Physics_EnvironmentCache xCache;
	// The face-only mode and the ignore flags are set before Update, which does the gathering they
	// are meant to govern.
	xCache.m_bFacesOnly = true;
	xCache.SetFlagsOfPolysToIgnore(usFlagsOfPolysToIgnore);
	// The upright box around a turned box is larger than it, so a gathered face is only a
	// candidate until DoesFaceIntersectOBB confirms it.
	xCache.Update(Kelvo_Physics_Broadphase_System::GetAxisAlignedBox(xBox), 0.0f);
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
	{
		// With a mask of 0x0006 a face flagged 0x0004 is tested and one flagged 0x0001 is skipped.
		// A mask of 0 skips every face, leaving only bodies to block the placement.
		if (usFlagsOfPolysToTestFor != kusTestEveryFace &&
			!(Kelvo_Physics_Environment::GetFaceFlags(px->m_uFaceID) & usFlagsOfPolysToTestFor))
			continue;
		if (Kelvo_Physics_Environment::s_xZone.DoesFaceIntersectOBB(px->m_uFaceID, xCollisionObject, xPosition, xOrientation))
			return false;
	}
	return true;
}

bool Kelvo_Physics_System::DoesOBBIntersectStaticObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore)
{
	return Kelvo_Physics_Broadphase_System::DoesOBBIntersectStaticObjects(xOBB, iHandleOfObjectToIgnore);
}

bool Kelvo_Physics_System::DoesOBBIntersectDynamicObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore)
{
	return Kelvo_Physics_Broadphase_System::DoesOBBIntersectDynamicObjects(xOBB, iHandleOfObjectToIgnore);
}
