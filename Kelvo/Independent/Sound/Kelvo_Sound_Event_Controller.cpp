/*
 * Plays the items of a sound event on pooled controllers that form a tree: a node either owns one
 * sound or holds child controllers for a nested event. Play chooses between the two, and
 * CreateSound sets a sound up and starts it unless a delay has to run first. Update runs the
 * children, then adjusts the playing item, counts its delay down or calls Finish, which moves on,
 * restarts or leaves the node inactive. A handle of -1 means no sound, and a controller that got
 * one also registers with its owning instance.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Controller.h"

#include <cmath>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Instance.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_VariableParams.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_VariablePlayParams.h"

namespace
{
constexpr f32 kfTwoPi = 6.2831855f;

Kelvo_Mempool g_xSoundEventControllerMempool(sizeof(Kelvo_Sound_Event_Controller),
											 Kelvo_Sound_Event_Controller::kiPoolSize);

// For these two types every item has its own controller, so a controller of such an event stays
// with one item for good; for the other types one controller stands for the whole event.
bool PlaysAllAtOnce(const Kelvo_Sound_Event& rxEvent)
{
	const KELVO_SOUND_PLAYBACK_TYPE eType = rxEvent.GetPlaybackType();
	return eType == KELVO_PT_SIMULTANEOUS || eType == KELVO_PT_VARIABLE;
}

// One of a variable item's two glides (volume or pitch): when its timer runs out it reaches its target,
// draws the next target, the next interval and the share of it to glide over (three draws, in this
// order), and with no time to glide over jumps at once; otherwise it moves towards the target.
struct Glide
{
	// References into the item's Kelvo_Sound_VariablePlayParams, so Step changes the stored state
	// although the Glide itself is passed by value.
	f32& m_rfValue;
	f32& m_rfTarget;
	f32& m_rfTimer;
	f32& m_rfRate;
};

void Step(Glide xGlide, f32 fSampleFactor, f32 fInitial, f32 fMin, f32 fMax, const Kelvo_Sound_VariableParams& rxRanges, f32 fMinChange,
		  f32 fMaxChange, f32 fTime, bool& rbChanged)
{
	Kelvo_RandomGenerator& rxRandom = Kelvo_Random::s_xSharedGenerator;
	xGlide.m_rfTimer -= fTime;
	if (xGlide.m_rfTimer < 0.0f)
	{
		// Lands exactly on the old target first, so that the next glide starts from it and not
		// from wherever the last frame's step ended.
		xGlide.m_rfValue = xGlide.m_rfTarget;
		xGlide.m_rfTarget = fSampleFactor * (fInitial * rxRandom.NextInRange(fMin, fMax));
		xGlide.m_rfTimer = rxRandom.NextInRange(rxRanges.m_fMinInterval, rxRanges.m_fMaxInterval);
		// The glide takes only a share of the interval and the value rests for the remainder. With
		// an interval of 2.0, a share of 0.5 and a move from 0.4 to 0.6, the rate is 0.2 per
		// second for one second, then nothing changes for another.
		const f32 fChangeTime = xGlide.m_rfTimer * rxRandom.NextInRange(fMinChange, fMaxChange);
		if (fChangeTime > 0.0f)
			xGlide.m_rfRate = (xGlide.m_rfTarget - xGlide.m_rfValue) / fChangeTime;
		else
		{
			// The caller worked out its changed flag before this call, when value and target may
			// have been equal, so a jump has to raise the flag itself or the new value would not
			// reach the sound.
			xGlide.m_rfValue = xGlide.m_rfTarget;
			rbChanged = true;
		}
	}
	else if (xGlide.m_rfValue != xGlide.m_rfTarget)
	{
		xGlide.m_rfValue += xGlide.m_rfRate * fTime;
		// The sign of the rate tells which side of the target counts as overshoot; clamping makes
		// value and target exactly equal, which is what ends the glide.
		if ((xGlide.m_rfRate > 0.0f && xGlide.m_rfValue > xGlide.m_rfTarget) ||
			(xGlide.m_rfRate < 0.0f && xGlide.m_rfValue < xGlide.m_rfTarget))
			xGlide.m_rfValue = xGlide.m_rfTarget;
	}
}
} // namespace

Kelvo_Sound_Event_Controller* Kelvo_Sound_Event_Controller::Take()
{
	void* pMemory = g_xSoundEventControllerMempool.Allocate();
	if (!pMemory)
		return nullptr;
	// The class gives its pointers, flags and numbers no initial values, so Initialise must run
	// before anything else: Release would otherwise walk garbage child slots.
	Kelvo_Sound_Event_Controller* pxController = new (pMemory) Kelvo_Sound_Event_Controller;
	pxController->Initialise();
	return pxController;
}

void Kelvo_Sound_Event_Controller::Release(Kelvo_Sound_Event_Controller*& rpxSlot)
{
	Kelvo_Sound_Event_Controller* pxController = rpxSlot;
	if (!pxController)
		return;
	// Children go first, while this controller is still valid. No destructor is run here, so the
	// separately allocated variable parameters have to be deleted by hand before the memory
	// returns to the pool.
	pxController->ReleaseChildren();
	pxController->StopPlaying();
	delete pxController->m_pxVariablePlayParams;
	pxController->m_pxVariablePlayParams = nullptr;
	g_xSoundEventControllerMempool.Free(pxController);
	rpxSlot = nullptr;
}

int Kelvo_Sound_Event_Controller::GetNumberInUse() { return g_xSoundEventControllerMempool.GetNumAllocated(); }

// Overwrites the pointers and the handle without freeing anything, so it is only fit for a
// controller that has just been taken.
void Kelvo_Sound_Event_Controller::Initialise()
{
	m_pxEvent = nullptr;
	m_pxOwner = nullptr;
	m_bSoundIsLooping = m_bSoundUsesPosition = m_bActive = m_bSoundStarted = false;
	m_fRemainingDelayTime = m_fSoundPlayVolume = m_fSoundPlayPitch = 0.0f;
	m_uCurrentItem = 0;
	m_xPlayParams = Kelvo_Sound_PlayParams();
	m_xInitialPlayParams = Kelvo_Sound_PlayParams();
	m_pxVariablePlayParams = nullptr;
	m_iSoundSystemHandle = -1;
	for (Kelvo_Sound_Event_Controller*& rpxChild : m_apxNextController)
		rpxChild = nullptr;
}

void Kelvo_Sound_Event_Controller::Play(const Kelvo_Sound_Playable* pxItem, bool bFillInParams,
										const Kelvo_Sound_Event* pxEvent, Kelvo_Sound_Event_Instance* pxOwner)
{
	if (!pxItem || !pxEvent)
		return;
	// Set before the item is started, because PlaySample and PlaceSound read the event and the
	// instance through these members.
	m_pxEvent = pxEvent;
	m_pxOwner = pxOwner;
	if (bFillInParams)
	{
		// Saved before the ranges are applied, so that repeats of a looping event do not pile
		// draws on draws: handed a volume of 1.0 and drawing 0.8, the next round starts from 1.0
		// again.
		m_xInitialPlayParams = m_xPlayParams;
		pxEvent->FillInPlayParams(m_xPlayParams);
	}
	if (pxItem->IsSample())
		PlaySample(static_cast<const Kelvo_Sound_Sample&>(*pxItem));
	else
		PlaySubEvent(static_cast<const Kelvo_Sound_Event&>(*pxItem));
}

// The items of a simultaneous or variable sub-event start from fresh parameters; the one item of any
// other type starts from this controller's, so that the sub-event's ranges apply on top of them. Active
// even when the pool had no controller for a child: the play then ends at the next update.
void Kelvo_Sound_Event_Controller::PlaySubEvent(const Kelvo_Sound_Event& rxSubEvent)
{
	if (PlaysAllAtOnce(rxSubEvent))
	{
		for (u32 i = 0; i < rxSubEvent.m_xPlayableList.Size() && i < kuMaxChildren; ++i)
		{
			Kelvo_Sound_Event_Controller* pxChild = Take();
			m_apxNextController[i] = pxChild;
			if (!pxChild)
				continue;
			// Finish replays the item at this index when the sub-event loops, so each child has to
			// remember its own place in the list.
			pxChild->m_uCurrentItem = i;
			pxChild->Play(rxSubEvent.GetPlayableSound(i), true, &rxSubEvent, m_pxOwner);
		}
	}
	else if (Kelvo_Sound_Event_Controller* pxChild = Take())
	{
		m_apxNextController[0] = pxChild;
		// Has to precede the child's Play, which saves these values as its restart point and then
		// applies the sub-event's ranges to them.
		pxChild->m_xPlayParams = m_xPlayParams;
		pxChild->Play(rxSubEvent.GetPlayableSound(), true, &rxSubEvent, m_pxOwner);
	}
	m_bActive = true;
}

void Kelvo_Sound_Event_Controller::PlaySample(const Kelvo_Sound_Sample& rxSample)
{
	// The sample's own values go into a copy. m_xPlayParams stays at event level, so the next item
	// of an all-sequential list does not inherit them.
	Kelvo_Sound_PlayParams xParams = m_xPlayParams;
	rxSample.FillInPlayParams(xParams);
	if (m_pxEvent->GetPlaybackType() == KELVO_PT_VARIABLE)
	{
		// The block is kept and reused when the event loops. If the allocation fails the item
		// still plays, but UpdateVariable leaves it unvaried.
		if (!m_pxVariablePlayParams)
			m_pxVariablePlayParams = new (std::nothrow) Kelvo_Sound_VariablePlayParams;
		if (Kelvo_Sound_VariablePlayParams* pxVariable = m_pxVariablePlayParams)
		{
			*pxVariable = Kelvo_Sound_VariablePlayParams();
			// Value and target start out equal, so nothing glides until the timer first runs out
			// and a new target is drawn.
			pxVariable->m_fVolume = pxVariable->m_fTargetVolume = xParams.m_fVolume;
			pxVariable->m_fPitch = pxVariable->m_fTargetPitch = xParams.m_fPitch;
			pxVariable->m_fSampleVolume = rxSample.m_fVolume;
			pxVariable->m_fSamplePitch = rxSample.m_fPitch;
		}
	}
	CreateSound(&rxSample, rxSample.m_bLooping, xParams);
	// Without a sound the item is not active and is not listed with the instance, so the parent or
	// instance sees it as over.
	m_bActive = m_iSoundSystemHandle != -1;
	if (m_bActive)
		m_pxOwner->AddPlayController(this);
}

f32 Kelvo_Sound_Event_Controller::MixedVolume(f32 fPlayVolume) const
{
	// With a mixer volume of 0.5, a play volume of 0.8 and an instance scale of 0.5 the sound gets
	// 0.2. The play volume is stored without the other two factors, so each can change without
	// undoing the last product.
	return Kelvo_Sound_Mixer_System::GetMixerVolume(m_xPlayParams.m_pxMixingChannel) * fPlayVolume *
		   m_pxOwner->m_fVolumeScale;
}

void Kelvo_Sound_Event_Controller::CreateSound(const Kelvo_Sound_Sample* pxSample, bool bLooping,
											   const Kelvo_Sound_PlayParams& rxParams)
{
	typedef Kelvo_Sound_System S;
	m_iSoundSystemHandle = S::CreateSound(pxSample->m_eSoundID);
	const s32 iHandle = m_iSoundSystemHandle;
	if (iHandle == -1)
		return;
	m_bSoundIsLooping = bLooping;
	// Cleared until PlaySound is called, here or by Update after the delay; IsPlaying relies on it
	// for looping samples.
	m_bSoundStarted = false;
	m_fRemainingDelayTime = rxParams.m_fDelay;
	m_fSoundPlayVolume = rxParams.m_fVolume;
	S::SetSoundVolume(iHandle, Kelvo_Sound_Mixer_System::GetMixerVolume(rxParams.m_pxMixingChannel) *
								   rxParams.m_fVolume * m_pxOwner->m_fVolumeScale);
	m_fSoundPlayPitch = rxParams.m_fPitch;
	S::SetSoundPitch(iHandle, rxParams.m_fPitch * m_pxOwner->m_fPitchScale);
	if (rxParams.m_bForcedPan)
		S::SetSoundForcedPanAndFade(iHandle, rxParams.m_xSurroundPan.m_fPan, rxParams.m_xSurroundPan.m_fFade);
	if (Kelvo_Sound_Mixer_System::IsIgnoreGameSpeedPitch(rxParams.m_pxMixingChannel))
		S::SetSoundPitchUsesTimeScale(iHandle, false, 1.0f);
	// Volume, pitch and place are all set before the start below, so the sound does not begin with
	// other settings.
	PlaceSound(rxParams);
	if (!(m_fRemainingDelayTime > 0.0f))
	{
		m_fRemainingDelayTime = 0.0f;
		S::PlaySound(iHandle, bLooping);
		m_bSoundStarted = true;
	}
}

// A random place around the listener, no place at all, or the phonon's place and shape (else the
// instance's place with the event's radii); only the no-pan type is not panned.
void Kelvo_Sound_Event_Controller::PlaceSound(const Kelvo_Sound_PlayParams& rxParams)
{
	typedef Kelvo_Sound_System S;
	const s32 iHandle = m_iSoundSystemHandle;
	const KELVO_3DSOUND_TYPE eType = m_pxEvent->m_e3dSoundType;
	if (eType == KELVO_SOUND_RANDOMPOS)
	{
		// A forced pan was already applied by CreateSound and must not be replaced by a random
		// one.
		if (!rxParams.m_bForcedPan)
		{
			// Picks a point on a circle, with pan and fade both staying within 0 to 1. A draw of
			// 0.25 is a quarter turn: the sine is 1 and the cosine 0, giving pan 1.0 and fade 0.5.
			const f32 fTheta = kfTwoPi * Kelvo_Random::s_xSharedGenerator.NextUnit();
			S::SetSoundForcedPanAndFade(iHandle, 0.5f * (1.0f + std::sin(fTheta)), 0.5f * (1.0f + std::cos(fTheta)));
		}
		return;
	}
	if (eType == KELVO_SOUND_DIRECT)
		return;
	// The phonon wins even though its instance also has a position. m_bSoundUsesPosition stays
	// false here, so the instance's SetPosition leaves these sounds where the phonon put them.
	if (const Kelvo_Phonon* pxPhonon = m_pxOwner->m_pxPhonon)
	{
		S::SetSoundPosition(iHandle, pxPhonon->m_xPosition, S::s_b3dSoundEQDefault);
		if (pxPhonon->m_bUseCuboidFalloff)
			S::SetSoundCuboidParameters(iHandle, pxPhonon->m_xInnerCuboidRadius, pxPhonon->m_xOuterCuboidRadius);
		else
			S::SetSoundRadius(iHandle, pxPhonon->m_fInnerRadius, pxPhonon->m_fOuterRadius);
		S::SetSoundUseCuboidFalloff(iHandle, pxPhonon->m_bUseCuboidFalloff);
		S::SetSoundUseBoundingBox(iHandle, pxPhonon->m_bUseBoundingBox);
		if (pxPhonon->m_bUseBoundingBox)
		{
			S::SetSoundInvertBoundingBox(iHandle, pxPhonon->m_bInvertBoundingBox);
			S::SetSoundBoundingBox(iHandle, pxPhonon->m_xBoundingBox);
		}
		S::SetSoundUseOrient(iHandle, pxPhonon->m_bUseOrient);
		if (pxPhonon->m_bUseOrient)
			S::SetSoundOrient(iHandle, pxPhonon->m_xOrient);
	}
	else if (m_pxOwner->m_bUsePosition)
	{
		m_bSoundUsesPosition = true;
		S::SetSoundPosition(iHandle, m_pxOwner->m_xPosition, m_pxEvent->m_bEnvironmentalEffects);
		S::SetSoundRadius(iHandle, m_pxEvent->m_fInnerRadius, m_pxEvent->m_fOuterRadius);
	}
	S::SetSoundSpatial(iHandle, eType != KELVO_SOUND_NOPAN);
}

// A looping sample counts as playing once its sound has started (a delayed one after its delay).
bool Kelvo_Sound_Event_Controller::IsPlaying() const
{
	bool bHasChildren = false;
	for (const Kelvo_Sound_Event_Controller* pxChild : m_apxNextController)
	{
		if (!pxChild)
			continue;
		bHasChildren = true;
		// Active is enough, audible is not needed: a child still waiting out its delay keeps the
		// parent going.
		if (pxChild->m_bActive)
			return true;
	}
	if (bHasChildren || m_iSoundSystemHandle == -1)
		return false;
	// A delayed loop must answer false until it starts, or Update would never reach the branch
	// that counts its delay down and starts it.
	if (m_bSoundIsLooping)
		return m_bSoundStarted;
	return Kelvo_Sound_System::SoundIsPlaying(m_iSoundSystemHandle);
}

bool Kelvo_Sound_Event_Controller::Update(bool bMixerChanged)
{
	// Children run before the parent is judged, so a child that ended and restarted within this
	// frame already counts as active again.
	for (Kelvo_Sound_Event_Controller* pxChild : m_apxNextController)
	{
		if (pxChild)
			pxChild->Update(bMixerChanged);
	}
	if (!m_bActive)
		return false;
	if (IsPlaying())
		UpdateWhilePlaying(bMixerChanged);
	else if (m_fRemainingDelayTime > 0.0f)
	{
		// A delay of 0.05 with frames of 0.02 leaves 0.03, then 0.01, then drops below zero, so
		// the sound starts in the third update.
		m_fRemainingDelayTime -= Kelvo_Timers::s_fFrameTime;
		if (m_fRemainingDelayTime <= 0.0f)
		{
			m_fRemainingDelayTime = 0.0f;
			if (m_iSoundSystemHandle != -1)
			{
				Kelvo_Sound_System::PlaySound(m_iSoundSystemHandle, m_bSoundIsLooping);
				m_bSoundStarted = true;
			}
		}
	}
	else
		Finish();
	// Read again at the end because Finish may have started another item or ended the play.
	return m_bActive;
}

// The item is over: an all-sequential list goes on to its next item with the same parameters (no new
// draws); a looping event starts again from the parameters it was handed, with new draws.
void Kelvo_Sound_Event_Controller::Finish()
{
	// Everything held has to go before the next Play, which overwrites the child slots and the
	// handle. Clearing m_bActive first means that a restart that gets no sound leaves the
	// controller inactive.
	ReleaseChildren();
	StopPlaying();
	m_bActive = false;
	const Kelvo_Sound_Event& rxEvent = *m_pxEvent;
	// In a list of three, index 0 and 1 move on; at index 2 the test 3 < 3 fails and only looping
	// can continue the play.
	if (rxEvent.GetPlaybackType() == KELVO_PT_ALLSEQUENTIAL && m_uCurrentItem + 1 < rxEvent.m_xPlayableList.Size())
	{
		++m_uCurrentItem;
		Play(rxEvent.GetPlayableSound(m_uCurrentItem), false, &rxEvent, m_pxOwner);
	}
	else if (rxEvent.m_bEventLooping)
	{
		m_xPlayParams = m_xInitialPlayParams;
		// Each controller of such an event repeats its own item when that item ends, without
		// waiting for its siblings.
		if (PlaysAllAtOnce(rxEvent))
			Play(rxEvent.GetPlayableSound(m_uCurrentItem), true, &rxEvent, m_pxOwner);
		else
		{
			m_uCurrentItem = 0;
			Play(rxEvent.GetPlayableSound(), true, &rxEvent, m_pxOwner);
		}
	}
}

void Kelvo_Sound_Event_Controller::ReleaseChildren()
{
	for (Kelvo_Sound_Event_Controller*& rpxChild : m_apxNextController)
		Release(rpxChild);
}

void Kelvo_Sound_Event_Controller::StopPlaying()
{
	// The instance follows the pointers in its list, so the entry must go before the controller is
	// freed or reused. A controller whose Play returned early has no owner yet. m_bActive is left
	// to the caller, which DropSounds depends on.
	if (m_pxOwner)
		m_pxOwner->RemovePlayController(this);
	Kelvo_Sound_System::DestroySound(m_iSoundSystemHandle);
	m_iSoundSystemHandle = -1;
	m_bSoundStarted = false;
	m_bSoundUsesPosition = false;
}

void Kelvo_Sound_Event_Controller::DropSounds()
{
	for (Kelvo_Sound_Event_Controller* pxChild : m_apxNextController)
	{
		if (pxChild)
			pxChild->DropSounds();
	}
	if (m_iSoundSystemHandle == -1)
		return;
	StopPlaying();
	// A sound dropped during its delay would otherwise keep counting down with nothing to start;
	// at zero the next update goes straight to Finish.
	m_fRemainingDelayTime = 0.0f;
}

void Kelvo_Sound_Event_Controller::UpdateWhilePlaying(bool bMixerChanged)
{
	// A controller that plays through children has no sound of its own to adjust; the children do
	// this in their own updates.
	if (m_iSoundSystemHandle == -1)
		return;
	if (m_pxEvent->GetPlaybackType() == KELVO_PT_VARIABLE)
		UpdateVariable(bMixerChanged);
	else if (bMixerChanged)
		Kelvo_Sound_System::SetSoundVolume(m_iSoundSystemHandle, MixedVolume(m_fSoundPlayVolume));
}

void Kelvo_Sound_Event_Controller::UpdateVariable(bool bMixerChanged)
{
	Kelvo_Sound_VariablePlayParams* pxVariable = m_pxVariablePlayParams;
	const Kelvo_Sound_VariableParams* pxRanges = m_pxEvent->GetVariableParams();
	if (!pxVariable || !pxRanges)
		return;
	Kelvo_Sound_VariablePlayParams& v = *pxVariable;
	const Kelvo_Sound_VariableParams& r = *pxRanges;
	const f32 fTime = Kelvo_Timers::s_fFrameTime;
	// Compared before stepping, so the frame in which a glide reaches its target still sends the
	// final value to the sound.
	bool bVolumeChanged = bMixerChanged || v.m_fTargetVolume != v.m_fVolume;
	bool bPitchChanged = v.m_fTargetPitch != v.m_fPitch;
	// A new target is the sample's volume times the volume handed in before the event's ranges
	// times a draw: 0.8 x 0.5 x 1.5 gives 0.6. Volume steps before pitch, and both draw from the
	// shared generator, so swapping them changes the random sequence.
	Step({v.m_fVolume, v.m_fTargetVolume, v.m_fVolumeTimer, v.m_fVolumeRateOfChange},
		 v.m_fSampleVolume, m_xInitialPlayParams.m_fVolume, m_pxEvent->m_fMinVol, m_pxEvent->m_fMaxVol, r,
		 r.m_fMinVolumeChangeTime, r.m_fMaxVolumeChangeTime, fTime, bVolumeChanged);
	// Kept up to date because the instance's SetVolumeScale rescales from this value.
	m_fSoundPlayVolume = v.m_fVolume;
	Step({v.m_fPitch, v.m_fTargetPitch, v.m_fPitchTimer, v.m_fPitchRateOfChange},
		 v.m_fSamplePitch, m_xInitialPlayParams.m_fPitch, m_pxEvent->m_fMinPitch, m_pxEvent->m_fMaxPitch, r,
		 r.m_fMinPitchChangeTime, r.m_fMaxPitchChangeTime, fTime, bPitchChanged);
	m_fSoundPlayPitch = v.m_fPitch;
	if (bVolumeChanged)
		Kelvo_Sound_System::SetSoundVolume(m_iSoundSystemHandle, MixedVolume(v.m_fVolume));
	if (bPitchChanged)
		Kelvo_Sound_System::SetSoundPitch(m_iSoundSystemHandle, v.m_fPitch * m_pxOwner->m_fPitchScale);
}
