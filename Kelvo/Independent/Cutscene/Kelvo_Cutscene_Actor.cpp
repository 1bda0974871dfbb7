/*
 * Runs what the kinds of cutscene actor share: creation from a type number, ownership of the
 * tracks, the clock that walks them, the hiding of a replaced level entity and the physics body
 * that follows the pose. Initialise rewinds the clock and hides the entity, so it comes before the
 * first Update; Finish shows the entity again and drops the body. Update advances the clock, picks
 * the current track, samples Position from it and then hands the pose to the body. The camera and
 * hierarchy kinds call these base versions and add orientation and animation on top.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

namespace
{
const float kfUnplaced = -1.0e30f;

// An object that is ready to be destroyed counts as missing even when its guid matches, so callers
// must handle null.
template <class T> T* FindLivePhysicalObject(u32 uGuid)
{
	return T::s_xList.Find(uGuid, [](const T& rxObject) { return !rxObject.IsReadyToBeDestroyed(); });
}
} // namespace

Kelvo_Cutscene_Actor* Kelvo_Cutscene_Actor::AllocateActor(int iActorType, bool bServer, Kelvo_Cutscene* pxCutscene)
{
	if (Kelvo_Cutscene_Actor* pxActor = Project_AllocateActor(iActorType, bServer, pxCutscene))
		return pxActor;
	switch (iActorType)
	{
	case TYPE_CAMERA:
		return bServer ? nullptr : new (std::nothrow) Kelvo_ClientCutscene_Actor_Camera(pxCutscene);
	case TYPE_CAMERA_TARGET:
		return new (std::nothrow) Kelvo_Cutscene_Actor_CameraTarget(pxCutscene);
	case TYPE_HIERARCHY:
		return bServer ? nullptr : new (std::nothrow) Kelvo_ClientCutscene_Actor_Hierarchy(pxCutscene);
	case TYPE_SHAPE:
		return bServer ? nullptr : new (std::nothrow) Kelvo_ClientCutscene_Actor_Shape(pxCutscene);
	default:
		return nullptr;
	}
}

Kelvo_Cutscene_Actor::Kelvo_Cutscene_Actor(Kelvo_Cutscene* pxCutscene, int iType) : Type(iType), Cutscene(pxCutscene)
{
	Position.Set(0.0f, 0.0f, 0.0f);
	Orientation.Identity();
}

Kelvo_Cutscene_Actor::~Kelvo_Cutscene_Actor()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_CUTSCENE);
	for (int i = 0; i < NumberOfTracks; ++i)
		delete Tracks[i];
	delete[] Tracks;
	Kelvo_ResourceAllocator::PopResource();
	Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
}

// Frees the old tracks first, so the array passed in must not be the one already held. A null
// array forces the count to 0, whatever count came with it.
void Kelvo_Cutscene_Actor::SetTracks(int iNumberOfTracks, Kelvo_Cutscene_Track** ppxTracks)
{
	for (int i = 0; i < NumberOfTracks; ++i)
		delete Tracks[i];
	delete[] Tracks;
	NumberOfTracks = ppxTracks ? iNumberOfTracks : 0;
	Tracks = ppxTracks;
}

const Kelvo_Cutscene_Track* Kelvo_Cutscene_Actor::GetCurrentTrack() const
{
	return CurrentTrack < NumberOfTracks ? Tracks[CurrentTrack] : nullptr;
}

const Kelvo_Cutscene_Track* Kelvo_Cutscene_Actor::GetFollowingTrack() const
{
	return CurrentTrack + 1 < NumberOfTracks ? Tracks[CurrentTrack + 1] : nullptr;
}

float Kelvo_Cutscene_Actor::GetLastPointTime() const
{
	return NumberOfTracks > 0 ? Tracks[NumberOfTracks - 1]->GetEndTime() : 0.0f;
}

// On the server a missing entity is not looked for again; on the client the hide is retried each
// update until the entity exists.
void Kelvo_Cutscene_Actor::HideReplacedEntity(bool bHide)
{
	if (m_uGuidToReplace == kuNoGuid)
		return;
	if (Cutscene->PlaysOnServer)
	{
		if (auto* pxEntity = FindLivePhysicalObject<Kelvo_ServerEntity_PhysicalObject>(m_uGuidToReplace))
			pxEntity->HideForCutscene(bHide);
		return;
	}
	if (auto* pxEntity = FindLivePhysicalObject<Kelvo_ClientEntity_PhysicalObject>(m_uGuidToReplace))
		pxEntity->HideForCutscene(bHide);
	else if (bHide)
		m_bTryToHideEntityAgain = true;
}

void Kelvo_Cutscene_Actor::Initialise()
{
	CurrentTrack = 0;
	Orientation.Identity();
	Position.Set(kfUnplaced, kfUnplaced, kfUnplaced);
	m_bAttached = false;
	m_fTrackTimer = 0.0f;
	// Cleared before the hide below, because on the client that call sets it again when the entity
	// is not there yet.
	m_bTryToHideEntityAgain = false;
	HideReplacedEntity(true);
}

void Kelvo_Cutscene_Actor::Finish()
{
	// Dropping a pending retry keeps a later Update from hiding the entity that the next line
	// shows.
	m_bTryToHideEntityAgain = false;
	HideReplacedEntity(false);
	Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
	m_pxDynamicObject = nullptr;
}

void Kelvo_Cutscene_Actor::Update(float fFrameTime)
{
	if (m_bTryToHideEntityAgain)
	{
		// Reset first: HideReplacedEntity raises it again if the entity is still missing.
		m_bTryToHideEntityAgain = false;
		HideReplacedEntity(true);
	}
	if (NumberOfTracks <= 0)
		return;
	if (!(m_uActorFlags & KELVO_ACTOR_FLAG_HOLD_TRACK_TIMER))
	{
		const float t = m_fTrackTimer + fFrameTime;
		// Time ran backwards, so the search restarts at the first track. With tracks starting at
		// 0, 5 and 9, a timer of 6 and a step of -2 give 4, and the loop below stays on track 0.
		if (t < m_fTrackTimer)
			CurrentTrack = 0;
		m_fTrackTimer = t;
		// Needs tracks stored by rising start time, each with at least one point. One long step
		// can pass several tracks, and a track takes over at exactly its first arrival time.
		while (CurrentTrack + 1 < NumberOfTracks && m_fTrackTimer >= Tracks[CurrentTrack + 1]->PointArrivalTimes.front())
			++CurrentTrack;
	}
	if (!m_bAttached)
		GetCurrentTrack()->GetPositionFromTime(m_fTrackTimer, &Position, GetFollowingTrack());
	if (m_uActorFlags & KELVO_ACTOR_FLAG_COLLISION)
		FollowWithBody();
}

// A kind that cannot take a body gets none, rather than one made and destroyed again every frame.
void Kelvo_Cutscene_Actor::FollowWithBody()
{
	if (!m_pxDynamicObject && IsCollisionsSupported())
	{
		m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
		// SetCollisionObject works on m_pxDynamicObject, so the body must be stored before the
		// call. After a refusal the pointer is null again and the next update makes another
		// attempt.
		if (m_pxDynamicObject && !SetCollisionObject())
		{
			Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
			m_pxDynamicObject = nullptr;
		}
	}
	if (!m_pxDynamicObject)
		return;
	m_pxDynamicObject->TeleportTo(Position);
	m_pxDynamicObject->SetOrientation(Orientation);
}

// The base Update samples only the position; a kind that turns with its track asks for this
// itself. Without a current track the old orientation stays.
void Kelvo_Cutscene_Actor::UpdateOrientation()
{
	if (const Kelvo_Cutscene_Track* pxTrack = GetCurrentTrack())
		pxTrack->GetOrientationFromTime(m_fTrackTimer, &Orientation, GetFollowingTrack());
}

bool Kelvo_Cutscene_Actor::LoadAnimFile(const Kelvo_String& rxAnimName, Kelvo_String& rxAnimFileName)
{
	if (rxAnimName.IsEmpty())
		return false;
	if (Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(rxAnimName.Buffer)))
		return true;
	return !rxAnimFileName.IsEmpty() && LoadKelvoFile(rxAnimFileName.Buffer);
}
