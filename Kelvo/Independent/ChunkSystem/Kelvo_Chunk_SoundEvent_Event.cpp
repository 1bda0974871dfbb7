/*
 * Builds a sound event from its chunk in two stages. ReadRecord first copies the body into a plain
 * EventRecord and checks it, so a malformed chunk is refused before the store is touched. Process
 * then resolves the items, makes the event, fills it and sets its type, and discards it if a step
 * fails. Items and the mixer channel are looked up by hash at that moment, so the samples, events
 * and channels an event uses have to be loaded before it.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SoundEvent_Event.h"

#include <new>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_VariableParams.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SoundEvent_Event, KELVO_CHUNK_SOUNDEVENT_EVENT);

namespace
{
constexpr s32 kiLastVersion = 4;
constexpr u32 kuMasterHash = 0xBF8D2A62; // "Master": no channel
constexpr u32 kuItemBytes = 8;

// The chunk as read, before anything is made.
struct EventRecord
{
	char m_acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	f32 m_afRanges[9]; // volume, pitch and delay ranges, pan, fade, priority
	s32 m_iPlaybackType;
	bool m_bEventLooping, m_bEnvironmentalEffects, m_bPanOverride, m_bEndlessPlayback;
	s32 m_i3dType;
	f32 m_fInnerRadius, m_fOuterRadius;
	std::vector<std::pair<u32, s32>> m_axItems; // name hash, kind
	Kelvo_Sound_VariableParams m_xVariable;
	char m_acChannel[Kelvo_SoundChunk_Cursor::kuNameSize];
};

// Reads the fields strictly in file order; none carries a tag or an offset, so a field read or
// left out wrongly shifts those behind it. The cursor keeps its failure, so one test near the end
// covers the reads before it.
bool ReadRecord(Kelvo_SoundChunk_Cursor& x, s32 iVersion, EventRecord& r)
{
	x.ReadName(r.m_acName);
	for (f32& rf : r.m_afRanges)
		rf = x.ReadF32();
	r.m_iPlaybackType = x.ReadS32();
	r.m_bEventLooping = x.ReadBool();
	r.m_bEnvironmentalEffects = x.ReadBool();
	r.m_bPanOverride = x.ReadBool();
	// The version is tested first so that, for version 0, no byte is consumed: that body has none
	// here, and reading one would misplace the 3D type and what follows.
	r.m_bEndlessPlayback = iVersion >= 1 && x.ReadBool();
	r.m_i3dType = x.ReadS32();
	r.m_fInnerRadius = x.ReadF32();
	r.m_fOuterRadius = x.ReadF32();
	const u32 uItems = x.ReadU32();
	// Bounds the count before the list grows. Three items need 24 bytes; 0x20000000 items would
	// need 2^32, which 32-bit arithmetic would turn into 0 and let through.
	if (x.Ok() && u64(uItems) * kuItemBytes > x.Remaining())
		return x.Refuse("its %u items run past the body", uItems);
	for (u32 i = 0; i < uItems && x.Ok(); ++i)
	{
		const u32 uHash = x.ReadU32();
		r.m_axItems.push_back({uHash, x.ReadS32()});
	}
	// The six floats are in the body only for this playback type. The type has not been
	// range-checked yet, but here it is only compared.
	if (r.m_iPlaybackType == KELVO_PT_VARIABLE)
	{
		Kelvo_Sound_VariableParams& v = r.m_xVariable;
		for (f32* pf : {&v.m_fMinInterval, &v.m_fMaxInterval, &v.m_fMinVolumeChangeTime, &v.m_fMaxVolumeChangeTime,
						&v.m_fMinPitchChangeTime, &v.m_fMaxPitchChangeTime})
			*pf = x.ReadF32();
	}
	x.ReadName(r.m_acChannel);
	// What follows the channel name is read and dropped, so that the test below also covers the
	// fields a version must have: one bool up to version 1, a second from 2 and a third string
	// from 3.
	x.SkipString();
	x.SkipString();
	x.ReadBool();
	if (iVersion >= 2)
		x.ReadBool();
	if (iVersion >= 3)
		x.SkipString();
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	// The range tests come after the cut-short test, so a truncated body is reported as such and
	// not by a type it never held. They also guard the enum casts made later in Fill and Process.
	if (r.m_iPlaybackType < 0 || r.m_iPlaybackType >= KELVO_NUM_PLAYBACK_TYPES)
		return x.Refuse("playback type %d is out of range", r.m_iPlaybackType);
	if (r.m_i3dType < 0 || r.m_i3dType >= KELVO_NUM_3DSOUND_TYPES)
		return x.Refuse("3D type %d is out of range", r.m_i3dType);
	return true;
}

// The items found in the store, in file order; the others are dropped.
std::vector<const Kelvo_Sound_Playable*> ResolveItems(const EventRecord& r)
{
	const Kelvo_Sound_Event_Handler& rxStore = Kelvo_Sound_Event_Storage::s_xHandler;
	std::vector<const Kelvo_Sound_Playable*> apxItems;
	for (const auto& [uHash, iKind] : r.m_axItems)
	{
		// Any kind other than a sample is looked up as an event. The cast gives both arms the
		// common base type, since a sample pointer and an event pointer do not convert to each
		// other.
		const Kelvo_Sound_Playable* pxItem = iKind == KELVO_SOUND_PLAYABLE_SAMPLE
												 ? static_cast<const Kelvo_Sound_Playable*>(rxStore.FindSample(uHash))
												 : rxStore.FindEvent(uHash);
		if (pxItem)
			apxItems.push_back(pxItem);
	}
	return apxItems;
}

void Fill(Kelvo_Sound_Event& e, const EventRecord& r)
{
	const f32* af = r.m_afRanges;
	e.m_fMinVol = af[0], e.m_fMaxVol = af[1];
	e.m_fMinPitch = af[2], e.m_fMaxPitch = af[3];
	e.m_fMinDelay = af[4], e.m_fMaxDelay = af[5];
	e.m_xSurroundPan.m_fPan = af[6], e.m_xSurroundPan.m_fFade = af[7];
	e.m_fPriority = af[8];
	e.m_bEventLooping = r.m_bEventLooping;
	e.m_bEnvironmentalEffects = r.m_bEnvironmentalEffects;
	e.m_bPanOverride = r.m_bPanOverride;
	e.m_bEndlessPlayback = r.m_bEndlessPlayback;
	e.m_e3dSoundType = KELVO_3DSOUND_TYPE(r.m_i3dType);
	e.m_fInnerRadius = r.m_fInnerRadius;
	e.m_fOuterRadius = r.m_fOuterRadius;
	const u32 uChannelHash = Kelvo_GetHashID(r.m_acChannel);
	// An event on "Master" keeps the channel pointer its constructor gave it.
	if (uChannelHash != kuMasterHash)
		e.m_pxMixingChannel = Kelvo_Sound_Mixer_System::FindChannelInternal(uChannelHash);
}
} // namespace

// The type is set to one-by-one and then to the file's once the list is whole, so that a CD-player
// event's shuffle order covers its final list; the variable block is read into the parameters that
// setting the type made.
bool Kelvo_Chunk_SoundEvent_Event::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SDEV");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	EventRecord r;
	if (!ReadRecord(x, iVersion, r))
		return false;
	Kelvo_Sound_Event_Handler& rxStore = Kelvo_Sound_Event_Storage::s_xHandler;
	// Tested before construction, because the new event is expected in the store as soon as it is
	// made. Resolving the items before that too means an event that lists itself loses that item.
	if (rxStore.FindEvent(Kelvo_GetHashID(r.m_acName)))
		return x.Refuse("an event named \"%s\" is loaded already", r.m_acName);
	const std::vector<const Kelvo_Sound_Playable*> apxItems = ResolveItems(r);
	Kelvo_Sound_Event* pxEvent = new (std::nothrow) Kelvo_Sound_Event(r.m_acName);
	// The lookup confirms that the store holds this very event under its hash. The order matters:
	// a null event stops the chain before it is used.
	bool bMade = pxEvent && rxStore.FindEvent(pxEvent->m_uHashID) == pxEvent &&
				 pxEvent->m_xPlayableList.Allocate(u32(apxItems.size()));
	if (bMade)
	{
		for (u32 i = 0; i < apxItems.size(); ++i)
			pxEvent->m_xPlayableList[i] = apxItems[i];
		Fill(*pxEvent, r);
		pxEvent->SetPlaybackType(KELVO_PT_ONEBYONE);
		pxEvent->SetPlaybackType(KELVO_SOUND_PLAYBACK_TYPE(r.m_iPlaybackType));
		bMade = pxEvent->HasWhatItsTypeNeeds();
	}
	if (!bMade)
	{
		// pxEvent is null here when its allocation failed, so DiscardEvent has to accept null.
		rxStore.DiscardEvent(pxEvent);
		return x.Refuse("no memory for the event \"%s\"", r.m_acName);
	}
	if (Kelvo_Sound_VariableParams* pxVariable = pxEvent->GetVariableParams())
		*pxVariable = r.m_xVariable;
	return true;
}
