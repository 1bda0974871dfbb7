// The sound platform: its start-up; sample entries (padding, the "DSP" and "BIK" tags, any other tag and
// bad sizes refused with a load-log line); the files of movie-backed samples; temporary and permanent
// slots and the reset point; a voice's set-up and start; volume, pan and fade in the mixer's units and
// the effects group's level; the pitch as a rate ratio; a sample that finds no room in the second bank.
#include <gtest/gtest.h>

#include <cmath>

#include "Host/AX/ai.h"
#include "Host/AX/mix.h"
#include "Host/HBM/Host_HBM.h"
#include "Host/OS/OSAddress.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Sound/Kelvo_AX.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_Sound.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
typedef Kelvo_Sound_System S_Sound;
constexpr s32 kiSlot = 1500; // a slot the sound system does not hand out in these tests

std::vector<u8> ToneEntry(u32 uRate, f32 fSeconds = 0.01f)
{
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fSeconds = fSeconds;
	xTone.m_uSampleRate = uRate;
	return Tool_SoundSampleWriter::ToneEntry(xTone);
}

class Kelvo_Wii_SoundTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		if (m_iFile >= 0)
			Kelvo_FileAccess::Close(m_iFile);
		for (s32 i = kiSlot; i < kiSlot + 8; ++i)
			if (g_axSoundLoadStatus[i] == Kelvo_Wii_Sound_Loaded_Perm)
				g_axSoundLoadStatus[i] = Kelvo_Wii_Sound_Loaded_Temp;
		S_Sound::PlatformReset();
	}
	// The bytes as a disc file, opened at uAt.
	int OpenAt(const char* szName, const std::vector<u8>& aucBytes, u32 uAt)
	{
		if (m_iFile >= 0)
			Kelvo_FileAccess::Close(m_iFile);
		m_xSound.Disc().Write(szName, aucBytes);
		m_iFile = Kelvo_FileAccess::Open(szName);
		Kelvo_FileAccess::SkipData(m_iFile, int(uAt));
		return m_iFile;
	}
	// Loads the entry, placed at uAt in a file (after a first word of 0 when bZeroFirst), into the slot.
	s32 Load(const std::vector<u8>& aucEntry, u32 uAt, s32 iSlot = kiSlot, u32 uLead = 0, u32 uAvailable = 0)
	{
		std::vector<u8> aucFile(uAt + uLead, 0xEE);
		std::fill(aucFile.begin() + uAt, aucFile.end(), 0);
		aucFile.insert(aucFile.end(), aucEntry.begin(), aucEntry.end());
		aucFile.resize(aucFile.size() + 16, 0xEE);
		const int iFile = OpenAt("entries.bin", aucFile, uAt);
		return S_Sound::PlatformLoadSoundFromResource(iFile, s32(aucEntry.size()), iSlot,
												uAvailable ? uAvailable : uLead + u32(aucEntry.size()));
	}
	u32 Position() const { return Kelvo_FileAccess::GetFilePosition(m_iFile); }

	Test_SoundSystem m_xSound;
	int m_iFile = -1;
};
} // namespace

TEST_F(Kelvo_Wii_SoundTest, StartUpSetsUpTheVoicesTheMenusSoundsAndTheMovies)
{
	EXPECT_TRUE(AIIsInitialised());
	EXPECT_EQ(AIGetDSPSampleRate(), AI_SAMPLERATE_32KHZ);
	EXPECT_TRUE(AXIsInitialised());
	EXPECT_EQ(AXGetMode(), AX_MODE_DPL2);
	EXPECT_EQ(MIXGetSoundMode(), MIX_SOUND_MODE_DPL2);
	EXPECT_NE(Host_AXGetCallback(), nullptr);
	EXPECT_TRUE(Kelvo_AX::s_bInitialised);
	EXPECT_EQ(Kelvo_AX::s_uZeroBuffer, OSCachedToPhysical(Kelvo_AX::s_pcZeroBuffer) * 2 + 2);
	for (u32 i = 0; i < Kelvo_AX::kuZeroBufferBytes; ++i)
		ASSERT_EQ(Kelvo_AX::s_pcZeroBuffer[i], 0) << i;
	EXPECT_NE(Kelvo_Wii_HomeButtonMenu::m_pSoundMemory, nullptr);
	EXPECT_EQ(Host_HBMGetState().m_pSoundMemory, Kelvo_Wii_HomeButtonMenu::m_pSoundMemory);
	EXPECT_EQ(Host_HBMGetState().m_uSoundMemorySize, Kelvo_Wii_HomeButtonMenu::kuSoundHeapSize);
	EXPECT_TRUE(Kelvo_Wii_Bink::s_bInitialised);
	EXPECT_EQ(S_Sound::s_iMaxPlayingSounds, 48);
	EXPECT_EQ(S_Sound::s_iMaxPlayingSoundsWithEQ, 0);
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Not_Loaded);
	EXPECT_EQ(g_axSoundFileData[kiSlot].m_iFileIndex, -1);
}

// Where each entry is read from, where the file is left, and what the slot holds.
TEST_F(Kelvo_Wii_SoundTest, SampleEntriesAreReadAfterTheirPadding)
{
	const std::vector<u8> aucDSP = ToneEntry(32000), aucBIK = Tool_SoundSampleWriter::BIKEntry(std::vector<u8>(60, 7));
	const u32 uDSP = u32(aucDSP.size()), uBIK = u32(aucBIK.size());
	const struct
	{
		const char* m_szWhat;
		const std::vector<u8>& m_rxEntry;
		u32 m_uAt, m_uLead;
		Kelvo_Wii_Sound_LoadStatus m_eStatus;
		u32 m_uLeftAt, m_uOffset;
	} axCases[] = {
		{"DSP", aucDSP, 100, 0, Kelvo_Wii_Sound_Loaded_Temp, 100 + uDSP, 0},
		{"DSP after padding from 100 to 128", aucDSP, 100, 28, Kelvo_Wii_Sound_Loaded_Temp, 128 + uDSP, 0},
		{"BIK", aucBIK, 100, 0, Kelvo_Wii_Sound_Bink_Offset_Loaded, 100 + uBIK, 100},
		{"BIK after padding", aucBIK, 100, 28, Kelvo_Wii_Sound_Bink_Offset_Loaded, 128 + uBIK, 128},
		// A first word of 0 at a multiple of 32: the tag is the next word, the place the first word's.
		{"BIK after a zero word at 96", aucBIK, 96, 4, Kelvo_Wii_Sound_Bink_Offset_Loaded, 100 + uBIK, 96},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		ASSERT_EQ(Load(rxCase.m_rxEntry, rxCase.m_uAt, kiSlot, rxCase.m_uLead), 1);
		EXPECT_EQ(g_axSoundLoadStatus[kiSlot], rxCase.m_eStatus);
		EXPECT_EQ(Position(), rxCase.m_uLeftAt);
		if (rxCase.m_eStatus == Kelvo_Wii_Sound_Bink_Offset_Loaded)
		{
			EXPECT_EQ(g_axSoundFileData[kiSlot].m_uOffset, rxCase.m_uOffset);
			EXPECT_EQ(g_axSoundFileData[kiSlot].m_uSize, uBIK);
		}
		else
			EXPECT_EQ(Kelvo_AX::s_axLoadedSounds[kiSlot].m_uDataBytes, uDSP - 100);
		EXPECT_EQ(Load(rxCase.m_rxEntry, rxCase.m_uAt, kiSlot, rxCase.m_uLead), 0) << "the slot is taken";
		S_Sound::PlatformUnloadSound(kiSlot);
		EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Not_Loaded);
		EXPECT_EQ(g_axSoundFileData[kiSlot].m_iFileIndex, -1);
	}
}

// Each refused with its load-log line; the slot stays free and nothing was read past the entry.
TEST_F(Kelvo_Wii_SoundTest, BadEntriesAreRefused)
{
	std::vector<u8> aucTag = ToneEntry(32000);
	aucTag[0] = 'W';
	std::vector<u8> aucShort = ToneEntry(32000);
	aucShort.resize(99);
	std::vector<u8> aucNoData = ToneEntry(32000);
	aucNoData.resize(100);
	std::vector<u8> aucEndPast = ToneEntry(32000);
	aucEndPast[4 + 23] = 0xFF; // the end address's low byte
	aucEndPast[4 + 22] = 0xFF;
	const std::vector<u8> aucTone = ToneEntry(32000);
	const u32 uTone = u32(aucTone.size());
	std::vector<u8> aucStartPast = ToneEntry(32000);
	aucStartPast[4 + 17] = 0x10; // the start address: 0x100000 nibbles
	std::vector<u8> aucStartAfterEnd = ToneEntry(32000);
	for (u32 i = 16; i < 24; ++i)
		aucStartAfterEnd[4 + i] = 0; // the start and end addresses
	aucStartAfterEnd[4 + 19] = 0x12; // start 0x12, end 0x02, both within the data
	aucStartAfterEnd[4 + 23] = 0x02;
	const struct
	{
		const char* m_szWhat;
		const std::vector<u8>& m_rxEntry;
		u32 m_uLead, m_uAvailable;
		const char* m_szLogged;
	} axCases[] = {
		{"an unknown tag", aucTag, 0, 0, "its tag is neither DSP nor BIK"},
		{"smaller than its header", aucShort, 0, 0, "its 95 bytes are smaller than its header"},
		{"no data after its header", aucNoData, 0, 0, "outside its 0 bytes of data"},
		{"an end address past its data", aucEndPast, 0, 0, "outside its"},
		{"a start address past its data", aucStartPast, 0, 0, "outside its"},
		{"a start after its end", aucStartAfterEnd, 0, 0, "its start 18 lies after its end 2"},
		{"past its chunk", aucTag, 0, 50, "do not fit its chunk's 50"},
		{"past its chunk after its padding", aucTone, 28, uTone + 10, "after 28 of padding pass the end"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		EXPECT_EQ(Load(rxCase.m_rxEntry, 100, kiSlot, rxCase.m_uLead, rxCase.m_uAvailable), 0);
		EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Not_Loaded);
		EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("entries.bin: sound sample refused: ", {rxCase.m_szLogged}));
		EXPECT_LE(Position(), 100 + rxCase.m_uLead + 4 + 96) << "nothing of the data was read";
	}
}

// Two samples of one file share its index; a second file gets the next; the names compare without
// letter case. A voice of a movie-backed sample finds no movie here, and the sound system gives the
// voice back.
TEST_F(Kelvo_Wii_SoundTest, MovieBackedSamplesKeepTheirFileByIndex)
{
	const std::vector<u8> aucBIK = Tool_SoundSampleWriter::BIKEntry(std::vector<u8>(60, 7));
	ASSERT_EQ(Load(aucBIK, 40, kiSlot), 1);
	ASSERT_EQ(Load(aucBIK, 200, kiSlot + 1), 1);
	const s32 iIndex = g_axSoundFileData[kiSlot].m_iFileIndex;
	EXPECT_GE(iIndex, 0);
	EXPECT_EQ(g_axSoundFileData[kiSlot + 1].m_iFileIndex, iIndex);
	EXPECT_STREQ(g_xSoundFileTree.FindNodeNameByIndexRecursive(iIndex), "entries.bin");
	EXPECT_EQ(g_xSoundFileTree.FindIndex("Entries.BIN"), iIndex);
	EXPECT_EQ(g_xSoundFileTree.FindIndex("entries.bik"), iIndex) << "the extension is not compared";
	const int iOther = OpenAt("other.bin", aucBIK, 0);
	ASSERT_EQ(S_Sound::PlatformLoadSoundFromResource(iOther, s32(aucBIK.size()), kiSlot + 2, u32(aucBIK.size())), 1);
	EXPECT_NE(g_axSoundFileData[kiSlot + 2].m_iFileIndex, iIndex);
	EXPECT_EQ(S_Sound::PlatformCreateSound(kiSlot, 3, false, false), 0) << "no movie opens here";

	const u32 uFree = u32(S_Sound::s_pxPlayingSoundHandleListWithoutEQ->GetNumberInUse());
	Tool_ChunkWriter xFile;
	Tool_SoundSampleWriter::WriteSample(xFile, 600, "movie_sound", aucBIK);
	ASSERT_TRUE(m_xSound.Disc().LoadChunkFile("movie_sound.klv", xFile.Terminator().Data()));
	s32 iSound = S_Sound::CreateSound(600);
	EXPECT_FALSE(S_Sound::PlaySound(iSound, false));
	EXPECT_EQ(S_Sound::GetActiveSound(iSound)->m_iPlayingSoundHandle, -1);
	EXPECT_EQ(u32(S_Sound::s_pxPlayingSoundHandleListWithoutEQ->GetNumberInUse()), uFree) << "the voice went back";
	S_Sound::DestroySound(iSound);
}

TEST_F(Kelvo_Wii_SoundTest, SlotsAreTemporaryUntilTheResetPoint)
{
	ASSERT_EQ(Load(ToneEntry(32000), 0, kiSlot), 1);
	S_Sound::PlatformSetResetPoint();
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Loaded_Perm);
	ASSERT_EQ(Load(ToneEntry(32000), 0, kiSlot + 1), 1);
	ASSERT_EQ(Load(Tool_SoundSampleWriter::BIKEntry({1, 2, 3, 4}), 0, kiSlot + 2), 1);
	EXPECT_EQ(S_Sound::PlatformUnloadSound(kiSlot), 1) << "a permanent sample stays, and the slot may go";
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Loaded_Perm);
	S_Sound::PlatformReset();
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Loaded_Perm);
	EXPECT_NE(Kelvo_AX::s_axLoadedSounds[kiSlot].m_pcADPCMData, nullptr);
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot + 1], Kelvo_Wii_Sound_Not_Loaded);
	EXPECT_EQ(Kelvo_AX::s_axLoadedSounds[kiSlot + 1].m_pcADPCMData, nullptr);
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot + 2], Kelvo_Wii_Sound_Bink_Offset_Loaded) << "a reset unloads only ADPCM";
	S_Sound::PlatformUnloadSound(kiSlot + 2);
	EXPECT_EQ(Load(ToneEntry(32000), 0, kiSlot + 2), 1) << "a movie's slot, once unloaded, takes a sample";
}

// A 16 kHz looping sample on voice 3: the channel muted at its centre, the decoder from the header,
// half the output rate; a one-shot's loop address is the zero buffer.
TEST_F(Kelvo_Wii_SoundTest, AVoiceIsSetUpFromItsSampleAndStarted)
{
	ASSERT_EQ(Load(ToneEntry(16000), 0, kiSlot), 1);
	const ADPCMHeader& rxHeader = Kelvo_AX::s_axLoadedSounds[kiSlot].m_xADPCMHeader;
	ASSERT_EQ(S_Sound::PlatformCreateSound(kiSlot, 3, false, false), 1);
	const AXVPB* pxVoice = Kelvo_AX::s_axActiveSounds[3].m_pxAXVPB;
	ASSERT_NE(pxVoice, nullptr);
	EXPECT_EQ(pxVoice->userContext, 3u);
	const Host_MIXChannel& rxChannel = Host_MIXGetChannel(pxVoice->index);
	EXPECT_EQ(rxChannel.m_uMode, 8u);
	EXPECT_TRUE(rxChannel.m_bMuted);
	EXPECT_EQ(rxChannel.m_iPan, 64);
	EXPECT_EQ(rxChannel.m_iSPan, 127);
	EXPECT_EQ(rxChannel.m_aiAux[0], -960);
	EXPECT_EQ(pxVoice->adpcm.coef[14], rxHeader.coef[14]);
	EXPECT_EQ(pxVoice->adpcm.predScale, rxHeader.ps);
	EXPECT_EQ(pxVoice->adpcmLoop.loopPredScale, rxHeader.ps);
	EXPECT_EQ(pxVoice->srcRatio, 0x8000u);
	EXPECT_EQ(pxVoice->srcType, 4u);
	EXPECT_EQ(pxVoice->state, AX_PB_STATE_STOP);
	EXPECT_EQ(S_Sound::PlatformSoundIsPlaying(3), 0);

	const u32 uBase = OSCachedToPhysical(Kelvo_AX::s_axLoadedSounds[kiSlot].m_pcADPCMData) * 2;
	ASSERT_EQ(S_Sound::PlatformPlaySound(3, false), 1);
	EXPECT_EQ(pxVoice->addr.loopFlag, 0);
	EXPECT_EQ(pxVoice->addr.loopAddress, Kelvo_AX::s_uZeroBuffer);
	EXPECT_EQ(pxVoice->addr.endAddress, uBase + rxHeader.ea);
	EXPECT_EQ(S_Sound::PlatformSoundIsPlaying(3), 1);
	ASSERT_EQ(S_Sound::PlatformPlaySound(3, true), 1);
	EXPECT_EQ(pxVoice->addr.loopFlag, 1);
	EXPECT_EQ(pxVoice->addr.loopAddress, uBase + rxHeader.sa);
	EXPECT_EQ(pxVoice->addr.currentAddress, uBase + rxHeader.sa);

	// Pitch 1.0 at 16 kHz is a ratio of 0.5; pitch 2.0 at 32 kHz one of 2.0.
	EXPECT_EQ(S_Sound::PlatformSetSoundPitch(3, 1.0f), 1);
	EXPECT_EQ(pxVoice->srcRatio, 0x8000u);
	S_Sound::PlatformDestroySound(3);
	EXPECT_EQ(Kelvo_AX::s_axActiveSounds[3].m_pxAXVPB, nullptr);
	EXPECT_EQ(S_Sound::PlatformSetSoundPitch(3, 1.0f), 0) << "no platform voice";
	ASSERT_EQ(Load(ToneEntry(32000), 0, kiSlot + 1), 1);
	ASSERT_EQ(S_Sound::PlatformCreateSound(kiSlot + 1, 3, false, false), 1);
	S_Sound::PlatformSetSoundPitch(3, 2.0f);
	EXPECT_EQ(Kelvo_AX::s_axActiveSounds[3].m_pxAXVPB->srcRatio, 0x20000u);
	S_Sound::PlatformDestroySound(3);
}

// Levels: 240 x log10 of the volume, -480 at 0.01 and below, plus the effects group's level, truncated;
// pan and fade as 127 x their value, truncated. The group's level reaches the voice at its next volume.
TEST_F(Kelvo_Wii_SoundTest, VolumePanAndFadeReachTheMixerInItsUnits)
{
	ASSERT_EQ(Load(ToneEntry(32000), 0, kiSlot), 1);
	ASSERT_EQ(S_Sound::PlatformCreateSound(kiSlot, 5, false, false), 1);
	const u32 uChannel = Kelvo_AX::s_axActiveSounds[5].m_pxAXVPB->index;
	const struct
	{
		f32 m_fVolume, m_fPan, m_fFade;
		s32 m_iInput, m_iPan, m_iSPan;
	} axCases[] = {{1.0f, 0.5f, 1.0f, 0, 63, 127}, {0.5f, 1.0f, 0.0f, -72, 127, 0}, {0.01f, 0.0f, 0.5f, -480, 0, 63},
				   {0.005f, 0.25f, 0.75f, -480, 31, 95}};
	for (const auto& rx : axCases)
	{
		EXPECT_EQ(S_Sound::PlatformSetSoundVolumePanAndFade(5, rx.m_fVolume, rx.m_fPan, rx.m_fFade), 1);
		MIXUpdateSettings();
		EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iInput, rx.m_iInput) << rx.m_fVolume;
		EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iPan, rx.m_iPan) << rx.m_fPan;
		EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iSPan, rx.m_iSPan) << rx.m_fFade;
		EXPECT_FALSE(Host_MIXGetChannel(uChannel).m_bMuted);
	}
	S_Sound::Platform_SetSoundGroupVolume(SoundGroup_SoundFX, 0.5f);
	EXPECT_EQ(Kelvo_AX::s_iSoundFXVolume, -72);
	EXPECT_EQ(S_Sound::GetSoundGroupVolume(SoundGroup_SoundFX), 0.5f);
	MIXUpdateSettings();
	EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iInput, -480) << "not until the voice's next volume";
	S_Sound::PlatformSetSoundVolumePanAndFade(5, 0.5f, 0.5f, 1.0f);
	MIXUpdateSettings();
	EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iInput, -144);
	S_Sound::Platform_SetSoundGroupVolume(SoundGroup_Music, 0.8f);
	EXPECT_FLOAT_EQ(S_Sound::GetSoundGroupVolume(SoundGroup_Music), 0.52f);
	S_Sound::Platform_SetSoundGroupVolume(SoundGroup_SoundFX, 0.01f);
	EXPECT_EQ(Kelvo_AX::s_iSoundFXVolume, -480);
	S_Sound::Platform_SetSoundGroupVolume(SoundGroup_SoundFX, 1.0f);
	S_Sound::Platform_SetSoundGroupVolume(SoundGroup_Music, 1.0f);
	S_Sound::s_fSoundGroupVolume[SoundGroup_Music] = 1.0f;
	S_Sound::PlatformDestroySound(5);
	EXPECT_EQ(S_Sound::PlatformSetSoundVolumePanAndFade(5, 1.0f, 0.5f, 1.0f), 0);
}

// With the second bank full the sample finds no room: refused, and through the sound system logged;
// once room is made it loads.
TEST_F(Kelvo_Wii_SoundTest, ASampleWithoutRoomInTheSecondBankIsRefused)
{
	std::vector<void*> apTaken;
	for (u32 uBlock = 64u << 20; uBlock >= 256; uBlock /= 2)
		while (void* p = Kelvo_Wii_MEM2::Allocate(uBlock, false))
			apTaken.push_back(p);
	EXPECT_EQ(Load(ToneEntry(32000, 0.1f), 0, kiSlot), 0);
	EXPECT_EQ(g_axSoundLoadStatus[kiSlot], Kelvo_Wii_Sound_Not_Loaded);
	m_xSound.LoadLevelBank({{700, "roomless", 500.0f, 0.1f}});
	EXPECT_EQ(S_Sound::GetSoundPropertiesByID(700), nullptr);
	for (void* p : apTaken)
		Kelvo_Wii_MEM2::Free(p);
	EXPECT_EQ(Load(ToneEntry(32000, 0.1f), 0, kiSlot), 1);
	EXPECT_TRUE(m_xSound.LoadLevelBank({{700, "roomless", 500.0f, 0.1f}}));
	EXPECT_NE(S_Sound::GetSoundPropertiesByID(700), nullptr);
}
