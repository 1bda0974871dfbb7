// The sound event kinds: an event's sample ("sound event sample", SDSM), an event ("sound event",
// SDEV), the mixer ("sound mixer", SDMX) and the level's emitters ("phonons", SDPH).
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
typedef Tool_SoundEventChunkWriter W_DiscSoundEvents;
// These limits reach Array() as its upper bound, so a longer list fails naming the field and the
// allowed count, as in "expected 1 to 1024 elements" for phonons.
constexpr size_t kuMostItems = 64, kuMostChannels = 64, kuMostPresets = 64, kuMostPhonons = 1024;

// The result is the string's place in aszChoices counted from 0, and that number goes into the
// chunk, so reordering a caller's list changes what is written. The match is exact, case included.
// An absent field gives iDefault, and a string outside the list throws.
s32 ReadChoice(Tool_DiscObject& rxObject, const char* szField, std::initializer_list<const char*> aszChoices, s32 iDefault)
{
	if (!rxObject.Has(szField))
		return iDefault;
	const Tool_DiscValue xValue = rxObject.Field(szField);
	const std::string xChoice = xValue.String();
	s32 i = 0;
	std::string xExpected;
	for (const char* sz : aszChoices)
	{
		if (xChoice == sz)
			return i;
		// The i++ inside the message building is also what advances the index that is returned. It
		// puts 'one of "' before the first choice and a comma before the later ones: one of
		// "point", "solid".
		xExpected += std::string(i++ ? ", \"" : "one of \"") + sz + "\"";
	}
	// Fail() is declared noreturn, so this path needs no return value.
	xValue.Fail("expected " + xExpected);
}

// An optional range [min, max], both at the default when absent.
void ReadRange(Tool_DiscObject& rxObject, const char* szField, f32& rfMin, f32& rfMax)
{
	// Both references stay untouched here, so the default is whatever the caller's variables
	// already hold.
	if (!rxObject.Has(szField))
		return;
	const std::vector<Tool_DiscValue> axRange = rxObject.Array(szField, 2, 2);
	rfMin = axRange[0].F32();
	rfMax = axRange[1].F32();
}

// Shared by mixer channels and preset settings. It leaves Finish() to the caller, which must call
// it after this: the object also holds fields such as "name", and these four names count as known
// only once they have been asked for.
W_DiscSoundEvents::Settings ReadSettings(Tool_DiscObject& rxObject)
{
	W_DiscSoundEvents::Settings x;
	x.m_fVolume = rxObject.F32("volume", 1.0f);
	x.m_bMute = rxObject.Bool("mute", false);
	x.m_bSolo = rxObject.Bool("solo", false);
	x.m_bIgnoreGameSpeedPitch = rxObject.Bool("ignore game speed", false);
	return x;
}
} // namespace

// A sample of the events: its name, the loaded sound it plays (by that sound's name), its factors.
void Tool_WriteDiscSoundEventSample(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscSoundEvents::Sample x;
	x.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	// Only the hash of the sound's name is stored, so the link to the loaded sound rests on the
	// name alone.
	x.m_uSoundHash = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("sound"), true).c_str());
	x.m_fVolume = rxEntry.F32("volume", 1.0f);
	x.m_fPitch = rxEntry.F32("pitch", 1.0f);
	x.m_bLooping = rxEntry.Bool("looping", false);
	// Finish() comes after the last read and before the write: a field not yet asked for would be
	// refused as unknown, and a refused entry throws before it has written to rxOut.
	rxEntry.Finish();
	W_DiscSoundEvents::WriteSample(rxOut, x);
}

void Tool_WriteDiscSoundEvent(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscSoundEvents::Event x;
	// An event the game plays only by its hash is written under a name of that hash.
	if (rxEntry.Has("hash"))
	{
		// The fault concerns two fields at once, so it is reported on the whole entry and not on
		// either field.
		if (rxEntry.Has("name"))
			rxEntry.Value().Fail("expected either name or hash");
		x.m_xName = Tool_HierarchyWriter::NameWithHash("v_", rxEntry.U32("hash"));
	}
	else
		x.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	// The default 4 counts from 0 and means "cd player"; "random" would give 3.
	x.m_iPlaybackType = ReadChoice(rxEntry, "playback",
								   {"simultaneous", "all sequential", "one by one", "random", "cd player", "variable"}, 4);
	x.m_i3dType = ReadChoice(rxEntry, "3d", {"point", "solid", "no pan", "direct", "random position"}, 0);
	for (const Tool_DiscValue& rxSource : rxEntry.Array("items", 0, kuMostItems))
	{
		Tool_DiscObject xItem = rxSource.Object();
		// An item names either an event or a sample. With both given, only "event" is asked for
		// and Finish() then refuses "sample" as unknown; with neither, the fault reads that
		// "sample" is missing.
		const bool bEvent = xItem.Has("event");
		const std::string xName = Tool_DiscPlainName(xItem.Field(bEvent ? "event" : "sample"), true);
		xItem.Finish();
		// The second member tells the two kinds of hash apart: 1 for an event, 0 for a sample.
		x.m_axItems.push_back({Kelvo_GetHashID(xName.c_str()), bEvent ? 1 : 0});
	}
	// An absent range keeps the values that Event itself starts with, since ReadRange then assigns
	// nothing.
	ReadRange(rxEntry, "volume", x.m_fMinVol, x.m_fMaxVol);
	ReadRange(rxEntry, "pitch", x.m_fMinPitch, x.m_fMaxPitch);
	ReadRange(rxEntry, "delay", x.m_fMinDelay, x.m_fMaxDelay);
	x.m_bEventLooping = rxEntry.Bool("looping", false);
	x.m_bEndlessPlayback = rxEntry.Bool("endless", false);
	x.m_fInnerRadius = rxEntry.F32("inner", 5.0f);
	x.m_fOuterRadius = rxEntry.F32("outer", 30.0f);
	if (rxEntry.Has("channel"))
		x.m_xChannel = Tool_DiscPlainName(rxEntry.Field("channel"), false);
	rxEntry.Finish();
	W_DiscSoundEvents::WriteEvent(rxOut, x);
}

// Channels in order (an output named before the channel that feeds it), presets of channel settings.
void Tool_WriteDiscSoundMixer(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscSoundEvents::Mixer x;
	x.m_fMasterVolume = rxEntry.F32("master", 1.0f);
	// At least one channel is required, so leaving the field out fails as "missing". Source order
	// is kept in m_axChannels, which the rule about outputs depends on.
	for (const Tool_DiscValue& rxSource : rxEntry.Array("channels", 1, kuMostChannels))
	{
		Tool_DiscObject xChannel = rxSource.Object();
		W_DiscSoundEvents::Channel xOut;
		xOut.m_xName = Tool_DiscPlainName(xChannel.Field("name"), false);
		if (xChannel.Has("output"))
			xOut.m_xOutput = Tool_DiscPlainName(xChannel.Field("output"), false);
		xOut.m_xSettings = ReadSettings(xChannel);
		xChannel.Finish();
		x.m_axChannels.push_back(xOut);
	}
	for (const Tool_DiscValue& rxSource : rxEntry.Array("presets", 0, kuMostPresets))
	{
		Tool_DiscObject xPreset = rxSource.Object();
		W_DiscSoundEvents::Preset xOut;
		xOut.m_xName = Tool_DiscPlainName(xPreset.Field("name"), false);
		for (const Tool_DiscValue& rxSetting : xPreset.Array("channels", 0, kuMostChannels))
		{
			Tool_DiscObject xSetting = rxSetting.Object();
			W_DiscSoundEvents::ChannelSetting xSettingOut;
			xSettingOut.m_xChannel = Tool_DiscPlainName(xSetting.Field("name"), false);
			// A setting is always filled in whole: one that gives only "mute" still carries volume
			// 1, not the volume its channel was given above.
			xSettingOut.m_xSettings = ReadSettings(xSetting);
			xSetting.Finish();
			xOut.m_axSettings.push_back(xSettingOut);
		}
		xPreset.Finish();
		x.m_axPresets.push_back(xOut);
	}
	rxEntry.Finish();
	W_DiscSoundEvents::WriteMixer(rxOut, x);
}

// Spherical emitters: a GUID (999, asking for one, when absent), the event, the place and the radii.
void Tool_WriteDiscPhonons(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	// The emitters are gathered first because WritePhonons takes them all in one call; a fault in
	// the last one therefore throws before any is written.
	std::vector<W_DiscSoundEvents::Phonon> axPhonons;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("phonons", 1, kuMostPhonons))
	{
		Tool_DiscObject xPhonon = rxSource.Object();
		W_DiscSoundEvents::Phonon x;
		x.m_uGuid = xPhonon.U32("guid", 999);
		// The event is referred to by the hash of its name, in the same way as an event's items.
		x.m_uEventHash = Kelvo_GetHashID(Tool_DiscPlainName(xPhonon.Field("event"), true).c_str());
		const Kelvo_Vector_3 xPosition = xPhonon.Vector3("position");
		x.m_afPosition[0] = xPosition.x, x.m_afPosition[1] = xPosition.y, x.m_afPosition[2] = xPosition.z;
		x.m_fInnerRadius = xPhonon.F32("inner", 5.0f);
		x.m_fOuterRadius = xPhonon.F32("outer", 30.0f);
		x.m_bStartsActive = xPhonon.Bool("active", true);
		x.m_bRetriggerable = xPhonon.Bool("retriggerable", false);
		xPhonon.Finish();
		axPhonons.push_back(x);
	}
	rxEntry.Finish();
	W_DiscSoundEvents::WritePhonons(rxOut, axPhonons);
}
