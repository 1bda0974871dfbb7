/*
 * Serialises sound records into chunks, each function opening a chunk, writing its fields in file
 * order and closing it. Lists are preceded by their count, and a record's version decides which
 * later fields are present. The small helpers keep flags to one byte and share the settings layout
 * between mixer channels and presets. Apart from the writing, NameWithHash searches for a name
 * with a given hash by meeting in the middle over two halves of a suffix.
 */
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

#include <algorithm>
#include <utility>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
constexpr u32 kuFlagToolsData = 1;

// Returns the writer, so that further fields can be chained after a flag.
Tool_ChunkWriter& Bool(Tool_ChunkWriter& rxOut, bool b) { return rxOut.U8(b ? 1 : 0); }

void Floats(Tool_ChunkWriter& rxOut, const f32* pf, u32 uCount)
{
	for (u32 i = 0; i < uCount; ++i)
		rxOut.F32(pf[i]);
}

void WriteSettings(Tool_ChunkWriter& rxOut, const Tool_SoundEventChunkWriter::Settings& x, s32 iVersion)
{
	// The caller passes the mixer's version, since a settings block has none of its own and its
	// length depends on it.
	rxOut.F32(x.m_fVolume).F32(x.m_fPan).F32(x.m_fFade);
	Bool(rxOut, x.m_bPanOverride);
	Bool(rxOut, x.m_bMute);
	Bool(rxOut, x.m_bSolo);
	if (iVersion >= 1)
		Bool(rxOut, x.m_bIgnoreGameSpeedPitch);
}

// The characters a solved suffix is made of, and the hash of a suffix of them (no prefix).
constexpr char kacSuffixCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// The array's size counts the terminating zero, hence the subtraction, which leaves 36 characters.
constexpr u32 kuNumSuffixCharacters = sizeof(kacSuffixCharacters) - 1;
constexpr u32 kuHalf = 4; // characters in each half of the suffix

std::string Half(u32 uIndex)
{
	// Writes the index as four base-36 digits, the last character changing fastest: 0 gives
	// "aaaa", 1 "aaab" and 37 "aabb". Each index below 36^4 gives a different half.
	std::string x(kuHalf, ' ');
	for (u32 i = 0; i < kuHalf; ++i, uIndex /= kuNumSuffixCharacters)
		x[kuHalf - 1 - i] = kacSuffixCharacters[uIndex % kuNumSuffixCharacters];
	return x;
}

u32 Power31(u32 uExponent)
{
	// Overflow wraps modulo 2^32, which is the arithmetic the 32-bit hash equation needs.
	u32 u = 1;
	while (uExponent--)
		u *= 31u;
	return u;
}
} // namespace

void Tool_SoundEventChunkWriter::WriteSample(Tool_ChunkWriter& rxOut, const Sample& x)
{
	rxOut.Begin("SDSM", x.m_iVersion).String(x.m_xName.c_str()).U32(x.m_uSoundHash).String("");
	rxOut.F32(x.m_fUnusedVolume).F32(x.m_fPitch).F32(x.m_fVolume);
	Bool(rxOut, x.m_bLooping).String("").String("");
	// Each version adds its field to the tail, so version 3 writes all three of these.
	if (x.m_iVersion >= 1)
		rxOut.S32(0);
	if (x.m_iVersion >= 2)
		rxOut.String("");
	if (x.m_iVersion >= 3)
		Bool(rxOut, false);
	rxOut.End();
}

void Tool_SoundEventChunkWriter::WriteEvent(Tool_ChunkWriter& rxOut, const Event& x)
{
	rxOut.Begin("SDEV", x.m_iVersion).String(x.m_xName.c_str());
	// The array's order is the file's order, so a new or moved entry shifts the fields after it.
	const f32 afRanges[9] = {x.m_fMinVol,	x.m_fMaxVol, x.m_fMinPitch, x.m_fMaxPitch, x.m_fMinDelay,
							 x.m_fMaxDelay, x.m_fPan,	 x.m_fFade,		x.m_fPriority};
	Floats(rxOut, afRanges, 9);
	rxOut.S32(x.m_iPlaybackType);
	Bool(rxOut, x.m_bEventLooping);
	Bool(rxOut, x.m_bEnvironmentalEffects);
	Bool(rxOut, x.m_bPanOverride);
	if (x.m_iVersion >= 1)
		Bool(rxOut, x.m_bEndlessPlayback);
	rxOut.S32(x.m_i3dType).F32(x.m_fInnerRadius).F32(x.m_fOuterRadius).U32(u32(x.m_axItems.size()));
	for (const Item& rxItem : x.m_axItems)
		rxOut.U32(rxItem.m_uHash).S32(rxItem.m_iKind);
	// These six floats sit between the items and the channel name, with nothing marking their
	// absence but the playback type written earlier.
	if (x.m_iPlaybackType == 5)
		Floats(rxOut, x.m_afVariable, 6);
	rxOut.String(x.m_xChannel.c_str()).String("").String("");
	Bool(rxOut, false);
	if (x.m_iVersion >= 2)
		Bool(rxOut, false);
	if (x.m_iVersion >= 3)
		rxOut.String("");
	rxOut.End();
}

void Tool_SoundEventChunkWriter::WriteMapping(Tool_ChunkWriter& rxOut, const std::string& xAlias, u32 uEventHash)
{
	rxOut.Begin("SDMA").String(xAlias.c_str()).U32(Kelvo_GetHashID(xAlias.c_str())).U32(uEventHash).End();
}

void Tool_SoundEventChunkWriter::WriteMixer(Tool_ChunkWriter& rxOut, const Mixer& x)
{
	rxOut.Begin("SDMX", x.m_iVersion).F32(x.m_fMasterVolume).U32(u32(x.m_axChannels.size()));
	for (const Channel& rxChannel : x.m_axChannels)
	{
		rxOut.String(rxChannel.m_xName.c_str()).String(rxChannel.m_xOutput.c_str());
		WriteSettings(rxOut, rxChannel.m_xSettings, x.m_iVersion);
	}
	rxOut.U32(u32(x.m_axPresets.size()));
	for (const Preset& rxPreset : x.m_axPresets)
	{
		rxOut.String(rxPreset.m_xName.c_str()).F32(rxPreset.m_fMasterVolume).U32(u32(rxPreset.m_axSettings.size()));
		for (const ChannelSetting& rxSetting : rxPreset.m_axSettings)
		{
			// The hash is worked out from the string just written, so the two can't disagree.
			rxOut.String(rxSetting.m_xChannel.c_str()).U32(Kelvo_GetHashID(rxSetting.m_xChannel.c_str()));
			WriteSettings(rxOut, rxSetting.m_xSettings, x.m_iVersion);
		}
	}
	rxOut.End();
}

void Tool_SoundEventChunkWriter::WritePhonons(Tool_ChunkWriter& rxOut, const std::vector<Phonon>& axPhonons,
											  bool bToolsData, const char* szToolsName)
{
	// The same bool sets the header flag and adds the tail to each record below, which keeps the
	// flag true to the record length.
	rxOut.Begin("SDPH", 0, bToolsData ? kuFlagToolsData : 0).S32(s32(axPhonons.size()));
	for (const Phonon& x : axPhonons)
	{
		rxOut.U32(x.m_uGuid).U32(x.m_uEventHash);
		Floats(rxOut, x.m_afPosition, 3);
		Bool(rxOut, x.m_bUseOrient);
		Floats(rxOut, x.m_afOrient, 4);
		rxOut.F32(x.m_fInnerRadius).F32(x.m_fOuterRadius);
		Floats(rxOut, x.m_afInnerCuboid, 3);
		Floats(rxOut, x.m_afOuterCuboid, 3);
		// The list's order is the order of the flag bytes in the file.
		for (bool b : {x.m_bUseCuboidFalloff, x.m_bStartsActive, x.m_bRetriggerable, x.m_bUseBoundingBox,
					   x.m_bInvertBoundingBox})
			Bool(rxOut, b);
		Floats(rxOut, x.m_afBoundingBox, 6);
		Bool(rxOut, x.m_bUseRetriggerRadius).F32(x.m_fRetriggerRadius);
		Bool(rxOut, x.m_bUseRetriggerBoundingBox);
		Floats(rxOut, x.m_afRetriggerBoundingBox, 6);
		if (bToolsData)
			rxOut.Fill(8).String(szToolsName);
	}
	rxOut.End();
}

void Tool_SoundEventChunkWriter::WriteShapeSounds(Tool_ChunkWriter& rxOut, const std::vector<ShapeSounds>& axRecords)
{
	rxOut.Begin("SHSN").S32(s32(axRecords.size()));
	for (const ShapeSounds& x : axRecords)
		rxOut.U32(x.m_uShapeHash).S32(x.m_iHitSound).S32(x.m_iDestroyedSound);
	rxOut.End();
}

void Tool_SoundEventChunkWriter::WriteObsoletePhonons(Tool_ChunkWriter& rxOut) { rxOut.Begin("PHON").U32(0).End(); }

// hash(prefix + a + b) = hash(prefix) x 31^8 + hash(a) x 31^4 + hash(b) for halves a and b of four
// characters: every b is tabled by its hash, then each a is tried until the b it needs is in the table.
std::string Tool_SoundEventChunkWriter::NameWithHash(const std::string& xPrefix, u32 uHash)
{
	// Takes the prefix's share out of the target, leaving what the eight suffix characters must
	// add up to. Unsigned wrapping makes the subtraction right even when the share is larger than
	// the hash.
	const u32 uNeeded = uHash - Kelvo_GetHashID(xPrefix.c_str()) * Power31(2 * kuHalf);
	// 36^4 is 1,679,616 halves, so two passes over them stand in for trying all 36^8 suffixes.
	const u32 uHalves = Power31(0) * kuNumSuffixCharacters * kuNumSuffixCharacters * kuNumSuffixCharacters *
						kuNumSuffixCharacters;
	std::vector<std::pair<u32, u32>> axLow(uHalves);
	for (u32 i = 0; i < uHalves; ++i)
		axLow[i] = {Kelvo_GetHashID(Half(i).c_str()), i};
	// Pairs sort by hash and then by index, as the binary search below requires.
	std::sort(axLow.begin(), axLow.end());
	for (u32 i = 0; i < uHalves; ++i)
	{
		const std::string xHigh = Half(i);
		const u32 uLow = uNeeded - Kelvo_GetHashID(xHigh.c_str()) * Power31(kuHalf);
		// Index 0 is the smallest second member, so the search lands on the first entry with this
		// hash if there is one.
		const auto it = std::lower_bound(axLow.begin(), axLow.end(), std::make_pair(uLow, 0u));
		// The search stops at the first match, whose suffix is always eight characters long and
		// may begin with a run of "a".
		if (it != axLow.end() && it->first == uLow)
			return xPrefix + xHigh + Half(it->second);
	}
	return std::string();
}
