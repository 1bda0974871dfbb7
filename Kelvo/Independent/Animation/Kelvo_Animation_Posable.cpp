/*
 * Bends a finished blend pose in place by turning spine bones and the head about the model's up
 * and right axes. UpdatePosableBones reads the two orientations, finds each axis in the bone's own
 * frame through the inverse of the listed bones up to it, and hands it to TurnAbout. Slots are
 * worked from the lower spine to the head, so each later inverse already holds the turns made
 * before it.
 */
#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"

Kelvo_Animation_Posable::Kelvo_Animation_Posable(u32 uHashSkin) : Kelvo_Animation(uHashSkin) { m_bPosable = true; }

void Kelvo_Animation_Posable::ResetAllOrientations()
{
	m_xHipOrient = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	m_xHeadOrient = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
}

void Kelvo_Animation_Posable::Copy(const Kelvo_Animation* pxSrcAnim, bool bCopySkin, bool bUnused, bool bCopyAttachments)
{
	Kelvo_Animation::Copy(pxSrcAnim, bCopySkin, bUnused, bCopyAttachments);
	// m_bPosable, set by the constructor, is what makes the downcast below valid; a source without
	// it leaves this instance's orientations as they were.
	if (!pxSrcAnim->m_bPosable)
		return;
	const auto* pxSource = static_cast<const Kelvo_Animation_Posable*>(pxSrcAnim);
	m_xHipOrient = pxSource->m_xHipOrient;
	m_xHeadOrient = pxSource->m_xHeadOrient;
}

Kelvo_Quat Kelvo_Animation_Posable::Rotation(f32 fAngle, const Kelvo_Vector_3& xAxis)
{
	Kelvo_Quat xRotation;
	xRotation.FromRotation(fAngle, xAxis);
	return xRotation;
}

void Kelvo_Animation_Posable::TurnAbout(Kelvo_Quat& rxBone, const Kelvo_Quat& xOri, const Kelvo_Vector_3& xAxis, f32 fAngle)
{
	Kelvo_Vector_3 xInBone;
	xOri.RotateVector(xAxis, xInBone);
	rxBone = rxBone * Rotation(fAngle, xInBone);
}

void Kelvo_Animation_Posable::UpdatePosableBones()
{
	const s32* piBones = GetPosableBoneIndexArray();
	Kelvo_Hierarchy_Tween& rxStore = *GetTweenStore();
	if (!piBones || !rxStore.m_pxPosition)
		return;
	const s32 iBones = s32(rxStore.GetNumberOfBones());
	const bool bSecondSpine = piBones[4] >= 0;
	// Every slot is checked before the first write, so a bad index leaves the whole pose
	// untouched.
	for (int k = 0; k < kiNumPosableBones; ++k)
		if ((k != 4 || bSecondSpine) && (piBones[k] < 0 || piBones[k] >= iBones))
			return; // a bone the pose does not hold
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	auto Q = [&](int k) -> Kelvo_Quat& { return rxStore.m_pxPosition[piBones[k]].Quat; };
	// conj(Q[slot]) x conj(Q[slot - 1]) x ... x conj(Q[0]), slot 4 counting as the identity when absent.
	auto ChainInverse = [&](int iSlot)
	{
		Kelvo_Quat xOri = xIdentity;
		for (int k = iSlot; k >= 0; --k)
			if (k != 4 || bSecondSpine)
				xOri = xOri * Q(k).Conjugate();
		return xOri;
	};
	const Kelvo_Vector_3 xUp(0.0f, 1.0f, 0.0f), xRight(1.0f, 0.0f, 0.0f);
	static constexpr f32 s_afSpineWeights[] = {0.1f, 0.3f, 0.6f};
	const int iLastSpine = bSecondSpine ? 4 : 3;
	for (int s = 2; s <= iLastSpine; ++s)
	{
		// Taken once for both turns: the result is the pitch about the model's right axis followed
		// by the yaw about its up axis. Taking it again between the two would swap that order.
		const Kelvo_Quat xOri = ChainInverse(s);
		const f32 fWeight = s_afSpineWeights[s - 2];
		TurnAbout(Q(s), xOri, xUp, fWeight * m_xHipOrient.y);
		TurnAbout(Q(s), xOri, xRight, fWeight * m_xHipOrient.x);
	}
	const Kelvo_Quat xOri = ChainInverse(6);
	TurnAbout(Q(6), xOri, xUp, m_xHeadOrient.y);
	TurnAbout(Q(6), xOri, xRight, m_xHeadOrient.x);
}
