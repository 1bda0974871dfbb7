/*
 * Maps the menu cues to sound events through one static table, which the chunk reader fills and
 * Play looks up. Initialise clears the whole table, so it has to run before the reading.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

u32 Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_NUM_TYPES] = {};

void Kelvo_GUIMenu_Audio::Initialise()
{
	for (u32& ruHash : s_uSoundEventHash)
		ruHash = 0;
}

bool Kelvo_GUIMenu_Audio::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uCount = 0;
	rxStream >> uCount;
	// Surplus hashes are still read, which leaves the stream past the whole record, and a failed
	// read ends the loop however large the count.
	for (u32 i = 0; i < uCount && !rxStream.HasReadFailed(); ++i)
	{
		u32 uHash = 0;
		rxStream >> uHash;
		if (i < KELVO_GUIMENU_AUDIO_NUM_TYPES && !rxStream.HasReadFailed())
			s_uSoundEventHash[i] = uHash;
	}
	return !rxStream.HasReadFailed();
}

void Kelvo_GUIMenu_Audio::Play(Kelvo_GUIMenu_Audio_Type eType)
{
	if (eType >= KELVO_GUIMENU_AUDIO_NUM_TYPES || s_uSoundEventHash[eType] == 0)
		return;
	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	bool bEndless = false;
	// The lookup keeps a hash without an event from reaching PlayEvent.
	if (rxSounds.FindEvent(s_uSoundEventHash[eType], bEndless))
		rxSounds.PlayEvent(s_uSoundEventHash[eType], Kelvo_Camera::GetPosition(), 1.0f);
}
