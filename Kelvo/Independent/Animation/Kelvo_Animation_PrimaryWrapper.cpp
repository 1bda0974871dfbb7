/*
 * Turns a word of animation flags into controller flags and a blend, then creates and starts
 * animation controllers on the wrapped instance. The public play calls differ only in the small
 * callable they pass to StartPrimary or StartOneShot, which sets a delay or a time range on the
 * new controller before it plays. Only StartPrimary writes the remembered primary hash. Queries
 * and settings go through Find, which looks the controller up afresh on each call, so no
 * controller pointer is kept here.
 */
#include "Kelvo/Independent/Animation/Kelvo_Animation_PrimaryWrapper.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"

// Starts at 1 because 0 has a meaning of its own: the primary controller as a query argument, and
// no controller in m_uPrimaryControllerHash.
u32 Kelvo_Animation_PrimaryWrapper::s_uUniqueAnimationHash = 1;

// Ors together the rows whose bit is set, so flags combine freely: 0x41 gives active, looping and
// both root flags, the same as 0x1801. The tween bits have no row; they matter only to
// ConvertAnimFlagsToBlend.
u32 Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToControllerFlags(int iAnimFlags)
{
	static constexpr struct
	{
		int m_iAnimFlag;
		u32 m_uControllerFlags;
	} s_axRows[] = {
		{kiFlagLooping, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING},
		{kiFlagReversed, KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED},
		{kiFlagDestroyWhenFinished, KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED},
		{kiFlagDontTweenRoot,
		 KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION | KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_ORIENTATION},
		{kiFlagRootMotion, KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY | KELVO_ANIMATIONCONTROLLER_FLAG_ANGULAR_VELOCITY |
							   KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET},
		{kiFlagMirrored, KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED},
		{kiFlagDontTweenRootPosition, KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION},
		{kiFlagDontTweenRootOrientation, KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_ORIENTATION},
	};
	u32 uFlags = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
	for (const auto& rxRow : s_axRows)
		if (iAnimFlags & rxRow.m_iAnimFlag)
			uFlags |= rxRow.m_uControllerFlags;
	return uFlags;
}

// The order of the tests is the priority: 0x82 holds both the tween and the animated tween bit and
// gives the plain tween. With none of the five bits the duration passed in is ignored and 0 is
// used. The result is null when the allocation fails.
Kelvo_AnimationBlend* Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToBlend(int iAnimFlags, f32 fTweenDuration)
{
	if (iAnimFlags & kiFlagTween)
		return new (std::nothrow) Kelvo_AnimationBlend_Tween(fTweenDuration, false);
	if (iAnimFlags & kiFlagTweenSynced)
		return new (std::nothrow) Kelvo_AnimationBlend_Tween(fTweenDuration, true);
	if (iAnimFlags & kiFlagTweenOut)
		return new (std::nothrow) Kelvo_AnimationBlend_TweenOut(fTweenDuration);
	if (iAnimFlags & kiFlagAnimatedTween)
		return new (std::nothrow) Kelvo_AnimationBlend_AnimatedTween(fTweenDuration, false);
	if (iAnimFlags & kiFlagAnimatedTweenSynced)
		return new (std::nothrow) Kelvo_AnimationBlend_AnimatedTween(fTweenDuration, true);
	return new (std::nothrow) Kelvo_AnimationBlend_Tween(0.0f, false);
}

// Shared by StartAnim2 and PlayAnimToPos. The primary hash moves to the new controller only when
// the change to PLAYING succeeds. When no controller is made the previous hash is answered, so a
// non-zero result alone does not tell that a new animation has started; it has when the hash
// differs from the one before.
template <class Start>
u32 Kelvo_Animation_PrimaryWrapper::StartPrimary(u32 uAnimHash, int iAnimFlags, f32 fTweenDuration, Start&& fnStart)
{
	// The flag word has no bit for stoppable; it is added here for primary controllers, and
	// StartOneShot does not add it.
	const u32 uFlags = ConvertAnimFlagsToControllerFlags(iAnimFlags) | KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE;
	Kelvo_AnimationBlend* pxBlend = ConvertAnimFlagsToBlend(iAnimFlags, fTweenDuration);
	const u32 uHash = s_uUniqueAnimationHash++;
	Kelvo_AnimationController_Animation* pxController =
		m_pxAnimation->CreateControllerAnimation(uHash, uFlags, kuPrimaryPriority, uAnimHash, pxBlend, nullptr);
	if (!pxController)
		return m_uPrimaryControllerHash;
	// Without a blend the old primary is forgotten first, so the answer is 0 if the new controller
	// then does not start.
	if (!pxBlend)
		m_uPrimaryControllerHash = 0;
	// The delay or the time range has to be in place before the controller is told to play.
	fnStart(*pxController);
	if (pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING))
		m_uPrimaryControllerHash = pxController->m_uControllerHash;
	return m_uPrimaryControllerHash;
}

// Shared by the two one-shot calls. The tween bits of the flags have no effect here, since the
// blend is made from the weight alone. The hash is answered whether or not the change to PLAYING
// succeeds; -1 stands only for a controller that was not made.
template <class Start>
s32 Kelvo_Animation_PrimaryWrapper::StartOneShot(u32 uAnimHash, f32 fWeight, int iAnimFlags, Start&& fnStart)
{
	const u32 uFlags = ConvertAnimFlagsToControllerFlags(iAnimFlags);
	auto* pxBlend = new (std::nothrow) Kelvo_AnimationBlend(fWeight, false);
	const u32 uHash = s_uUniqueAnimationHash++;
	Kelvo_AnimationController_Animation* pxController =
		m_pxAnimation->CreateControllerAnimation(uHash, uFlags, kuOneShotPriority, uAnimHash, pxBlend, nullptr);
	if (!pxController)
		return -1;
	fnStart(*pxController);
	pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	return s32(pxController->m_uControllerHash);
}

u32 Kelvo_Animation_PrimaryWrapper::StartAnim2(u32 uAnimHash, int iAnimFlags, f32 fTweenDuration, f32 fTimeDelay)
{
	return StartPrimary(uAnimHash, iAnimFlags, fTweenDuration,
						[fTimeDelay](Kelvo_AnimationController_Animation& rxController) { rxController.SetTimeDelay(fTimeDelay); });
}

u32 Kelvo_Animation_PrimaryWrapper::PlayAnimToPos(u32 uAnimHash, f32 fStartTimer, f32 fEndTimer, int iAnimFlags,
												  f32 fTweenDuration)
{
	return StartPrimary(uAnimHash, iAnimFlags, fTweenDuration,
						[fStartTimer, fEndTimer](Kelvo_AnimationController_Animation& rxController)
						{
							rxController.SetParametricStartTime(fStartTimer);
							rxController.SetParametricEndTime(fEndTimer);
						});
}

s32 Kelvo_Animation_PrimaryWrapper::AddOneShotAnim2(u32 uAnimHash, f32 fWeight, int iAnimFlags, f32 fTimeDelay)
{
	return StartOneShot(uAnimHash, fWeight, iAnimFlags,
						[fTimeDelay](Kelvo_AnimationController_Animation& rxController) { rxController.SetTimeDelay(fTimeDelay); });
}

s32 Kelvo_Animation_PrimaryWrapper::PlayOneShotAnimToPos(u32 uAnimHash, f32 fWeight, f32 fStartTimer, f32 fEndTimer,
														 int iAnimFlags)
{
	return StartOneShot(uAnimHash, fWeight, iAnimFlags,
						[fStartTimer, fEndTimer](Kelvo_AnimationController_Animation& rxController)
						{
							rxController.SetParametricStartTime(fStartTimer);
							rxController.SetParametricEndTime(fEndTimer);
						});
}

// Passes the hash on as it is: 0 is not replaced by the primary hash here, unlike in the queries
// that use Find.
bool Kelvo_Animation_PrimaryWrapper::RemoveOneShotAnim(int iControllerHash)
{
	return m_pxAnimation->DestroyController(u32(iControllerHash));
}

// Resolves 0 to the remembered primary hash, and gives null when that is 0 too, before the
// container is asked. The container stores controller pointers, so a hit is a pointer to one and
// is dereferenced once more. Callers must test for null, as a remembered hash can name a
// controller that is gone.
Kelvo_AnimationController_Animation* Kelvo_Animation_PrimaryWrapper::Find(int iControllerHash) const
{
	const u32 uHash = iControllerHash == 0 ? m_uPrimaryControllerHash : u32(iControllerHash);
	if (uHash == 0)
		return nullptr;
	Kelvo_AnimationController_Animation* const* ppxController =
		m_pxAnimation->m_xControllerAnimationContainer.GetDataByHash(uHash, true);
	return ppxController ? *ppxController : nullptr;
}

int Kelvo_Animation_PrimaryWrapper::GetLooped(int iControllerHash) const
{
	const Kelvo_AnimationController_Animation* pxController = Find(iControllerHash);
	return pxController && pxController->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING) ? 1 : 0;
}

// The default of 0.0 cannot be told apart from a controller whose timer stands at 0.0.
f32 Kelvo_Animation_PrimaryWrapper::GetTimer(int iControllerHash) const
{
	const Kelvo_AnimationController_Animation* pxController = Find(iControllerHash);
	return pxController ? pxController->m_fParametricTimer : 0.0f;
}

f32 Kelvo_Animation_PrimaryWrapper::GetEndTime(int iControllerHash) const
{
	const Kelvo_AnimationController_Animation* pxController = Find(iControllerHash);
	return pxController ? pxController->m_fParametricEndTime : 0.0f;
}

void Kelvo_Animation_PrimaryWrapper::SetEndTime(f32 fEndTime, int iControllerHash)
{
	if (Kelvo_AnimationController_Animation* pxController = Find(iControllerHash))
		pxController->SetParametricEndTime(fEndTime);
}

void Kelvo_Animation_PrimaryWrapper::SetTimeDelay(f32 fTimeDelay, int iControllerHash)
{
	if (Kelvo_AnimationController_Animation* pxController = Find(iControllerHash))
		pxController->SetTimeDelay(fTimeDelay);
}

void Kelvo_Animation_PrimaryWrapper::SetAnimDurationBySpeed(f32 fSpeed, int iControllerHash)
{
	if (Kelvo_AnimationController_Animation* pxController = Find(iControllerHash))
		pxController->SetDurationFromSpeed(m_pxAnimation->Skin, fSpeed);
}

u32 Kelvo_Animation_PrimaryWrapper::GetPrimaryAnimHashID() const
{
	const Kelvo_AnimationController_Animation* pxController = Find(0);
	return pxController ? pxController->m_uAnimationHash : 0;
}

u32 Kelvo_Animation_PrimaryWrapper::GetFlagsForAllAnimsLastFrame() const { return m_pxAnimation->GetFlagsForAllAnimsLastFrame(); }
