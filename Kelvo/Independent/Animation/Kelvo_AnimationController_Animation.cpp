// The animation controller's clock, states, messages, duplication and debug lines.
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

Kelvo_AnimationController_Animation::Kelvo_AnimationController_Animation(u32 uControllerHash, u32 uFlags, u32 uPriority,
																		 u32 uAnimationHash)
	: Kelvo_AnimationController(uControllerHash, uFlags, uPriority), m_uAnimationHash(uAnimationHash)
{
	// The base constructor has stored the flags by now, which matters because the played fraction
	// starts at 1 for a reversed controller and at 0 for a forward one.
	InitialiseAnimation();
}

Kelvo_AnimationController_Animation::~Kelvo_AnimationController_Animation()
{
	if (!m_pxKelvoAnimation)
		return;
	Kelvo_TemplateHashTree<Kelvo_AnimationController_Animation*>& rxRegistry = m_pxKelvoAnimation->m_xControllerAnimationContainer;
	// Only the controller's own entry is removed: when another controller is registered under the
	// same hash, the entry is that one's and must outlive this destructor.
	Kelvo_AnimationController_Animation* const* ppxRegistered = rxRegistry.GetDataByHash(m_uControllerHash, false);
	if (ppxRegistered && *ppxRegistered == this)
		rxRegistry.Remove(m_uControllerHash);
}

void Kelvo_AnimationController_Animation::SetDurationAndReciprocal(f32 fDuration)
{
	m_fDuration = fDuration;
	// The timer advances by step times this reciprocal. A duration of zero gives 0 rather than a
	// division by zero, so the clock stands still.
	m_fOneOverDuration = fDuration > 0.0f ? 1.0f / fDuration : 0.0f;
}

bool Kelvo_AnimationController_Animation::InitialiseAnimation()
{
	if (m_uAnimationHash != 0)
	{
		m_pxAnimation = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(m_uAnimationHash);
		if (!m_pxAnimation)
			return false;
		SetDurationAndReciprocal(m_pxAnimation->Duration);
	}
	else
		SetDurationAndReciprocal(0.0f);
	m_fTimeDelay = 0.0f;
	m_fParametricStartTime = 0.0f;
	m_fParametricEndTime = 1.0f;
	m_fParametricTimer = 0.0f;
	m_fTimeUntilFinished = m_fDuration;
	// Old and new fraction start equal, so no stretch of the clip counts as crossed before the
	// first timer update.
	m_fAnimPlayed = m_fOldAnimPlayed = IsReversed() ? 1.0f : 0.0f;
	return true;
}

// Only records a request; UpdateTimers makes it the current state. A request that is already
// waiting is judged in place of the current state: a pause may replace a waiting play but not a
// waiting finish, whereas a play replaces whatever waits. A finish is accepted in every state.
bool Kelvo_AnimationController_Animation::ChangeState(State eNewState)
{
	bool bAccepted = false;
	const bool bPending = m_eNewState != INVALID;
	switch (eNewState)
	{
	case PAUSED:
		bAccepted = bPending ? m_eNewState == PAUSED || m_eNewState == PLAYING : m_eCurrentState == PLAYING;
		break;
	case PLAYING:
		bAccepted = bPending || m_eCurrentState == PAUSED || m_eCurrentState == FINISHED;
		break;
	case FINISHED:
		bAccepted = true;
		break;
	default:
		break;
	}
	if (bAccepted)
		m_eNewState = eNewState;
	return bAccepted;
}

// Shifts the played fraction into the old one before computing the new, and that pair is the
// stretch which the flag and sound queries examine. With a duration of 2 and the timer at 0.25, a
// forward clip has played 0.25 and a reversed one stands at 0.75; both have 1.5 seconds left.
void Kelvo_AnimationController_Animation::UpdatePlayed()
{
	f32 c = m_fParametricTimer;
	if (c < m_fParametricStartTime)
		c = m_fParametricStartTime;
	else if (c > m_fParametricEndTime)
		c = m_fParametricEndTime;
	m_fOldAnimPlayed = m_fAnimPlayed;
	m_fAnimPlayed = IsReversed() ? 1.0f - c : c;
	// A reversed clip has its played fraction left to run.
	if (IsLooping())
		m_fTimeUntilFinished = kfNeverFinishes;
	else
		m_fTimeUntilFinished = m_fDuration * (IsReversed() ? m_fAnimPlayed : 1.0f - m_fAnimPlayed);
}

void Kelvo_AnimationController_Animation::UpdateTimers(f32 fTimeStep, bool)
{
	if (m_eNewState != INVALID)
	{
		// The request is cleared before it is applied, so that a finish requested further down in
		// this same update stays waiting for the next one.
		const State eNew = m_eNewState;
		m_eNewState = INVALID;
		if (eNew != PAUSED && eNew != PLAYING && eNew != FINISHED)
			return;
		m_eCurrentState = eNew;
	}
	if (m_eCurrentState == PLAYING)
	{
		// A delay uses up the step first and only the remainder moves the timer. With 0.1 left and
		// a step of 0.25, the timer advances by 0.15 seconds' worth; with 0.5 left it does not
		// move and 0.25 of delay remains.
		if (m_fTimeDelay > 0.0f)
		{
			if (m_fTimeDelay >= fTimeStep)
			{
				m_fTimeDelay -= fTimeStep;
				fTimeStep = 0.0f;
			}
			else
			{
				fTimeStep -= m_fTimeDelay;
				m_fTimeDelay = 0.0f;
			}
		}
		if (m_fTimeDelay <= 0.0f)
		{
			m_fParametricTimer += fTimeStep * m_fOneOverDuration;
			if (m_fParametricTimer >= m_fParametricEndTime)
			{
				if (!IsLooping())
				{
					// The finish is only requested here, so IsFinished turns true one update after
					// the end is reached. The final pose is therefore still sampled, and
					// GetFlagsForLastFrame can recognise the last step by the waiting state.
					ChangeState(FINISHED);
					m_fParametricTimer = m_fParametricEndTime;
				}
				else
				{
					const f32 fSpan = m_fParametricEndTime - m_fParametricStartTime;
					if (fSpan == 0.0f)
						m_fParametricTimer = m_fParametricStartTime;
					else
					{
						// Takes off whole window lengths, so a step longer than the window still
						// lands inside it. For the window 0.2 to 0.8 and a timer of 1.5, two spans
						// of 0.6 come off and leave 0.3. The clamp after it absorbs rounding at
						// the edges.
						m_fParametricTimer -= std::trunc((m_fParametricTimer - m_fParametricStartTime) / fSpan) * fSpan;
						m_fParametricTimer = std::fmax(m_fParametricStartTime, std::fmin(m_fParametricTimer, m_fParametricEndTime));
					}
				}
			}
		}
	}
	UpdatePlayed();
}

void Kelvo_AnimationController_Animation::SetDuration(f32 fDuration)
{
	// The timer is a fraction of the clip, so a new duration changes the rate from here on without
	// moving the current point.
	if (fDuration > 0.0f)
		SetDurationAndReciprocal(fDuration);
}

void Kelvo_AnimationController_Animation::SetDurationFromSpeed(const Kelvo_Hierarchy_Skin* pxSkin, f32 fSpeed)
{
	if (!m_pxAnimation || fSpeed == 0.0f || m_pxAnimation->Speed == 0.0f)
		return;
	// Chooses the duration at which the clip moves at the wanted speed on this skin. A 2 second
	// clip of speed 1.5 and movement scale 1, asked for speed 3, gets 2 * 1.5 / 3 = 1 second. A
	// result that is not positive leaves the old duration in force.
	const f32 fDuration = m_pxAnimation->Duration * m_pxAnimation->Speed * m_pxAnimation->GetMovementScale(pxSkin) / fSpeed;
	if (fDuration > 0.0f)
		SetDurationAndReciprocal(fDuration);
}

// A negative delay starts the clip that many seconds in. An empty window has no remainder to take:
// a looping clip then starts at the window's start, as the timer update holds it.
void Kelvo_AnimationController_Animation::SetTimeDelay(f32 fDelay)
{
	if (fDelay >= 0.0f)
	{
		m_fTimeDelay = fDelay;
		return;
	}
	const f32 fInto = -fDelay * m_fOneOverDuration;
	const f32 fSpan = m_fParametricEndTime - m_fParametricStartTime;
	// For a looping 4 second clip with the window 0.2 to 0.8, a delay of -3 is 0.75 of the clip;
	// the remainder by 0.6 is 0.15, so the timer starts at 0.35.
	if (IsLooping())
		m_fParametricTimer = fSpan == 0.0f ? m_fParametricStartTime : m_fParametricStartTime + std::fmod(fInto, fSpan);
	else
		m_fParametricTimer = std::fmax(m_fParametricStartTime, std::fmin(fInto, m_fParametricEndTime));
	m_fTimeDelay = 0.0f;
	// Refreshing the fraction at once makes the next timer update measure its stretch from the new
	// point, so the jump is not part of it.
	UpdatePlayed();
}

void Kelvo_AnimationController_Animation::SetParametricStartTime(f32 fTime)
{
	// Start and end may be equal but not cross. The empty window this permits is why the wrap and
	// the negative delay test for a span of zero before dividing.
	if (!(fTime > m_fParametricEndTime))
		m_fParametricStartTime = fTime;
}

void Kelvo_AnimationController_Animation::SetParametricEndTime(f32 fTime)
{
	if (!(fTime < m_fParametricStartTime))
		m_fParametricEndTime = fTime;
}

void Kelvo_AnimationController_Animation::SetParametricTimer(f32 fTime)
{
	if (fTime < 0.0f || fTime > 1.0f)
		return;
	m_fParametricTimer = fTime;
	UpdatePlayed();
}

bool Kelvo_AnimationController_Animation::IsDelta() const { return m_pxAnimation && m_pxAnimation->IsDeltaAnimation; }

// Messages 3 and 4: only a stoppable controller, or one destroyed when finished, is stopped; the
// answer says whether it was stoppable.
bool Kelvo_AnimationController_Animation::Stop(u32)
{
	if (!HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED | KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE))
		return false;
	// The flag makes the group's timer update delete this controller once it is finished. One that
	// had only this flag is stopped too, but the answer is then false, which also ends a chain
	// stop here.
	m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED;
	if (!IsFinished())
		ChangeState(FINISHED);
	return HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE);
}

// A follower found takes the other's clock and stays paused, so that the other's clock drives it;
// with none found a paused follower plays on its own.
void Kelvo_AnimationController_Animation::SyncTo(const Kelvo_AnimationMessage_SyncTimerTo& rxSync)
{
	Kelvo_AnimationController_Animation* const* ppxTarget =
		m_pxKelvoAnimation ? m_pxKelvoAnimation->m_xControllerAnimationContainer.GetDataByHash(rxSync.m_uToAnimationHash, true)
						   : nullptr;
	if (ppxTarget && *ppxTarget)
	{
		// The raw timer is copied, not the played fraction, so this controller still applies its
		// own window and its own direction in UpdatePlayed.
		const f32 fTimer = (*ppxTarget)->m_fParametricTimer;
		if (fTimer >= 0.0f && fTimer <= 1.0f)
		{
			m_fParametricTimer = fTimer;
			UpdatePlayed();
		}
		HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_PAUSE, nullptr);
	}
	else if (m_eCurrentState == PAUSED)
		HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY, nullptr);
}

bool Kelvo_AnimationController_Animation::HandleMessage(u32 uMessage, void* pData)
{
	switch (uMessage)
	{
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY:
		if (m_eCurrentState != PLAYING)
			ChangeState(PLAYING);
		return true;
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_PAUSE:
		if (m_eCurrentState == PLAYING)
			ChangeState(PAUSED);
		return true;
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_FINISH:
		if (!IsFinished())
			ChangeState(FINISHED);
		return true;
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP:
		return Stop(uMessage);
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN:
	{
		const bool bStopped = Stop(uMessage);
		// Passes the stop towards the start of the chain, one controller at a time, and ends at
		// the first that is not stoppable. In a chain A, B, C, a stop given to C reaches A only if
		// both C and B are stoppable.
		if (bStopped && m_pxBlendToPreviousController && m_pxBlendToPreviousController->m_pxPreviousController)
			m_pxBlendToPreviousController->m_pxPreviousController->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN,
																				nullptr);
		return bStopped;
	}
	case KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO:
		if (pData)
			SyncTo(*static_cast<const Kelvo_AnimationMessage_SyncTimerTo*>(pData));
		return true;
	default:
		return false;
	}
}

void Kelvo_AnimationController_Animation::Duplicate(Kelvo_Animation* pxDestAnimation) const
{
	// The group is looked up by hash in the destination, so it has to be there before its children
	// are copied.
	Kelvo_AnimationController_Group* const* ppxGroup =
		pxDestAnimation->m_xControllerGroupContainer.GetDataByHash(m_uParentControllerHash, true);
	Kelvo_AnimationBlend* pxBlend = m_pxBlendToPreviousController ? m_pxBlendToPreviousController->Duplicate() : nullptr;
	Kelvo_AnimationController_Animation* pxCopy = pxDestAnimation->CreateControllerAnimation(
		m_uControllerHash, m_uFlags, m_uPriority, m_uAnimationHash, pxBlend, ppxGroup ? *ppxGroup : nullptr);
	if (!pxCopy)
		return;
	// Construction has reset the clock, so the whole of it is overwritten here. The waiting
	// request is copied as well, so a pause or finish not yet applied takes effect in the copy
	// too.
	pxCopy->m_eCurrentState = m_eCurrentState;
	pxCopy->m_eNewState = m_eNewState;
	pxCopy->m_fDuration = m_fDuration;
	pxCopy->m_fOneOverDuration = m_fOneOverDuration;
	pxCopy->m_fTimeDelay = m_fTimeDelay;
	pxCopy->m_fParametricStartTime = m_fParametricStartTime;
	pxCopy->m_fParametricEndTime = m_fParametricEndTime;
	pxCopy->m_fParametricTimer = m_fParametricTimer;
	pxCopy->m_fAnimPlayed = m_fAnimPlayed;
	pxCopy->m_fOldAnimPlayed = m_fOldAnimPlayed;
	pxCopy->m_fTimeUntilFinished = m_fTimeUntilFinished;
}

void Kelvo_AnimationController_Animation::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintLine(uRow, uCol, 0xFFFFFFFF, "Pri %d, Controller Animation 0x%08x \"%s\":", "Pri %d, Controller Animation 0x%08x:");
	// The row is moved on past this second line, so that the next controller's text does not land
	// on it.
	Kelvo_DebugText::AddTextBlock(uCol, uRow, 0x80FFFFFF, 0, "  Animation 0x%08x \"%s\": PTime %1.2f", m_uAnimationHash, "",
								  m_fParametricTimer);
	++uRow;
}
