// A ragdoll and its skeleton: the pose the nodes imply (a root frame from the two axes, the rest chain
// below it, bones turned towards their orienting child node), the joint limits measured against each
// node's reference frame, and the pose written to the animation. The pose is built in the shared bone
// arrays of the hierarchy system, which hold world-space bones afterwards. Matrix products are the
// ordinary ones: a child's orientation is its parent's times its rest rotation.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Description.h"

namespace
{
typedef Kelvo_Hierarchy_System Bones;

Kelvo_Matrix_3x3 RestRotation(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone)
{
	Kelvo_Matrix_3x3 M;
	rxSkin.BoneRestPose[uBone].Quat.ToMatrix(M);
	return M;
}

Kelvo_Vector_3 Direction(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo)
{
	Kelvo_Vector_3 d = xTo - xFrom;
	d.Normalise();
	return d;
}

u32 BonesOf(const Kelvo_Hierarchy_Skin& rxSkin)
{
	return u32(std::min<s32>(rxSkin.NumberOfBones, s32(Bones::kuWorkspaceBones)));
}

u32 ParentOf(const Kelvo_Hierarchy_Skin& rxSkin, u32 uBone) { return u32(rxSkin.ParentBone[uBone]); }

// The rotation applied to (x, y, z) clamped against the limits, for the two components the flags
// choose: 0 tests y against the Y limits and z against the Z limits, 2 x and y, any other x and z.
// False when neither needed clamping.
bool Clamp(Kelvo_Quat& q, u8 ucFlags, const Kelvo_Physics_Ragdoll_Description_AngularConstraint& rxLimits)
{
	f32& rfFirst = ucFlags == 0 ? q.y : q.x;
	f32& rfSecond = ucFlags == 2 ? q.y : q.z;
	bool bClamped = false;
	const auto ClampOne = [&bClamped](f32& rf, f32 fMin, f32 fMax)
	{
		if (rf < fMin)
			rf = fMin, bClamped = true;
		else if (rf > fMax)
			rf = fMax, bClamped = true;
	};
	ClampOne(rfFirst, rxLimits.m_fMinYAngle, rxLimits.m_fMaxYAngle);
	ClampOne(rfSecond, rxLimits.m_fMinZAngle, rxLimits.m_fMaxZAngle);
	return bClamped;
}
} // namespace

bool Kelvo_Physics_Ragdoll::PoseSkeleton()
{
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxAnim ? m_pxAnim->GetSkin() : nullptr;
	if (!pxSkin)
		return false;
	const Kelvo_Hierarchy_Skin& rxSkin = *pxSkin;
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *m_pxRagdollDesc;
	Kelvo_Matrix_3x3* axOri = Bones::s_axBoneOri;
	Kelvo_Vector_3* axPos = Bones::s_axBonePos;
	const auto NodePosition = [this](u32 uNode) { return m_pxNodes[uNode].m_xPosition.ToVector3(); };
	// The root frame: X along the X axis, Z square to it and the Y axis, Y completing it.
	const Kelvo_Vector_3 X = Direction(NodePosition(m_xXAxis.m_ucStartNode), NodePosition(m_xXAxis.m_ucEndNode));
	const Kelvo_Vector_3 YAxis = Direction(NodePosition(m_xYAxis.m_ucStartNode), NodePosition(m_xYAxis.m_ucEndNode));
	Kelvo_Vector_3 Z = X ^ YAxis, Y;
	Z.Normalise();
	Y = Z ^ X;
	Y.Normalise();
	Kelvo_Matrix_3x3 xFrame;
	xFrame.SetColumn1(X);
	xFrame.SetColumn2(Y);
	xFrame.SetColumn3(Z);
	axOri[0] = xFrame * RestRotation(rxSkin, 0);
	axPos[0] = NodePosition(0);
	const u32 uBones = BonesOf(rxSkin);
	for (u32 i = 1; i < uBones; ++i)
	{
		const u32 p = ParentOf(rxSkin, i);
		axOri[i] = axOri[p] * RestRotation(rxSkin, i);
		axPos[i] = axPos[p] + rxSkin.BoneRestPose[i].Position * axOri[p];
	}
	for (u32 i = 1; i < uBones; ++i)
	{
		const int iNode = GetNode(i);
		const int iMaster = iNode < 0 ? rxDesc.GetMasterOrientationAnimNode(i) : -1;
		const u32 uChild = iNode >= 0 ? rxDesc.m_pxUsedAnimationNodes[iNode].m_ucChildNodeForOrientation : 0;
		if (iMaster >= 0)
			axOri[i] = axOri[iMaster];
		else if (uChild != 0)
		{
			Kelvo_Quat q;
			q.RotationFromAToB(Direction(axPos[i], axPos[uChild]), Direction(NodePosition(u32(iNode)), NodePosition(u32(GetNode(uChild)))));
			Kelvo_Matrix_3x3 xTurn;
			q.ToMatrix(xTurn);
			axOri[i] = xTurn * axOri[i];
		}
		else
			axOri[i] = axOri[ParentOf(rxSkin, i)] * RestRotation(rxSkin, i);
	}
	return true;
}

// A node's reference frame is the orientation it would have with its joint at rest, given its
// parent's orientation in the pose; the root's parent is the root frame itself.
void Kelvo_Physics_Ragdoll::CheckAnimationData()
{
	if (!PoseSkeleton())
		return;
	const Kelvo_Hierarchy_Skin& rxSkin = *m_pxAnim->GetSkin();
	const u32 uBones = BonesOf(rxSkin);
	for (u32 i = 0; i < uBones; ++i)
	{
		const int iNode = GetNode(i);
		if (iNode < 0)
			continue;
		m_pxRestPose[iNode].m_xOrientation.FromMat3(
			i == 0 ? Bones::s_axBoneOri[0] : Bones::s_axBoneOri[ParentOf(rxSkin, i)] * RestRotation(rxSkin, i));
	}
}

// Each limited joint: the child's offset from its parent node, in the parent's reference frame, is
// compared with its rest offset as the shortest rotation between them; when the rotation's limited
// components lie outside their limits, the child's target is the rest offset turned by the clamped
// rotation, and each node takes a quarter of the error.
void Kelvo_Physics_Ragdoll::SatisfyAngularConstraints()
{
	CheckAnimationData();
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *m_pxRagdollDesc;
	for (u32 c = 0; c < rxDesc.m_uNumberOfAngularConstraints; ++c)
	{
		const Kelvo_Physics_Ragdoll_Description_AngularConstraint& rxConstraint = rxDesc.m_pxAngularConstraints[c];
		Kelvo_AVector3& rxP = m_pxNodes[GetNode(rxConstraint.m_uParentNode)].m_xPosition;
		Kelvo_AVector3& rxQ = m_pxNodes[GetNode(rxConstraint.m_uChildNode)].m_xPosition;
		const Kelvo_AMatrix3x3& O = m_pxRestPose[GetNode(rxConstraint.m_uParentNode)].m_xOrientation;
		const Kelvo_AVector3& a = m_pxRestPose[GetNode(rxConstraint.m_uChildNode)].m_xPosition;
		Kelvo_AVector3 xDisp = O.ApplyTranspose(rxQ - rxP), xRest = a;
		xDisp.Normalise();
		xRest.Normalise();
		Kelvo_Quat xQuat;
		xQuat.RotationFromAToB(xRest, xDisp);
		if (!Clamp(xQuat, m_pucFlags[c], rxConstraint))
			continue;
		const f32 fW2 = 1.0f - (xQuat.x * xQuat.x + xQuat.y * xQuat.y + xQuat.z * xQuat.z);
		xQuat.w = fW2 > 0.0f ? std::sqrt(fW2) : 0.0f;
		Kelvo_AVector3 xConstraint;
		xQuat.RotateVector(a, xConstraint);
		const Kelvo_AVector3 e = rxQ - (rxP + xConstraint * O);
		rxP += e * kfJointCorrection;
		rxQ -= e * kfJointCorrection;
	}
}

// Each node's offset from its parent node in the parent's reference frame, from the pose the ragdoll
// is made in. A node's parent is the parent of the first joint limit that names it as the child, else
// the nearest bone above it that is a node; the root node has none.
void Kelvo_Physics_Ragdoll::SetRestOffsets()
{
	CheckAnimationData();
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *m_pxRagdollDesc;
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxAnim->GetSkin();
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
	{
		const u32 uBone = rxDesc.m_pxUsedAnimationNodes[n].m_ucAnimationNode;
		int iParent = -1;
		for (u32 c = 0; c < rxDesc.m_uNumberOfAngularConstraints && iParent < 0; ++c)
			if (rxDesc.m_pxAngularConstraints[c].m_uChildNode == uBone)
				iParent = GetNode(rxDesc.m_pxAngularConstraints[c].m_uParentNode);
		for (u32 b = uBone; iParent < 0 && b > 0;)
		{
			b = ParentOf(*pxSkin, b);
			iParent = GetNode(b);
		}
		Kelvo_Physics_Ragdoll_RestPose& rxRest = m_pxRestPose[n];
		rxRest.m_xPosition.Set(0.0f, 0.0f, 0.0f);
		if (iParent >= 0 && u32(iParent) != n)
			rxRest.m_xPosition = m_pxRestPose[iParent].m_xOrientation.ApplyTranspose(
				m_pxNodes[n].m_xPosition - m_pxNodes[iParent].m_xPosition);
	}
}

void Kelvo_Physics_Ragdoll::UpdateAnimation()
{
	Kelvo_Animation& rxAnim = *m_pxAnim;
	if (m_bAsleep)
	{
		rxAnim.ForceLastBonesUpdateFrameStamp(Kelvo_Timers::s_uFrameNumber);
		return;
	}
	rxAnim.UpdateTimers(-1.0f, false);
	if (!PoseSkeleton())
		return;
	const Kelvo_Hierarchy_Skin& rxSkin = *rxAnim.GetSkin();
	const u32 uBones = BonesOf(rxSkin);
	for (u32 i = 1; i < uBones; ++i)
	{
		const int iNode = GetNode(i);
		const u32 p = ParentOf(rxSkin, i);
		Bones::s_axBonePos[i] = iNode >= 0 ? m_pxNodes[iNode].m_xPosition.ToVector3()
										   : Bones::s_axBonePos[p] + rxSkin.BoneRestPose[i].Position * Bones::s_axBoneOri[p];
	}
	Kelvo_Hierarchy_Tween* pxStore = rxAnim.GetTweenStore();
	if (pxStore && pxStore->m_pxPosition)
	{
		const u32 uStored = std::min(pxStore->GetNumberOfBones(), uBones);
		for (u32 b = 0; b < uStored; ++b)
		{
			pxStore->m_pxPosition[b].Position = Bones::s_axBonePos[b];
			pxStore->m_pxPosition[b].Quat.FromMatrix(Bones::s_axBoneOri[b]);
		}
		pxStore->SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		pxStore->SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, true);
		rxAnim.ForceLastBonesUpdateFrameStamp(Kelvo_Timers::s_uFrameNumber);
	}
	Bones::s_bBonesInWorldspace = true;
}
