/*
 * Sets up the sound mixer's channels and presets from one chunk. ReadRecord copies the body into
 * plain records, MakeChannels and MakePresets turn those into heap objects owned by a MadeMixer,
 * and Install hands them over to the mixer. Until Install runs, the mixer's own channel array and
 * master volume are untouched, and a failure on the way lets MadeMixer's destructor clear up. The
 * default preset is applied last.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SoundEvent_Mixer.h"

#include <new>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_ChannelPreset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Preset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SoundEvent_Mixer, KELVO_CHUNK_SOUNDEVENT_MIXER);

namespace
{
constexpr s32 kiLastVersion = 1;
// The fewest bytes a channel, a preset and a channel setting take: their strings empty (4 bytes each).
constexpr u32 kuSettingsBytes = 12 + 3; // three floats, three bools (and one more from version 1)
// Two strings and the settings: 4 + 4 + 15 = 23 bytes, or 24 from version 1, where ReadRecord adds
// uExtra.
constexpr u32 kuLeastChannelBytes = 4 + 4 + kuSettingsBytes;
// The name, the master volume and the count of channel settings.
constexpr u32 kuLeastPresetBytes = 4 + 4 + 4;
// The skipped string, the channel hash and the settings.
constexpr u32 kuLeastSettingBytes = 4 + 4 + kuSettingsBytes;

struct ChannelRecord
{
	std::string m_xName, m_xOutput;
	Kelvo_Sound_Mixer_Channel_Settings m_xSettings;
};
struct PresetRecord
{
	std::string m_xName;
	f32 m_fMasterVolume;
	std::vector<Kelvo_Sound_Mixer_ChannelPreset> m_axSettings;
};
struct MixerRecord
{
	f32 m_fMasterVolume;
	std::vector<ChannelRecord> m_axChannels;
	std::vector<PresetRecord> m_axPresets;
};

std::string ReadString(Kelvo_SoundChunk_Cursor& x)
{
	char acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	x.ReadName(acName);
	return acName;
}

// Used for channels and preset settings alike, so both share one layout. The version test stands
// before the last read so that a version 0 body gives up no byte for it.
Kelvo_Sound_Mixer_Channel_Settings ReadSettings(Kelvo_SoundChunk_Cursor& x, s32 iVersion)
{
	Kelvo_Sound_Mixer_Channel_Settings xSettings;
	xSettings.m_fVolume = x.ReadF32();
	xSettings.m_xSurroundPan.m_fPan = x.ReadF32();
	xSettings.m_xSurroundPan.m_fFade = x.ReadF32();
	xSettings.m_bPanOverride = x.ReadBool();
	xSettings.m_bMute = x.ReadBool();
	xSettings.m_bSolo = x.ReadBool();
	xSettings.m_bIgnoreGameSpeedPitch = iVersion >= 1 && x.ReadBool();
	return xSettings;
}

// Each count is checked against the bytes its records need at least before anything is kept for it.
bool ReadRecord(Kelvo_SoundChunk_Cursor& x, s32 iVersion, MixerRecord& r)
{
	const u32 uExtra = iVersion >= 1 ? 1 : 0;
	r.m_fMasterVolume = x.ReadF32();
	const u32 uChannels = x.ReadU32();
	// Two version 0 channels need at least 46 bytes. This is a lower bound, as names may be
	// longer, so the loop also stops once the cursor fails.
	if (x.Ok() && u64(uChannels) * (kuLeastChannelBytes + uExtra) > x.Remaining())
		return x.Refuse("its %u channels run past the body", uChannels);
	for (u32 i = 0; i < uChannels && x.Ok(); ++i)
	{
		ChannelRecord xChannel;
		xChannel.m_xName = ReadString(x);
		xChannel.m_xOutput = ReadString(x);
		xChannel.m_xSettings = ReadSettings(x, iVersion);
		r.m_axChannels.push_back(xChannel);
	}
	const u32 uPresets = x.ReadU32();
	// No uExtra here: a preset has no settings bools of its own, and its channel settings are
	// bounded by their own count below.
	if (x.Ok() && u64(uPresets) * kuLeastPresetBytes > x.Remaining())
		return x.Refuse("its %u presets run past the body", uPresets);
	for (u32 i = 0; i < uPresets && x.Ok(); ++i)
	{
		PresetRecord xPreset;
		xPreset.m_xName = ReadString(x);
		xPreset.m_fMasterVolume = x.ReadF32();
		const u32 uSettings = x.ReadU32();
		if (x.Ok() && u64(uSettings) * (kuLeastSettingBytes + uExtra) > x.Remaining())
			return x.Refuse("a preset's %u channel settings run past the body", uSettings);
		for (u32 j = 0; j < uSettings && x.Ok(); ++j)
		{
			// The string is stepped over; the hash behind it is what names the channel.
			x.SkipString();
			Kelvo_Sound_Mixer_ChannelPreset xSetting;
			xSetting.m_uChannelHashID = x.ReadU32();
			xSetting.m_xSettings = ReadSettings(x, iVersion);
			xPreset.m_axSettings.push_back(xSetting);
		}
		r.m_axPresets.push_back(std::move(xPreset));
	}
	return x.Ok() || x.Refuse("its body is cut short");
}

// Every channel and preset made, or none: a failed allocation deletes what was made.
struct MadeMixer
{
	Kelvo_HeapArray<Kelvo_Sound_Mixer_Channel*> m_xChannels;
	std::vector<Kelvo_Sound_Mixer_Preset*> m_apxPresets;

	// Runs on success too, when Install has to have emptied both lists. After a failure part way
	// through MakeChannels, the slots not yet filled are deleted as well, which is harmless only
	// if Allocate left them null.
	~MadeMixer()
	{
		for (u32 i = 0; i < m_xChannels.Size(); ++i)
			delete m_xChannels[i];
		for (Kelvo_Sound_Mixer_Preset* pxPreset : m_apxPresets)
			delete pxPreset;
	}
};

// A channel's output is looked up among the channels made before it (and itself).
bool MakeChannels(const MixerRecord& r, MadeMixer& rxMade)
{
	if (!rxMade.m_xChannels.Allocate(u32(r.m_axChannels.size())))
		return false;
	for (u32 i = 0; i < r.m_axChannels.size(); ++i)
	{
		Kelvo_Sound_Mixer_Channel* pxChannel = new (std::nothrow) Kelvo_Sound_Mixer_Channel(r.m_axChannels[i].m_xName.c_str());
		if (!pxChannel)
			return false;
		// Stored at once, so that the destructor finds the channel if a later allocation fails.
		rxMade.m_xChannels[i] = pxChannel;
		pxChannel->SetOutputMixerName(r.m_axChannels[i].m_xOutput.c_str());
	}
	return true;
}

// A preset whose name is taken already is not kept: the first stays.
bool MakePresets(const MixerRecord& r, MadeMixer& rxMade)
{
	for (const PresetRecord& rxRecord : r.m_axPresets)
	{
		Kelvo_Sound_Mixer_Preset* pxPreset = new (std::nothrow) Kelvo_Sound_Mixer_Preset(rxRecord.m_xName.c_str());
		if (!pxPreset)
			return false;
		// Listed before it is filled, so that the early returns below do not leak it.
		rxMade.m_apxPresets.push_back(pxPreset);
		pxPreset->m_fMasterVolume = rxRecord.m_fMasterVolume;
		if (!pxPreset->m_xChannelsArray.Allocate(u32(rxRecord.m_axSettings.size())))
			return false;
		for (u32 i = 0; i < rxRecord.m_axSettings.size(); ++i)
		{
			// The preset holds pointers, so each setting gets a heap copy that outlives the
			// record.
			pxPreset->m_xChannelsArray[i] = new (std::nothrow) Kelvo_Sound_Mixer_ChannelPreset(rxRecord.m_axSettings[i]);
			if (!pxPreset->m_xChannelsArray[i])
				return false;
		}
	}
	return true;
}

void Install(const MixerRecord& r, MadeMixer& rxMade, Kelvo_Sound_Mixer& rxMixer)
{
	// Channel i was made from record i, so one index serves both arrays. This has to come before
	// the handover, while rxMade still holds the channels.
	for (u32 i = 0; i < rxMade.m_xChannels.Size(); ++i)
		rxMade.m_xChannels[i]->Set(r.m_axChannels[i].m_xSettings, 0.0f);
	// The channels must leave rxMade here, or its destructor would delete them while the mixer
	// still points at them.
	rxMixer.m_xChannelsArray.TakeFrom(rxMade.m_xChannels);
	rxMixer.m_fMasterVolume = r.m_fMasterVolume;
	for (Kelvo_Sound_Mixer_Preset* pxPreset : rxMade.m_apxPresets)
	{
		// Of two presets with the same name, the lookup gives the first, so the second fails this
		// comparison and is deleted.
		if (Kelvo_Sound_Mixer_System::FindPreset(pxPreset->m_uHashID) != pxPreset)
			delete pxPreset;
	}
	// The pointers are now either kept elsewhere or already deleted; left in the list, they would
	// be deleted again by the destructor.
	rxMade.m_apxPresets.clear();
	rxMixer.m_bChanged = true;
}
} // namespace

bool Kelvo_Chunk_SoundEvent_Mixer::Process(int iFileHandle) const
{
	Kelvo_Sound_Mixer* pxMixer = Kelvo_Sound_Mixer_System::s_pxInstance;
	// Without a mixer, or with one that already has channels, the chunk is turned down before its
	// body is read and without a log line. A chunk with no channels leaves the array empty, so a
	// later one can still be taken.
	if (!pxMixer || pxMixer->m_xChannelsArray.Size() != 0)
		return false;
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SDMX");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	MixerRecord r;
	if (!ReadRecord(x, iVersion, r))
		return false;
	MadeMixer xMade;
	if (!MakeChannels(r, xMade) || !MakePresets(r, xMade))
		return x.Refuse("no memory for the mixer");
	Install(r, xMade, *pxMixer);
	// Applied after Install, once duplicate presets are gone and the mixer holds its channels.
	Kelvo_Sound_Mixer_System::SetPreset(Kelvo_Sound_Mixer_System::kuDefaultPresetHash, 0.0f);
	return true;
}
