/*
 * Builds an actor's animated model from its skin name, keeps its animation in step with the
 * cutscene's timer and draws it with its attachments. UpdateAnimTimers and Render both advance the
 * model by the gap between the cutscene's Timer and LastAnimTimer, then close that gap, so no
 * stretch of time is played twice. The event operations measure their start delays from
 * LastAnimTimer as well. The model is null before the first Initialise and after Finish, and the
 * methods that use it test for that.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

void Kelvo_ClientCutscene_Actor_Hierarchy::Initialise()
{
	Kelvo_Cutscene_Actor_Hierarchy::Initialise();
	if (SkinID == -1 || SkinName().IsEmpty())
		return;
	// A second start with no Finish in between keeps the model it already has.
	if (!Animation)
		Animation = new (std::nothrow) Kelvo_Animation(SkinName().Buffer);
	if (!Animation)
		return;
	if (m_uTextureHash != 0)
		Animation->m_iAnimTexID = Kelvo_Texture_Management::GetIndexFromHashID(m_uTextureHash);
	// The cutscene sets its Timer to 0 before it initialises its actors, so both clocks start
	// level.
	LastAnimTimer = 0.0f;
	Animation->TimersUpdatedBeforeRender = true;
	if (AnimID == -1 || AnimationName(AnimID).IsEmpty())
		return;
	// Just the play bits reach the animation; the ignore-movement bit is read separately below.
	// With no starting animation neither line runs, and m_bIgnoreAnimMovement keeps its value.
	Animation->m_xPrimaryWrapper.StartAnim2(Kelvo_GetHashID(AnimationName(AnimID).Buffer),
											m_iAnimationFlags & kiAnimationPlayFlags, 0.0f, m_fAnimationDelay);
	m_bIgnoreAnimMovement = (m_iAnimationFlags & kiAnimationFlagIgnoreMovement) != 0;
}

void Kelvo_ClientCutscene_Actor_Hierarchy::InitialiseAttachments()
{
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->Initialise();
}

void Kelvo_ClientCutscene_Actor_Hierarchy::Finish()
{
	Kelvo_Cutscene_Actor_Hierarchy::Finish();
	// The attachments finish while the model still exists. Clearing the pointer afterwards makes
	// the next Initialise build a new model.
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->Finish();
	delete Animation;
	Animation = nullptr;
}

float Kelvo_ClientCutscene_Actor_Hierarchy::TrackSpeed() const
{
	const Kelvo_Cutscene_Track* pxTrack = GetCurrentTrack();
	return pxTrack ? pxTrack->GetSpeedFromTime(m_fTrackTimer) : 0.0f;
}

void Kelvo_ClientCutscene_Actor_Hierarchy::UpdateAnimTimers()
{
	// With Timer at 2.5 and LastAnimTimer at 2.4 the animation moves on by 0.1 and the two are
	// level, so a Render at the same Timer passes 0.
	if (NumberOfTracks <= 0 || !Animation || Cutscene->Timer == LastAnimTimer)
		return;
	const float fSpeed = TrackSpeed();
	// A speed of 0, as without a track, leaves the animation's duration as it was.
	if (fSpeed > 0.0f)
		Animation->m_xPrimaryWrapper.SetAnimDurationBySpeed(fSpeed, 0);
	Animation->UpdateTimers(Cutscene->Timer - LastAnimTimer, true);
	LastAnimTimer = Cutscene->Timer;
}

void Kelvo_ClientCutscene_Actor_Hierarchy::Render()
{
	// An attached actor is not drawn from here, and neither are its own attachments.
	if (m_bAttached || NumberOfTracks <= 0 || !Animation)
		return;
	if (Cutscene->Timer != LastAnimTimer)
	{
		const float fSpeed = TrackSpeed();
		if (fSpeed > 0.0f)
			Animation->m_xPrimaryWrapper.SetAnimDurationBySpeed(fSpeed, 0);
	}
	u32 uFlags = Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen;
	if (Cutscene->m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING)
		uFlags |= Kelvo_Hierarchy_System::kuRenderFlagNoModuleTest;
	if (m_uHierarchyFlags & KELVO_HIERARCHY_FLAG_NO_SHADOW)
		uFlags |= Kelvo_Animation::kuRenderFlagNoShadow;
	// A hidden model still goes through Render, for its bones, and its attachments are still
	// drawn.
	if (m_uHierarchyFlags & KELVO_HIERARCHY_FLAG_HIDDEN)
		uFlags |= Kelvo_Hierarchy_System::kuRenderFlagBonesOnly;
	Animation->UpdateTimers(Cutscene->Timer - LastAnimTimer, false);
	Animation->Render(Position, Orientation, uFlags);
	Animation->PlaySoundsForLastFrame();
	LastAnimTimer = Cutscene->Timer;
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->Render();
}

void Kelvo_ClientCutscene_Actor_Hierarchy::RenderShadow()
{
	if (m_bAttached || !Animation || (m_uHierarchyFlags & (KELVO_HIERARCHY_FLAG_NO_SHADOW | KELVO_HIERARCHY_FLAG_HIDDEN)))
		return;
	Animation->RenderShadow(Position, Orientation, 0);
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->RenderShadow();
}

u32 Kelvo_ClientCutscene_Actor_Hierarchy::GetAnimationFlagsForLastFrame() const
{
	return Animation ? Animation->GetFlagsForAllAnimsLastFrame() : 0;
}

void Kelvo_ClientCutscene_Actor_Hierarchy::GetSoundPosition(Kelvo_Vector_3& rxPosition) const
{
	rxPosition = Position;
	Kelvo_Vector_3 xOffset;
	// The offset is relative to the model, so it is turned by the orientation before it is added.
	// Without a model or an offset, the actor's position stands.
	if (Animation && Animation->GetOffsetFromCompassPoint(xOffset))
		rxPosition += xOffset * Orientation;
}

u32 Kelvo_ClientCutscene_Actor_Hierarchy::AnimationHash(int iAnimationIndex) const
{
	const Kelvo_String& rxName = AnimationName(iAnimationIndex);
	// 0 doubles as "no animation". The callers also use 0 for a missing model, so one test of the
	// hash covers both.
	return rxName.IsEmpty() ? 0 : Kelvo_GetHashID(rxName.Buffer);
}

void Kelvo_ClientCutscene_Actor_Hierarchy::ChangeAnimation(int iAnimationIndex, float fTime, int iFlags, float fTweenDuration)
{
	const u32 uHash = Animation ? AnimationHash(iAnimationIndex) : 0;
	// With LastAnimTimer at 2.0 and an event at 2.03 the delay is 0.03, so the animation starts at
	// the event's time and not at the last advance.
	if (uHash)
		Animation->m_xPrimaryWrapper.StartAnim2(uHash, iFlags, fTweenDuration, fTime - LastAnimTimer);
}

// Without a model there is nothing to change.
void Kelvo_ClientCutscene_Actor_Hierarchy::ChangeAnimation(u32 uAnimationHash, float fTime, int iFlags, float fTweenDuration)
{
	if (Animation)
		Animation->m_xPrimaryWrapper.StartAnim2(uAnimationHash, iFlags, fTweenDuration, fTime - LastAnimTimer);
}

void Kelvo_ClientCutscene_Actor_Hierarchy::PlayAnimationToPos(int iAnimationIndex, float fTime, float fStartTimer,
															  float fEndTimer, int iFlags, float fTweenDuration)
{
	const u32 uHash = Animation ? AnimationHash(iAnimationIndex) : 0;
	if (!uHash)
		return;
	Animation->m_xPrimaryWrapper.PlayAnimToPos(uHash, fStartTimer, fEndTimer, iFlags, fTweenDuration);
	// PlayAnimToPos is given no delay, so it is set afterwards, on the primary animation (0).
	Animation->m_xPrimaryWrapper.SetTimeDelay(fTime - LastAnimTimer, 0);
}

int Kelvo_ClientCutscene_Actor_Hierarchy::PlaySecondaryAnimation(int iAnimationIndex, float fTime, int iFlags, float fWeight,
																 float fTweenDuration, bool bAutoRemove)
{
	const u32 uHash = Animation ? AnimationHash(iAnimationIndex) : 0;
	if (!uHash)
		return -1;
	if (bAutoRemove)
		iFlags |= kiAnimFlagAutoRemove;
	const int iHandle = Animation->m_xPrimaryWrapper.AddOneShotAnim2(uHash, fWeight, iFlags, fTime - LastAnimTimer);
	if (iHandle != -1)
		Animation->m_xPrimaryWrapper.SetTweenDuration(fTweenDuration, iHandle);
	return iHandle;
}

int Kelvo_ClientCutscene_Actor_Hierarchy::PlaySecondaryAnimationToPos(int iAnimationIndex, float fTime, float fStartTimer,
																	  float fEndTimer, int iFlags, float fWeight,
																	  float fTweenDuration, bool bAutoRemove)
{
	const u32 uHash = Animation ? AnimationHash(iAnimationIndex) : 0;
	if (!uHash)
		return -1;
	if (bAutoRemove)
		iFlags |= kiAnimFlagAutoRemove;
	const int iHandle = Animation->m_xPrimaryWrapper.PlayOneShotAnimToPos(uHash, fWeight, fStartTimer, fEndTimer, iFlags);
	// Both settings need a valid handle; -1 means nothing was added, and the caller gets it back.
	if (iHandle != -1)
	{
		Animation->m_xPrimaryWrapper.SetTimeDelay(fTime - LastAnimTimer, iHandle);
		Animation->m_xPrimaryWrapper.SetTweenDuration(fTweenDuration, iHandle);
	}
	return iHandle;
}

// Without a model there is nothing to remove.
void Kelvo_ClientCutscene_Actor_Hierarchy::RemoveSecondaryAnimation(int iHandle)
{
	if (Animation)
		Animation->m_xPrimaryWrapper.RemoveOneShotAnim(iHandle);
}

void Kelvo_ClientCutscene_Actor_Hierarchy::ChangeTextureAnimation(int iSequence, float fSpeed, u32 uFlags)
{
	if (!Animation)
		return;
	// The two bits are independent: 0x3 sets both values and 0 changes nothing.
	if (uFlags & 0x1)
		Animation->m_xTextureAnimController.SetSequence(u32(iSequence));
	if (uFlags & 0x2)
		Animation->m_xTextureAnimController.m_fSpeed = fSpeed;
}
