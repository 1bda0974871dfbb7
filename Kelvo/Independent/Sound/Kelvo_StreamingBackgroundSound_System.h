#pragma once
// The level's streamed background ambience: long looping streams chosen by where camera 0 is. Zones
// (from the level's SBSN chunk, searched through a box tree) play at their weight, and a default
// ambience fills what the zones leave; at most two streams play at once, blended by their weights and
// faded in over half a second. Ambience shares the stream handles with music and makes way for it:
// with flag bit 0 it fades out whenever music starts and stays silent while music plays. Cutscene
// sound tracks and disabled emitters silence it.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound.h"

class Kelvo_AABB_Tree;

struct Kelvo_DefaultStreamingBackgroundSound
{
	Kelvo_String m_xFilename; // empty: no default ambience
	u32 m_uFilenameHash = 0;
	f32 m_fVolume = 1.0f;
	u32 m_uMixer = 0;
};

class Kelvo_StreamingBackgroundSound_System
{
public:
	// A playing ambience: m_iIndex -1 free, -2 the default ambience, else a zone.
	struct ActiveBackgroundSound
	{
		s32 m_iIndex = -1;
		u32 m_uFilenameHash = 0;
		u32 m_uMixer = 0;
		s32 m_iSoundHandle = -1;
		f32 m_fVolume = 0.0f;
		f32 m_fFadeInTimer = 0.0f;
	};
	// A candidate of a zone search.
	struct FoundBackgroundSound
	{
		s32 m_iIndex = -1;
		f32 m_fWeight = 0.0f;
		u32 m_uFilenameHash = 0;
	};

	static constexpr s32 kiDefaultIndex = -2;
	static constexpr u32 kuFlagStopForMusic = 1u << 0;
	static constexpr f32 kfFadeTime = 0.5f;
	static constexpr f32 kfRetestTime = 0.25f;
	// The mixer channel of ambience that names none.
	static constexpr u32 kuDefaultMixerHash = 613406402u;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	static void Update();
	// Frees both slots and ends any fade-out.
	static void StopAll();
	// Music is about to take a stream: ambience frees a stream when music would find none, and with
	// flag bit 0 fades out. Whether the music fades in changes nothing.
	static void NotifyMusicStarting(bool bFading);
	static const char* Platform_ConvertFilename(const char* szFilename) { return szFilename; }

	// The zone search at the test position: the two heaviest candidates (one per file), played.
	static void TestVolumeTree();
	static void PlaySound(s32 iIndex);

	// Takes the zones read from a chunk (the tree over them with them, or null with none).
	static void SetZones(Kelvo_StreamingBackgroundSound* pxSounds, s32 iSounds, Kelvo_AABB_Tree* pxTree);
	static void FreeZones();

	static Kelvo_StreamingBackgroundSound* s_pxSounds;
	static s32 s_iNumberOfSounds;
	static Kelvo_DefaultStreamingBackgroundSound s_xDefaultSound;
	static Kelvo_AABB_Tree* s_pxVolumeTree;
	static u32 s_uFlags;
	static bool s_bFadeOut;
	static f32 s_fFadeTimer;
	static f32 s_fRetestTimer;
	static Kelvo_Vector_3 g_xTestPosition;
	static ActiveBackgroundSound g_axActiveSound[2];
	static FoundBackgroundSound g_axFoundSound[2];

private:
	static void FreeSlot(ActiveBackgroundSound& rxSlot);
	static void FreeSlots();
	static void Offer(u32 uZone);
	static bool OfferFromTree(u16 usZone);
	static f32 SlotVolume(s32 iSlot);
	static u32 FileHash(s32 iIndex);
};
