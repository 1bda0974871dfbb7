/*
 * Loads a level's music tracks in two stages. Process checks the header, ReadTrack parses each
 * track into a TrackRecord held in a local vector, and only when all of them have passed does Fill
 * copy them into the array that the handler's Initialise returns. A refusal at any track therefore
 * leaves the handler untouched. The chunk version decides which fields are read and which take
 * defaults, so LeastTrackBytes and ReadTrack must agree on the layout.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_MetaMusic, KELVO_CHUNK_METAMUSIC);

namespace
{
constexpr s32 kiNewestVersion = 5;
// The four 4-byte words that ReadState takes.
constexpr u32 kuStateBytes = 16;

struct FileRecord
{
	char m_acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	f32 m_fVolume;
};

// A track as read, kept apart until the whole chunk has been checked.
struct TrackRecord
{
	char m_acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	u32 m_uNameHash;
	f32 m_afTempo[6]; // ambient, tension and action: beats per minute and loop beats
	f32 m_fDuration;
	f32 m_fVolume;
	u32 m_uFlags;
	s32 m_iIntroLoopState;
	Kelvo_MetaMusic_StateDefinition m_axStates[KELVO_METAMUSIC_NUMSTATES];
	std::vector<FileRecord> m_axFiles;
};

// The fewest bytes a track takes in the version: its fixed words, an empty name and no files.
u32 LeastTrackBytes(s32 iVersion)
{
	// In order: name, hash, duration and ambient pair, then the words that later versions add, the
	// states and the file count. Version 0 gives 20 + 11 * 16 + 4 = 200 bytes, version 5 gives 20
	// + 28 + 13 * 16 + 4 = 260. A field added to ReadTrack has to be added here too.
	return 4 + 4 + 4 + 8 + (iVersion >= 4 ? 16 : 0) + (iVersion >= 1 ? 4 : 0) + (iVersion >= 3 ? 4 : 0) +
		   (iVersion >= 5 ? 4 : 0) + (iVersion >= 2 ? 13 : 11) * kuStateBytes + 4;
}

Kelvo_MetaMusic_StateDefinition ReadState(Kelvo_SoundChunk_Cursor& x)
{
	Kelvo_MetaMusic_StateDefinition xState;
	xState.m_iFirstIndex = x.ReadS32();
	xState.m_iNumberOfFiles = x.ReadS32();
	xState.m_fFadeInTime = x.ReadF32();
	xState.m_fFadeOutTime = x.ReadF32();
	return xState;
}

// False (with the chunk refused) when the track cannot be kept.
bool ReadTrack(Kelvo_SoundChunk_Cursor& x, s32 iVersion, s32 iTrack, TrackRecord& r)
{
	x.ReadName(r.m_acName);
	r.m_uNameHash = x.ReadU32();
	r.m_fDuration = x.ReadF32();
	r.m_afTempo[0] = x.ReadF32();
	r.m_afTempo[1] = x.ReadF32();
	// Before version 4 the even entries copy the ambient beats per minute in entry 0 and the odd
	// ones the ambient loop beats in entry 1, so both must be read before this loop.
	for (u32 i = 2; i < 6; ++i)
		r.m_afTempo[i] = iVersion >= 4 ? x.ReadF32() : r.m_afTempo[i % 2];
	r.m_fVolume = iVersion >= 1 ? x.ReadF32() : 1.0f;
	r.m_uFlags = iVersion >= 3 ? x.ReadU32() : 0;
	r.m_iIntroLoopState = iVersion >= 5 ? x.ReadS32() : KELVO_METAMUSIC_AMBIENT;
	for (s32 s = 0; s < KELVO_METAMUSIC_NUMSTATES; ++s)
	{
		// A copied state takes no bytes from the chunk. The copy relies on the ambient outro
		// having a lower index than the other two outros, so that it is already filled.
		const bool bOutroCopy = iVersion < 2 && (s == KELVO_METAMUSIC_TENSIONOUTRO || s == KELVO_METAMUSIC_ACTIONOUTRO);
		r.m_axStates[s] = bOutroCopy ? r.m_axStates[KELVO_METAMUSIC_AMBIENTOUTRO] : ReadState(x);
	}
	const s32 iFiles = x.ReadS32();
	const u32 uLeastFileBytes = 4 + (iVersion >= 1 ? 4 : 0);
	// Tested before the values are used, so that a short chunk is reported as such and not as a
	// bad count or state.
	if (!x.Ok())
		return x.Refuse("track %d is cut short", iTrack);
	// The product is taken in 64 bits so that a huge count cannot wrap. From version 1 a file
	// takes at least 8 bytes, so 10 files need 80 bytes left. This also bounds the resize below.
	if (iFiles < 0 || u64(iFiles) * uLeastFileBytes > x.Remaining())
		return x.Refuse("track %d's %d files are negative or run past the chunk", iTrack, iFiles);
	// Fill casts this number to the state enum without another test.
	if (!Kelvo_MetaMusic_IsLoopState(r.m_iIntroLoopState))
		return x.Refuse("track %d's intro loop state %d is not a loop", iTrack, r.m_iIntroLoopState);
	for (s32 s = 0; s < KELVO_METAMUSIC_NUMSTATES; ++s)
	{
		const Kelvo_MetaMusic_StateDefinition& rxState = r.m_axStates[s];
		// A state without files may hold any first index. Otherwise the range must lie in the
		// track's list: first index 3 with 2 files needs a list of at least 5. The 64-bit sum
		// keeps a large first index from overflowing.
		if (rxState.m_iNumberOfFiles < 0 ||
			(rxState.m_iNumberOfFiles > 0 &&
			 (rxState.m_iFirstIndex < 0 || s64(rxState.m_iFirstIndex) + rxState.m_iNumberOfFiles > iFiles)))
			return x.Refuse("track %d's state %d names files %d (%d of them) outside its %d", iTrack, s,
							rxState.m_iFirstIndex, rxState.m_iNumberOfFiles, iFiles);
	}
	r.m_axFiles.resize(size_t(iFiles));
	for (FileRecord& rxFile : r.m_axFiles)
	{
		x.ReadName(rxFile.m_acName);
		rxFile.m_fVolume = iVersion >= 1 ? x.ReadF32() : 1.0f;
	}
	return x.Ok() || x.Refuse("track %d's files are cut short", iTrack);
}

void Fill(Kelvo_MetaMusic& rxTrack, const TrackRecord& r)
{
	rxTrack.m_xName = r.m_acName;
	rxTrack.m_uNameHash = r.m_uNameHash;
	rxTrack.m_fDuration = r.m_fDuration;
	rxTrack.m_fAmbientBeatsPerMinute = r.m_afTempo[0];
	rxTrack.m_fAmbientLoopBeats = r.m_afTempo[1];
	rxTrack.m_fTensionBeatsPerMinute = r.m_afTempo[2];
	rxTrack.m_fTensionLoopBeats = r.m_afTempo[3];
	rxTrack.m_fActionBeatsPerMinute = r.m_afTempo[4];
	rxTrack.m_fActionLoopBeats = r.m_afTempo[5];
	rxTrack.m_fVolume = r.m_fVolume;
	rxTrack.m_uFlags = r.m_uFlags;
	rxTrack.m_eIntroLoopState = Kelvo_MetaMusicState(r.m_iIntroLoopState);
	for (s32 s = 0; s < KELVO_METAMUSIC_NUMSTATES; ++s)
		rxTrack.m_axStates[s] = r.m_axStates[s];
	rxTrack.m_iNumberOfFiles = s32(r.m_axFiles.size());
	// The track holds a plain pointer to this array, or null when it has no files. It is allocated
	// while Process has the music resource pushed.
	rxTrack.m_pxFiles = r.m_axFiles.empty() ? nullptr : new Kelvo_MetaMusic_File[r.m_axFiles.size()];
	for (size_t i = 0; i < r.m_axFiles.size(); ++i)
	{
		rxTrack.m_pxFiles[i].m_xFilename = r.m_axFiles[i].m_acName;
		rxTrack.m_pxFiles[i].m_fVolume = r.m_axFiles[i].m_fVolume;
	}
}
} // namespace

bool Kelvo_Chunk_MetaMusic::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "MMUS");
	Kelvo_MetaMusic_Handler& rxHandler = Kelvo_MetaMusic_System::s_xHandler;
	if (rxHandler.m_iNumberOfMusicTracks > 0)
		return x.Refuse("the level's music tracks are loaded already");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiNewestVersion)
		return x.Refuse("version %d is not read", iVersion);
	const s32 iTracks = m_iNumberOfMusicTracks;
	// The version has to be checked first, since the least track size depends on it. Bounding the
	// count by the bytes left also bounds the vector allocated next.
	if (!x.Ok() || iTracks < 0 || u64(iTracks) * LeastTrackBytes(iVersion) > x.Remaining())
		return x.Refuse("its %d tracks are negative or run past the chunk", iTracks);
	std::vector<TrackRecord> axTracks(static_cast<size_t>(iTracks));
	for (s32 i = 0; i < iTracks; ++i)
		if (!ReadTrack(x, iVersion, i, axTracks[size_t(i)]))
			return false;
	// Nothing from here on refuses the chunk, so the push is always matched by the pop below.
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_META_MUSIC);
	Kelvo_MetaMusic* pxTracks = rxHandler.Initialise(iTracks);
	for (s32 i = 0; i < iTracks; ++i)
		Fill(pxTracks[i], axTracks[size_t(i)]);
	Kelvo_ResourceAllocator::PopResource();
	return true;
}
