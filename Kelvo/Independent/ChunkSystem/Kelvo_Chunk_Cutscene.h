#pragma once
// The five chunks of a cutscene: CUTS (the cutscene), then for each actor a CTAC with its CTTR tracks
// and (hierarchy actors) its CTAT attachments, then the CTEV events. The readers tie them together
// through a reader state: the cutscene and the actor that the following chunks belong to and the next
// slot of each. The state is cleared at the start of every file and at the cutscene system's reset, so
// that no chunk reaches a cutscene of another file or one a reset has freed.
//
// A chunk that does not fit its cutscene (more actors, tracks, attachments or events than announced,
// a track or attachment with no actor of its cutscene before it, an attachment under an actor that
// carries none, a kind the factories do not make) or whose record is cut short or announces counts
// that cannot fit the chunk is refused with a line in the load log; the cutscene keeps what was read
// before it. A cutscene whose name is registered already, whose type the factory refuses or that the
// store does not take is skipped with all its chunks, without a line.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Cutscene;
class Kelvo_Cutscene_Actor;

struct Kelvo_Chunk_Cutscene : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfActors;
	Kelvo_BE<s32> NumberOfEvents;
	Kelvo_BE<f32> Position[3];

	bool Process(int iFileHandle) const;

	// Forgets the current cutscene and actor.
	static void ResetReaderState();

	static Kelvo_Cutscene* CurrentCutscene;
	static s32 NextActorIndex;
	static s32 NextEventIndex;
	// The room the current cutscene's header announced.
	static s32 s_iActorSlots;
	static s32 s_iEventSlots;
};
static_assert(sizeof(Kelvo_Chunk_Cutscene) == 36, "the CUTS header is 36 bytes");

struct Kelvo_Chunk_Actor : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> Type;
	Kelvo_BE<s32> NumberOfTracks;

	bool Process(int iFileHandle) const;

	static Kelvo_Cutscene_Actor* CurrentActor;
	static s32 NextTrackIndex;
	// The room the current actor's header and record announced.
	static s32 s_iTrackSlots;
	static s32 s_iAttachmentSlots;
};
static_assert(sizeof(Kelvo_Chunk_Actor) == 24, "the CTAC header is 24 bytes");

struct Kelvo_Chunk_CutsceneTrack : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfPoints;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_CutsceneTrack) == 20, "the CTTR header is 20 bytes");

struct Kelvo_Chunk_CutsceneAttachment : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iType;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_CutsceneAttachment) == 20, "the CTAT header is 20 bytes");

struct Kelvo_Chunk_CutsceneEvent : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> Type;
	Kelvo_BE<f32> TriggerTime;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_CutsceneEvent) == 24, "the CTEV header is 24 bytes");
