#pragma once
// The sound mixer's service: the one mixer (made by the sound events' start-up), its channels and
// presets by name hash, the volume of a channel for the sounds that play on it, and the switch to a
// preset (the client message 40, the mixer data's "Default", every level reset). The channel volumes
// are computed only in frames in which something changed; the update says so, and the sound events
// then set their sounds' volumes again.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Sound_Mixer;
class Kelvo_Sound_Mixer_Channel;
class Kelvo_Sound_Mixer_Preset;

class Kelvo_Sound_Mixer_System
{
public:
	static constexpr u32 kuDefaultPresetHash = 0x5C13D641; // "Default"

	// An empty mixer (master volume 1.0), marked changed.
	static void Initialise();
	// True when the channel volumes were computed this frame.
	static bool Update();
	// Back to the preset "Default", at once; nothing without one.
	static void Reset();
	static void Shutdown();

	// Each channel the preset names and the mixer has is set to the preset's settings over the fade
	// time. False, and nothing changes, when there is no preset of that hash.
	static bool SetPreset(u32 uPresetHash, f32 fFadeTime);
	static Kelvo_Sound_Mixer_Channel* FindChannelInternal(u32 uHash);
	static Kelvo_Sound_Mixer_Preset* FindPreset(u32 uHash);
	// The channel's current volume; without a channel the master volume (1.0 without a mixer).
	static f32 GetMixerVolume(const Kelvo_Sound_Mixer_Channel* pxChannel);
	static bool IsIgnoreGameSpeedPitch(const Kelvo_Sound_Mixer_Channel* pxChannel);
	// Marks the mixer changed (a channel's setting moved).
	static void MarkChanged();

	static Kelvo_Sound_Mixer* s_pxInstance;
	// Set while shutting down: deleted channels and presets leave the trees being freed alone.
	static bool s_bShuttingDown;
};

extern Kelvo_TemplateHashTree<Kelvo_Sound_Mixer_Channel*> g_xMixerChannelTree;
extern Kelvo_TemplateHashTree<Kelvo_Sound_Mixer_Preset*> g_xMixerPresetTree;
