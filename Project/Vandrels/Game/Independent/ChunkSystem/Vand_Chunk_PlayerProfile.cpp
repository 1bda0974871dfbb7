/*
 * Saves the names, collectible bits and level progress of the settings' profiles, and restores
 * them from any of three layouts. The reader fills a zeroed SavedProgress for each profile,
 * leaving out the fields its version lacks, and copies into the settings once the last profile has
 * been read without a fault. The two version tests in the reading loop and the two in the copying
 * loop must therefore agree, or zeros would overwrite live values.
 */
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerProfile.h"

#include <cstring>

#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_SaveFields.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

using namespace Vand_Chunk_SaveFields;

namespace
{
// What the chunk holds of one profile.
struct SavedProgress
{
	// The array sizes are taken from the profile itself, so resizing one there also changes the
	// chunk's layout, and saves of the same version number would then be read out of step.
	char16_t m_wszName[Vand_PlayerProfile::kuNameSize];
	u8 m_aucTovik[sizeof(Vand_PlayerProfile::m_aucTovik)];
	u8 m_aucHalda[sizeof(Vand_PlayerProfile::m_aucHalda)];
	u8 m_aucJorv[sizeof(Vand_PlayerProfile::m_aucJorv)];
	u8 m_aucWenn[sizeof(Vand_PlayerProfile::m_aucWenn)];
	u8 m_aucCliche[sizeof(Vand_PlayerProfile::m_aucCliche)];
	u32 m_uLevelsComplete;
	u32 m_uTutorialsComplete;
	u32 m_uLastLevel;
};

template <size_t N> void WriteBytes(Kelvo_Chunk_Stream& rxStream, const u8 (&aucBytes)[N])
{
	for (u8 uc : aucBytes)
		rxStream << uc;
}

template <size_t N> void ReadBytes(Kelvo_Chunk_Stream& rxStream, u8 (&aucBytes)[N])
{
	for (u8& ruc : aucBytes)
		rxStream >> ruc;
}

// N is deduced from both arrays, so a pair of different lengths does not compile.
template <size_t N> void Copy(u8 (&aucTo)[N], const u8 (&aucFrom)[N]) { std::memcpy(aucTo, aucFrom, N); }
} // namespace

void Vand_Chunk_PlayerProfile::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	rxStream.WriteChunk_Start(VAND_CHUNK_PLAYERPROFILE, kiVersion, 0);
	// No count or index is written: the reader expects exactly kuNumPlayerProfiles records, in
	// array order.
	for (const Vand_PlayerProfile& rxProfile : Vand_Settings::s_axPlayerProfile)
	{
		WriteText(rxStream, rxProfile.m_wszProfileName, Vand_PlayerProfile::kuNameSize);
		WriteBytes(rxStream, rxProfile.m_aucTovik);
		WriteBytes(rxStream, rxProfile.m_aucHalda);
		WriteBytes(rxStream, rxProfile.m_aucJorv);
		WriteBytes(rxStream, rxProfile.m_aucWenn);
		WriteBytes(rxStream, rxProfile.m_aucCliche);
		rxStream << rxProfile.m_uLevelsComplete << rxProfile.m_uTutorialsComplete << rxProfile.m_uLastLevel;
	}
	rxStream.WritePadding(rxStream.GetPaddingTo4(), Kelvo_Chunk_Stream::s_ucPaddingValue);
	rxStream.WriteChunk_End();
}

// Both profiles are read whole before either changes.
bool Vand_Chunk_PlayerProfile::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	const s32 iVersion = Version;
	if (iVersion < kiOldestVersion || iVersion > kiVersion)
		return Refuse(rxStream, *this, "this game reads versions 1 to 3");
	SavedProgress axSaved[Vand_Settings::kuNumPlayerProfiles] = {};
	for (SavedProgress& rxSaved : axSaved)
	{
		// ReadText returns false both for a body that ends early and for a name that fills its
		// bound, so the stream's state decides which reason is logged.
		if (iVersion >= 2 && !ReadText(rxStream, rxSaved.m_wszName, Vand_PlayerProfile::kuNameSize))
			return Refuse(rxStream, *this,
						  rxStream.HasReadFailed() ? "its body is cut short" : "a name has no terminator within 16 characters");
		// The five arrays take 9 + 4 + 10 + 7 + 5 = 35 bytes, so the two records of version 1 come
		// to 70 bytes before padding.
		ReadBytes(rxStream, rxSaved.m_aucTovik);
		ReadBytes(rxStream, rxSaved.m_aucHalda);
		ReadBytes(rxStream, rxSaved.m_aucJorv);
		ReadBytes(rxStream, rxSaved.m_aucWenn);
		ReadBytes(rxStream, rxSaved.m_aucCliche);
		if (iVersion >= 3)
			rxStream >> rxSaved.m_uLevelsComplete >> rxSaved.m_uTutorialsComplete >> rxSaved.m_uLastLevel;
		if (rxStream.HasReadFailed())
			return Refuse(rxStream, *this, "its body is cut short");
	}
	for (u32 i = 0; i < Vand_Settings::kuNumPlayerProfiles; ++i)
	{
		Vand_PlayerProfile& rxProfile = Vand_Settings::s_axPlayerProfile[i];
		const SavedProgress& rxSaved = axSaved[i];
		// Version 1 has no name, so the profile keeps the one it has instead of taking the zeroed,
		// empty one.
		if (iVersion >= 2)
			rxProfile.SetProfileName(rxSaved.m_wszName);
		Copy(rxProfile.m_aucTovik, rxSaved.m_aucTovik);
		Copy(rxProfile.m_aucHalda, rxSaved.m_aucHalda);
		Copy(rxProfile.m_aucJorv, rxSaved.m_aucJorv);
		Copy(rxProfile.m_aucWenn, rxSaved.m_aucWenn);
		Copy(rxProfile.m_aucCliche, rxSaved.m_aucCliche);
		// Versions 1 and 2 leave these three counters as they stand in the settings.
		if (iVersion >= 3)
		{
			rxProfile.m_uLevelsComplete = rxSaved.m_uLevelsComplete;
			rxProfile.m_uTutorialsComplete = rxSaved.m_uTutorialsComplete;
			rxProfile.m_uLastLevel = rxSaved.m_uLastLevel;
		}
	}
	rxStream.SkipPadding(rxStream.GetPaddingTo4());
	return true;
}
