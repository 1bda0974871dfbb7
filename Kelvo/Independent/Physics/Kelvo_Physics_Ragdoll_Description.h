#pragma once
// The layout shared by the ragdolls of one kind: which bones of a skeleton carry point masses
// (ragdoll nodes), the distance constraints and joint limits between them, the two node pairs that
// span the skeleton's root frame, and per bone two bytes that say whether the bone is a node (and
// which), whether it damps on contact, and whether it copies another bone's orientation. Bone numbers
// in the tables are animation node (bone) indices; ragdolls are made from code, so the description
// is the caller's, checked against the skin when a ragdoll is made (CheckAgainstSkin), and outlives
// every ragdoll made from it. Its records are small parts of it and live here with it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Hierarchy_Skin;

struct Kelvo_Physics_Ragdoll_Description_RagdollNode
{
	static constexpr u8 kucHalveVelocityInContact = 0x01;

	u8 m_ucAnimationNode;			 // the node's bone
	u8 m_ucChildNodeForOrientation; // a bone whose direction from this one orients it; 0 for none
	u8 m_ucNodeFlags;
};

struct Kelvo_Physics_Ragdoll_Description_LinearConstraint
{
	u8 m_ucStartNode; // bones
	u8 m_ucEndNode;
};

// Limits on two components of the quaternion that turns the child's rest offset into its actual
// offset in the parent's frame (sines of half angles); which two, the ragdoll's per-constraint flags
// choose.
struct Kelvo_Physics_Ragdoll_Description_AngularConstraint
{
	u8 m_uParentNode; // bones
	u8 m_uChildNode;
	f32 m_fMinYAngle;
	f32 m_fMaxYAngle;
	f32 m_fMinZAngle;
	f32 m_fMaxZAngle;
};

struct Kelvo_Physics_Ragdoll_Description_RagdollAxis
{
	u8 m_ucStartNode; // bones
	u8 m_ucEndNode;
};

// Carried for the tools; the ragdoll reads slaving only through the per-bone bytes.
struct Kelvo_Physics_Ragdoll_Description_SlaveOriNode
{
	u8 m_ucSlaveNode;
	u8 m_ucMasterNode;
};

// Per bone: the flag byte (the flags m_bNodeUsedInRagdoll, m_bDampNodeOnContact and
// m_bSlaveOrientation as masks), then the ragdoll node of a bone used in the ragdoll or the bone whose
// orientation a slaved bone copies.
struct Kelvo_Physics_Ragdoll_Description_AnimNode
{
	static constexpr u8 kucNodeUsedInRagdoll = 0x80;
	static constexpr u8 kucDampNodeOnContact = 0x40;
	static constexpr u8 kucSlaveOrientation = 0x20;

	u8 m_ucFlags;
	union
	{
		u8 m_ucRagdollNode;
		u8 m_ucMasterOrientationAnimNode;
	};
};
static_assert(sizeof(Kelvo_Physics_Ragdoll_Description_AnimNode) == 2);

class Kelvo_Physics_Ragdoll_Description
{
public:
	u32 m_uNumberOfAnimNodes; // bones covered by m_pxAnimNodeFlags
	u32 m_uNumberOfRagdollNodes;
	const Kelvo_Physics_Ragdoll_Description_RagdollNode* m_pxUsedAnimationNodes;
	u32 m_uNumberOfLinearConstraints;
	const Kelvo_Physics_Ragdoll_Description_LinearConstraint* m_pxLinearConstraints;
	u32 m_uNumberOfAngularConstraints;
	const Kelvo_Physics_Ragdoll_Description_AngularConstraint* m_pxAngularConstraints;
	Kelvo_Physics_Ragdoll_Description_RagdollAxis m_xXAxis;
	Kelvo_Physics_Ragdoll_Description_RagdollAxis m_xYAxis;
	u32 m_uNumberOfSlaveOriNodes;
	const Kelvo_Physics_Ragdoll_Description_SlaveOriNode* m_pxSlaveOriNodes;
	const Kelvo_Physics_Ragdoll_Description_AnimNode* m_pxAnimNodeFlags;

	// The bone's ragdoll node; -1 for a bone at or past m_uNumberOfAnimNodes or not used in the ragdoll.
	int GetRagdollNodeFromAnimationNode(unsigned int uAnimNode) const;
	// The bone whose orientation this bone copies; -1 for a bone at or past m_uNumberOfAnimNodes or one
	// that does not slave its orientation.
	int GetMasterOrientationAnimNode(unsigned int uAnimNode) const;
	// The node's velocity is halved while the ragdoll touches the world.
	bool HalvesVelocityInContact(u32 uRagdollNode) const
	{
		return (m_pxUsedAnimationNodes[uRagdollNode].m_ucNodeFlags &
				Kelvo_Physics_Ragdoll_Description_RagdollNode::kucHalveVelocityInContact) != 0;
	}

	// Whether a ragdoll of this layout may drive the skin: every count within the skin's bones (and
	// the shared bone arrays), every bone the tables name inside the skin, each node's bone marked as
	// that node, and every constraint, axis and orienting child bone a ragdoll node; a slaved bone's
	// master inside the skin. False after a line in the debugger output naming the first fault.
	bool CheckAgainstSkin(const Kelvo_Hierarchy_Skin& rxSkin) const;
};
