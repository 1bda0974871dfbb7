#pragma once
// Writes the sound events' chunks as the engine reads them, field by field and version by version:
// samples (SDSM), events (SDEV), name mappings (SDMA), the mixer (SDMX), the level's phonons (SDPH),
// shape sounds (SHSN) and the obsolete emitter chunk (PHON). Fields the engine reads and drops are
// written as zeros and empty strings. The defaults of each record are the engine's own.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_SoundEventChunkWriter
{
public:
	struct Sample
	{
		std::string m_xName;
		u32 m_uSoundHash = 0; // the name hash of the loaded sound; 0 none
		f32 m_fPitch = 1.0f;
		f32 m_fVolume = 1.0f;
		f32 m_fUnusedVolume = 1.0f; // the fourth field, read and dropped
		bool m_bLooping = false;
		s32 m_iVersion = 3;
	};

	struct Item
	{
		u32 m_uHash;
		s32 m_iKind; // 0 a sample, anything else an event
	};

	struct Event
	{
		std::string m_xName;
		f32 m_fMinVol = 1.0f, m_fMaxVol = 1.0f, m_fMinPitch = 1.0f, m_fMaxPitch = 1.0f;
		f32 m_fMinDelay = 0.0f, m_fMaxDelay = 0.0f, m_fPan = 0.5f, m_fFade = 1.0f, m_fPriority = 1.0f;
		s32 m_iPlaybackType = 4; // CD-player random
		bool m_bEventLooping = false, m_bEnvironmentalEffects = true, m_bPanOverride = false;
		bool m_bEndlessPlayback = false; // written from version 1
		s32 m_i3dType = 0;
		f32 m_fInnerRadius = 5.0f, m_fOuterRadius = 30.0f;
		std::vector<Item> m_axItems;
		// Written only for the variable type (5): intervals, volume and pitch change times, min and max.
		f32 m_afVariable[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
		std::string m_xChannel = "Master";
		s32 m_iVersion = 4;
	};

	struct Settings
	{
		f32 m_fVolume = 1.0f, m_fPan = 0.5f, m_fFade = 1.0f;
		bool m_bPanOverride = false, m_bMute = false, m_bSolo = false;
		bool m_bIgnoreGameSpeedPitch = false; // written from version 1
	};

	struct Channel
	{
		std::string m_xName;
		std::string m_xOutput; // empty: none
		Settings m_xSettings;
	};

	struct ChannelSetting
	{
		std::string m_xChannel; // its hash is written
		Settings m_xSettings;
	};

	struct Preset
	{
		std::string m_xName;
		f32 m_fMasterVolume = 1.0f;
		std::vector<ChannelSetting> m_axSettings;
	};

	struct Mixer
	{
		f32 m_fMasterVolume = 1.0f;
		std::vector<Channel> m_axChannels;
		std::vector<Preset> m_axPresets;
		s32 m_iVersion = 1;
	};

	struct Phonon
	{
		u32 m_uGuid = 999; // 999 asks for one
		u32 m_uEventHash = 0;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		bool m_bUseOrient = false;
		f32 m_afOrient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
		f32 m_fInnerRadius = 5.0f, m_fOuterRadius = 30.0f;
		f32 m_afInnerCuboid[3] = {0.0f, 0.0f, 0.0f}, m_afOuterCuboid[3] = {0.0f, 0.0f, 0.0f};
		bool m_bUseCuboidFalloff = false, m_bStartsActive = true, m_bRetriggerable = false;
		bool m_bUseBoundingBox = false, m_bInvertBoundingBox = false;
		f32 m_afBoundingBox[6] = {}; // MinX, MaxX, MinY, MaxY, MinZ, MaxZ
		bool m_bUseRetriggerRadius = false;
		f32 m_fRetriggerRadius = 0.0f;
		bool m_bUseRetriggerBoundingBox = false;
		f32 m_afRetriggerBoundingBox[6] = {};
	};

	struct ShapeSounds
	{
		u32 m_uShapeHash;
		s32 m_iHitSound, m_iDestroyedSound;
	};

	static void WriteSample(Tool_ChunkWriter& rxOut, const Sample& rxSample);
	static void WriteEvent(Tool_ChunkWriter& rxOut, const Event& rxEvent);
	// The alias's name is written for its hash; the target by its hash.
	static void WriteMapping(Tool_ChunkWriter& rxOut, const std::string& xAlias, u32 uEventHash);
	static void WriteMixer(Tool_ChunkWriter& rxOut, const Mixer& rxMixer);
	// With bToolsData (header flag bit 0) each record ends with 8 zero bytes and the string szToolsName.
	static void WritePhonons(Tool_ChunkWriter& rxOut, const std::vector<Phonon>& axPhonons, bool bToolsData = false,
							 const char* szToolsName = "");
	static void WriteShapeSounds(Tool_ChunkWriter& rxOut, const std::vector<ShapeSounds>& axRecords);
	static void WriteObsoletePhonons(Tool_ChunkWriter& rxOut);

	// A name starting with the prefix whose hash is uHash: the name hash is linear in its characters, so
	// a suffix of up to eight letters and digits can be solved for. Empty when none is found.
	static std::string NameWithHash(const std::string& xPrefix, u32 uHash);
};
