#pragma once
// Ragdoll descriptions built for the tests and the ragdoll benchmark (header only, so that the
// benchmark can use it): a chain, and the five-node figure on the 5-bone rig of Test_AnimationRig
// (Tool_HierarchySamples::RigSkin) with one joint limit of each flag value. The builder owns its
// tables; Get() points the description at them, so a test may change a table and then Get() again.
// Also the pose a ragdoll is made from: the skin's rest pose placed in the world, as the tween store
// of an animation that was last drawn there.
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Description.h"

class Test_RagdollDescription
{
public:
	typedef Kelvo_Physics_Ragdoll_Description_AnimNode AnimNode;
	typedef Kelvo_Physics_Ragdoll_Description_AngularConstraint Joint;

	// The figure's joint limits: the neck (flag 0), the right arm (flag 2), the left arm (flag 1).
	static constexpr u32 kuNeckJoint = 0, kuRightArmJoint = 1, kuLeftArmJoint = 2;
	static constexpr f32 kfJointLimit = 0.25f; // the sine of half the largest turn, on each component

	std::vector<Kelvo_Physics_Ragdoll_Description_RagdollNode> m_axNodes;
	std::vector<Kelvo_Physics_Ragdoll_Description_LinearConstraint> m_axLinear;
	std::vector<Joint> m_axJoints;
	std::vector<AnimNode> m_axBones;
	std::vector<u8> m_aucJointFlags; // the ragdoll's per-joint flags, passed when it is made
	Kelvo_Physics_Ragdoll_Description_RagdollAxis m_xXAxis{0, 0}, m_xYAxis{0, 0};

	const Kelvo_Physics_Ragdoll_Description* Get()
	{
		m_xDesc.m_uNumberOfAnimNodes = u32(m_axBones.size());
		m_xDesc.m_uNumberOfRagdollNodes = u32(m_axNodes.size());
		m_xDesc.m_pxUsedAnimationNodes = m_axNodes.data();
		m_xDesc.m_uNumberOfLinearConstraints = u32(m_axLinear.size());
		m_xDesc.m_pxLinearConstraints = m_axLinear.data();
		m_xDesc.m_uNumberOfAngularConstraints = u32(m_axJoints.size());
		m_xDesc.m_pxAngularConstraints = m_axJoints.data();
		m_xDesc.m_xXAxis = m_xXAxis;
		m_xDesc.m_xYAxis = m_xYAxis;
		m_xDesc.m_uNumberOfSlaveOriNodes = 0;
		m_xDesc.m_pxSlaveOriNodes = nullptr;
		m_xDesc.m_pxAnimNodeFlags = m_axBones.data();
		return &m_xDesc;
	}
	const u8* Flags() const { return m_aucJointFlags.data(); }

	// Bone b is node b for the first uNodes of uBones bones.
	static Test_RagdollDescription Nodes(u32 uBones, u32 uNodes)
	{
		Test_RagdollDescription x;
		x.m_axBones.resize(uBones);
		for (u32 b = 0; b < uBones; ++b)
			x.m_axBones[b] = b < uNodes ? Bone(AnimNode::kucNodeUsedInRagdoll, u8(b)) : Bone(0, 0);
		for (u32 n = 0; n < uNodes; ++n)
			x.m_axNodes.push_back({u8(n), 0, 0});
		return x;
	}
	// A chain over the first uNodes bones of a skin whose bone b hangs on bone b - 1: node b on bone b,
	// each joined to the next; the axes run from node 0 to 1 and from node 1 to 2.
	static Test_RagdollDescription Chain(u32 uNodes)
	{
		Test_RagdollDescription x = Nodes(uNodes, uNodes);
		for (u32 n = 0; n + 1 < uNodes; ++n)
			x.m_axLinear.push_back({u8(n), u8(n + 1)});
		x.m_xXAxis = {0, u8(uNodes > 1 ? 1 : 0)};
		x.m_xYAxis = {u8(uNodes > 1 ? 1 : 0), u8(uNodes > 2 ? 2 : 0)};
		return x;
	}
	// The rig: bone 0 the root, 1 the spine above it, 2 the neck above that, 3 and 4 the arms out at
	// +x and -x from the spine. A node on every bone, each joined to the spine and braced across (root
	// to arms, neck to arms); the spine is oriented towards the neck; the arms halve their velocity in
	// contact. The X axis runs from the left arm to the right (+x), the Y axis from the spine to the root
	// (down, +y), so that the root frame of the rig at rest is the world's and a turn of the neck leaves
	// it alone.
	static Test_RagdollDescription Figure()
	{
		Test_RagdollDescription x = Nodes(5, 5);
		x.m_axNodes[1].m_ucChildNodeForOrientation = 2;
		x.m_axNodes[3].m_ucNodeFlags = x.m_axNodes[4].m_ucNodeFlags =
			Kelvo_Physics_Ragdoll_Description_RagdollNode::kucHalveVelocityInContact;
		x.m_axLinear = {{0, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 3}, {0, 4}, {2, 3}, {2, 4}};
		const f32 l = kfJointLimit;
		x.m_axJoints = {{1, 2, -l, l, -l, l}, {1, 3, -l, l, -l, l}, {1, 4, -l, l, -l, l}};
		x.m_aucJointFlags = {0, 2, 1};
		x.m_xXAxis = {4, 3};
		x.m_xYAxis = {1, 0};
		return x;
	}
	static AnimNode Bone(u8 ucFlags, u8 ucByte)
	{
		AnimNode x;
		x.m_ucFlags = ucFlags;
		x.m_ucRagdollNode = ucByte;
		return x;
	}

	// Gives the animation the pose it would have after being drawn with its skin at rest, placed at
	// xPosition and turned by xTurn (model-space bones in the tween store).
	static void PoseAtRest(Kelvo_Animation& rxAnim, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xTurn)
	{
		const Kelvo_Hierarchy_Skin& rxSkin = *rxAnim.GetSkin();
		Kelvo_Hierarchy_Tween& rxStore = *rxAnim.GetTweenStore();
		rxStore.SetNumberOfBones(u32(rxSkin.NumberOfBones));
		rxStore.FillBoneDataWithRestPose(0, u32(rxSkin.NumberOfBones) - 1, rxSkin);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, false);
		rxAnim.m_xPosition = xPosition;
		rxAnim.m_xOrient = xTurn;
	}

private:
	Kelvo_Physics_Ragdoll_Description m_xDesc{};
};
