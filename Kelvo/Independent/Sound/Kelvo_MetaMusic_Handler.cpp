/*
 * Owns the level's track array and carries the music's place into and out of an in-game save. The
 * saved track index is checked against m_iNumberOfMusicTracks, so the tracks have to be made
 * before the save is read; with none made, a saved track falls outside the list and silence is
 * restored.
 */
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_Handler.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

Kelvo_MetaMusic* Kelvo_MetaMusic_Handler::Initialise(s32 iTracks)
{
	Free();
	if (iTracks <= 0)
		return nullptr;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_META_MUSIC);
	m_pxMusicTracks = new Kelvo_MetaMusic[size_t(iTracks)];
	Kelvo_ResourceAllocator::PopResource();
	m_iNumberOfMusicTracks = iTracks;
	return m_pxMusicTracks;
}

void Kelvo_MetaMusic_Handler::Free()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_META_MUSIC);
	delete[] m_pxMusicTracks;
	Kelvo_ResourceAllocator::PopResource();
	// Clearing the pointer lets Initialise, a caller and the destructor each free in turn: a
	// second delete[] then gets null, which does nothing.
	m_pxMusicTracks = nullptr;
	m_iNumberOfMusicTracks = 0;
}

void Kelvo_MetaMusic_Handler::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	const Kelvo_MetaMusic_QueueEntry xEntry = Kelvo_MetaMusic_System::GetStateToSave();
	rxStream << s32(0) << s32(xEntry.m_eState) << s32(xEntry.m_xTrackIndex.m_iTrack);
}

void Kelvo_MetaMusic_Handler::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) const
{
	Kelvo_MetaMusic_TrackIndex xTrack;
	s32 iState = KELVO_METAMUSIC_NOSTATE;
	if (rxCursor.Remaining() >= kuInGameStateBytes)
	{
		rxCursor.ReadS32();
		iState = rxCursor.ReadS32();
		xTrack.m_iTrack = rxCursor.ReadS32();
	}
	// Track -1 passes as "no track"; with 3 tracks, indices 0 to 2 pass and 3 resets both values.
	if (iState < KELVO_METAMUSIC_NOSTATE || iState >= KELVO_METAMUSIC_NUMSTATES || xTrack.m_iTrack < -1 ||
		xTrack.m_iTrack >= m_iNumberOfMusicTracks)
	{
		iState = KELVO_METAMUSIC_NOSTATE;
		xTrack.m_iTrack = -1;
	}
	Kelvo_MetaMusic_System::RestoreState(xTrack, Kelvo_MetaMusicState(iState));
}
