#pragma once
// A sound event: the named recipe by which the game asks for sound. It plays one or more items (samples
// or other events) by its playback type, with random ranges for volume, pitch and start delay, a 3D
// behaviour, an optional mixer channel and looping flags. It is known by the hash of its name (the name
// is not kept); making one files it in the event store under that hash. Its items are not its own: the
// store owns every event and sample.
//
// Random choices draw from the engine's shared generator, in the order the operations below give.
#include "Kelvo/Independent/Core/Kelvo_HeapArray.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Playable.h"
#include "Kelvo/Independent/Sound/Kelvo_SurroundPan.h"

class Kelvo_PrimeSearch;
class Kelvo_Sound_Mixer_Channel;
struct Kelvo_Sound_VariableParams;

enum KELVO_SOUND_PLAYBACK_TYPE : s32
{
	KELVO_PT_SIMULTANEOUS = 0,	 // the first four items at once
	KELVO_PT_ALLSEQUENTIAL = 1,	 // item 0, then each next one when the previous ends
	KELVO_PT_ONEBYONE = 2,		 // one item, the next in list order each time
	KELVO_PT_RANDOM = 3,		 // one item at random, repeats allowed
	KELVO_PT_CDPLAYERRANDOM = 4, // one item in a shuffled order that visits all before repeating
	KELVO_PT_VARIABLE = 5,		 // the first four items at once, volume and pitch varying at random
	KELVO_NUM_PLAYBACK_TYPES = 6,
};

enum KELVO_3DSOUND_TYPE : s32
{
	KELVO_SOUND_POINT = 0,
	KELVO_SOUND_SOLID = 1,
	KELVO_SOUND_NOPAN = 2,	  // positioned, not panned
	KELVO_SOUND_DIRECT = 3,	  // neither
	KELVO_SOUND_RANDOMPOS = 4, // not positioned, at a random forced pan and fade
	KELVO_NUM_3DSOUND_TYPES = 5,
};

enum KELVO_SOUND_PLAYABLE_TYPE : s32
{
	KELVO_SOUND_PLAYABLE_SAMPLE = 0,
	KELVO_SOUND_PLAYABLE_EVENT = 1,
};

class Kelvo_Sound_Event : public Kelvo_Sound_Playable
{
public:
	explicit Kelvo_Sound_Event(const char* szName);
	~Kelvo_Sound_Event() override;
	Kelvo_Sound_Event(const Kelvo_Sound_Event&) = delete;
	Kelvo_Sound_Event& operator=(const Kelvo_Sound_Event&) = delete;

	// Volume x a pick in [min, max] volume, pitch x a pick in [min, max] pitch, delay + a pick in [min,
	// max] delay (three draws); the pan override (averaged with a pan the parameters force already); the
	// channel when the parameters have none yet.
	void FillInPlayParams(Kelvo_Sound_PlayParams& rxParams) const override;
	bool IsMetaEvent() const override { return m_bIsMetaEvent; }
	bool IsSample() const override { return false; }

	// The next item by the playback type, recorded as the last played; none when the list is empty.
	const Kelvo_Sound_Playable* GetPlayableSound() const;
	// The item at the index, none past the end; the last played item is left alone.
	const Kelvo_Sound_Playable* GetPlayableSound(u32 uIndex) const;
	// Changes the type, making or freeing the shuffle order and the variable parameters it needs.
	void SetPlaybackType(KELVO_SOUND_PLAYBACK_TYPE eType);
	KELVO_SOUND_PLAYBACK_TYPE GetPlaybackType() const { return m_ePlaybackType; }
	const Kelvo_Sound_VariableParams* GetVariableParams() const { return m_pxVariableParams; }
	Kelvo_Sound_VariableParams* GetVariableParams() { return m_pxVariableParams; }
	// Whether both members can be: a shuffle order for a non-empty CD-player list, parameters for a
	// variable event. False only when memory ran out.
	bool HasWhatItsTypeNeeds() const;
	const Kelvo_PrimeSearch* GetPrimeSearch() const { return m_pxPrimeSearch; }

	Kelvo_HeapArray<const Kelvo_Sound_Playable*> m_xPlayableList;
	bool m_bIsMetaEvent = false;
	bool m_bEndlessPlayback = false; // never ends by itself: played only with a caller's handle
	mutable u32 m_uLastPlayedItem = 0;
	f32 m_fMinVol = 1.0f, m_fMaxVol = 1.0f;
	f32 m_fMinPitch = 1.0f, m_fMaxPitch = 1.0f;
	f32 m_fMinDelay = 0.0f, m_fMaxDelay = 0.0f;
	Kelvo_SurroundPan m_xSurroundPan;
	f32 m_fPriority = 1.0f; // kept with the event; nothing reads it
	const Kelvo_Sound_Mixer_Channel* m_pxMixingChannel = nullptr; // none: the master volume
	bool m_bEventLooping = false;		  // starts again when the whole event has finished
	bool m_bEnvironmentalEffects = true; // passed on when the sound is positioned
	bool m_bPanOverride = false;
	KELVO_3DSOUND_TYPE m_e3dSoundType = KELVO_SOUND_POINT;
	f32 m_fInnerRadius = 5.0f, m_fOuterRadius = 30.0f;
	u32 m_uHashID;
	u32 m_uMappingCount = 0; // entries of the store's event tree that point at it

private:
	u32 ChooseCDPlayerItem(u32 uCount) const;

	mutable Kelvo_PrimeSearch* m_pxPrimeSearch = nullptr;
	KELVO_SOUND_PLAYBACK_TYPE m_ePlaybackType = KELVO_PT_CDPLAYERRANDOM;
	Kelvo_Sound_VariableParams* m_pxVariableParams = nullptr;
};
