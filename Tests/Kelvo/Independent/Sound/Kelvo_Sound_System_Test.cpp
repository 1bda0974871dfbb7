// The sound system's samples and frame: the core sound file's samples kept through level resets while
// level samples go, a level sample hiding a core one of its ID until the reset, IDs refused when loaded
// twice, failed loads logged with their running total, dynamic IDs bit-reversed with skipping and the
// wrap, "Mute" taking effect at the next update, the listeners from the active cameras, the voices'
// pitch following the game's time scale, and the engine's sound requests reaching the system.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Host/AX/mix.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_Handler.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Sound/Kelvo_AX.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
typedef Kelvo_Sound_System S_SoundSystem;
const Test_ToneSample kxCoreStep{300, "core_step", 500.0f, 0.1f};

u32 IDOf(const char* szName) { return S_SoundSystem::GetSoundIDFromHash(Kelvo_GetHashID(szName)); }

class Kelvo_SoundSystemTest : public ::testing::Test
{
protected:
	std::string FailedLog() const
	{
		std::ifstream xFile(m_xSound.Disc().DataRoot() + "/logfiles/failed_sounds_log.txt");
		std::stringstream x;
		x << xFile.rdbuf();
		return x.str();
	}

	Test_SoundSystem m_xSound{{kxCoreStep}};
};
} // namespace

TEST_F(Kelvo_SoundSystemTest, CoreSamplesSurviveTheResetAndLevelSamplesHideThemUntilThen)
{
	const Kelvo_SoundProperties* pxCore = S_SoundSystem::GetSoundPropertiesByID(300);
	ASSERT_NE(pxCore, nullptr);
	EXPECT_EQ(IDOf("core_step"), 300u);
	EXPECT_EQ(IDOf("\\core_step"), 0u) << "the name's leading slashes are not part of its hash";
	ASSERT_TRUE(m_xSound.LoadLevelBank({{301, "level_tone", 250.0f, 0.1f}, {300, "level_step", 250.0f, 0.1f},
										{302, "core_step", 250.0f, 0.1f}}));
	EXPECT_EQ(IDOf("level_tone"), 301u);
	EXPECT_NE(S_SoundSystem::GetSoundPropertiesByID(300), pxCore) << "the level's sample of ID 300 hides the core one";
	EXPECT_EQ(IDOf("level_step"), 300u);
	EXPECT_EQ(IDOf("core_step"), 302u) << "a name recorded by both: the level's sample";

	S_SoundSystem::Reset();
	EXPECT_EQ(S_SoundSystem::GetSoundPropertiesByID(301), nullptr);
	EXPECT_EQ(IDOf("level_tone"), 0u);
	EXPECT_EQ(S_SoundSystem::GetSoundPropertiesByID(300), pxCore);
	EXPECT_EQ(IDOf("core_step"), 300u);
	EXPECT_EQ(S_SoundSystem::CreateSound(302), -1) << "gone with its level";
}

TEST_F(Kelvo_SoundSystemTest, AnIDLoadedTwiceInALevelIsRefusedWithoutALogLine)
{
	EXPECT_TRUE(m_xSound.LoadLevelBank({{310, "first", 250.0f, 0.1f}, {310, "second", 500.0f, 0.1f}}))
		<< "no load-log line either";
	EXPECT_EQ(IDOf("first"), 310u);
	EXPECT_EQ(IDOf("second"), 0u);
	EXPECT_EQ(FailedLog(), "");
}

// Entries of an unknown tag, of 100, 200 and 300 bytes: each refused, logged with the running total,
// its ID free again for the next sample.
TEST_F(Kelvo_SoundSystemTest, FailedLoadsAreLoggedWithTheirRunningTotal)
{
	Tool_ChunkWriter xFile;
	for (u32 uSize : {100u, 200u, 300u})
	{
		std::vector<u8> aucEntry(uSize, 0);
		aucEntry[0] = 'X';
		Tool_SoundSampleWriter::WriteSample(xFile, 400 + uSize / 100, "odd", aucEntry);
	}
	xFile.Terminator();
	m_xSound.Disc().LoadChunkFile("odd.klv", xFile.Data());
	EXPECT_EQ(FailedLog(), "Failed to LoadSoundFromResourceFile \tID 401\tSize 100 \tTotal 100 \n"
						   "Failed to LoadSoundFromResourceFile \tID 402\tSize 200 \tTotal 300 \n"
						   "Failed to LoadSoundFromResourceFile \tID 403\tSize 300 \tTotal 600 \n");
	EXPECT_EQ(S_SoundSystem::GetSoundPropertiesByID(402), nullptr);
	EXPECT_EQ(IDOf("odd"), 0u);
	ASSERT_TRUE(m_xSound.LoadLevelBank({{402, "even", 250.0f, 0.1f}}));
	EXPECT_EQ(IDOf("even"), 402u);
}

// The counter's low 16 bits reversed above 0x10000000: 1, 2 and 3 give 0x8000, 0x4000 and 0xC000;
// 0xFFFF gives 0xFFFF; 0x10000 wraps to 0; then 1, 2 and 3 are taken and skipped.
TEST_F(Kelvo_SoundSystemTest, DynamicIDsAreBitReversedSkipTakenOnesAndWrap)
{
	const u32 uDynamic = Tool_SoundSampleWriter::kuDynamicID;
	ASSERT_TRUE(m_xSound.LoadLevelBank({{uDynamic, "d1", 250.0f, 0.02f}, {uDynamic, "d2", 250.0f, 0.02f},
										{uDynamic, "d3", 250.0f, 0.02f}}));
	EXPECT_EQ(IDOf("d1"), 0x10008000u);
	EXPECT_EQ(IDOf("d2"), 0x10004000u);
	EXPECT_EQ(IDOf("d3"), 0x1000C000u);
	S_SoundSystem::s_uNextDynamicSIDIndex = 0xFFFF;
	ASSERT_TRUE(m_xSound.LoadLevelBank({{uDynamic, "d65535", 250.0f, 0.02f}, {uDynamic, "d65536", 250.0f, 0.02f},
										{uDynamic, "d65537", 250.0f, 0.02f}}));
	EXPECT_EQ(IDOf("d65535"), 0x1000FFFFu);
	EXPECT_EQ(IDOf("d65536"), 0x10000000u);
	EXPECT_EQ(IDOf("d65537"), 0x10002000u) << "0x10008000, 0x10004000 and 0x1000C000 are loaded";
}

TEST_F(Kelvo_SoundSystemTest, MuteTypedTwiceTakesEffectAtTheNextUpdateEachTime)
{
	Kelvo_CommandConsole::EarlyInitialise(); // the console's own commands, "Help" among them
	S_SoundSystem::Initialise();
	EXPECT_EQ(Test_ConsoleRun("Help Mute"),
			  std::vector<std::string>{"Mute: mutes / unmutes all sound and music, independently of game options settings"});
	ASSERT_TRUE(m_xSound.LoadLevelBank({{320, "hum", 500.0f, 0.5f, true}}));
	s32 iHum = S_SoundSystem::CreateSound(320);
	ASSERT_TRUE(S_SoundSystem::PlaySound(iHum, true));
	const u32 uChannel = Kelvo_AX::s_axActiveSounds[S_SoundSystem::GetActiveSound(iHum)->m_iPlayingSoundHandle].m_pxAXVPB->index;
	EXPECT_EQ(Test_ConsoleRun("Mute"), std::vector<std::string>{"Mute on"});
	EXPECT_EQ(S_SoundSystem::GetSoundGroupVolume(SoundGroup_SoundFX), 1.0f) << "until the next update";
	S_SoundSystem::Update();
	EXPECT_EQ(S_SoundSystem::GetSoundGroupVolume(SoundGroup_SoundFX), 0.0f);
	EXPECT_EQ(S_SoundSystem::GetSoundGroupVolume(SoundGroup_Music), 0.0f);
	EXPECT_EQ(Kelvo_AX::s_iSoundFXVolume, -480) << "the effects' level in the mixer's units";
	MIXUpdateSettings();
	EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iInput, -509) << "the groups are muted before the sounds update";
	EXPECT_EQ(Test_ConsoleRun("Mute"), std::vector<std::string>{"Mute off"});
	S_SoundSystem::Update();
	EXPECT_EQ(S_SoundSystem::GetSoundGroupVolume(SoundGroup_SoundFX), 1.0f);
	EXPECT_EQ(S_SoundSystem::GetSoundGroupVolume(SoundGroup_Music), 1.0f) << "the saved volume, not the platform's share";
	EXPECT_EQ(Kelvo_AX::s_iSoundFXVolume, 0);
	MIXUpdateSettings();
	EXPECT_EQ(Host_MIXGetChannel(uChannel).m_iInput, -29);
	S_SoundSystem::DestroySound(iHum);
	S_SoundSystem::s_bMuteMusic = true;
	EXPECT_EQ(Test_ConsoleRun("Mute"), std::vector<std::string>{"Mute on"}) << "one switch on: both on";
	S_SoundSystem::s_bMuteMusic = S_SoundSystem::s_bMuteSoundFX = false;
	S_SoundSystem::Update();
}

// Cameras 0 and 2 active: two listeners in camera order, camera 2 current after the walk.
TEST_F(Kelvo_SoundSystemTest, TheListenersAreTheActiveCameras)
{
	Test_PlaceCamera(2, Kelvo_Vector_3(7, -1, 3), 0.0f, 0);
	Test_PlaceCamera(0, Kelvo_Vector_3(1, -1, 2), 1.0f, 0);
	S_SoundSystem::Update();
	ASSERT_EQ(S_SoundSystem::s_iNumSplitScreens, 2);
	EXPECT_EQ(S_SoundSystem::s_axSoundCentre[0].x, 1.0f);
	EXPECT_EQ(S_SoundSystem::s_axSoundCentre[1].x, 7.0f);
	EXPECT_EQ(S_SoundSystem::s_axSoundOrientation[0].e13, Kelvo_Camera::s_axCameraStorage[0].Orientation.e13);
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 2u);
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = Kelvo_Camera::s_axCameraStorage[2].m_bIsActive = false;
	S_SoundSystem::Update();
	EXPECT_EQ(S_SoundSystem::s_iNumSplitScreens, 0);
}

// A playing voice's ratio follows the game's time scale at the next update; a sound that does not
// follow it keeps its pitch.
TEST_F(Kelvo_SoundSystemTest, PitchFollowsTheGameTimeScale)
{
	ASSERT_TRUE(m_xSound.LoadLevelBank({{320, "hum", 500.0f, 0.5f, true}}));
	s32 iFollows = S_SoundSystem::CreateSound(320), iOwn = S_SoundSystem::CreateSound(320);
	S_SoundSystem::SetSoundPitchUsesTimeScale(iOwn, false, 1.0f);
	ASSERT_TRUE(S_SoundSystem::PlaySound(iFollows, true));
	ASSERT_TRUE(S_SoundSystem::PlaySound(iOwn, true));
	const AXVPB* pxFollows = Kelvo_AX::s_axActiveSounds[S_SoundSystem::GetActiveSound(iFollows)->m_iPlayingSoundHandle].m_pxAXVPB;
	const AXVPB* pxOwn = Kelvo_AX::s_axActiveSounds[S_SoundSystem::GetActiveSound(iOwn)->m_iPlayingSoundHandle].m_pxAXVPB;
	EXPECT_EQ(pxFollows->srcRatio, 0x10000u);
	const f32 fScale = Kelvo_Timers::s_fGameTimeScale;
	Kelvo_Timers::s_fGameTimeScale = 0.5f;
	S_SoundSystem::Update();
	EXPECT_EQ(pxFollows->srcRatio, 0x8000u);
	EXPECT_EQ(pxOwn->srcRatio, 0x10000u);
	Kelvo_Timers::s_fGameTimeScale = fScale;
	S_SoundSystem::Update();
	EXPECT_EQ(pxFollows->srcRatio, 0x10000u);
	S_SoundSystem::DestroySound(iFollows);
	S_SoundSystem::DestroySound(iOwn);
}

// Through the loader: a sample whose padding and entry pass the end of its chunk is refused with a
// load-log line, as the chunk after it shows, which loads.
TEST_F(Kelvo_SoundSystemTest, ASampleThatPassesItsChunkAfterItsPaddingIsRefused)
{
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fSeconds = 0.01f;
	const std::vector<u8> aucEntry = Tool_SoundSampleWriter::ToneEntry(xTone);
	Tool_ChunkWriter xFile;
	xFile.Begin("RSCF").U32(Tool_SoundSampleWriter::kuResourceKind).U32(330).U32(u32(aucEntry.size())).String("cut");
	const u32 uLead = 32 - xFile.Position() % 32;
	xFile.Fill(uLead).Bytes(aucEntry.data(), u32(aucEntry.size()) - uLead).End();
	Tool_SoundSampleWriter::WriteSample(xFile, 331, "whole", aucEntry);
	xFile.Terminator();
	EXPECT_FALSE(m_xSound.Disc().LoadChunkFile("cut.klv", xFile.Data()));
	EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("cut.klv: sound sample refused: ", {"of padding pass the end of its chunk"}));
	EXPECT_EQ(IDOf("cut"), 0u);
	EXPECT_EQ(IDOf("whole"), 331u);
}

// The engine's one small interface reaches the sound system: a shape's destroyed sound plays at the
// place with the sample's own ranges and a pitch in [0.9, 1.1), held by nobody; a one-shot takes its
// ranges outer first.
TEST_F(Kelvo_SoundSystemTest, TheEnginesRequestsReachTheSoundSystem)
{
	const Kelvo_Vector_3 xPlace(2, -1, 3);
	Test_PlaceCamera(0, Kelvo_Vector_3(2, -1, 0), 0.0f, 0);
	S_SoundSystem::Update();
	Kelvo_ShapeSound_Handler xShapes;
	xShapes.AddShapeSounds({0x10, 0, 300});
	xShapes.PlayDestroyedSound(0x10, xPlace);
	ASSERT_EQ(S_SoundSystem::GetNumberOfActiveSounds(), 1);
	const Kelvo_ActiveSoundSample& rxBroken = *S_SoundSystem::GetActiveSound(0);
	EXPECT_EQ(rxBroken.m_x3dData.m_xPosition.z, 3.0f);
	EXPECT_EQ(rxBroken.m_x3dData.m_xSphericalData.m_fInnerRange, 1.0f);
	EXPECT_EQ(rxBroken.m_x3dData.m_xSphericalData.m_fOuterRange, 20.0f);
	EXPECT_GE(rxBroken.m_fPitch, 0.9f);
	EXPECT_LT(rxBroken.m_fPitch, 1.1f);
	EXPECT_TRUE(rxBroken.Is(Kelvo_ActiveSoundSample::kuNoExternalHandle));
	EXPECT_NE(rxBroken.m_iPlayingSoundHandle, -1) << "heard from 3 m";

	Kelvo_Sound_Requests::s_pxRequests->PlayOneShotSound(300, xPlace, 30.0f, 2.0f, 0.5f, 1.0f);
	ASSERT_EQ(S_SoundSystem::GetNumberOfActiveSounds(), 2);
	const Kelvo_ActiveSoundSample& rxOneShot = *S_SoundSystem::GetActiveSound(1);
	EXPECT_EQ(rxOneShot.m_x3dData.m_xSphericalData.m_fInnerRange, 2.0f);
	EXPECT_EQ(rxOneShot.m_x3dData.m_xSphericalData.m_fOuterRange, 30.0f);
	EXPECT_EQ(rxOneShot.m_fVolume, 0.5f);
	EXPECT_EQ(Kelvo_Sound_Requests::s_pxRequests->GetSoundIDFromHash(Kelvo_GetHashID("core_step")), 300u);
}
