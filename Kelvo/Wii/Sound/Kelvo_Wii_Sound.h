#pragma once
// The sound platform's side of the loaded sample slots and the voices: what each slot holds (an ADPCM
// sample in memory, kept for the run or for the level, or a movie-backed sample known by its place in
// a resource file), the files of movie-backed samples by name, and whether each voice plays an ADPCM
// sample or a movie.
//
// A sample entry of a sound resource starts with a word that is the tag ("DSP" or "BIK" in its first
// three bytes), or 0: then padding runs to the next multiple of 32 bytes from the file's start, and the
// tag follows (at a multiple of 32 already, the tag is the next word). The entry's size counts from the
// tag. An entry that does not fit its chunk, with its padding, is refused with a line in the load log.
#include "Kelvo/Independent/Core/Kelvo_NameTree.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

enum Kelvo_Wii_Sound_LoadStatus : u32
{
	Kelvo_Wii_Sound_Not_Loaded = 0,
	Kelvo_Wii_Sound_Loaded_Perm = 1,
	Kelvo_Wii_Sound_Loaded_Temp = 2,
	Kelvo_Wii_Sound_DSP_Offset_Loaded = 3, // reserved: nothing loads it and it cannot play
	Kelvo_Wii_Sound_Bink_Offset_Loaded = 4,
};

struct Kelvo_Wii_Sound_File_Data
{
	u32 m_uOffset = 0; // of the movie in its resource file
	u32 m_uSize = 0;
	s32 m_iFileIndex = -1; // in g_xSoundFileTree
};

constexpr s32 kiWiiSoundSlots = 1536;
constexpr s32 kiWiiSoundVoices = 48;

extern Kelvo_Wii_Sound_LoadStatus g_axSoundLoadStatus[kiWiiSoundSlots];
extern Kelvo_Wii_Sound_File_Data g_axSoundFileData[kiWiiSoundSlots];
extern Kelvo_NameTree g_xSoundFileTree;
extern bool g_abActiveSoundTypes[kiWiiSoundVoices]; // true: an ADPCM voice; false: a movie voice
extern Kelvo_Wii_Bink g_axActiveBinks[kiWiiSoundVoices];
