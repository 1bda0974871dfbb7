/*
 * Simulates a ragdoll as point nodes joined by links of fixed length, each node's velocity being
 * implied by the difference between its current and previous positions. Create places the nodes at
 * the animation's bones and measures the links there, so the pose at that moment sets the lengths
 * to be held. Update moves the nodes once, then corrects them in repeated passes against links,
 * contacts and the environment. CheckSleepiness times stillness and contact, and GoToSleep ends
 * the motion. Stepping needs a successful Create, since the steps read the description through a
 * pointer that Destroy clears.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Description.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

// The arrays are value-initialised, so that Destroy finds null contacts in nodes that Create had
// not reached when it failed. On false some of the arrays may exist, and the caller must release
// them with Destroy.
bool Kelvo_Physics_Ragdoll::Allocate(u32 uNodes, u32 uLinear, u32 uAngular)
{
	m_uNumberOfNodes = uNodes;
	m_pxNodes = new (std::nothrow) Kelvo_Physics_Ragdoll_Node[uNodes]();
	m_pxRestPose = new (std::nothrow) Kelvo_Physics_Ragdoll_RestPose[uNodes]();
	m_pfLinearConstraintLengths = new (std::nothrow) f32[uLinear ? uLinear : 1]();
	m_pucFlags = new (std::nothrow) u8[uAngular ? uAngular : 1]();
	return m_pxNodes && m_pxRestPose && m_pfLinearConstraintLengths && m_pucFlags;
}

bool Kelvo_Physics_Ragdoll::Create(Kelvo_Animation* pxAnim, const Kelvo_Physics_Ragdoll_Description* pxDesc,
								   const u8* pucFlags, f32 fDampingScale)
{
	Destroy();
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *pxDesc;
	if (!Allocate(rxDesc.m_uNumberOfRagdollNodes, rxDesc.m_uNumberOfLinearConstraints,
				  rxDesc.m_uNumberOfAngularConstraints))
	{
		Destroy();
		return false;
	}
	// Both pointers are borrowed: Destroy clears them without deleting. The description must be
	// set before the constraint loop, because GetNode reads it through the member.
	m_pxAnim = pxAnim;
	m_pxRagdollDesc = pxDesc;
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
	{
		Kelvo_Vector_3 xBone;
		if (!pxAnim->GetBoneLocation(rxDesc.m_pxUsedAnimationNodes[n].m_ucAnimationNode, &xBone, nullptr, true))
		{
			Destroy();
			return false;
		}
		Kelvo_Physics_Ragdoll_Node& rxNode = m_pxNodes[n];
		// Equal positions imply no velocity, so the first Integrate moves a node by the force
		// effect alone.
		rxNode.m_xPosition = rxNode.m_xPrevPosition = Kelvo_AVector3(xBone);
		rxNode.m_xVelocity.Set(0.0f, 0.0f, 0.0f);
		rxNode.m_pxContact = nullptr;
	}
	for (u32 c = 0; c < rxDesc.m_uNumberOfLinearConstraints; ++c)
	{
		const Kelvo_Physics_Ragdoll_Description_LinearConstraint& rxConstraint = rxDesc.m_pxLinearConstraints[c];
		m_pfLinearConstraintLengths[c] =
			(m_pxNodes[GetNode(rxConstraint.m_ucStartNode)].m_xPosition - m_pxNodes[GetNode(rxConstraint.m_ucEndNode)].m_xPosition)
				.Magnitude();
	}
	for (u32 c = 0; c < rxDesc.m_uNumberOfAngularConstraints; ++c)
		m_pucFlags[c] = pucFlags ? pucFlags[c] : 0;
	m_xXAxis = Kelvo_Physics_Ragdoll_Axis{u8(GetNode(rxDesc.m_xXAxis.m_ucStartNode)), u8(GetNode(rxDesc.m_xXAxis.m_ucEndNode))};
	m_xYAxis = Kelvo_Physics_Ragdoll_Axis{u8(GetNode(rxDesc.m_xYAxis.m_ucStartNode)), u8(GetNode(rxDesc.m_xYAxis.m_ucEndNode))};
	SetRestOffsets();
	m_xBoundingBox.Reset();
	m_xEnvironmentCache.Reset();
	m_fDampingScale = fDampingScale;
	m_fTimeMotionless = m_fTimeInContact = 0.0f;
	m_bAsleep = false;
	return true;
}

void Kelvo_Physics_Ragdoll::DestroyContacts()
{
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
	{
		Kelvo_Physics_Contact* px = m_pxNodes[n].m_pxContact;
		m_pxNodes[n].m_pxContact = nullptr;
		while (px)
		{
			Kelvo_Physics_Contact* pxNext = px->m_pxNext;
			Kelvo_Physics_Contact::Destroy(px);
			px = pxNext;
		}
	}
}

void Kelvo_Physics_Ragdoll::Destroy()
{
	// A failed Allocate leaves the node count set even when the node array is null, so the array
	// is tested here. Contacts go before the nodes, through which their lists are reached.
	if (m_pxNodes)
		DestroyContacts();
	delete[] m_pxNodes;
	delete[] m_pxRestPose;
	delete[] m_pfLinearConstraintLengths;
	delete[] m_pucFlags;
	m_pxNodes = nullptr;
	m_pxRestPose = nullptr;
	m_pfLinearConstraintLengths = nullptr;
	m_pucFlags = nullptr;
	m_uNumberOfNodes = 0;
	m_pxAnim = nullptr;
	m_pxRagdollDesc = nullptr;
	m_xEnvironmentCache.Reset();
	m_bAsleep = true;
}

// Callers index m_pxNodes with the result unchecked, so the animation nodes named by linear
// constraints must be among the description's ragdoll nodes.
int Kelvo_Physics_Ragdoll::GetNode(u32 uAnimNode) const
{
	return m_pxRagdollDesc->GetRagdollNodeFromAnimationNode(uAnimNode);
}

bool Kelvo_Physics_Ragdoll::IsInContact() const
{
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
		if (m_pxNodes[n].m_pxContact)
			return true;
	return false;
}

// The velocity kept from one step to the next fades to nothing between one and two seconds of
// contact; the ragdoll sleeps at two.
void Kelvo_Physics_Ragdoll::Update()
{
	const bool bInContact = IsInContact();
	f32 fDampingScale = m_fDampingScale;
	// After 1.5 seconds of contact the factor is 0.5, so half the usual velocity is kept.
	if (m_fTimeInContact > kfDampingFadeStart)
		fDampingScale *= 2.0f - m_fTimeInContact;
	Integrate(bInContact, fDampingScale);
	// One correction can disturb another, so the passes are repeated to bring them closer to
	// agreement. The box is rebuilt in each pass because the link corrections have just moved
	// nodes.
	for (u32 uIterations = 0; uIterations < kuIterations; ++uIterations)
	{
		SatisfyLinearConstraints();
		SatisfyContacts();
		UpdateBoundingBoxAndCache();
		CollideNodesWithEnvironment();
		SatisfyAngularConstraints();
	}
}

// Node 0 takes the step's gravity twice.
void Kelvo_Physics_Ragdoll::Integrate(bool bInContact, f32 fDampingScale)
{
	const f32 fTimeCorrection = Kelvo_Physics_System::s_fTimeCorrectionScale;
	for (u32 u = 0; u < m_uNumberOfNodes; ++u)
	{
		Kelvo_Physics_Ragdoll_Node& rxNode = m_pxNodes[u];
		// Corrections made to the position since the last step count as velocity here. A move of
		// 0.1 with a damping scale of 0.9 carries on as 0.09, or 0.045 if halved in contact.
		Kelvo_AVector3 xVel = (rxNode.m_xPosition - rxNode.m_xPrevPosition) * fDampingScale;
		if (bInContact && m_pxRagdollDesc->HalvesVelocityInContact(u))
			xVel *= 0.5f;
		Kelvo_AVector3 xNewPosition = rxNode.m_xPosition + xVel * fTimeCorrection + g_xRagdollForceEffect;
		if (u == 0)
			xNewPosition += g_xRagdollForceEffect;
		rxNode.m_xPrevPosition = rxNode.m_xPosition;
		rxNode.m_xPosition = xNewPosition;
		rxNode.m_xVelocity = rxNode.m_xPosition - rxNode.m_xPrevPosition;
	}
}

// Each node takes half the error along the line between them; coincident nodes are left alone.
void Kelvo_Physics_Ragdoll::SatisfyLinearConstraints()
{
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *m_pxRagdollDesc;
	for (u32 c = 0; c < rxDesc.m_uNumberOfLinearConstraints; ++c)
	{
		const Kelvo_Physics_Ragdoll_Description_LinearConstraint& rxConstraint = rxDesc.m_pxLinearConstraints[c];
		Kelvo_AVector3& rxA = m_pxNodes[GetNode(rxConstraint.m_ucStartNode)].m_xPosition;
		Kelvo_AVector3& rxB = m_pxNodes[GetNode(rxConstraint.m_ucEndNode)].m_xPosition;
		Kelvo_AVector3 d = rxA - rxB;
		const f32 L = d.NormaliseReturningMagnitude();
		// With a rest length of 2 and a distance of 3 the factor is -0.5, so each node moves 0.5
		// towards the other. Later links in the same pass start from these moved positions.
		const Kelvo_AVector3 xCorrection = d * ((m_pfLinearConstraintLengths[c] - L) * 0.5f);
		rxA += xCorrection;
		rxB -= xCorrection;
	}
}

void Kelvo_Physics_Ragdoll::UpdateBoundingBoxAndCache()
{
	m_xBoundingBox.Reset();
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
	{
		// Both ends of each node's step go in, so the cached region covers the path and not just
		// the destination.
		m_xBoundingBox.Set(m_pxNodes[n].m_xPosition.ToVector3());
		m_xBoundingBox.Set(m_pxNodes[n].m_xPrevPosition.ToVector3());
	}
	m_xEnvironmentCache.Update(m_xBoundingBox, kfCacheMargin);
}

void Kelvo_Physics_Ragdoll::CheckSleepiness()
{
	const f32 dt = Kelvo_Physics_System::s_fPhysicsTime;
	f32 fDist = 0.0f;
	// Movement is summed over the nodes, so one swinging limb can keep the whole ragdoll awake.
	for (u32 n = 0; n < m_uNumberOfNodes; ++n)
		fDist += (m_pxNodes[n].m_xPosition - m_pxNodes[n].m_xPrevPosition).Magnitude();
	const bool bInContact = IsInContact();
	if (fDist < kfStillnessPerStep * dt)
		m_fTimeMotionless += dt;
	else
		m_fTimeMotionless = 0.0f;
	if (m_fTimeMotionless > kfSleepWhenStillFor)
	{
		GoToSleep();
		return;
	}
	// One step without contact restarts the count, which also restores full damping scale in
	// Update.
	m_fTimeInContact = bInContact ? m_fTimeInContact + dt : 0.0f;
	if (m_fTimeInContact > kfSleepWhenInContactFor)
		GoToSleep();
}

// The pose is written while the ragdoll is still awake, so that it is the final one.
void Kelvo_Physics_Ragdoll::GoToSleep()
{
	UpdateAnimation();
	m_xEnvironmentCache.Flush();
	DestroyContacts();
	m_bAsleep = true;
}
