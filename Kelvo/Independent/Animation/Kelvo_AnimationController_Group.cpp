/*
 * Mixes a chain of controllers into one tween store and hands the result to the store of the group
 * above, or completes it from the rest pose when there is none. The first controller has full
 * weight, and each later one takes the weight of the blend that leads to it. The timer update
 * advances children and blends, removes finished children and settles whether the group is
 * additive, which both passes then read, so it belongs before them. Inserting or removing a child
 * relinks the blends, the first and last pointers and the count together.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

Kelvo_AnimationController_Group::~Kelvo_AnimationController_Group()
{
	if (m_pxKelvoAnimation)
	{
		Kelvo_TemplateHashTree<Kelvo_AnimationController_Group*>& rxRegistry = m_pxKelvoAnimation->m_xControllerGroupContainer;
		// A different group registered under the same hash keeps its entry; only this group's own
		// is taken out.
		Kelvo_AnimationController_Group* const* ppxRegistered = rxRegistry.GetDataByHash(m_uControllerHash, false);
		if (ppxRegistered && *ppxRegistered == this)
			rxRegistry.Remove(m_uControllerHash);
	}
	DestroyAllChildControllers();
	m_xTweenStore.DeleteTweenStore();
}

// The instance destroys by hash, while a group without an instance cuts the child out itself.
// Either way the child may be gone on return, so callers read its successor beforehand.
void Kelvo_AnimationController_Group::DestroyThroughOwner(Kelvo_AnimationController* pxChild)
{
	if (m_pxKelvoAnimation)
		m_pxKelvoAnimation->DestroyController(pxChild->m_uControllerHash);
	else
		DestroyChildController(pxChild);
}

bool Kelvo_AnimationController_Group::AddChildController(Kelvo_AnimationController& rxController, Kelvo_AnimationBlend* pxBlend)
{
	// A controller that already leads to another would bring a second chain with it. It is refused
	// before anything changes, and the blend stays with the caller.
	if (rxController.m_pxBlendToNextController)
		return false;
	rxController.m_uParentControllerHash = m_uControllerHash;
	if (!pxBlend)
	{
		// Without a blend there is nothing to lay the newcomer over the old children with, so it
		// replaces them all.
		for (Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild;)
		{
			Kelvo_AnimationController* pxNext = pxChild->GetNextController();
			DestroyThroughOwner(pxChild);
			pxChild = pxNext;
		}
		// Whatever the instance did not destroy (a child whose hash another controller answers to)
		// goes with the chain rather than being left unowned.
		if (m_pxFirstChildController)
			DestroyAllChildControllers();
		m_pxFirstChildController = m_pxLastChildController = &rxController;
	}
	else if (!m_pxFirstChildController)
	{
		// The first child has nothing before it to blend from, and since the group has taken over
		// the blend, it must delete it.
		m_pxFirstChildController = m_pxLastChildController = &rxController;
		delete pxBlend;
	}
	else
		InsertByPriority(rxController, *pxBlend);
	SetNumChildControllers(GetNumChildControllers() + 1);
	return true;
}

// Walking back from the last child, the controller goes after the first child of greater or equal
// priority met (after every child of its own priority); before the first child when there is none.
void Kelvo_AnimationController_Group::InsertByPriority(Kelvo_AnimationController& rxController, Kelvo_AnimationBlend& rxBlend)
{
	// Priorities fall from the first child to the last. Adding a 3 to the chain 5, 3, 3, 1 passes
	// the 1, stops at the second 3 and gives 5, 3, 3, new, 1.
	Kelvo_AnimationController* pxAfter = m_pxLastChildController;
	while (pxAfter && pxAfter->m_uPriority < rxController.m_uPriority)
		pxAfter = pxAfter->m_pxBlendToPreviousController ? pxAfter->m_pxBlendToPreviousController->m_pxPreviousController : nullptr;
	if (!pxAfter)
	{
		// The newcomer now owns the blend, which leads to the former first child. The last child
		// is unchanged.
		rxController.m_pxBlendToNextController = &rxBlend;
		rxBlend.m_pxPreviousController = &rxController;
		rxBlend.m_pxNextController = m_pxFirstChildController;
		m_pxFirstChildController->m_pxBlendToPreviousController = &rxBlend;
		m_pxFirstChildController = &rxController;
		return;
	}
	// With A leading to C through blend x, inserting B with blend y gives A, y, B, x, C. The old
	// blend is saved before its slot is overwritten, and it goes on leading to C but now starts
	// from B.
	Kelvo_AnimationBlend* pxOldBlend = pxAfter->m_pxBlendToNextController;
	pxAfter->m_pxBlendToNextController = &rxBlend;
	rxBlend.m_pxPreviousController = pxAfter;
	rxBlend.m_pxNextController = &rxController;
	rxController.m_pxBlendToPreviousController = &rxBlend;
	rxController.m_pxBlendToNextController = pxOldBlend;
	if (pxOldBlend)
		pxOldBlend->m_pxPreviousController = &rxController;
	else
		m_pxLastChildController = &rxController;
}

// Takes one child out and deletes it while the rest of the chain survives, although ownership runs
// down the chain; the links therefore have to be cut before the delete. Answers false, with
// nothing changed, when the controller is not a child of this group.
bool Kelvo_AnimationController_Group::DestroyChildController(Kelvo_AnimationController* pxController)
{
	Kelvo_AnimationController* pxBefore = nullptr;
	Kelvo_AnimationBlend* pxInto = nullptr;
	Kelvo_AnimationController* pxChild = m_pxFirstChildController;
	while (pxChild && pxChild != pxController)
	{
		pxBefore = pxChild;
		pxInto = pxChild->m_pxBlendToNextController;
		pxChild = pxInto ? pxInto->m_pxNextController : nullptr;
	}
	if (!pxChild)
		return false;
	SetNumChildControllers(GetNumChildControllers() - 1);
	Kelvo_AnimationBlend* pxOut = pxChild->m_pxBlendToNextController;
	if (!pxBefore)
	{
		Kelvo_AnimationController* pxNext = pxOut ? pxOut->m_pxNextController : nullptr;
		if (pxNext)
		{
			// The blend leaving the first child is deleted with it. It must let go of the next
			// controller first, or that one and everything after it would be deleted too; the next
			// then starts the chain with no blend leading in.
			pxOut->m_pxNextController = nullptr;
			pxNext->m_pxBlendToPreviousController = nullptr;
			m_pxFirstChildController = pxNext;
		}
		else
			m_pxFirstChildController = m_pxLastChildController = nullptr;
		delete pxChild;
		return true;
	}
	// Removing B from A, x, B, y, C leaves A, y, C: the blend y passes to A, while x is deleted
	// together with B.
	pxBefore->m_pxBlendToNextController = pxOut;
	if (pxOut)
		pxOut->m_pxPreviousController = pxBefore;
	else
		m_pxLastChildController = pxBefore;
	pxInto->m_pxPreviousController = nullptr;
	// Deleting the blend deletes the child it leads to, so the child must no longer own the blend
	// that was just handed to its predecessor.
	pxChild->m_pxBlendToNextController = nullptr;
	delete pxInto;
	return true;
}

bool Kelvo_AnimationController_Group::DestroyAllChildControllers()
{
	Kelvo_AnimationController* pxFirst = m_pxFirstChildController;
	// The group is already empty when the deletion starts. One delete is enough, since the first
	// child takes the whole chain with it.
	m_pxFirstChildController = m_pxLastChildController = nullptr;
	m_uGroupFlags = 0;
	delete pxFirst;
	return true;
}

void Kelvo_AnimationController_Group::UpdateTimers(f32 fTimeStep, bool bIgnoreTimerFrameStamp)
{
	if (!bIgnoreTimerFrameStamp)
	{
		// The stamp lets a group that is updated more than once in a frame advance only the first
		// time. A caller that ignores the stamp also leaves it unset.
		if (m_uFrameNumberStamp == Kelvo_Timers::s_uFrameNumber)
			return;
		m_uFrameNumberStamp = Kelvo_Timers::s_uFrameNumber;
	}
	if (!m_pxFirstChildController)
		return;
	bool bDelta = true, bSubset = true;
	for (Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild;)
	{
		Kelvo_AnimationController* pxNext = pxChild->GetNextController();
		// The test comes before the child's own update. A clip that ends in one update becomes
		// finished in the next and is destroyed in the one after.
		const bool bDestroy = pxChild->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED) && pxChild->IsFinished();
		if (!bDestroy)
		{
			pxChild->UpdateTimers(fTimeStep, bIgnoreTimerFrameStamp);
			bDelta = bDelta && pxChild->IsDelta();
			bSubset = bSubset && pxChild->IsUsingSubsetOfBones();
		}
		// The blend is updated before the child is destroyed, because it is handed the child and
		// may itself be deleted along with it.
		if (pxChild->m_pxBlendToNextController)
			pxChild->m_pxBlendToNextController->Update(fTimeStep, *pxChild);
		if (bDestroy)
			DestroyThroughOwner(pxChild);
		pxChild = pxNext;
	}
	// The group is additive only if every child kept in this update is; a single absolute child
	// makes it blend as a whole.
	m_xTweenStore.SetFlag(Kelvo_Hierarchy_Tween::kuIsDelta, bDelta);
	m_uGroupFlags = bSubset ? m_uGroupFlags | kuIsUsingSubsetOfBones : m_uGroupFlags & ~kuIsUsingSubsetOfBones;
}

// Weights are not multiplied along the chain. With a blend at 0.25 into the second of two absolute
// controllers, the first is written at 1 and the second mixed over it at 0.25. An inactive child
// writes nothing, but the blend after it still sets the next weight.
template <class Fn> u32 Kelvo_AnimationController_Group::EvaluateChain(Fn&& fnEvaluate)
{
	u32 uCount = 0;
	f32 fChainWeight = 1.0f;
	for (Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild; pxChild = pxChild->GetNextController())
	{
		if (pxChild->IsActive() && fChainWeight > 0.0f)
			uCount += fnEvaluate(*pxChild, fChainWeight);
		if (pxChild->m_pxBlendToNextController)
			fChainWeight = pxChild->m_pxBlendToNextController->GetWeight();
	}
	return uCount;
}

namespace
{
// A pass begins by sizing the store for the skin, which invalidates every bone. A new size puts the
// store back as constructed; the group's additive mark, set by its timer update, is kept through it
// so that a new group's first pass adds as every later one does.
void BeginPass(Kelvo_Hierarchy_Tween& rxStore, const Kelvo_Hierarchy_Skin& rxSkin)
{
	const bool bDelta = rxStore.IsDelta();
	rxStore.SetNumberOfBones(u32(rxSkin.NumberOfBones));
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuIsDelta, bDelta);
}
} // namespace

u32 Kelvo_AnimationController_Group::BlendBoneData(const Kelvo_Hierarchy_Skin& rxSkin, u32 uFirstBone, u32 uLastBone,
												   f32 fWeight, Kelvo_Hierarchy_Tween* pxToTweenStore)
{
	BeginPass(m_xTweenStore, rxSkin);
	const u32 uCount = EvaluateChain(
		[&](Kelvo_AnimationController& rxChild, f32 fChainWeight)
		{ return rxChild.BlendBoneData(rxSkin, uFirstBone, uLastBone, fChainWeight, &m_xTweenStore); });
	// Only a group with no store above it fills its gaps with the rest pose. A nested group leaves
	// them, so that its missing bones do not cover what the parent has, and one where no child
	// wrote does not touch the parent at all.
	if (!pxToTweenStore)
		m_xTweenStore.FillBoneDataWithRestPose(uFirstBone, uLastBone, rxSkin);
	else if (uCount != 0 && IsDelta())
		m_xTweenStore.AddBoneData(uFirstBone, uLastBone, fWeight, *pxToTweenStore);
	else if (uCount != 0)
		m_xTweenStore.BlendBoneData(uFirstBone, uLastBone, fWeight, *pxToTweenStore);
	return uCount;
}

u32 Kelvo_AnimationController_Group::BlendBoundingBox(const Kelvo_Hierarchy_Skin& rxSkin, f32 fWeight,
													  Kelvo_Hierarchy_Tween* pxToTweenStore)
{
	BeginPass(m_xTweenStore, rxSkin);
	// The root motion marks are cleared for each root pass, so GetVelocity and GetMovementOffset
	// do not report values left from an earlier one.
	m_xTweenStore.ResetVelocityFlags();
	const u32 uCount = EvaluateChain([&](Kelvo_AnimationController& rxChild, f32 fChainWeight)
									 { return rxChild.BlendBoundingBox(rxSkin, fChainWeight, &m_xTweenStore); });
	if (!pxToTweenStore)
		m_xTweenStore.FillBoundingBoxWithRestPose(rxSkin);
	else if (uCount != 0 && IsDelta())
	{
		m_xTweenStore.AddBoundingBox(fWeight, *pxToTweenStore);
		m_xTweenStore.AddVelocity(fWeight, *pxToTweenStore);
		m_xTweenStore.AddAngularVelocity(fWeight, *pxToTweenStore);
		m_xTweenStore.AddMovementOffset(fWeight, *pxToTweenStore);
	}
	else if (uCount != 0)
	{
		m_xTweenStore.BlendBoundingBox(fWeight, *pxToTweenStore);
		m_xTweenStore.BlendVelocity(fWeight, *pxToTweenStore);
		m_xTweenStore.BlendAngularVelocity(fWeight, *pxToTweenStore);
		m_xTweenStore.BlendMovementOffset(fWeight, *pxToTweenStore);
	}
	return uCount;
}

bool Kelvo_AnimationController_Group::HandleMessage(u32 uMessage, void* pData)
{
	// On a group the looping flag shields the children: both stop messages are reported as handled
	// and go no further.
	if (HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING) &&
		(uMessage == KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP || uMessage == KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN))
		return true;
	bool bHandled = false;
	for (Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild;)
	{
		Kelvo_AnimationController* pxNext = pxChild->GetNextController();
		// The child is called before the earlier result is looked at; the other way round, the
		// first child to answer true would keep the message from the rest.
		bHandled = pxChild->HandleMessage(uMessage, pData) || bHandled;
		pxChild = pxNext;
	}
	return bHandled;
}

void Kelvo_AnimationController_Group::Deactivate()
{
	// The store is released while the group is idle, unless the reversed flag is set; the next
	// pass sizes it again.
	if (!HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED))
		m_xTweenStore.DeleteTweenStore();
	Kelvo_AnimationController::Deactivate();
}

void Kelvo_AnimationController_Group::Duplicate(Kelvo_Animation* pxDestAnimation) const
{
	Kelvo_AnimationController_Group* const* ppxParent =
		pxDestAnimation->m_xControllerGroupContainer.GetDataByHash(m_uParentControllerHash, true);
	Kelvo_AnimationBlend* pxBlend = m_pxBlendToPreviousController ? m_pxBlendToPreviousController->Duplicate() : nullptr;
	Kelvo_AnimationController_Group* pxCopy = pxDestAnimation->CreateControllerGroup(
		m_uControllerHash, m_uFlags, m_uPriority, pxBlend, ppxParent ? *ppxParent : nullptr);
	if (!pxCopy)
		return;
	// With the stamp copied, a copy made after this frame's update does not advance a second time
	// in the same frame.
	pxCopy->m_uFrameNumberStamp = m_uFrameNumberStamp;
	// The children come after the copy of their group, which they look up by hash, and in chain
	// order, since a newcomer is placed behind those of equal priority.
	for (const Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild; pxChild = pxChild->GetNextController())
		pxChild->Duplicate(pxDestAnimation);
}

void Kelvo_AnimationController_Group::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintLine(uRow, uCol, 0xFFFFFFFF, "Pri %d, Controller Group 0x%08x \"%s\"", "Pri %d, Controller Group 0x%08x");
	// Children are printed one column further in, each followed by the blend that leaves it, and
	// the column is put back for the caller.
	++uCol;
	for (const Kelvo_AnimationController* pxChild = m_pxFirstChildController; pxChild; pxChild = pxChild->GetNextController())
	{
		pxChild->PrintDebugInfo(uRow, uCol);
		if (pxChild->m_pxBlendToNextController)
			pxChild->m_pxBlendToNextController->PrintDebugInfo(uRow, uCol);
	}
	--uCol;
}

bool Kelvo_AnimationController_Group::GetMovementOffset(Kelvo_Vector_3* pxPosition, Kelvo_Quat* pxQuat) const
{
	// The offset is the one left by the last root pass. Either output may be null, and on false
	// neither is written.
	if (!m_xTweenStore.HasMovementOffset())
		return false;
	if (pxPosition)
		*pxPosition = m_xTweenStore.m_xMovementOffsetPosition;
	if (pxQuat)
		*pxQuat = m_xTweenStore.m_xMovementOffsetQuat;
	return true;
}

bool Kelvo_AnimationController_Group::GetVelocity(Kelvo_Vector_3& rxVelocity) const
{
	if (!m_xTweenStore.HasVelocity())
		return false;
	rxVelocity = m_xTweenStore.m_xVelocity;
	return true;
}
