// The menu audio cues: the UIAU chunk filling the first five cues (a short record leaves the rest as
// they were), the menu system loading "GUIMenu\GUIAudio.klvBE" at start-up, and a cue played as its
// sound event at the current camera.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
typedef Kelvo_GUIMenu_Audio Audio;

// The version parameter lets a test write a chunk that the loader must refuse.
std::vector<u8> AudioFile(const std::vector<u32>& auHashes, s32 iVersion = 0)
{
	Tool_ChunkWriter xFile;
	Tool_GUIMenuWriter::WriteAudio(xFile, auHashes, iVersion);
	xFile.Terminator();
	return xFile.Data();
}

// Copies the cues into a vector, so a test can compare the whole table at once.
std::vector<u32> Cues() { return std::vector<u32>(std::begin(Audio::s_uSoundEventHash), std::end(Audio::s_uSoundEventHash)); }

class Kelvo_GUIMenu_AudioTest : public ::testing::Test
{
protected:
	// The cues are static and outlive a test, so they are set to zero on both sides of it.
	Kelvo_GUIMenu_AudioTest() { Audio::Initialise(); }
	~Kelvo_GUIMenu_AudioTest() override { Audio::Initialise(); }
	Test_Disc m_xDisc;
};
} // namespace

TEST_F(Kelvo_GUIMenu_AudioTest, RecordsFillTheFirstFiveCuesAndLeaveTheRest)
{
	EXPECT_EQ(Cues(), (std::vector<u32>{0, 0, 0, 0, 0}));
	// The sixth and seventh hashes are ignored without making the load fail.
	EXPECT_TRUE(m_xDisc.LoadChunkFile("a.guiBE", AudioFile({1, 2, 3, 4, 5, 6, 7})));
	EXPECT_EQ(Cues(), (std::vector<u32>{1, 2, 3, 4, 5}));
	EXPECT_TRUE(m_xDisc.LoadChunkFile("b.guiBE", AudioFile({11, 12, 13})));
	EXPECT_EQ(Cues(), (std::vector<u32>{11, 12, 13, 4, 5}));
	// A refused version changes nothing, even though the chunk carries five full hashes.
	EXPECT_FALSE(m_xDisc.LoadChunkFile("c.guiBE", AudioFile({21, 22, 23, 24, 25}, 1)));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("c.guiBE", {"UIAU refused", "version 1"}));
	EXPECT_EQ(Cues(), (std::vector<u32>{11, 12, 13, 4, 5}));

	// A count beyond the chunk: the hashes that are there are taken, and the load log says so.
	Tool_ChunkWriter xShort;
	// The chunk promises four hashes and holds two. The load answers false, yet 31 and 32 are
	// stored over 11 and 12.
	xShort.Begin("UIAU").U32(4).U32(31).U32(32).End().Terminator();
	EXPECT_FALSE(m_xDisc.LoadChunkFile("d.guiBE", xShort.Data()));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("d.guiBE", {"UIAU", "cut short"}));
	EXPECT_EQ(Cues(), (std::vector<u32>{31, 32, 13, 4, 5}));
}

TEST_F(Kelvo_GUIMenu_AudioTest, MenuSystemStartsSilentThenLoadsTheMenuAudioFile)
{
	m_xDisc.Write("GUIMenu/GUIAudio.klvBE", AudioFile({0xA1, 0xA2, 0xA3}));
	// A menu text file with just a terminator, in place before start-up so that the load log can
	// be expected to stay empty.
	Tool_ChunkWriter xMenuText;
	xMenuText.Terminator();
	m_xDisc.Write("Misc/Menu/Menu_en.klvBE", xMenuText.Data());
	// A leftover value in a slot that the three-hash file does not reach: it becomes 0 only if
	// start-up clears the cues before loading.
	Audio::s_uSoundEventHash[4] = 77;
	Kelvo_GUIMenu_System::Initialise();
	EXPECT_EQ(Cues(), (std::vector<u32>{0xA1, 0xA2, 0xA3, 0, 0}));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_GUIMenu_System::Shutdown();
}

TEST_F(Kelvo_GUIMenu_AudioTest, PlayingACuePlaysItsEventAtTheCameraOnce)
{
	Test_SoundRequests xSounds;
	xSounds.m_xEvents[0xA0] = false;
	xSounds.m_xEvents[0xA3] = false;
	Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_NAVIGATE] = 0xA0;
	Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_BACK] = 0xB2; // names no sound event
	// Known as an event but never asked for, so it would show up in the list if the wrong cue were
	// played.
	Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_CUE_3] = 0xA3;
	Kelvo_CameraData* pxSaved = Kelvo_Camera::s_pxCurrentCamera;
	Kelvo_CameraData xCamera = *pxSaved;
	xCamera.Position = Kelvo_Vector_3(1.0f, -2.0f, 3.0f);
	// The global points at a local from here on, so it must be set back before the function ends.
	// That happens ahead of the ASSERT below, which may return early.
	Kelvo_Camera::s_pxCurrentCamera = &xCamera;

	Audio::Play(KELVO_GUIMENU_AUDIO_NAVIGATE);
	// This cue still has the hash 0 from Initialise and plays nothing.
	Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
	Audio::Play(KELVO_GUIMENU_AUDIO_BACK);
	// One past the last cue: the call must be ignored rather than read beyond the table.
	Audio::Play(Kelvo_GUIMenu_Audio_Type(5));
	Kelvo_Camera::s_pxCurrentCamera = pxSaved;

	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0xA0u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition.y, -2.0f);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition.z, 3.0f);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_afArgs[0], 1.0f);
}
