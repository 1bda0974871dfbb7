/*
 * Runs a cutscene from start to finish on one clock, Timer. Initialise sets up actors,
 * attachments, end time, events and sound track in that order, and Finish takes the playing state
 * down; a restart, a rewind and a loop are each a Finish followed by an Initialise. Update moves
 * the clock, then shows the events the new time before the actors take their step. AdvanceToTime
 * reaches a chosen time with one large Update, and serves both a late start and the skip to the
 * end.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"

namespace
{
// Grows the array by one: with 3 items it allocates 4, puts the new one at index 3 and the count
// becomes 4. A failed append deletes the item and leaves the old array and count as they were.
template <class T> bool Append(T**& rppxArray, int& riCount, T* pxItem)
{
	T** ppxGrown = pxItem ? new (std::nothrow) T*[riCount + 1] : nullptr;
	if (!ppxGrown)
	{
		delete pxItem;
		return false;
	}
	std::copy(rppxArray, rppxArray + riCount, ppxGrown);
	ppxGrown[riCount++] = pxItem;
	delete[] rppxArray;
	rppxArray = ppxGrown;
	return true;
}
} // namespace

Kelvo_Cutscene* Kelvo_Cutscene::AllocateCutscene(int iType, const Kelvo_String& rxName)
{
	if (Kelvo_Cutscene* pxCutscene = Project_AllocateCutscene(iType, rxName))
		return pxCutscene;
	return iType == 0 ? new (std::nothrow) Kelvo_Cutscene(rxName) : nullptr;
}

Kelvo_Cutscene::Kelvo_Cutscene(const Kelvo_String& rxName) : CutsceneName(rxName) { Position.Set(0.0f, 0.0f, 0.0f); }

Kelvo_Cutscene::~Kelvo_Cutscene()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_CUTSCENE);
	// Finish walks the actors and events, so it has to run before they are deleted. Called from a
	// destructor, it is this class's own Finish, not a derived class's.
	if (Playing)
		Finish();
	delete m_pxProfileData;
	for (int i = 0; i < NumberOfActors; ++i)
		delete Actors[i];
	for (int i = 0; i < NumberOfEvents; ++i)
		delete Events[i];
	delete[] Actors;
	delete[] Events;
	Kelvo_ResourceAllocator::PopResource();
}

bool Kelvo_Cutscene::AddActor(Kelvo_Cutscene_Actor* pxActor) { return Append(Actors, NumberOfActors, pxActor); }
bool Kelvo_Cutscene::AddEvent(Kelvo_Cutscene_Event* pxEvent) { return Append(Events, NumberOfEvents, pxEvent); }

void Kelvo_Cutscene::PreDestructionCleanup()
{
	if (m_usEndCutsceneMessageBlock != kusNoMessageBlock)
		Kelvo_StaticMessage_System::s_xHandler.DeleteMessageBlock(m_usEndCutsceneMessageBlock);
	m_usEndCutsceneMessageBlock = kusNoMessageBlock;
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->PreDestructionCleanup();
	for (int i = 0; i < NumberOfEvents; ++i)
		Events[i]->PreDestructionCleanup(this);
}

void Kelvo_Cutscene::Initialise()
{
	if (Playing)
		Finish();
	HadAnUpdate = false;
	Timer = 0.0f;
	Playing = true;
	m_bHasEverPlayed = true;
	m_uSubtitleHash = 0;
	m_fSubtitleEndTime = 0.0f;
	m_pxActiveCamera = nullptr;
	m_bSkipMessagesAfterLoad = false;
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->Initialise();
	// A second pass, so that attachments are set up after the last actor has been initialised,
	// whatever the order in the array.
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->InitialiseAttachments();
	if (ControlsCamera())
		Kelvo_Render::s_bCutsceneHasCameraControl = true;
	if (m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT)
	{
		// Actors ending at 4 and 7.5 give 7.5. A result of 0 means the cutscene has no end.
		CutsceneEndTime = 0.0f;
		for (int i = 0; i < NumberOfActors; ++i)
			CutsceneEndTime = std::max(CutsceneEndTime, Actors[i]->GetLastPointTime());
	}
	for (int i = 0; i < NumberOfEvents; ++i)
		Events[i]->Initialise();
	// Comes after the end time above, because the sound track may replace that time with one from
	// its own length.
	if (ShouldUseSoundTrack())
		StartSoundTrack();
	// A negative start would rewind (finish and start again) without end.
	if (m_fCutsceneStartTime < 0.0f)
		m_fCutsceneStartTime = 0.0f;
	if (m_fCutsceneStartTime != 0.0f && Playing)
		AdvanceToTime(m_fCutsceneStartTime);
	Kelvo_Cutscene_System::s_xHandler.CutsceneStarted(this);
}

// Two streams at most play at once: the secondary music or the interactive music gives its stream
// up, and failing that every stream stops.
void Kelvo_Cutscene::MakeRoomForSoundTrack()
{
	auto AllTaken = [] {
		return Kelvo_Sound_System::GetNumberOfStreamingSoundsInUse() >= Kelvo_Sound_System::Platform_GetMaxStreamingSounds();
	};
	if (!AllTaken())
		return;
	if (!Kelvo_Music_System::StopSecondary())
	{
		Kelvo_MetaMusic_System::PauseAndReleaseSound(true);
		Kelvo_MetaMusic_System::Unpause();
	}
	if (AllTaken())
		Kelvo_Sound_System::EnsureAllStreamingSoundsAreStopped();
}

// The stream starts paused; the clock waits until it is ready.
void Kelvo_Cutscene::StartSoundTrack()
{
	// The same flag guards the Unpause in Finish, so it must not change during play or the two no
	// longer pair up.
	if (!(m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_KEEP_MUSIC))
	{
		Kelvo_MetaMusic_System::Pause(false);
		if (CutsceneSoundTrackIsExclusive())
			Kelvo_StreamingBackgroundSound_System::StopAll();
	}
	MakeRoomForSoundTrack();
	Kelvo_Cutscene_System::s_bPlayingSoundTrack = true;
	char szName[kuSoundTrackNameBytes];
	LocaliseSoundName(SoundTrackName.Buffer ? SoundTrackName.Buffer : "", szName, kuSoundTrackNameBytes);
	SoundTrackHandle = Kelvo_Sound_System::CreateStreamingSound(szName, SoundGroup_SoundFX);
	if (SoundTrackHandle == -1)
		return;
	Kelvo_Sound_System::PlayStreamingSound(SoundTrackHandle, false, true);
	m_fCurrentVolume = SoundTrackVolume();
	Kelvo_Sound_System::StreamingSoundSetVolume(SoundTrackHandle, m_fCurrentVolume);
	m_bWaitingForSoundTrack = true;
	Kelvo_Sound_System::PauseStreamingSound(SoundTrackHandle);
	if (m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_END_AT_SOUND_TRACK_END)
	{
		const float fLength = Kelvo_Sound_System::GetStreamingSoundLength(SoundTrackHandle);
		if (fLength > 0.0f)
			SetCutsceneEndTimeFromRealTimeDuration(fLength);
	}
}

void Kelvo_Cutscene::LocaliseSoundName(const char* szName, char* szBuffer, unsigned int uBufferSize)
{
	if (uBufferSize == 0)
		return;
	// strncpy adds no terminator when it cuts the name, so the last byte is kept for one: a
	// 256-byte buffer holds at most 255 characters.
	std::strncpy(szBuffer, szName, uBufferSize - 1);
	szBuffer[uBufferSize - 1] = '\0';
}

float Kelvo_Cutscene::SoundTrackVolume()
{
	return m_fSoundTrackVolume * GetVolume() * Kelvo_Sound_Mixer_System::GetMixerVolume(
		Kelvo_Sound_Mixer_System::FindChannelInternal(kuCutsceneMixerChannelHash));
}

void Kelvo_Cutscene::UpdateSoundTrackVolume()
{
	const float fVolume = SoundTrackVolume();
	if (fVolume == m_fCurrentVolume)
		return;
	m_fCurrentVolume = fVolume;
	Kelvo_Sound_System::StreamingSoundSetVolume(SoundTrackHandle, fVolume);
}

void Kelvo_Cutscene::Update(float fDeltaTime)
{
	// The clock stands still while the stream gets ready, including the update that resumes it.
	// HadAnUpdate holds the sound back until one update has run. AdvanceToTime is exempt, or its
	// jump would be cut to 0.
	if (SoundTrackHandle != -1 && m_bWaitingForSoundTrack && !m_bAdvancingToTime)
	{
		if (Kelvo_Sound_System::StreamingSoundIsReady(SoundTrackHandle) && HadAnUpdate)
		{
			Kelvo_Sound_System::ResumeStreamingSound(SoundTrackHandle);
			m_bWaitingForSoundTrack = false;
		}
		fDeltaTime = 0.0f;
	}
	if (SoundTrackHandle != -1)
		UpdateSoundTrackVolume();
	const bool bHasEnd = CutsceneEndTime > 0.0f;
	// Exact equality works because the clamp below sets Timer to this very value. The end is thus
	// acted on one update after it is reached, and the final pose can be drawn in between.
	if (bHasEnd && Timer == CutsceneEndTime)
	{
		Finish();
		PerformEndOfCutsceneTasks();
		return;
	}
	if (fDeltaTime < 0.0f)
		fDeltaTime = Kelvo_Timers::s_fGameTime;
	Timer += fDeltaTime;
	float fStep = fDeltaTime;
	if (bHasEnd && Timer >= CutsceneEndTime)
	{
		if (m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_LOOP)
			fStep = LoopPastEnd();
		else
		{
			// The actors get just the part up to the end: from 9.98, with a step of 0.05 and an
			// end of 10, Timer reaches 10.03 and the step becomes 0.02. The floor of 0 covers an
			// end time moved to before the old Timer.
			fStep = std::max(0.0f, fDeltaTime - (Timer - CutsceneEndTime));
			Timer = CutsceneEndTime;
		}
	}
	// Events go first, so a camera that one makes active can drive the engine in this same update.
	for (int i = 0; i < NumberOfEvents; ++i)
		Events[i]->Update(this);
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->Update(fStep);
	TakeProfileSample();
	HadAnUpdate = true;
}

// The timer keeps what ran past the end, however many periods that is, and the cutscene starts over
// from time 0 within the same update.
float Kelvo_Cutscene::LoopPastEnd()
{
	// Taken before the restart, which sets Timer to 0: a Timer of 25 with an end of 10 leaves 5.
	const float fWrapped = std::fmod(Timer, CutsceneEndTime);
	const float fStartTime = m_fCutsceneStartTime;
	// With the start time left in place, Initialise would advance to it and the loop would not
	// begin at 0.
	m_fCutsceneStartTime = 0.0f;
	Finish();
	Initialise();
	m_fCutsceneStartTime = fStartTime;
	Timer = fWrapped;
	return fWrapped;
}

void Kelvo_Cutscene::TakeProfileSample()
{
	if (!m_pxProfileData || !m_pxProfileData->bProfiling)
		return;
	u32 uTris = 0;
	for (int i = 0; i < Kelvo_Render::kiNumTriangleCounters; ++i)
		uTris += u32(Kelvo_Render::s_aiNumberOfTrianglesRendered[i]);
	ProfileData& rxData = *m_pxProfileData;
	rxData.uTotalTris += uTris;
	rxData.uMaxTris = std::max(rxData.uMaxTris, uTris);
	rxData.fMinFPS = std::min(rxData.fMinFPS, Kelvo_Timers::s_fFrameRate);
	rxData.fFPSSum += Kelvo_Timers::s_fFrameRate;
	++rxData.uNumSamples;
}

void Kelvo_Cutscene::AdvanceToTime(float fTime)
{
	if (!Playing)
		return;
	if (fTime < Timer)
	{
		// Events and actors are not run backwards: with a start time of 0, going from 8 to 3
		// starts over and then updates forward by 3.
		Finish();
		Initialise();
	}
	m_bAdvancingToTime = true;
	Update(fTime - Timer);
	// If the first update stopped at the end time, this one finishes the cutscene, and the same
	// flag keeps its end messages from being sent.
	if (m_bSkipMessagesAfterLoad)
		Update(0.0f);
	m_bAdvancingToTime = false;
}

void Kelvo_Cutscene::SkipToEndOfCutscene()
{
	if (!Playing)
		return;
	if (CutsceneEndTime > 0.0f && !(m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_LOOP))
	{
		// Aims past the end so that the clamp in Update stops Timer exactly on it. The Update
		// below then sees the end, finishes and performs the end tasks, returning before its
		// negative step is used.
		AdvanceToTime(CutsceneEndTime + 1.0f);
		if (Playing)
			Update(-1.0f);
	}
	else
		Finish();
}

void Kelvo_Cutscene::Finish()
{
	if (!Playing)
		return;
	// Cleared first, so a call that comes back in here returns at once.
	Playing = false;
	for (int i = 0; i < NumberOfEvents; ++i)
		Events[i]->Finish();
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->Finish();
	if (ShouldUseSoundTrack())
	{
		Kelvo_Cutscene_System::s_bPlayingSoundTrack = false;
		if (SoundTrackHandle != -1)
		{
			Kelvo_Sound_System::StopStreamingSound(SoundTrackHandle);
			Kelvo_Sound_System::ReleaseStreamingSound(SoundTrackHandle);
			SoundTrackHandle = -1;
		}
		if (!(m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_KEEP_MUSIC))
			Kelvo_MetaMusic_System::Unpause();
	}
	// One flag for every cutscene: this clears it even while another with cameras plays on.
	if (ControlsCamera())
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
	Kelvo_Cutscene_System::s_xHandler.CutsceneFinished(this);
	PrintProfile();
}

void Kelvo_Cutscene::PrintProfile()
{
	if (!m_pxProfileData || !m_pxProfileData->bProfiling)
		return;
	const ProfileData& rxData = *m_pxProfileData;
	// No samples give an average of 0, and the triangle average divides by at least 1.
	const double fAverage = rxData.uNumSamples ? double(rxData.fFPSSum / float(rxData.uNumSamples)) : 0.0;
	Kelvo_CommandConsole::Printf("Cutscene '%s' finished. Average FPS: %.1f. Min FPS: %.1f. Max tris: %u. Avg tris: %u.",
								 CutsceneName.Buffer ? CutsceneName.Buffer : "", fAverage, double(rxData.fMinFPS),
								 rxData.uMaxTris, rxData.uTotalTris / std::max(rxData.uNumSamples, 1u));
	m_pxProfileData->bProfiling = false;
}

void Kelvo_Cutscene::PerformEndOfCutsceneTasks()
{
	if (m_usEndCutsceneMessageBlock == kusNoMessageBlock || !Kelvo_Network::s_pfnProject_ServerMessageHandler ||
		m_bSkipMessagesAfterLoad)
		return;
	Kelvo_StaticMessage_System::s_xHandler.SendMessages(m_usEndCutsceneMessageBlock, Kelvo_Cutscene_Actor::kuNoGuid, 0.0f);
}

void Kelvo_Cutscene::SendAllMessages()
{
	// Message events are picked by type and flag, not by their trigger time.
	for (int i = 0; i < NumberOfEvents; ++i)
	{
		Kelvo_Cutscene_Event* pxEvent = Events[i];
		if (pxEvent->m_iType == Kelvo_Cutscene_Event::TYPE_MESSAGE_TRIGGER &&
			!(pxEvent->m_uEventFlags & Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime))
			pxEvent->Trigger(this);
	}
	PerformEndOfCutsceneTasks();
}

// Walks the time-scale events in array order, turning real seconds into cutscene seconds. A scale
// of 0 or less counts as 1 (the game puts such a scale back to 1 the next frame).
void Kelvo_Cutscene::SetCutsceneEndTimeFromRealTimeDuration(float fDuration)
{
	// For a duration of 10 and a scale of 0.5 set at time 4, the first 4 seconds cover 4, the
	// other 6 cover 3, and the end is 7.
	float fScale = 1.0f, fReal = 0.0f, c = std::max(m_fCutsceneStartTime, 0.0f);
	for (int i = 0; i < NumberOfEvents; ++i)
	{
		const auto* pxEvent = dynamic_cast<const Kelvo_Cutscene_Event_TimeScale*>(Events[i]);
		if (!pxEvent || pxEvent->m_iType != Kelvo_Cutscene_Event::TYPE_TIME_SCALE)
			continue;
		if (pxEvent->m_fTriggerTime > c)
		{
			fReal += (pxEvent->m_fTriggerTime - c) / fScale;
			c = pxEvent->m_fTriggerTime;
		}
		// This event lies at or past the end, so its scale is not taken and the last line steps
		// back: a duration of 3 and an event at 4 give 4 + 1 * (3 - 4) = 3.
		if (fReal >= fDuration)
			break;
		fScale = pxEvent->m_fTimeScale > 0.0f ? pxEvent->m_fTimeScale : 1.0f;
	}
	CutsceneEndTime = c + fScale * (fDuration - fReal);
}

void Kelvo_Cutscene::Render()
{
	if (!Playing)
		return;
	// Puts the actors in place before they are first drawn. A step of 0 is not negative, so Update
	// does not swap in the game time and the clock stays put.
	if (!HadAnUpdate)
		Update(0.0f);
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->Render();
}

void Kelvo_Cutscene::RenderShadows()
{
	if (!Playing)
		return;
	if (!HadAnUpdate)
		Update(0.0f);
	for (int i = 0; i < NumberOfActors; ++i)
		Actors[i]->RenderShadow();
}

void Kelvo_Cutscene::SetProfiling(bool bOn)
{
	if (!Kelvo_Network::s_pfnProject_ClientMessageHandler)
		return;
	if (!bOn)
	{
		if (m_pxProfileData)
			m_pxProfileData->bProfiling = false;
		return;
	}
	if (!m_pxProfileData)
		m_pxProfileData = new (std::nothrow) ProfileData;
	if (m_pxProfileData)
		*m_pxProfileData = ProfileData{true, 0, 0, 1e30f, 0.0f, 0};
}

bool Kelvo_Cutscene::ControlsCamera()
{
	if (Kelvo_ClientCutscene_Actor_Camera::Disable)
		return false;
	// -1 means not counted yet. The count is then kept, so actors have to be added before the
	// first call that gets here.
	if (m_iNumberOfCameras == -1)
	{
		m_iNumberOfCameras = 0;
		for (int i = 0; i < NumberOfActors; ++i)
			m_iNumberOfCameras += Actors[i]->IsCamera() ? 1 : 0;
	}
	return m_iNumberOfCameras != 0;
}

bool Kelvo_Cutscene::ShouldRenderWidescreenBars()
{
	return ControlsCamera() && (m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS);
}

bool Kelvo_Cutscene::SetActiveCamera(Kelvo_Cutscene_Actor_Camera* pxCamera)
{
	if (!pxCamera || !pxCamera->IsCamera() || !Playing)
		return false;
	m_pxActiveCamera = pxCamera;
	return true;
}

bool Kelvo_Cutscene::SetActiveCameraByHash(u32 uHash)
{
	for (int i = 0; i < NumberOfActors; ++i)
	{
		Kelvo_Cutscene_Actor* pxActor = Actors[i];
		// The IsCamera test is what makes the cast below valid. The first match in array order is
		// taken.
		if (pxActor->IsCamera() && Kelvo_GetHashID(pxActor->ActorName.Buffer ? pxActor->ActorName.Buffer : "") == uHash)
			return SetActiveCamera(static_cast<Kelvo_Cutscene_Actor_Camera*>(pxActor));
	}
	return false;
}

bool Kelvo_Cutscene::WouldCutsceneBePlayingAtThisTime(float fTime) const
{
	// The end itself counts as over: with an end of 10, 9.9 gives true and 10 gives false.
	return CutsceneEndTime <= 0.0f || (m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_LOOP) || fTime < CutsceneEndTime;
}

Kelvo_Cutscene_Actor* Kelvo_Cutscene::FindCutsceneActor(u32 uGuid) const
{
	for (int i = 0; i < NumberOfActors; ++i)
		if (Actors[i]->m_uGuid == uGuid)
			return Actors[i];
	return nullptr;
}

Kelvo_Cutscene_Actor* Kelvo_Cutscene::GetActorByName(const char* szName) const
{
	if (!szName)
		return nullptr;
	for (int i = 0; i < NumberOfActors; ++i)
	{
		// An actor without a name compares as an empty string, so searching for "" can find it.
		const char* szActorName = Actors[i]->ActorName.Buffer ? Actors[i]->ActorName.Buffer : "";
		if (std::strcmp(szActorName, szName) == 0)
			return Actors[i];
	}
	return nullptr;
}

void Kelvo_Cutscene::SetSubtitle(u32 uHash, float fEndTime)
{
	m_uSubtitleHash = uHash;
	m_fSubtitleStartTime = Timer;
	m_fSubtitleEndTime = fEndTime;
}
