/*
 * Works out how far a rigid template has moved and turned its actor at a given time, by replaying
 * the entries from the first on each call. Nothing is kept between calls, so times may be asked
 * for in any order.
 */
#include "Project/Quor/Gamescene/Quor_Gamescene_RigidAnimTemplate.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

namespace
{
// The rotation matrix of a unit quaternion.
Kelvo_Matrix_3x3 RotationOf(const Kelvo_Quat& q)
{
	return Kelvo_Matrix_3x3(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y - q.w * q.z), 2.0f * (q.x * q.z + q.w * q.y),
							2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z - q.w * q.x),
							2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}
} // namespace

void Quor_Gamescene_RigidAnimTemplate::GetMovementOffset(f32 fTime, Kelvo_Vector_3& rxPosOffset,
														 Kelvo_Matrix_3x3& rxOriOffset) const
{
	rxPosOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	rxOriOffset.Identity();
	for (const Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry; pxEntry; pxEntry = pxEntry->m_pxNextEntry)
	{
		// From here fTime is the time left for this entry. Take clips of 1 s and 2 s, the second
		// tweened, at 2.2 s: the first moves whole and leaves 1.2, the 0.2 s tween leaves 1.0, and
		// the second gives its movement at half its length.
		if (pxEntry->m_bTween)
			fTime -= kfTweenTime;
		if (fTime <= 0.0f)
			return;
		const Kelvo_Hierarchy_Anim* pxAnim = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(pxEntry->m_uAnimHashID);
		if (!pxAnim)
			continue;
		const f32 fLength = pxAnim->Duration;
		// A clip of no length has played whole as soon as it starts.
		f32 fProportion = fLength > 0.0f ? fTime / fLength : 1.0f;
		fProportion = fProportion < 0.0f ? 0.0f : (fProportion > 1.0f ? 1.0f : fProportion);
		Kelvo_Vector_3 xMove;
		Kelvo_Quat xTurn;
		if (pxAnim->GetMovementOffset(nullptr, fProportion, &xMove, &xTurn, false))
		{
			// The position must be updated before the orientation, or this entry's move would be
			// rotated by its own turn.
			rxPosOffset = rxPosOffset + xMove * rxOriOffset;
			rxOriOffset = rxOriOffset * RotationOf(xTurn);
		}
		fTime -= fLength;
		if (fTime < 0.0f)
			return;
	}
}
