// Sound end to end, in process over the real loader and the real mixer, judged by what a listener hears:
// the demo disc's core footstep kept through level resets while the level's sounds go; a looping sound
// heard at full, half and no volume across its ranges, on the side it lies, losing its voice out of
// range and taking it again; and the demo character's walk and run sounding their footsteps (220 Hz and
// 330 Hz) over the level's hum where their clips cross their triggers, not before.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_DemoDiscSound.h"

namespace
{
typedef Kelvo_Sound_System S_SoundEndToEnd;
constexpr u32 kuFramesOfSoundAFrame = 32000 / 60; // and a third: the frames below add it up

// The demo disc as the build makes it, with the sound system started over it (its core sounds loaded)
// and the systems a level loads into.
class Sound_EndToEnd : public ::testing::Test
{
protected:
	// One frame: the sound system's update, then the frame's sound (a frame is 533 1/3 frames of sound).
	Test_Stereo Frame()
	{
		S_SoundEndToEnd::Update();
		const u32 uFrames = kuFramesOfSoundAFrame + (++m_uFrame % 3 == 0 ? 1 : 0);
		return Test_RenderSound(uFrames);
	}
	void Frames(u32 uCount, Test_Stereo& rxAll)
	{
		for (u32 i = 0; i < uCount; ++i)
		{
			const Test_Stereo x = Frame();
			rxAll.m_afLeft.insert(rxAll.m_afLeft.end(), x.m_afLeft.begin(), x.m_afLeft.end());
			rxAll.m_afRight.insert(rxAll.m_afRight.end(), x.m_afRight.begin(), x.m_afRight.end());
		}
	}
	// The level's sound at the listener's place, after a few frames to settle: its channels' levels.
	std::pair<f32, f32> HeardFrom(const Kelvo_Vector_3& xListener)
	{
		Test_PlaceCamera(0, xListener, 0.0f, 0);
		Test_Stereo x;
		Frames(3, x);
		Test_Stereo xHeard;
		Frames(6, xHeard);
		return {Test_RMS(xHeard.m_afLeft), Test_RMS(xHeard.m_afRight)};
	}

	Test_DemoDiscSound m_xSound;
	u32 m_uFrame = 0;
};
} // namespace

TEST_F(Sound_EndToEnd, TheCoreFootstepStaysThroughResetsAndTheLevelsSoundsGo)
{
	const u32 uStep = S_SoundEndToEnd::GetSoundIDFromHash(Kelvo_GetHashID("demo_step"));
	EXPECT_EQ(uStep, 300u);
	ASSERT_TRUE(LoadKelvoFile("Envs\\Demo.wii"));
	EXPECT_EQ(m_xSound.Disc().LoadLog(), "");
	const u32 uRun = S_SoundEndToEnd::GetSoundIDFromHash(Kelvo_GetHashID("demo_step_run"));
	EXPECT_EQ(uRun, 301u);
	ASSERT_NE(S_SoundEndToEnd::GetSoundPropertiesByID(301), nullptr);
	EXPECT_EQ(S_SoundEndToEnd::GetSoundPropertiesByID(301)->m_fDefaultOuterRadius, 30.0f) << "the level's property record";
	ASSERT_NE(S_SoundEndToEnd::GetSoundPropertiesByID(302), nullptr) << "the level's mapping";
	const Kelvo_Vector_3 xHall(0, -1, 0), xRamp(0, -1, 13);
	EXPECT_EQ(Kelvo_ModuleReverb_System::GetReverbSettings(&xHall)->m_iReverbType, REVERB_MEDIUM_HALL);
	EXPECT_EQ(Kelvo_ModuleReverb_System::GetReverbSettings(&xRamp)->m_iReverbType, REVERB_SMALL_ROOM);

	// Each plays its tone; the mapping plays the core footstep.
	for (const auto& [uSoundID, fFrequency] : {std::pair{300u, 220.0f}, std::pair{301u, 330.0f}, std::pair{302u, 220.0f}})
	{
		s32 iSound = S_SoundEndToEnd::CreateSound(uSoundID);
		ASSERT_TRUE(S_SoundEndToEnd::PlaySound(iSound, false)) << uSoundID;
		const Test_Stereo x = Test_RenderSound(3200);
		EXPECT_EQ(Test_DominantFrequency(x.m_afLeft, 0, 3200), fFrequency) << uSoundID;
		S_SoundEndToEnd::DestroySound(iSound);
	}
	S_SoundEndToEnd::Reset();
	EXPECT_EQ(S_SoundEndToEnd::GetSoundPropertiesByID(301), nullptr);
	EXPECT_EQ(S_SoundEndToEnd::GetSoundPropertiesByID(302), nullptr);
	EXPECT_EQ(S_SoundEndToEnd::GetSoundIDFromHash(Kelvo_GetHashID("demo_step")), 300u);
	s32 iStep = S_SoundEndToEnd::CreateSound(300);
	ASSERT_TRUE(S_SoundEndToEnd::PlaySound(iStep, false)) << "its sample is still there";
	EXPECT_EQ(Test_DominantFrequency(Test_RenderSound(3200).m_afRight, 0, 3200), 220.0f);
	S_SoundEndToEnd::DestroySound(iStep);
}

// A 500 Hz loop (0.8 of full scale) at the origin with ranges 2 and 10, heard by a listener facing +Z:
// at 1 m full volume, at 6 m half, at 10 m nothing; from its right side louder on the right. Full volume
// reaches a channel as 0.8 x 0.757 (the voice's 0.75, in the mixer's steps) x 0.707 (centred), an RMS of
// 0.303. At 10 m the voice goes in the 11th frame and comes back on return.
TEST_F(Sound_EndToEnd, AListenerHearsALoopingSoundAcrossItsRanges)
{
	ASSERT_TRUE(m_xSound.Disc().LoadChunkFile("hum.klv", Test_SoundBank({{800, "hum", 500.0f, 0.5f, true}})));
	const Kelvo_Vector_3 xOrigin(0, 0, 0);
	s32 iHum = S_SoundEndToEnd::Create3dSound(800, &xOrigin, 10.0f, 2.0f);
	ASSERT_TRUE(S_SoundEndToEnd::PlaySound(iHum, true));
	const auto [fFullLeft, fFullRight] = HeardFrom(Kelvo_Vector_3(0, 0, -1));
	EXPECT_NEAR(fFullLeft, 0.303f, 0.01f);
	EXPECT_NEAR(fFullRight, fFullLeft, 1e-4f) << "ahead: centred";
	const auto [fHalfLeft, fHalfRight] = HeardFrom(Kelvo_Vector_3(0, 0, -6));
	EXPECT_NEAR(fHalfLeft / fFullLeft, 0.5f, 0.01f);
	EXPECT_NEAR(fHalfRight, fHalfLeft, 1e-4f);
	const auto [fSideLeft, fSideRight] = HeardFrom(Kelvo_Vector_3(-5, 0, 0));
	EXPECT_GT(fSideRight, 0.1f) << "the sound lies to the listener's right";
	EXPECT_LT(fSideLeft, 0.05f * fSideRight);

	// At the outer range the sound is out of hearing: its voice plays on as it was for ten frames and
	// goes in the eleventh; then nothing is heard.
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, -10), 0.0f, 0);
	for (u32 i = 1; i <= 10; ++i)
		Frame();
	EXPECT_NE(S_SoundEndToEnd::GetActiveSound(iHum)->m_iPlayingSoundHandle, -1) << "ten silent frames";
	Frame();
	EXPECT_EQ(S_SoundEndToEnd::GetActiveSound(iHum)->m_iPlayingSoundHandle, -1) << "the eleventh";
	const auto [fNoneLeft, fNoneRight] = HeardFrom(Kelvo_Vector_3(0, 0, -10));
	EXPECT_EQ(fNoneLeft + fNoneRight, 0.0f);
	const auto [fBackLeft, fBackRight] = HeardFrom(Kelvo_Vector_3(0, 0, -1));
	EXPECT_NEAR(fBackLeft, fFullLeft, 0.01f) << "back in range: a voice again";
	S_SoundEndToEnd::DestroySound(iHum);
}

// The demo character walks for 2 s and runs for 1.2 s in front of the listener: its walk (1 s) sounds
// the core footstep at a quarter and three quarters of each cycle, its run (0.6 s) the level's, each
// at the half volume its table gives them.
TEST_F(Sound_EndToEnd, TheWalkAndTheRunSoundTheirFootstepsAtTheirTriggers)
{
	ASSERT_TRUE(LoadKelvoFile("Envs\\Demo.wii"));
	Test_PlaceCamera(0, Kelvo_Vector_3(0, -1, -1), 0.0f, 0);
	Kelvo_Animation xWalker("demo_walker");
	const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("demo_walker"));
	ASSERT_NE(pxTable, nullptr);
	Test_Stereo xHeard;
	const u32 auClips[2][2] = {{108, 120}, {107, 72}}; // table entry (the walk and the run in place), frames
	for (const auto& auClip : auClips)
	{
		xWalker.DestroyAllControllers();
		Kelvo_AnimationController_Animation* pxClip =
			xWalker.CreateControllerAnimation(1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING,
											  1, pxTable->GetAnimationHash(0, auClip[0], 0), new Kelvo_AnimationBlend, nullptr);
		ASSERT_NE(pxClip, nullptr);
		pxClip->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		for (u32 i = 0; i < auClip[1]; ++i)
		{
			xWalker.UpdateTimers(1.0f / 60.0f, true);
			xWalker.PlaySoundsForLastFrame();
			Frames(1, xHeard);
		}
	}
	const auto Window = [](f32 fSeconds) { return size_t(fSeconds * 32000.0f); };
	// The level's hum (440 Hz) plays throughout: the steps are told by their own frequencies.
	EXPECT_EQ(Test_DominantFrequency(xHeard.m_afLeft, 0, Window(0.24f)), 440.0f) << "the hum";
	EXPECT_LT(Test_ToneAmplitude(xHeard.m_afLeft, 220.0f, 0, Window(0.24f)), 0.01f) << "no step before the first";
	const struct
	{
		f32 m_fAt, m_fFrequency;
	} axSteps[] = {{0.25f, 220.0f}, {0.75f, 220.0f}, {1.25f, 220.0f}, {1.75f, 220.0f},
				   {2.15f, 330.0f}, {2.45f, 330.0f}, {2.75f, 330.0f}, {3.05f, 330.0f}};
	for (const auto& rxStep : axSteps)
	{
		// The trigger sounds at the end of the frame that crosses it; a window inside the tone.
		const size_t uFrom = Window(rxStep.m_fAt + 0.035f), uCount = Window(0.05f);
		// The step's own tone: 0.4 x 0.5 (the table's volume) x 0.757 (the voice's headroom) x 0.707
		// (centred), as loud as the hum beside it within a third.
		const f32 fStep = Test_ToneAmplitude(xHeard.m_afLeft, rxStep.m_fFrequency, uFrom, uCount);
		EXPECT_NEAR(fStep, 0.4f * 0.5f * 0.757f * 0.707f, 0.01f) << rxStep.m_fAt;
		EXPECT_GT(fStep, 0.67f * Test_ToneAmplitude(xHeard.m_afLeft, 440.0f, uFrom, uCount)) << rxStep.m_fAt;
		EXPECT_GT(Test_RMS(xHeard.m_afLeft, uFrom, uCount), 0.1f) << rxStep.m_fAt;
		EXPECT_LT(Test_ToneAmplitude(xHeard.m_afLeft, rxStep.m_fFrequency, Window(rxStep.m_fAt + 0.2f), Window(0.05f)), 0.01f)
			<< "no step between steps after " << rxStep.m_fAt;
	}
}
