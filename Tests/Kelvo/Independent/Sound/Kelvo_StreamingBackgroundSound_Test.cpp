// Streamed ambience: the zone weights, the SBSN chunk by version and its bad forms, and the streams
// as camera 0 moves: the default ambience and the zones blended, silent zones, the fade-in, music
// taking over and the cutscene sound track.
#include <gtest/gtest.h>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Kelvo_StreamingBackgroundSound_System SBS;
typedef Tool_AmbienceChunkWriter AmbienceWriter;

// A zone centred on x = fCentre: inner half-size 1, outer half-size 3 on every axis.
AmbienceWriter::Zone Zone(const char* szFile, f32 fCentre, f32 fVolume = 1.0f)
{
	AmbienceWriter::Zone z;
	z.m_xFile = szFile;
	z.m_fVolume = fVolume;
	z.m_xInner = Kelvo_Bounding_Box(fCentre - 1.0f, fCentre + 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
	z.m_xOuter = Kelvo_Bounding_Box(fCentre - 3.0f, fCentre + 3.0f, -3.0f, 3.0f, -3.0f, 3.0f);
	return z;
}

std::vector<u8> AmbienceFile(const AmbienceWriter::Ambience& x, s32 iVersion = 5)
{
	Tool_ChunkWriter xOut;
	AmbienceWriter::Write(xOut, x, iVersion);
	xOut.Terminator();
	return xOut.Data();
}

class Kelvo_AmbienceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		m_fFrameTime = Kelvo_Timers::s_fFrameTime;
		Kelvo_Timers::s_fFrameTime = 0.05f;
		for (const char* sz : {"def", "a", "b", "music"})
			m_xSound.Disc().Write(std::string("amb/") + sz + ".bik", Test_SilentStream(300));
		SBS::Reset();
		MoveTo(100.0f);
	}
	void TearDown() override
	{
		SBS::Reset();
		Kelvo_Phonon_System::s_bDisablePhonons = false;
		Kelvo_Cutscene_System::s_bPlayingSoundTrack = false;
		Kelvo_Timers::s_fFrameTime = m_fFrameTime;
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	bool Load(const AmbienceWriter::Ambience& x, s32 iVersion = 5) const { return m_xSound.LoadLevelFile(AmbienceFile(x, iVersion)); }
	static void MoveTo(f32 fX, f32 fY = 0.0f) { Kelvo_Camera::s_axCameraStorage[0].Position = Kelvo_Vector_3(fX, fY, 0.0f); }
	// Updates of 0.05 s until the fades and the 0.25 s re-test have run.
	static void Settle()
	{
		for (u32 i = 0; i < 24; ++i)
			SBS::Update();
	}
	// The volume last sent by the slot playing the file (-1 when none plays it).
	static f32 Volume(const char* szFile)
	{
		for (const SBS::ActiveBackgroundSound& r : SBS::g_axActiveSound)
			if (r.m_iIndex != -1 && r.m_uFilenameHash == Kelvo_GetHashID(szFile))
				return r.m_fVolume;
		return -1.0f;
	}
	static s32 Slots()
	{
		return (SBS::g_axActiveSound[0].m_iIndex != -1) + (SBS::g_axActiveSound[1].m_iIndex != -1);
	}

	Test_SoundSystem m_xSound;
	f32 m_fFrameTime = 0.0f;
	bool m_bWasVirtual = false;
};
} // namespace

// On the inner face 1.0, half-way to the outer face on one axis 0.5, on two 0.25, on the outer face
// and beyond 0.0; a zone turned a quarter about z weighs the position turned back.
TEST(Kelvo_Ambience, WeightsFallFromTheInnerBoxToTheOuter)
{
	Kelvo_StreamingBackgroundSound z;
	z.m_xInnerBox = Kelvo_Bounding_Box(-1.0f, 1.0f, -3.0f, 3.0f, -1.0f, 1.0f);
	z.m_xOuterBox = Kelvo_Bounding_Box(-3.0f, 3.0f, -5.0f, 5.0f, -3.0f, 3.0f);
	struct Case
	{
		Kelvo_Vector_3 m_xAt;
		f32 m_fStraight, m_fTurned;
	};
	const Case axCases[] = {
		{{1.0f, 0.0f, 0.0f}, 1.0f, 1.0f}, {{2.0f, 0.0f, 0.0f}, 0.5f, 1.0f},	 {{-2.0f, 4.0f, 0.0f}, 0.25f, 0.0f},
		{{0.0f, 4.0f, 0.0f}, 0.5f, 0.0f}, {{4.0f, 0.0f, 0.0f}, 0.0f, 0.5f},	 {{3.0f, 0.0f, 0.0f}, 0.0f, 1.0f},
		{{0.0f, 0.0f, 2.5f}, 0.25f, 0.25f}, {{0.0f, 0.0f, 9.0f}, 0.0f, 0.0f},
	};
	const f32 fHalf = 0.70710678f;
	for (const Case& c : axCases)
	{
		z.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
		EXPECT_FLOAT_EQ(z.GetVolumeWeighting(c.m_xAt), c.m_fStraight) << c.m_xAt.x << " " << c.m_xAt.y << " " << c.m_xAt.z;
		z.m_xOrient = Kelvo_Quat(0.0f, 0.0f, fHalf, fHalf);
		EXPECT_NEAR(z.GetVolumeWeighting(c.m_xAt), c.m_fTurned, 1e-5f) << "turned " << c.m_xAt.x << " " << c.m_xAt.y;
	}
}

// Each version reads its fields: version 0 skips a word, 1 has no orientations, flags or mixers,
// 3 brings the flags, 4 the mixers, 5 the default count and a skipped word.
TEST_F(Kelvo_AmbienceTest, EveryVersionReadsItsFields)
{
	AmbienceWriter::Ambience x;
	x.m_xDefaultFile = "amb\\def";
	x.m_fDefaultVolume = 0.75f;
	x.m_uDefaultMixer = 77;
	x.m_uFlags = 1;
	x.m_axZones = {Zone("amb\\a", 0.0f, 0.5f), Zone("", 10.0f), Zone("amb\\b", 20.0f)};
	x.m_axZones[0].m_afOrient[2] = x.m_axZones[0].m_afOrient[3] = 0.70710678f;
	x.m_axZones[0].m_uMixer = 99;
	for (s32 iVersion = 0; iVersion <= 5; ++iVersion)
	{
		SCOPED_TRACE(iVersion);
		SBS::Reset();
		ASSERT_TRUE(Load(x, iVersion));
		EXPECT_STREQ(SBS::s_xDefaultSound.m_xFilename.Buffer, "amb\\def");
		EXPECT_EQ(SBS::s_xDefaultSound.m_uFilenameHash, Kelvo_GetHashID("amb\\def"));
		EXPECT_EQ(SBS::s_xDefaultSound.m_fVolume, 0.75f);
		EXPECT_EQ(SBS::s_xDefaultSound.m_uMixer, iVersion >= 4 ? 77u : 0u);
		EXPECT_EQ(SBS::s_uFlags, iVersion >= 3 ? 1u : 0u);
		ASSERT_EQ(SBS::s_iNumberOfSounds, 3);
		const Kelvo_StreamingBackgroundSound& a = SBS::s_pxSounds[0];
		EXPECT_STREQ(a.m_xFilename.Buffer, "amb\\a");
		EXPECT_EQ(a.m_fVolume, 0.5f);
		EXPECT_EQ(a.m_xOuterBox.MaxX, 3.0f);
		EXPECT_EQ(a.m_xInnerBox.MinY, -1.0f);
		EXPECT_EQ(a.m_xOrient.w, iVersion >= 2 ? 0.70710678f : 1.0f);
		EXPECT_EQ(a.m_uMixer, iVersion >= 4 ? 99u : 0u);
		EXPECT_TRUE(SBS::s_pxSounds[1].m_xFilename.IsEmpty());
		EXPECT_EQ(SBS::s_pxSounds[1].m_uFilenameHash, 0u);
		EXPECT_EQ(SBS::s_pxSounds[2].m_uFilenameHash, Kelvo_GetHashID("amb\\b"));
		ASSERT_NE(SBS::s_pxVolumeTree, nullptr);
		EXPECT_EQ(SBS::s_pxVolumeTree->GetNumberOfObjects(), 3u);
	}
	// With zones loaded a second chunk is refused; one without zones gives way to a later one.
	EXPECT_FALSE(Load(x));
	SBS::Reset();
	AmbienceWriter::Ambience xDefaultOnly;
	xDefaultOnly.m_xDefaultFile = "amb\\b";
	ASSERT_TRUE(Load(xDefaultOnly));
	ASSERT_TRUE(Load(x));
	EXPECT_STREQ(SBS::s_xDefaultSound.m_xFilename.Buffer, "amb\\def");
	EXPECT_EQ(SBS::s_iNumberOfSounds, 3);
}

// A version-5 chunk of two zones, byte for byte.
TEST_F(Kelvo_AmbienceTest, AVersionFiveChunkOfTwoZonesIsWrittenAsPinned)
{
	AmbienceWriter::Ambience x;
	x.m_xDefaultFile = "d";
	x.m_fDefaultVolume = 0.5f; // 0x3F000000
	x.m_uFlags = 1;
	x.m_axZones = {Zone("a", 0.0f), Zone("b", 10.0f)};
	Tool_ChunkWriter xOut;
	AmbienceWriter::Write(xOut, x);
	// Floats: 1 = 0x3F800000, -1 = 0xBF800000, 3 = 0x40400000, -3 = 0xC0400000, 9 = 0x41100000,
	// 11 = 0x41300000, 7 = 0x40E00000, 13 = 0x41500000.
	const std::vector<u32> auWords = {
		0x4E534253, 236, 5, 0, 2, 1, // header: "SBSN" reversed, size, version, flags 0, 2 zones, flags 1
		1, 0x3F000000, 0x64000000, 0, // default count, volume, "d", mixer
		0x3F800000, 0xBF800000, 0x3F800000, 0xBF800000, 0x3F800000, 0xBF800000, 0x3F800000, // zone a: volume, inner
		0xC0400000, 0x40400000, 0xC0400000, 0x40400000, 0xC0400000, 0x40400000, // outer
		0, 0, 0, 0x3F800000, 0, 0, 0x61000000, // orientation, mixer, skipped, "a"
		0x3F800000, 0x41100000, 0x41300000, 0xBF800000, 0x3F800000, 0xBF800000, 0x3F800000, // zone b
		0x40E00000, 0x41500000, 0xC0400000, 0x40400000, 0xC0400000, 0x40400000,
		0, 0, 0, 0x3F800000, 0, 0, 0x62000000,
		0xC0400000, 0x41500000, 0xC0400000, 0x40400000, 0xC0400000, 0x40400000, // tree: root box
	};
	std::vector<u8> aucExpected;
	for (u32 u : auWords)
		for (s32 iShift = 24; iShift >= 0; iShift -= 8)
			aucExpected.push_back(u8(u >> iShift));
	// The one node: child bounds as bytes of the root box (left 0..6 of 16 on x, right 10..16; y and
	// z whole), both children leaves 0 and 1, then the flag byte and the padding.
	const std::vector<u8> aucBody = xOut.Body();
	ASSERT_EQ(aucBody.size(), aucExpected.size() + 12);
	EXPECT_EQ(std::vector<u8>(aucBody.begin(), aucBody.begin() + long(aucExpected.size())), aucExpected);
	const std::vector<u8> aucNode(aucBody.end() - 12, aucBody.end());
	EXPECT_EQ(aucNode[6] + aucNode[8], 0);
	EXPECT_EQ(aucNode[7] + aucNode[9], 1) << "the leaves are zones 0 and 1";
	EXPECT_EQ(aucNode[11], 0) << "padding";
}

// Bad chunks are refused whole, with a line in the load log.
TEST_F(Kelvo_AmbienceTest, BadChunksAreRefusedWhole)
{
	struct Case
	{
		const char* m_szName;
		AmbienceWriter::Ambience m_x;
		const char* m_szWhy;
	};
	AmbienceWriter::Ambience xGood;
	xGood.m_xDefaultFile = "amb\\def";
	xGood.m_axZones = {Zone("amb\\a", 0.0f), Zone("amb\\b", 10.0f)};
	std::vector<Case> axCases(3, Case{"", xGood, ""});
	axCases[0] = {"default count 2", xGood, "default count is 2"};
	axCases[0].m_x.m_oDefaultCount = 2;
	axCases[1] = {"negative zone count", xGood, "negative"};
	axCases[1].m_x.m_oZoneCount = -1;
	axCases[2] = {"zones past the chunk", xGood, "run past"};
	axCases[2].m_x.m_oZoneCount = 50;
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		SBS::Reset();
		EXPECT_FALSE(Load(c.m_x));
		EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("chunk SBSN refused", {c.m_szWhy}));
		EXPECT_EQ(SBS::s_iNumberOfSounds, 0);
		EXPECT_TRUE(SBS::s_xDefaultSound.m_xFilename.IsEmpty());
	}
	// Tree nodes cut short.
	std::vector<u8> aucFile = AmbienceFile(xGood);
	aucFile.resize(aucFile.size() - 16 - 6);
	const u32 uChunkSize = u32(aucFile.size() - 8);
	for (u32 i = 0; i < 4; ++i)
		aucFile[12 + i] = u8(uChunkSize >> (24 - 8 * i));
	std::vector<u8> aucTerminator(16, 0);
	aucFile.insert(aucFile.end(), aucTerminator.begin(), aucTerminator.end());
	SBS::Reset();
	EXPECT_FALSE(m_xSound.LoadLevelFile(aucFile));
	EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("chunk SBSN refused", {"box tree"}));
	EXPECT_EQ(SBS::s_iNumberOfSounds, 0);
}

// The default ambience rises over 0.5 s; walking into zone A blends A in at its weight and the
// default down by it; into zone B (another file) A falls as B rises; a silent zone turns A down.
TEST_F(Kelvo_AmbienceTest, TheDefaultAndTheZonesBlendByTheirWeights)
{
	AmbienceWriter::Ambience x;
	x.m_xDefaultFile = "amb\\def";
	x.m_fDefaultVolume = 0.8f;
	x.m_axZones = {Zone("amb\\a", 0.0f, 0.5f), Zone("amb\\b", 4.0f), Zone("", -4.0f)};
	ASSERT_TRUE(Load(x));
	SBS::Update();
	ASSERT_EQ(Slots(), 1);
	EXPECT_NE(SBS::g_axActiveSound[0].m_iSoundHandle, -1);
	EXPECT_EQ(Volume("amb\\def"), 0.0f) << "the fade-in starts from silence";
	for (f32 fExpected : {0.08f, 0.16f, 0.24f, 0.32f, 0.40f, 0.48f, 0.56f, 0.64f, 0.72f})
	{
		SBS::Update();
		EXPECT_NEAR(Volume("amb\\def"), fExpected, 1e-4f);
	}
	Settle();
	EXPECT_NEAR(Volume("amb\\def"), 0.8f, 1e-5f);

	MoveTo(-2.0f); // A half-way (0.5) beside the silent zone half-way (0.5); B beyond its outer box
	Settle();
	EXPECT_EQ(Volume("amb\\def"), -1.0f) << "two zones outweigh the default";
	EXPECT_EQ(Slots(), 2);
	EXPECT_NEAR(Volume("amb\\a"), 0.5f * 0.5f * (1.0f - 0.5f), 1e-5f) << "turned down by the silent zone";
	MoveTo(0.0f, 2.0f); // A: y half-way, 0.5; B and the silent zone left behind
	Settle();
	EXPECT_NEAR(Volume("amb\\a"), 0.25f, 1e-5f) << "0.5 x A's volume";
	EXPECT_NEAR(Volume("amb\\def"), 0.4f, 1e-5f) << "(1 - 0.5) x the default's";
	MoveTo(2.0f);	// A 0.5 (x half-way), B 0.5 (x half-way)
	Settle();
	EXPECT_NEAR(Volume("amb\\a"), 0.25f, 1e-5f);
	EXPECT_NEAR(Volume("amb\\b"), 0.5f, 1e-5f);
	EXPECT_EQ(Volume("amb\\def"), -1.0f);
	MoveTo(2.5f);	// A 0.25, B 0.75
	Settle();
	EXPECT_NEAR(Volume("amb\\a"), 0.125f, 1e-5f);
	EXPECT_NEAR(Volume("amb\\b"), 0.75f, 1e-5f);
	MoveTo(100.0f); // leaving both zones' outer boxes re-tests at once
	SBS::Update();
	EXPECT_EQ(Volume("amb\\a"), -1.0f);
	EXPECT_EQ(Volume("amb\\b"), -1.0f);
	EXPECT_EQ(Slots(), 1);
}

// A zone with the default's file plays as one stream at w x zone + (1 - w) x default.
TEST_F(Kelvo_AmbienceTest, AZoneWithTheDefaultsFileIsOneStream)
{
	AmbienceWriter::Ambience x;
	x.m_xDefaultFile = "amb\\def";
	x.m_fDefaultVolume = 0.4f;
	x.m_axZones = {Zone("amb\\def", 0.0f, 1.0f)};
	ASSERT_TRUE(Load(x));
	MoveTo(2.0f);
	Settle();
	EXPECT_EQ(Slots(), 1);
	EXPECT_EQ(SBS::g_axActiveSound[0].m_iIndex, 0) << "the zone took the default's slot";
	EXPECT_NEAR(Volume("amb\\def"), 0.5f * 1.0f + 0.5f * 0.4f, 1e-5f);
}

// With flag bit 0, music starting fades the ambience out over 0.5 s and frees it, and while music
// plays none starts; without it, music with both handles taken frees the quieter ambience stream.
// Disabled emitters and a cutscene's sound track free both slots.
TEST_F(Kelvo_AmbienceTest, AmbienceMakesWayForMusicAndCutscenes)
{
	AmbienceWriter::Ambience x;
	x.m_xDefaultFile = "amb\\def";
	x.m_uFlags = 1;
	x.m_axZones = {Zone("amb\\a", 0.0f, 1.0f)};
	ASSERT_TRUE(Load(x));
	MoveTo(2.5f); // A at 0.25, the default at 0.75
	Settle();
	ASSERT_EQ(Slots(), 2);
	Kelvo_Music_System::Play("amb\\music", 1.0f, true, 0.0f);
	EXPECT_TRUE(SBS::s_bFadeOut);
	EXPECT_EQ(Slots(), 1) << "both handles were taken: the quieter stream went";
	EXPECT_NE(Volume("amb\\def"), -1.0f);
	SBS::Update();
	EXPECT_NEAR(Volume("amb\\def"), 1.0f, 1e-5f) << "alone, the default is heard whole";
	SBS::Update();
	EXPECT_NEAR(Volume("amb\\def"), 0.45f / 0.5f, 1e-5f) << "fading out";
	for (u32 i = 0; i < 10; ++i)
		SBS::Update();
	EXPECT_FALSE(SBS::s_bFadeOut);
	EXPECT_EQ(Slots(), 0);
	Settle();
	EXPECT_EQ(Slots(), 0) << "no ambience while music plays";
	Kelvo_Music_System::Stop(0.0f);
	Settle();
	EXPECT_EQ(Slots(), 2);

	SBS::s_uFlags = 0;
	Kelvo_Music_System::Play("amb\\music", 1.0f, true, 0.0f);
	EXPECT_FALSE(SBS::s_bFadeOut);
	EXPECT_EQ(Volume("amb\\a"), -1.0f) << "the quieter one made way";
	Settle();
	EXPECT_EQ(Slots(), 2) << "the other plays on beside the music";
	EXPECT_NE(Volume("amb\\a"), -1.0f) << "A is a candidate again, its stream not opened: silent";
	EXPECT_EQ(SBS::g_axActiveSound[SBS::g_axActiveSound[0].m_uFilenameHash == Kelvo_GetHashID("amb\\a") ? 0 : 1].m_iSoundHandle, -1);
	Kelvo_Music_System::Stop(0.0f);

	Kelvo_Cutscene_System::s_bPlayingSoundTrack = true;
	SBS::Update();
	EXPECT_EQ(Slots(), 0);
	Kelvo_Cutscene_System::s_bPlayingSoundTrack = false;
	Settle();
	EXPECT_EQ(Slots(), 2);
	Kelvo_Phonon_System::s_bDisablePhonons = true;
	SBS::Update();
	EXPECT_EQ(Slots(), 0);
}
