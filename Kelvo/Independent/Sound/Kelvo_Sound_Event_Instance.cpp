/*
 * Starts, updates and stops one play of a sound event through its top-level controllers, and
 * passes position and volume changes on to the sounds below them. Play fills the controller slots,
 * Update asks them whether anything is still active, and Stop returns them to the pool. A second
 * list holds the controllers that own a sound at any depth; the controllers add and remove
 * themselves there as their sounds come and go.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Instance.h"

#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

// The member initialisers have already emptied the slots, so Stop finds nothing to release here
// and only sets the defaults.
Kelvo_Sound_Event_Instance::Kelvo_Sound_Event_Instance() { Stop(); }

Kelvo_Sound_Event_Instance::~Kelvo_Sound_Event_Instance() { Stop(); }

namespace
{
bool PlaysAllAtOnce(const Kelvo_Sound_Event& rxEvent)
{
	const KELVO_SOUND_PLAYBACK_TYPE eType = rxEvent.GetPlaybackType();
	return eType == KELVO_PT_SIMULTANEOUS || eType == KELVO_PT_VARIABLE;
}
} // namespace

// An empty pool leaves a slot empty: a simultaneous event then plays the items it got, a one-item type
// nothing.
void Kelvo_Sound_Event_Instance::Play(const Kelvo_Sound_Event* pxEvent, const Kelvo_Vector_3* pxPosition,
									  f32 fVolumeScale)
{
	// The slots below are filled without releasing what they hold, so an instance that has played
	// needs Stop first.
	m_bUsePosition = pxPosition != nullptr;
	if (pxPosition)
		m_xPosition = *pxPosition;
	m_fVolumeScale = fVolumeScale;
	m_bPlaying = true;
	// Without an event the instance counts as playing until the next Update finds no controller
	// and clears the flag.
	if (!pxEvent)
		return;
	if (PlaysAllAtOnce(*pxEvent))
	{
		for (u32 i = 0; i < pxEvent->m_xPlayableList.Size() && i < kuMaxControllers; ++i)
		{
			Kelvo_Sound_Event_Controller* pxController = Kelvo_Sound_Event_Controller::Take();
			m_apxFirstController[i] = pxController;
			if (!pxController)
				continue;
			pxController->m_uCurrentItem = i;
			pxController->Play(pxEvent->GetPlayableSound(i), true, pxEvent, this);
		}
		return;
	}
	Kelvo_Sound_Event_Controller* pxController = Kelvo_Sound_Event_Controller::Take();
	m_apxFirstController[0] = pxController;
	if (pxController)
		pxController->Play(pxEvent->GetPlayableSound(), true, pxEvent, this);
}

void Kelvo_Sound_Event_Instance::Play(const Kelvo_Phonon* pxPhonon)
{
	// Set before the controllers start, because they read the phonon from here when placing their
	// sounds.
	m_pxPhonon = pxPhonon;
	Play(pxPhonon->m_pxEvent, &pxPhonon->m_xPosition, 1.0f);
}

void Kelvo_Sound_Event_Instance::Stop()
{
	m_pxPhonon = nullptr;
	m_bPlaying = false;
	m_bUsePosition = false;
	m_fVolumeScale = 1.0f;
	m_fPitchScale = 1.0f;
	// Each release calls back into RemovePlayController, so the list of sounding controllers
	// shrinks during this loop.
	for (u32 i = 0; i < kuMaxControllers; ++i)
		Kelvo_Sound_Event_Controller::Release(m_apxFirstController[i]);
	m_uNumPlayControllers = 0;
}

void Kelvo_Sound_Event_Instance::Update(bool bMixerChanged)
{
	bool bPlaying = false;
	for (u32 i = 0; i < kuMaxControllers && m_apxFirstController[i]; ++i)
		bPlaying = m_apxFirstController[i]->Update(bMixerChanged) || bPlaying;
	m_bPlaying = bPlaying;
}

void Kelvo_Sound_Event_Instance::SetPosition(const Kelvo_Vector_3& xPosition)
{
	m_xPosition = xPosition;
	for (u32 i = 0; i < m_uNumPlayControllers; ++i)
	{
		const Kelvo_Sound_Event_Controller& rxController = *m_apxPlayController[i];
		if (rxController.m_iSoundSystemHandle != -1 && rxController.m_bSoundUsesPosition)
			Kelvo_Sound_System::SetSoundPosition(rxController.m_iSoundSystemHandle, xPosition,
												 rxController.m_pxEvent->m_bEnvironmentalEffects);
	}
}

void Kelvo_Sound_Event_Instance::SetVolumeScale(f32 fScale)
{
	m_fVolumeScale = fScale;
	for (u32 i = 0; i < m_uNumPlayControllers; ++i)
	{
		const Kelvo_Sound_Event_Controller& rxController = *m_apxPlayController[i];
		if (rxController.m_iSoundSystemHandle != -1)
			Kelvo_Sound_System::SetSoundVolume(rxController.m_iSoundSystemHandle, rxController.m_fSoundPlayVolume * fScale);
	}
}

bool Kelvo_Sound_Event_Instance::IsLooping() const
{
	const Kelvo_Sound_Event* pxEvent = GetEvent();
	return pxEvent && pxEvent->m_bEndlessPlayback;
}

const Kelvo_Sound_Event* Kelvo_Sound_Event_Instance::GetEvent() const
{
	for (u32 i = 0; i < kuMaxControllers; ++i)
	{
		if (m_apxFirstController[i] && m_apxFirstController[i]->m_pxEvent)
			return m_apxFirstController[i]->m_pxEvent;
	}
	return nullptr;
}

void Kelvo_Sound_Event_Instance::DropSounds()
{
	for (u32 i = 0; i < kuMaxControllers; ++i)
	{
		if (m_apxFirstController[i])
			m_apxFirstController[i]->DropSounds();
	}
}

void Kelvo_Sound_Event_Instance::AddPlayController(Kelvo_Sound_Event_Controller* pxController)
{
	// With the list full a further sound still plays, but SetPosition and SetVolumeScale do not
	// reach it.
	if (m_uNumPlayControllers < kuMaxControllers)
		m_apxPlayController[m_uNumPlayControllers++] = pxController;
}

void Kelvo_Sound_Event_Instance::RemovePlayController(const Kelvo_Sound_Event_Controller* pxController)
{
	for (u32 i = 0; i < m_uNumPlayControllers; ++i)
	{
		if (m_apxPlayController[i] != pxController)
			continue;
		// Taking A out of A, B, C leaves C, B, so the order is not kept. When the last entry is
		// the one to go, it is copied onto itself and then cleared. A controller that is not
		// listed changes nothing.
		m_apxPlayController[i] = m_apxPlayController[--m_uNumPlayControllers];
		m_apxPlayController[m_uNumPlayControllers] = nullptr;
		return;
	}
}
