/*
 * Builds a cutscene out of a run of chunks, where the later readers hang their objects on the
 * cutscene and actor that earlier ones left in the static fields. Counts and free slots are
 * checked before an object is made, and the object is stored only after its record has loaded, so
 * a failed one can simply be deleted. The counts of actors, tracks, attachments and events rise as
 * objects are stored and so cover just the filled slots.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Cutscene, KELVO_CHUNK_CUTSCENE);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Actor, KELVO_CHUNK_CUTSCENEACTOR);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_CutsceneTrack, KELVO_CHUNK_CUTSCENETRACK);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_CutsceneAttachment, KELVO_CHUNK_CUTSCENEATTACHMENT);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_CutsceneEvent, KELVO_CHUNK_CUTSCENEEVENT);

Kelvo_Cutscene* Kelvo_Chunk_Cutscene::CurrentCutscene = nullptr;
s32 Kelvo_Chunk_Cutscene::NextActorIndex = 0;
s32 Kelvo_Chunk_Cutscene::NextEventIndex = 0;
s32 Kelvo_Chunk_Cutscene::s_iActorSlots = 0;
s32 Kelvo_Chunk_Cutscene::s_iEventSlots = 0;
Kelvo_Cutscene_Actor* Kelvo_Chunk_Actor::CurrentActor = nullptr;
s32 Kelvo_Chunk_Actor::NextTrackIndex = 0;
s32 Kelvo_Chunk_Actor::s_iTrackSlots = 0;
s32 Kelvo_Chunk_Actor::s_iAttachmentSlots = 0;

namespace
{
// Puts what is allocated during its life under the cutscene resource. The destructor pops the
// resource on every way out of the actor reader, refusals included.
struct ResourceScope
{
	ResourceScope() { Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_CUTSCENE); }
	~ResourceScope() { Kelvo_ResourceAllocator::PopResource(); }
};

// Whether iCount more chunks of at least uChunkBytes each can still lie in the file after this one.
bool ChunksFit(int iFileHandle, s64 iCount, u32 uChunkBytes)
{
	const u32 uPosition = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const u32 uEnd = Kelvo_FileAccess::GetFileEndPosition(iFileHandle);
	// A position at or past the end leaves 0 bytes, not a wrapped difference.
	const u64 uLeft = uEnd > uPosition ? uEnd - uPosition : 0;
	// Dividing the bytes left avoids a product. With 100 bytes left and chunks of at least 24, a
	// count of 4 fits and 5 does not.
	return iCount >= 0 && u64(iCount) <= uLeft / uChunkBytes;
}

// With no current actor, track and attachment chunks are turned away until another actor chunk has
// been read.
void ForgetActor()
{
	Kelvo_Chunk_Actor::CurrentActor = nullptr;
	Kelvo_Chunk_Actor::NextTrackIndex = 0;
	Kelvo_Chunk_Actor::s_iTrackSlots = 0;
	Kelvo_Chunk_Actor::s_iAttachmentSlots = 0;
}

// A cutscene that is not stored: its end message block stays with the message store.
void DiscardCutscene(Kelvo_Cutscene* pxCutscene)
{
	pxCutscene->m_usEndCutsceneMessageBlock = Kelvo_Cutscene::kusNoMessageBlock;
	delete pxCutscene;
}
} // namespace

void Kelvo_Chunk_Cutscene::ResetReaderState()
{
	// Nothing is deleted here: the reader state only points at the cutscene and the actor.
	CurrentCutscene = nullptr;
	NextActorIndex = NextEventIndex = 0;
	s_iActorSlots = s_iEventSlots = 0;
	ForgetActor();
}

// The name is tested before anything more is read, so that a second cutscene of a name skips its
// chunks whatever its record holds.
bool Kelvo_Chunk_Cutscene::Process(int iFileHandle) const
{
	Kelvo_Cutscene_ChunkReader xIn(iFileHandle, *this, sizeof(*this), "CUTS");
	// Comes before anything can fail, so that the chunks after a refused or skipped cutscene find
	// none to join and do not end up in the previous one.
	ResetReaderState();
	Kelvo_String xName;
	if (!xIn.String(xName))
		return xIn.Refuse("its name is cut short");
	Kelvo_Cutscene_Handler& rxHandler = Kelvo_Cutscene_System::s_xHandler;
	if (rxHandler.GetCutsceneByHash(xName.Buffer ? Kelvo_GetHashID(xName.Buffer) : 0))
		return false;
	const s32 iVersion = Version;
	const s32 iType = iVersion >= 5 ? xIn.S32() : 0;
	// The value is not used, but it must be read so that LoadFromChunk starts at the byte after
	// it.
	if (iVersion >= 6)
		xIn.S32();
	if (!xIn.Ok())
		return xIn.Refuse("its record is cut short");
	const s32 iActors = NumberOfActors, iEvents = NumberOfEvents;
	// The sum is made in 64 bits so that two large counts cannot overflow. Actor and event headers
	// are both 24 bytes, so one size serves for both: 2 actors and 3 events need at least 120
	// bytes in the rest of the file.
	if (iActors < 0 || iEvents < 0 || !ChunksFit(iFileHandle, s64(iActors) + iEvents, sizeof(Kelvo_Chunk_Actor)))
		return xIn.Refuse("its %d actors and %d events do not fit the file", iActors, iEvents);
	Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(iType, xName);
	if (!pxCutscene)
		return false;
	if (!pxCutscene->LoadFromChunk(this, xIn))
	{
		DiscardCutscene(pxCutscene);
		return xIn.Refuse("its record is cut short or its counts do not fit the chunk");
	}
	if (!rxHandler.AddCutscene(pxCutscene))
	{
		DiscardCutscene(pxCutscene);
		return false;
	}
	// Set only once the handler has taken the cutscene, so that later chunks cannot reach a
	// discarded one. The announced counts become the limits for the next indices, which the reset
	// above left at 0.
	CurrentCutscene = pxCutscene;
	s_iActorSlots = iActors;
	s_iEventSlots = iEvents;
	return true;
}

bool Kelvo_Chunk_Actor::Process(int iFileHandle) const
{
	Kelvo_Cutscene_ChunkReader xIn(iFileHandle, *this, sizeof(*this), "CTAC");
	// The previous actor is forgotten before any check, so that the tracks of a refused actor do
	// not land on the one before it.
	ForgetActor();
	Kelvo_Cutscene* pxCutscene = Kelvo_Chunk_Cutscene::CurrentCutscene;
	if (!pxCutscene)
		return false;
	ResourceScope xScope;
	// The index moves only when an actor is stored, so a refused one uses up no slot. With 2
	// announced, indices 0 and 1 pass and index 2 is refused.
	if (Kelvo_Chunk_Cutscene::NextActorIndex >= Kelvo_Chunk_Cutscene::s_iActorSlots)
		return xIn.Refuse("its cutscene has room for %d actors", Kelvo_Chunk_Cutscene::s_iActorSlots);
	const s32 iTracks = NumberOfTracks;
	// Also turns away a negative count, which would otherwise reach the size of the track array
	// below.
	if (!ChunksFit(iFileHandle, iTracks, sizeof(Kelvo_Chunk_CutsceneTrack)))
		return xIn.Refuse("its %d tracks do not fit the file", iTracks);
	Kelvo_Cutscene_Actor* pxActor = Kelvo_Cutscene_Actor::AllocateActor(Type, pxCutscene->PlaysOnServer, pxCutscene);
	if (!pxActor)
		return xIn.Refuse("actor type %d is not made", s32(Type));
	auto* pxHierarchy = pxActor->IsHierarchyActor() ? static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(pxActor) : nullptr;
	// The attachment count is tested after the load, whose record announces it. Until the actor is
	// stored in the cutscene, this reader must delete it on failure.
	if (!pxActor->LoadFromChunk(this, xIn) ||
		(pxHierarchy && !ChunksFit(iFileHandle, pxHierarchy->m_iNumberOfAttachments, sizeof(Kelvo_Chunk_CutsceneAttachment))))
	{
		delete pxActor;
		return xIn.Refuse("its record is cut short or its counts do not fit");
	}
	pxCutscene->Actors[Kelvo_Chunk_Cutscene::NextActorIndex++] = pxActor;
	pxCutscene->NumberOfActors = Kelvo_Chunk_Cutscene::NextActorIndex;
	// The counts grow as the track and attachment chunks fill the slots (see the cutscene's arrays).
	if (iTracks > 0)
		pxActor->Tracks = new Kelvo_Cutscene_Track*[size_t(iTracks)]();
	pxActor->NumberOfTracks = 0;
	s_iTrackSlots = iTracks;
	if (pxHierarchy)
	{
		// The announced count becomes the limit and the actor's own count restarts: 3 announced
		// gives a limit of 3 and a count of 0, which each stored attachment raises by one.
		s_iAttachmentSlots = pxHierarchy->m_iNumberOfAttachments;
		pxHierarchy->m_iNumberOfAttachments = 0;
	}
	CurrentActor = pxActor;
	return true;
}

bool Kelvo_Chunk_CutsceneTrack::Process(int iFileHandle) const
{
	Kelvo_Cutscene_ChunkReader xIn(iFileHandle, *this, sizeof(*this), "CTTR");
	// No line is logged, as there is no cutscene for the track to be missing from.
	if (!Kelvo_Chunk_Cutscene::CurrentCutscene)
		return false;
	Kelvo_Cutscene_Actor* pxActor = Kelvo_Chunk_Actor::CurrentActor;
	if (!pxActor)
		return xIn.Refuse("no actor of its cutscene comes before it");
	if (Kelvo_Chunk_Actor::NextTrackIndex >= Kelvo_Chunk_Actor::s_iTrackSlots)
		return xIn.Refuse("its actor has room for %d tracks", Kelvo_Chunk_Actor::s_iTrackSlots);
	auto* pxTrack = new Kelvo_Cutscene_Track;
	if (!pxTrack->LoadFromChunkBuffer(xIn, NumberOfPoints, Version, s32(u32(Flags))))
	{
		delete pxTrack;
		return xIn.Refuse("its record is cut short or its counts do not fit the chunk");
	}
	// Must follow the load: the actor's defaults are added to the flags of older tracks, while
	// from version 6 on the loaded flags stand alone.
	if (Version < 6)
		pxTrack->m_uTrackFlags |= pxActor->GetDefaultTrackFlags();
	pxActor->Tracks[Kelvo_Chunk_Actor::NextTrackIndex++] = pxTrack;
	pxActor->NumberOfTracks = Kelvo_Chunk_Actor::NextTrackIndex;
	return true;
}

bool Kelvo_Chunk_CutsceneAttachment::Process(int iFileHandle) const
{
	Kelvo_Cutscene_ChunkReader xIn(iFileHandle, *this, sizeof(*this), "CTAT");
	if (!Kelvo_Chunk_Cutscene::CurrentCutscene)
		return false;
	Kelvo_Cutscene_Actor* pxActor = Kelvo_Chunk_Actor::CurrentActor;
	if (!pxActor)
		return xIn.Refuse("no actor of its cutscene comes before it");
	if (!pxActor->IsHierarchyActor())
		return xIn.Refuse("its actor carries no attachments");
	// The static_cast checks nothing itself and relies on the IsHierarchyActor test above.
	auto* pxHierarchy = static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(pxActor);
	// Attachments have no next index in the reader state; the actor's own count serves as one.
	if (pxHierarchy->m_iNumberOfAttachments >= Kelvo_Chunk_Actor::s_iAttachmentSlots)
		return xIn.Refuse("every attachment slot of its actor is taken");
	Kelvo_Cutscene_Attachment* pxAttachment = Kelvo_Cutscene_Attachment::AllocateAttachment(pxHierarchy, m_iType);
	if (!pxAttachment)
		return xIn.Refuse("attachment type %d is not made", s32(m_iType));
	if (!pxAttachment->LoadFromChunk(this, xIn))
	{
		delete pxAttachment;
		return xIn.Refuse("its record is cut short");
	}
	pxHierarchy->m_ppxAttachments[pxHierarchy->m_iNumberOfAttachments++] = pxAttachment;
	return true;
}

bool Kelvo_Chunk_CutsceneEvent::Process(int iFileHandle) const
{
	Kelvo_Cutscene_ChunkReader xIn(iFileHandle, *this, sizeof(*this), "CTEV");
	Kelvo_Cutscene* pxCutscene = Kelvo_Chunk_Cutscene::CurrentCutscene;
	if (!pxCutscene)
		return false;
	// Events depend on the cutscene alone, so they still load after a refused actor.
	if (Kelvo_Chunk_Cutscene::NextEventIndex >= Kelvo_Chunk_Cutscene::s_iEventSlots)
		return xIn.Refuse("its cutscene has room for %d events", Kelvo_Chunk_Cutscene::s_iEventSlots);
	Kelvo_Cutscene_Event* pxEvent = Kelvo_Cutscene_Event::AllocateEvent(Type, pxCutscene);
	if (!pxEvent)
		return xIn.Refuse("event type %d is not made", s32(Type));
	// Set before the load, so the time is in place while LoadFromChunk runs.
	pxEvent->m_fTriggerTime = TriggerTime;
	if (!pxEvent->LoadFromChunk(this, xIn))
	{
		delete pxEvent;
		return xIn.Refuse("its record is cut short or its counts do not fit the chunk");
	}
	pxCutscene->Events[Kelvo_Chunk_Cutscene::NextEventIndex++] = pxEvent;
	pxCutscene->NumberOfEvents = Kelvo_Chunk_Cutscene::NextEventIndex;
	return true;
}
