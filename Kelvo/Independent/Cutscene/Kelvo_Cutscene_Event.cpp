/*
 * Creates events from their type ids and decides each frame whether one fires. Update tests an
 * unfired event against the cutscene's clock or its actor's animation flags, then calls the
 * virtual Trigger or merely marks the event as fired. A fired event gets UpdateAfterTrigger
 * instead. m_bTriggered and m_fNextTriggerTime carry the state from frame to frame, and Initialise
 * sets both afresh. On the animation-flag path Update leaves the marking to Trigger, so an
 * override there needs the base step.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

#include <new>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCamera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_NextScriptLine.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Sound.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TemplateWrapper.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TextureAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"

// Null means either an id without a kind or a failed allocation, as the new expressions do not
// throw. The event is allocated with new and handed to the caller.
Kelvo_Cutscene_Event* Kelvo_Cutscene_Event::AllocateEvent(int iType, Kelvo_Cutscene* pxCutscene)
{
	// Asked before the range test, so the hook can take ids beyond the engine's range or replace
	// an engine kind.
	if (Kelvo_Cutscene_Event* pxEvent = Project_AllocateEvent(iType, pxCutscene))
		return pxEvent;
	// The cast lets one comparison reject both ends: -1 becomes 4294967295, which is above 20.
	if (u32(iType) >= u32(NUM_TYPES))
		return nullptr;
	switch (iType)
	{
	case TYPE_ANIMATION_CHANGE:
		return new (std::nothrow) Kelvo_Cutscene_Event_AnimationChange(pxCutscene);
	case TYPE_TIME_SCALE:
		return new (std::nothrow) Kelvo_Cutscene_Event_TimeScale(pxCutscene);
	case TYPE_FIELD_OF_VIEW:
		return new (std::nothrow) Kelvo_Cutscene_Event_FieldOfView(pxCutscene);
	case TYPE_SECONDARY_ANIMATION:
		return new (std::nothrow) Kelvo_Cutscene_Event_SecondaryAnimation(pxCutscene);
	case TYPE_MESSAGE_TRIGGER:
		return new (std::nothrow) Kelvo_Cutscene_Event_Trigger(pxCutscene);
	case TYPE_LOOP_BACK:
		return new (std::nothrow) Kelvo_Cutscene_Event_LoopBack(pxCutscene);
	// Three ids share this class, so the id is passed on for Trigger to choose the command by.
	case TYPE_ATTACHMENT_ACTIVATE:
	case TYPE_ATTACHMENT_DEACTIVATE:
	case TYPE_ATTACHMENT_RESTART:
		return new (std::nothrow) Kelvo_Cutscene_Event_Attachment(pxCutscene, iType);
	case TYPE_NEXT_SCRIPT_LINE:
		return new (std::nothrow) Kelvo_Cutscene_Event_NextScriptLine(pxCutscene);
	case TYPE_BEAM:
		return new (std::nothrow) Kelvo_Cutscene_Event_Beam(pxCutscene);
	case TYPE_FADE:
		return new (std::nothrow) Kelvo_Cutscene_Event_Fade(pxCutscene);
	case TYPE_DEPTH_OF_FIELD:
		return new (std::nothrow) Kelvo_Cutscene_Event_DepthOfField(pxCutscene);
	case TYPE_TEMPLATE_WRAPPER:
		return new (std::nothrow) Kelvo_Cutscene_Event_TemplateWrapper(pxCutscene);
	case TYPE_TEXTURE_ANIMATION:
		return new (std::nothrow) Kelvo_Cutscene_Event_TextureAnimation(pxCutscene);
	case TYPE_SUBTITLE:
		return new (std::nothrow) Kelvo_Cutscene_Event_Subtitle(pxCutscene);
	case TYPE_SOUND:
		return new (std::nothrow) Kelvo_Cutscene_Event_Sound(pxCutscene);
	case TYPE_CHANGE_CAMERA:
		return new (std::nothrow) Kelvo_Cutscene_Event_ChangeCamera(pxCutscene);
	case TYPE_CHANGE_CAMERA_TARGET:
		return new (std::nothrow) Kelvo_Cutscene_Event_ChangeCameraTarget(pxCutscene);
	case TYPE_ATTACHMENT_CONTROL:
		return new (std::nothrow) Kelvo_Cutscene_Event_AttachmentControl(pxCutscene);
	default:
		return nullptr;
	}
}

void Kelvo_Cutscene_Event::Initialise()
{
	m_bTriggered = false;
	m_fNextTriggerTime = m_fTriggerTime;
}

void Kelvo_Cutscene_Event::MarkTriggered()
{
	// With a flag actor, m_fTriggerTime is a delay from now: fired at 10.0 with a trigger time of
	// 0.5, the action time is 10.5. Other events keep the time set by Initialise.
	if (m_pxAnimationFlagActor && m_pxCutscene)
		m_fNextTriggerTime = m_pxCutscene->Timer + m_fTriggerTime;
	m_bTriggered = true;
}

void Kelvo_Cutscene_Event::Trigger(Kelvo_Cutscene*) { MarkTriggered(); }

void Kelvo_Cutscene_Event::UpdateAfterTrigger(Kelvo_Cutscene*)
{
	// The comparison is strict: with an action time of 10.5, a frame at exactly 10.5 leaves the
	// event fired. Update returns after this call, so the flags are tested again on the next
	// update at the earliest.
	if (m_pxAnimationFlagActor && m_pxCutscene && m_pxCutscene->Timer > m_fNextTriggerTime)
		m_bTriggered = false;
}

bool Kelvo_Cutscene_Event::IsEnabled(const Kelvo_Cutscene* pxCutscene) const
{
	if (m_iEnableID == 0)
		return true;
	// An id outside the range counts as disabled, and the test keeps the shift below between 0 and
	// 31.
	if (m_iEnableID < 1 || m_iEnableID > kiLastEnableID)
		return false;
	return (pxCutscene->m_uEnabledEvents >> (m_iEnableID - 1)) & 1u;
}

void Kelvo_Cutscene_Event::Update(Kelvo_Cutscene* pxCutscene)
{
	if (m_bTriggered)
	{
		UpdateAfterTrigger(pxCutscene);
		return;
	}
	bool bDue;
	// One matching bit is enough when m_iAnimationFlag holds several. The clock plays no part in
	// whether such an event is due.
	if (m_pxAnimationFlagActor)
		bDue = (m_pxAnimationFlagActor->GetAnimationFlagsForLastFrame() & u32(m_iAnimationFlag)) != 0;
	else
	{
		// Tests for reached or passed, since frames seldom land on the exact time: an event set
		// for 2.0 fires at 2.1 if the frame before was at 1.9.
		bDue = m_fNextTriggerTime <= pxCutscene->Timer;
		// Set before Trigger runs, so whatever Trigger does to the flag stands.
		if (bDue)
			m_bTriggered = true;
	}
	if (!bDue)
		return;
	if (!(IsIgnoredWhenAdvancingToTime() && pxCutscene->m_bAdvancingToTime) && IsEnabled(pxCutscene))
	{
		Trigger(pxCutscene);
		return;
	}
	// A skipped event takes the same marking step without its action. Left unmarked, a time event
	// would fire late once its group was enabled or the jump was over.
	MarkTriggered();
}
