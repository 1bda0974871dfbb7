/*
 * Answers what a bone means to a ragdoll from the two bytes kept per bone, and checks a whole
 * description against a skin before its tables are used as indices. The check settles counts and
 * null tables first, because its later loops go through the same two lookups, which test neither.
 * It stops at the first fault, reports it with a count or index, and changes nothing.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Description.h"

#include <initializer_list>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

namespace
{
typedef Kelvo_Physics_Ragdoll_Description_AnimNode AnimNode;

bool Refuse(const char* szWhat, u32 uIndex)
{
	__Kelvo_OutputToDebugger("Ragdoll: description refused: %s %u\n", szWhat, uIndex);
	return false;
}
} // namespace

int Kelvo_Physics_Ragdoll_Description::GetRagdollNodeFromAnimationNode(unsigned int uAnimNode) const
{
	// The range test comes first, so a description with no per-bone bytes may leave the table
	// null.
	if (uAnimNode >= m_uNumberOfAnimNodes || !(m_pxAnimNodeFlags[uAnimNode].m_ucFlags & AnimNode::kucNodeUsedInRagdoll))
		return -1;
	return m_pxAnimNodeFlags[uAnimNode].m_ucRagdollNode;
}

int Kelvo_Physics_Ragdoll_Description::GetMasterOrientationAnimNode(unsigned int uAnimNode) const
{
	if (uAnimNode >= m_uNumberOfAnimNodes || !(m_pxAnimNodeFlags[uAnimNode].m_ucFlags & AnimNode::kucSlaveOrientation))
		return -1;
	// This byte shares storage with the node number, so it is a bone only if the bone is not also
	// a node; callers ask for the node first.
	return m_pxAnimNodeFlags[uAnimNode].m_ucMasterOrientationAnimNode;
}

// The solver turns bones into nodes with the lookups above and uses the answers as indices, so every
// bone it will look up must answer a node; and it walks the skin's bones, reading the per-bone bytes
// and the shared bone arrays, so the tables must stay inside both.
bool Kelvo_Physics_Ragdoll_Description::CheckAgainstSkin(const Kelvo_Hierarchy_Skin& rxSkin) const
{
	const u32 uBones = rxSkin.NumberOfBones > 0 ? u32(rxSkin.NumberOfBones) : 0;
	if (uBones == 0 || uBones > u32(Kelvo_Hierarchy_Skin::kiMaxBones))
		return Refuse("skin bone count", uBones);
	// Fewer is allowed: bones past the table answer -1 to both lookups. With this bound, a bone
	// that passes IsNode is also inside the skin.
	if (m_uNumberOfAnimNodes > uBones)
		return Refuse("bone flags for more bones than the skin's, count", m_uNumberOfAnimNodes);
	if (m_uNumberOfRagdollNodes == 0 || m_uNumberOfRagdollNodes > uBones)
		return Refuse("node count", m_uNumberOfRagdollNodes);
	if (m_uNumberOfLinearConstraints && !m_pxLinearConstraints)
		return Refuse("linear constraint table missing, count", m_uNumberOfLinearConstraints);
	if (m_uNumberOfAngularConstraints && !m_pxAngularConstraints)
		return Refuse("angular constraint table missing, count", m_uNumberOfAngularConstraints);
	if (!m_pxUsedAnimationNodes || (m_uNumberOfAnimNodes && !m_pxAnimNodeFlags))
		return Refuse("node tables missing, count", m_uNumberOfRagdollNodes);
	// Tests only the mark; the node number itself is bounded by the last loop.
	const auto IsNode = [this](u32 uBone) { return GetRagdollNodeFromAnimationNode(uBone) >= 0; };
	for (u32 n = 0; n < m_uNumberOfRagdollNodes; ++n)
	{
		const Kelvo_Physics_Ragdoll_Description_RagdollNode& rxNode = m_pxUsedAnimationNodes[n];
		// Also refuses duplicates: if nodes 2 and 5 both name bone 7, its single byte can match
		// only one of them.
		if (GetRagdollNodeFromAnimationNode(rxNode.m_ucAnimationNode) != int(n))
			return Refuse("node whose bone is not marked as that node, node", n);
		if (rxNode.m_ucChildNodeForOrientation != 0 && !IsNode(rxNode.m_ucChildNodeForOrientation))
			return Refuse("orienting child bone that is no node, node", n);
	}
	for (u32 c = 0; c < m_uNumberOfLinearConstraints; ++c)
		if (!IsNode(m_pxLinearConstraints[c].m_ucStartNode) || !IsNode(m_pxLinearConstraints[c].m_ucEndNode))
			return Refuse("linear constraint on a bone that is no node, constraint", c);
	for (u32 c = 0; c < m_uNumberOfAngularConstraints; ++c)
		if (!IsNode(m_pxAngularConstraints[c].m_uParentNode) || !IsNode(m_pxAngularConstraints[c].m_uChildNode))
			return Refuse("angular constraint on a bone that is no node, constraint", c);
	for (const Kelvo_Physics_Ragdoll_Description_RagdollAxis* px : {&m_xXAxis, &m_xYAxis})
		if (!IsNode(px->m_ucStartNode) || !IsNode(px->m_ucEndNode))
			return Refuse("axis on a bone that is no node, axis", px == &m_xXAxis ? 0u : 1u);
	for (u32 b = 0; b < m_uNumberOfAnimNodes; ++b)
	{
		const int iNode = GetRagdollNodeFromAnimationNode(b), iMaster = GetMasterOrientationAnimNode(b);
		// The count is tested before the table is read: with 10 nodes, a byte of 12 is refused
		// without indexing.
		if (iNode >= 0 && (u32(iNode) >= m_uNumberOfRagdollNodes || m_pxUsedAnimationNodes[iNode].m_ucAnimationNode != b))
			return Refuse("bone marked as a node that is not its own, bone", b);
		// A master may lie past the per-bone table, since only its orientation is read.
		if (iNode < 0 && iMaster >= 0 && u32(iMaster) >= uBones)
			return Refuse("slaved bone whose master lies outside the skin, bone", b);
	}
	return true;
}
