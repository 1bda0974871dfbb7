#pragma once
// The level's interactive music tracks (from its MMUS chunk), charged to the meta-music resource kind,
// and the in-game save's music state (MMUG): reserved word 0, the state, the track index.
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

class Kelvo_MetaMusic_Handler
{
public:
	static constexpr u32 kuInGameStateBytes = 12;

	Kelvo_MetaMusic_Handler() = default;
	~Kelvo_MetaMusic_Handler() { Free(); }
	Kelvo_MetaMusic_Handler(const Kelvo_MetaMusic_Handler&) = delete;
	Kelvo_MetaMusic_Handler& operator=(const Kelvo_MetaMusic_Handler&) = delete;

	// Frees any tracks held and makes iTracks empty ones (none for 0 or less); returns them.
	Kelvo_MetaMusic* Initialise(s32 iTracks);
	void Free();
	// The track of the index, or null outside the list.
	const Kelvo_MetaMusic* GetTrack(s32 iTrack) const
	{
		return iTrack >= 0 && iTrack < m_iNumberOfMusicTracks ? &m_pxMusicTracks[iTrack] : nullptr;
	}

	// The music's place for an in-game save: the newest queued entry, else the current one.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	// Queues the saved place to start at the music's next update; a body shorter than 12 bytes (a save
	// written before the music kept its place), a state outside -1 to 12 or a track outside the list
	// restores to silence.
	void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) const;

	s32 m_iNumberOfMusicTracks = 0;
	Kelvo_MetaMusic* m_pxMusicTracks = nullptr;
	u32 m_uZoneHashID = 0;
};
