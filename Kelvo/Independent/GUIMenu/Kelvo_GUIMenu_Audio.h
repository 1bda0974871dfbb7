#pragma once
// The menus' interface sounds: five cue types, each mapped to a sound event by its name hash, filled
// from the menu audio chunk (UIAU) of "GUIMenu\GUIAudio.klvBE" and played by the pages, the command
// manager and the widgets when the user acts. The table lives for the whole program: a later UIAU
// chunk overwrites only the cues it covers.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;

enum Kelvo_GUIMenu_Audio_Type : u32
{
	KELVO_GUIMENU_AUDIO_NAVIGATE = 0,
	KELVO_GUIMENU_AUDIO_SELECT = 1,
	KELVO_GUIMENU_AUDIO_BACK = 2,
	KELVO_GUIMENU_AUDIO_CUE_3 = 3, // its hash is read and kept; nothing plays it
	KELVO_GUIMENU_AUDIO_BLOCKED = 4,
	KELVO_GUIMENU_AUDIO_NUM_TYPES = 5,
};

class Kelvo_GUIMenu_Audio
{
public:
	// Every cue silent (hash 0).
	static void Initialise();
	static void Shutdown() {}

	// The record: a count n, then n hashes; the first five go to the cues in order, the rest are read
	// and dropped. Cues beyond n keep their hashes. False when the record is cut short.
	static bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Plays the cue's sound event at the current camera, once, with no handle kept; nothing for a type
	// of 5 or more, a silent cue or a hash that names no sound event.
	static void Play(Kelvo_GUIMenu_Audio_Type eType);

	static u32 s_uSoundEventHash[KELVO_GUIMENU_AUDIO_NUM_TYPES];
};
