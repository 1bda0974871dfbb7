/*
 * Plays sound events on a fixed pool of instances, where a handle is an index into the instance
 * array and the handle list records which indices are in use. PlayEvent and CreatePhononInstance
 * take a handle from the list, and StopAndRelease is the one place that gives it back. The flag
 * m_bNoExternalHandle decides who triggers that: the holder through Stop, or Update once the play
 * has ended. Until Initialise has made both arrays, plays get no handle and lookups by handle find
 * nothing.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"

#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Instance.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

Kelvo_Sound_Event_Instance* Kelvo_Sound_Event_System::s_pxActiveEventList = nullptr;
Kelvo_Tracking_Handle_List* Kelvo_Sound_Event_System::s_pxActiveEventHandleList = nullptr;
bool g_bMixerChanged = false;

void Kelvo_Sound_Event_System::Initialise()
{
	Kelvo_Sound_Mixer_System::Initialise();
	// A repeated call keeps the existing pool, so handles already given out stay valid.
	if (s_pxActiveEventList)
		return;
	s_pxActiveEventList = new Kelvo_Sound_Event_Instance[kiNumInstances];
	s_pxActiveEventHandleList = new Kelvo_Tracking_Handle_List(kiNumInstances);
}

// Walks from the last handle in use to the first: freeing one moves only a handle already visited.
void Kelvo_Sound_Event_System::Reset()
{
	Kelvo_Sound_Mixer_System::Reset();
	if (s_pxActiveEventHandleList)
	{
		for (int i = s_pxActiveEventHandleList->GetNumberInUse() - 1; i >= 0; --i)
		{
			const int iHandle = s_pxActiveEventHandleList->GetInUse(i);
			Kelvo_Sound_Event_Instance& rxInstance = s_pxActiveEventList[iHandle];
			const Kelvo_Sound_Event* pxEvent = rxInstance.GetEvent();
			// A held instance without an event, such as one made for a phonon and not yet
			// triggered, falls to the last branch, so the permanence check never dereferences
			// null.
			if (rxInstance.m_bNoExternalHandle)
				StopAndRelease(iHandle);
			else if (pxEvent && !Kelvo_Sound_Event_Storage::s_xHandler.IsEventPermanent(*pxEvent))
				rxInstance.Stop();
			else
				rxInstance.DropSounds();
		}
	}
	// This comes last because the loop above asks the store about the events and stops instances
	// still bound to ones deleted here.
	Kelvo_Sound_Event_Storage::Reset();
}

void Kelvo_Sound_Event_System::Update()
{
	if (!s_pxActiveEventHandleList)
		return;
	g_bMixerChanged = Kelvo_Sound_Mixer_System::Update();
	for (int i = s_pxActiveEventHandleList->GetNumberInUse() - 1; i >= 0; --i)
	{
		const int iHandle = s_pxActiveEventHandleList->GetInUse(i);
		Kelvo_Sound_Event_Instance& rxInstance = s_pxActiveEventList[iHandle];
		rxInstance.Update(g_bMixerChanged);
		// A held instance that has ended keeps its handle, so the holder's number cannot pass to
		// another play while it is still being asked about.
		if (!rxInstance.m_bPlaying && rxInstance.m_bNoExternalHandle)
			StopAndRelease(iHandle);
	}
	g_bMixerChanged = false;
}

void Kelvo_Sound_Event_System::Shutdown()
{
	// Stopping needs the instances, the mixer and the events, so it comes before all three are
	// taken down.
	if (s_pxActiveEventHandleList)
		StopSelfFreeing();
	delete[] s_pxActiveEventList;
	delete s_pxActiveEventHandleList;
	s_pxActiveEventList = nullptr;
	s_pxActiveEventHandleList = nullptr;
	Kelvo_Sound_Mixer_System::Shutdown();
	Kelvo_Sound_Event_Storage::Shutdown();
}

void Kelvo_Sound_Event_System::StopSelfFreeing()
{
	for (int i = s_pxActiveEventHandleList->GetNumberInUse() - 1; i >= 0; --i)
	{
		const int iHandle = s_pxActiveEventHandleList->GetInUse(i);
		if (s_pxActiveEventList[iHandle].m_bNoExternalHandle)
			StopAndRelease(iHandle);
	}
}

void Kelvo_Sound_Event_System::StopAndRelease(int iHandle)
{
	s_pxActiveEventList[iHandle].Stop();
	s_pxActiveEventHandleList->ReleaseHandle(iHandle);
}

Kelvo_Sound_Event_Instance* Kelvo_Sound_Event_System::Find(int iHandle)
{
	// The range is checked, not whether the handle is in use: 127 finds an instance even when it
	// is free. Callers must therefore drop a handle once it is given up, which the -1 written by
	// Stop and FinishedWithHandle does for them.
	if (!s_pxActiveEventList || iHandle < 0 || iHandle >= kiNumInstances)
		return nullptr;
	return &s_pxActiveEventList[iHandle];
}

const Kelvo_Sound_Event_Instance* Kelvo_Sound_Event_System::GetInstance(int iHandle) { return Find(iHandle); }

int Kelvo_Sound_Event_System::GetNumberInUse()
{
	return s_pxActiveEventHandleList ? s_pxActiveEventHandleList->GetNumberInUse() : 0;
}

void Kelvo_Sound_Event_System::PlayEvent(const Kelvo_Sound_Event* pxEvent, int* piHandleOut,
										 const Kelvo_Vector_3* pxPosition, f32 fVolumeScale)
{
	if (!pxEvent)
	{
		if (piHandleOut)
			*piHandleOut = -1;
		return;
	}
	if (pxEvent->m_bEndlessPlayback && !piHandleOut)
		return;
	const int iHandle = s_pxActiveEventHandleList ? s_pxActiveEventHandleList->GetHandle() : -1;
	// Written before the test below, so that a full pool, or one not yet made, also reaches the
	// caller as -1.
	if (piHandleOut)
		*piHandleOut = iHandle;
	if (iHandle == -1)
		return;
	Kelvo_Sound_Event_Instance& rxInstance = s_pxActiveEventList[iHandle];
	// Instances are reused, so the flag is set on every play to replace what the previous user
	// left.
	rxInstance.m_bNoExternalHandle = piHandleOut == nullptr;
	rxInstance.Play(pxEvent, pxPosition, fVolumeScale);
}

void Kelvo_Sound_Event_System::Stop(int& riHandleRef)
{
	if (!Find(riHandleRef))
		return;
	StopAndRelease(riHandleRef);
	riHandleRef = -1;
}

void Kelvo_Sound_Event_System::FinishedWithHandle(int& riHandleRef)
{
	Kelvo_Sound_Event_Instance* pxInstance = Find(riHandleRef);
	if (!pxInstance)
		return;
	if (pxInstance->IsLooping())
		pxInstance->Stop();
	// The handle is not released here. Setting the flag leaves that to Update, which frees the
	// instance in the first frame it finds it no longer playing.
	pxInstance->m_bNoExternalHandle = true;
	riHandleRef = -1;
}

bool Kelvo_Sound_Event_System::IsPlaying(int iHandle)
{
	const Kelvo_Sound_Event_Instance* pxInstance = Find(iHandle);
	return pxInstance && pxInstance->m_bPlaying;
}

bool Kelvo_Sound_Event_System::IsLooping(int iHandle)
{
	const Kelvo_Sound_Event_Instance* pxInstance = Find(iHandle);
	return pxInstance && pxInstance->IsLooping();
}

void Kelvo_Sound_Event_System::UpdatePosition(int iHandle, const Kelvo_Vector_3& xPosition)
{
	if (Kelvo_Sound_Event_Instance* pxInstance = Find(iHandle))
		pxInstance->SetPosition(xPosition);
}

void Kelvo_Sound_Event_System::SetVolumeScale(int iHandle, f32 fScale)
{
	if (Kelvo_Sound_Event_Instance* pxInstance = Find(iHandle))
		pxInstance->SetVolumeScale(fScale);
}

int Kelvo_Sound_Event_System::CreatePhononInstance(const Kelvo_Phonon* pxPhonon)
{
	if (!pxPhonon || !pxPhonon->m_pxEvent || !s_pxActiveEventHandleList)
		return -1;
	const int iHandle = s_pxActiveEventHandleList->GetHandle();
	// An earlier fire-and-forget play may have left the flag set, and Update would then release
	// this silent instance before its first trigger.
	if (iHandle != -1)
		s_pxActiveEventList[iHandle].m_bNoExternalHandle = false;
	return iHandle;
}

void Kelvo_Sound_Event_System::UpdatePhononInstanceParameters(int, const Kelvo_Phonon*) {}

void Kelvo_Sound_Event_System::TriggerPhononInstanceEventPlay(int iHandle, const Kelvo_Phonon* pxPhonon)
{
	Kelvo_Sound_Event_Instance* pxInstance = Find(iHandle);
	if (!pxInstance || !pxPhonon)
		return;
	// An earlier trigger may still be sounding on this instance. The handle stays with the phonon
	// throughout, as neither call here releases it.
	pxInstance->Stop();
	pxInstance->Play(pxPhonon);
}
