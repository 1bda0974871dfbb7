// The CTEV records of the twenty event kinds, in both directions. The trigger time is the chunk
// header's, not the record's.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkWriter.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Sound.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TextureAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"

namespace
{
// The base part's words: parent event, animation flag, event flags, enable ID and extra byte count.
constexpr u32 kuBaseWordBytes = 20;

// Fills the channels in their stored order through references into the colour; WriteColour walks
// the same array, so the two stay matched.
void ReadColour(Kelvo_Cutscene_ChunkReader& rxIn, Kelvo_Beam_Colour& rxColour)
{
	for (f32& rfChannel : rxColour.m_afChannels)
		rfChannel = rxIn.F32();
}

void WriteColour(Kelvo_Cutscene_ChunkWriter& rxOut, const Kelvo_Beam_Colour& rxColour)
{
	for (f32 fChannel : rxColour.m_afChannels)
		rxOut.F32(fChannel);
}
} // namespace

// Counts the header, the five base words, the two names and the payload. It has to agree with what
// WriteRecord emits, so a field added there needs its bytes added here or in the kind's
// PayloadSize. The names vary in length and are measured on each call.
u32 Kelvo_Cutscene_Event::GetChunkSize()
{
	return u32(sizeof(Kelvo_Chunk_CutsceneEvent)) + kuBaseWordBytes + Kelvo_Cutscene_StringSize(m_xTargetActorName) +
		   Kelvo_Cutscene_StringSize(m_xAnimationFlagActorName) + PayloadSize();
}

// Searches the cutscene's actors in order and returns the first match, so of two actors with the
// same name the lower index wins. Empty slots and unnamed actors are passed over. An empty name,
// no cutscene or no match gives null.
Kelvo_Cutscene_Actor* Kelvo_Cutscene_Event::FindActorNamed(const Kelvo_String& rxName) const
{
	if (rxName.IsEmpty() || !m_pxCutscene)
		return nullptr;
	for (int i = 0; i < m_pxCutscene->NumberOfActors; ++i)
	{
		Kelvo_Cutscene_Actor* pxActor = m_pxCutscene->Actors[i];
		if (pxActor && !pxActor->ActorName.IsEmpty() && pxActor->ActorName.Compare(rxName, true) == 0)
			return pxActor;
	}
	return nullptr;
}

// Reads the base fields in file order, taking those that the header's version includes; a field
// that is absent keeps the value the member already has. The kind's own payload follows. False
// means that the record could not be read in full, and fields read up to then stay changed.
bool Kelvo_Cutscene_Event::LoadFromChunk(const Kelvo_Chunk_CutsceneEvent* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	const s32 iVersion = pxHeader->Version;
	rxIn.String(m_xTargetActorName);
	if (iVersion >= 4)
		m_iParentEventIndex = rxIn.S32();
	// A version 7 record goes straight from the parent index to its payload, while a version 8
	// record has the flag actor's name and the flag in between.
	if (iVersion >= 8)
	{
		rxIn.String(m_xAnimationFlagActorName);
		m_iAnimationFlag = rxIn.S32();
	}
	if (iVersion >= 10)
		m_uEventFlags = rxIn.U32();
	if (iVersion >= 11)
		m_iEnableID = rxIn.S32();
	// Checked before the lookups, so that a name cut short is not searched for.
	if (!rxIn.Ok())
		return false;
	// The lookup happens now, so the cutscene's actors must be in place before its events are
	// loaded. A name that matches none leaves the pointer null, and the name itself is kept for
	// writing.
	if (!m_xTargetActorName.IsEmpty())
		m_pxTargetActor = FindActorNamed(m_xTargetActorName);
	if (!m_xAnimationFlagActorName.IsEmpty())
		m_pxAnimationFlagActor = FindActorNamed(m_xAnimationFlagActorName);
	// The byte count came in with version 9 but stands after the fields of versions 10 and 11, so
	// these tests follow the file's order and not the version order. A version 9 record has the
	// count directly after the animation flag.
	if (iVersion >= 9)
	{
		const u32 uExtraBytes = rxIn.U32();
		// The count comes from the file, so it is checked against the data before anything is
		// skipped.
		if (!rxIn.Fits(uExtraBytes, 1))
			return false;
		rxIn.Skip(uExtraBytes);
	}
	// The reader is asked again at the end, which also covers a payload loader that does not
	// report a failed read itself.
	return LoadPayload(iVersion, rxIn) && rxIn.Ok();
}

// Writes the newest layout with no version tests, so the record reads back correctly under a
// header version of 11 or more. The order must stay that of LoadFromChunk.
void Kelvo_Cutscene_Event::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(m_xTargetActorName);
	rxOut.S32(m_iParentEventIndex);
	rxOut.String(m_xAnimationFlagActorName);
	rxOut.S32(m_iAnimationFlag);
	rxOut.U32(m_uEventFlags);
	rxOut.S32(m_iEnableID);
	// The extra byte count: with 0 the loader skips nothing and goes straight on to the payload.
	rxOut.U32(0);
	WritePayload(rxOut);
}

// Writes the record without the chunk header, although GetChunkSize includes that header. The
// buffer needs room for the rest of that size, as no length is passed here.
void Kelvo_Cutscene_Event::SaveToChunk(char*& rpcCursor) const
{
	Kelvo_Cutscene_BufferWriter xOut(rpcCursor);
	WriteRecord(xOut);
}

// Shares WriteRecord with SaveToChunk, so a change to the field order reaches both outputs.
void Kelvo_Cutscene_Event::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_Cutscene_StreamWriter xOut(rxStream);
	WriteRecord(xOut);
}

// Five values of 4 bytes, as written by WritePayload; the shorter and the named layouts of older
// versions are not counted, since they are read but not written.
u32 Kelvo_Cutscene_Event_AnimationChange::PayloadSize() { return 20; }

// Records before version 5 name the animation and its file: both are added to the cutscene's lists
// (even when listed already) and the event keeps the animation's index.
bool Kelvo_Cutscene_Event_AnimationChange::LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_iAnimationFlags = rxIn.S32();
	if (iVersion >= 5)
	{
		m_fTweenDuration = rxIn.F32();
		m_iAnimationIndex = rxIn.S32();
		// Versions 5 and 6 end after the index, so the start and end timers keep their present
		// values.
		if (iVersion >= 7)
		{
			m_fStartTimer = rxIn.F32();
			m_fEndTimer = rxIn.F32();
		}
		return rxIn.Ok();
	}
	// Version 1 has the name alone, version 2 adds the tween duration, and versions 3 and 4 add
	// the file name as well.
	Kelvo_String xName, xFileName("");
	rxIn.String(xName);
	if (iVersion >= 2)
		m_fTweenDuration = rxIn.F32();
	if (iVersion >= 3)
		rxIn.String(xFileName);
	// Checked before the lists are touched, so a truncated record adds no entry to either.
	if (!rxIn.Ok())
		return false;
	if (!xName.IsEmpty() && m_pxCutscene)
	{
		// Both lists grow together, with an empty file name for versions 1 and 2, so that one
		// record does not shift the names against the files.
		m_iAnimationIndex = m_pxCutscene->AnimationNames.AppendName(xName);
		m_pxCutscene->AnimationFileNames.AppendName(xFileName);
	}
	return true;
}

void Kelvo_Cutscene_Event_AnimationChange::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.S32(m_iAnimationFlags);
	rxOut.F32(m_fTweenDuration);
	rxOut.S32(m_iAnimationIndex);
	rxOut.F32(m_fStartTimer);
	rxOut.F32(m_fEndTimer);
}

// The 20 bytes of the base animation record and two floats, 28 in total.
u32 Kelvo_Cutscene_Event_SecondaryAnimation::PayloadSize() { return Kelvo_Cutscene_Event_AnimationChange::PayloadSize() + 8; }

// The inherited fields come first in the record, whatever their version's layout, so the base must
// consume exactly its own bytes before the weight is read. If it fails, the weight and duration
// are left untouched.
bool Kelvo_Cutscene_Event_SecondaryAnimation::LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn)
{
	if (!Kelvo_Cutscene_Event_AnimationChange::LoadPayload(iVersion, rxIn))
		return false;
	m_fWeight = rxIn.F32();
	m_fDuration = rxIn.F32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_SecondaryAnimation::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	Kelvo_Cutscene_Event_AnimationChange::WritePayload(rxOut);
	rxOut.F32(m_fWeight);
	rxOut.F32(m_fDuration);
}

u32 Kelvo_Cutscene_Event_TimeScale::PayloadSize() { return 4; }

bool Kelvo_Cutscene_Event_TimeScale::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fTimeScale = rxIn.F32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_TimeScale::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const { rxOut.F32(m_fTimeScale); }

// Two floats: the start value is not stored, because Trigger works it out when the event fires.
u32 Kelvo_Cutscene_Event_FieldOfView::PayloadSize() { return 8; }

bool Kelvo_Cutscene_Event_FieldOfView::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fDuration = rxIn.F32();
	m_fFinalFOV = rxIn.F32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_FieldOfView::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.F32(m_fDuration);
	rxOut.F32(m_fFinalFOV);
}

u32 Kelvo_Cutscene_Event_Trigger::PayloadSize() { return 4; }

// The message block's two halves: the block, then a pad that is not read.
bool Kelvo_Cutscene_Event_Trigger::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_sMessageBlock = rxIn.U16();
	rxIn.U16();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_Trigger::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	// Puts the block in the word's upper half and zeros in the pad: 0x0123 is written as
	// 0x01230000. Bits above the lower 16 are shifted out, so a sign extension cannot reach the
	// pad.
	rxOut.U32(u32(m_sMessageBlock) << 16);
}

u32 Kelvo_Cutscene_Event_LoopBack::PayloadSize() { return 8; }

// Before version 6 there is no event index, so it keeps its default of -1 and the seconds decide
// the stretch.
bool Kelvo_Cutscene_Event_LoopBack::LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fNumSecondsToLoopBack = rxIn.F32();
	if (iVersion >= 6)
		m_iEventToLoopBackTo = rxIn.S32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_LoopBack::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	// Trigger replaces the seconds when it finds a target event, so a record written after a
	// firing holds the computed distance.
	rxOut.F32(m_fNumSecondsToLoopBack);
	rxOut.S32(m_iEventToLoopBackTo);
}

// One word, the attachment's ID; the actor it concerns is named in the base part.
u32 Kelvo_Cutscene_Event_Attachment::PayloadSize() { return 4; }

bool Kelvo_Cutscene_Event_Attachment::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_uAttachmentID = rxIn.U32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_Attachment::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const { rxOut.U32(m_uAttachmentID); }

// Entries of type 0 do nothing and are not written.
u32 Kelvo_Cutscene_Event_AttachmentControl::PayloadSize()
{
	// Starts with the count word and adds 8 bytes for an entry that will be written: three
	// entries, one of them of type 0, give 4 + 16 = 20.
	u32 uSize = 4;
	for (const auto& rxEntry : m_pxAttachments)
		uSize += rxEntry.m_uType != 0 ? 8 : 0;
	return uSize;
}

bool Kelvo_Cutscene_Event_AttachmentControl::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	const u32 uCount = rxIn.U32();
	// The count is checked at 8 bytes an entry before the resize, so a damaged count cannot ask
	// for a huge allocation.
	if (!rxIn.Ok() || !rxIn.Fits(uCount, 8))
		return false;
	// Sets the list to the record's length, and the loop then overwrites both fields of each
	// entry. Entries of type 0 are kept in memory here.
	m_pxAttachments.resize(uCount);
	for (auto& rxEntry : m_pxAttachments)
	{
		rxEntry.m_uID = rxIn.U32();
		rxEntry.m_uType = rxIn.U32();
	}
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_AttachmentControl::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	// The count precedes the entries, so they have to be counted in a pass of their own. The type
	// test must be the same here, in the loop below and in PayloadSize, or the count and the chunk
	// size would no longer match the data.
	u32 uWritten = 0;
	for (const auto& rxEntry : m_pxAttachments)
		uWritten += rxEntry.m_uType != 0 ? 1 : 0;
	rxOut.U32(uWritten);
	for (const auto& rxEntry : m_pxAttachments)
	{
		if (rxEntry.m_uType == 0)
			continue;
		rxOut.U32(rxEntry.m_uID);
		rxOut.U32(rxEntry.m_uType);
	}
}

// Two vectors of 12 bytes, the tile hash, five floats and four colours of 16 bytes: 24 + 4 + 20 +
// 64.
u32 Kelvo_Cutscene_Event_Beam::PayloadSize() { return 112; }

// Fills the parameters straight from the record. The template's decay rate and tile handle are not
// in it: Trigger derives them from the duration and the tile hash.
bool Kelvo_Cutscene_Event_Beam::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	Kelvo_Beam_Template& rxTemplate = m_xParam.m_xTemplate;
	m_xParam.m_xInitialPosition = rxIn.Vector();
	m_xParam.m_xEndPosition = rxIn.Vector();
	rxTemplate.uTileHashID = rxIn.U32();
	rxTemplate.fInitialRadius = rxIn.F32();
	rxTemplate.fEndRadius = rxIn.F32();
	rxTemplate.fNearSpeed = rxIn.F32();
	rxTemplate.fFarSpeed = rxIn.F32();
	m_xParam.m_fDuration = rxIn.F32();
	ReadColour(rxIn, rxTemplate.xInitialNearColour);
	ReadColour(rxIn, rxTemplate.xInitialFarColour);
	ReadColour(rxIn, rxTemplate.xEndNearColour);
	ReadColour(rxIn, rxTemplate.xEndFarColour);
	return rxIn.Ok();
}

// Keeps LoadPayload's order, in which the duration stands between the far speed and the colours
// although it belongs to the parameters and not to the template.
void Kelvo_Cutscene_Event_Beam::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	const Kelvo_Beam_Template& rxTemplate = m_xParam.m_xTemplate;
	rxOut.Vector(m_xParam.m_xInitialPosition);
	rxOut.Vector(m_xParam.m_xEndPosition);
	rxOut.U32(rxTemplate.uTileHashID);
	rxOut.F32(rxTemplate.fInitialRadius);
	rxOut.F32(rxTemplate.fEndRadius);
	rxOut.F32(rxTemplate.fNearSpeed);
	rxOut.F32(rxTemplate.fFarSpeed);
	rxOut.F32(m_xParam.m_fDuration);
	WriteColour(rxOut, rxTemplate.xInitialNearColour);
	WriteColour(rxOut, rxTemplate.xInitialFarColour);
	WriteColour(rxOut, rxTemplate.xEndNearColour);
	WriteColour(rxOut, rxTemplate.xEndFarColour);
}

u32 Kelvo_Cutscene_Event_Fade::PayloadSize() { return 20; }

// The channels are taken as they are, even outside 0 to 1, and written back unchanged; Colour
// clamps them when the fade starts.
bool Kelvo_Cutscene_Event_Fade::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fRed = rxIn.F32();
	m_fGreen = rxIn.F32();
	m_fBlue = rxIn.F32();
	m_fDuration = rxIn.F32();
	m_uFlags = rxIn.U32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_Fade::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.F32(m_fRed);
	rxOut.F32(m_fGreen);
	rxOut.F32(m_fBlue);
	rxOut.F32(m_fDuration);
	rxOut.U32(m_uFlags);
}

// Two floats: the settings saved by Initialise belong to the running cutscene and are not stored.
u32 Kelvo_Cutscene_Event_DepthOfField::PayloadSize() { return 8; }

bool Kelvo_Cutscene_Event_DepthOfField::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fDistInFront = rxIn.F32();
	m_fDistBehind = rxIn.F32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_DepthOfField::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.F32(m_fDistInFront);
	rxOut.F32(m_fDistBehind);
}

// Three words: sequence, speed and flags, in that order in both directions.
u32 Kelvo_Cutscene_Event_TextureAnimation::PayloadSize() { return 12; }

bool Kelvo_Cutscene_Event_TextureAnimation::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_iSequence = rxIn.S32();
	m_fSpeed = rxIn.F32();
	m_uTextureAnimFlags = rxIn.U32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_TextureAnimation::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.S32(m_iSequence);
	rxOut.F32(m_fSpeed);
	rxOut.U32(m_uTextureAnimFlags);
}

// A text hash and a duration; the record does not hold the text itself.
u32 Kelvo_Cutscene_Event_Subtitle::PayloadSize() { return 8; }

bool Kelvo_Cutscene_Event_Subtitle::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_uTextHash = rxIn.U32();
	m_fDuration = rxIn.F32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Event_Subtitle::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.U32(m_uTextHash);
	rxOut.F32(m_fDuration);
}

// The size follows the current name, so changing the name after the chunk was measured makes that
// size stale.
u32 Kelvo_Cutscene_Event_Sound::PayloadSize() { return Kelvo_Cutscene_StringSize(m_xSoundName); }

bool Kelvo_Cutscene_Event_Sound::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn) { return rxIn.String(m_xSoundName); }

void Kelvo_Cutscene_Event_Sound::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const { rxOut.String(m_xSoundName); }

u32 Kelvo_Cutscene_Event_ChangeCameraTarget::PayloadSize() { return Kelvo_Cutscene_StringSize(m_xCameraTargetName); }

// Keeps the name without looking up its actor; Trigger passes it to the camera when the event
// fires.
bool Kelvo_Cutscene_Event_ChangeCameraTarget::LoadPayload(int, Kelvo_Cutscene_ChunkReader& rxIn)
{
	return rxIn.String(m_xCameraTargetName);
}

void Kelvo_Cutscene_Event_ChangeCameraTarget::WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(m_xCameraTargetName);
}
