#pragma once
// The two stream slots: music, streamed ambience and cutscenes' sound play through them, each a movie
// player object whose movie has no pictures. Slot n serves stream handle n.
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

class Kelvo_Wii_Bink;

class Kelvo_Wii_StreamSound
{
public:
	static constexpr s32 kiNumStreams = 2;
	static constexpr u32 kuMaxPathBytes = 256; // the movie path, its end included

	static void Initialise();
	static void Shutdown();
	// Opens the slot's movie: the name with its extension replaced by (or, without one, given) ".bik"
	// and every '\' turned '/'. False when the path does not fit or the movie cannot be opened.
	static bool Create(s32 iSlot, const char* szFilename, SoundGroup eGroup);
	static void Play(s32 iSlot, bool bLooping);
	static void Stop(s32 iSlot);
	static void Release(s32 iSlot);
	static void Pause(s32 iSlot);
	static void Resume(s32 iSlot);
	static void SetVolume(s32 iSlot, f32 fVolume);
	static f32 GetLength(s32 iSlot);
	static f32 GetPosition(s32 iSlot);
	static bool IsFinished(s32 iSlot);
	// Once a frame, from the sound platform's update.
	static void Update();
	// A group's volume changed: each slot takes its group's.
	static void UpdateVolume();

	// The stream path of a name (tests): false when it does not fit kuMaxPathBytes.
	static bool MakePath(const char* szFilename, char* szPath);

	static Kelvo_Wii_Bink* s_axStreamingSounds;
};
