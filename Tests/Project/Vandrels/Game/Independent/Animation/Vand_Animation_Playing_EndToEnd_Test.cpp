// End to end, in process over the real loader: one file from the fixture writers holds the 12-bone
// character skin with its sounds, a walk, an idle and a punch, an animation table inheriting from a parent
// and an exported one, a texture animation of three sequences on a material, and the level record of the
// environment texture-animation control. A posable model of the skin plays the walk from the table behind
// a tween and a punch one-shot beside it for 120 frames of virtual time through its frame, with the sounds
// recorded; the control's message then changes the texture animation, which the material query shows frame
// by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_EnvTextureAnimControl.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_Animation_Posable.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_TextureAnimationWriter.h"

namespace
{
using Writer = Tool_HierarchyWriter;
using Wrapper = Kelvo_Animation_PrimaryWrapper;
using TextureWriter = Tool_TextureAnimationWriter;
constexpr f32 kfStep = 1.0f / 60.0f;
constexpr int kiFrames = 120;
// The walk lasts 1.31 s and the punch 0.53 s, so that no trigger or flag boundary falls on a frame's edge:
// in frames, the walk loops every 78.6 and the punch runs 31.8.
constexpr f32 kfWalkDuration = 1.31f, kfPunchDuration = 0.53f;
constexpr f32 kfWalkFrames = kfWalkDuration * 60.0f, kfPunchFrames = kfPunchDuration * 60.0f;
constexpr int kiPunchFrame = 40;   // the punch starts before this frame's update
constexpr int kiMessageFrame = 60; // message 26 reaches the control before this frame's update
constexpr f32 kfHipYaw = 0.6f;
constexpr u32 kuControlGuid = 600;
constexpr u32 kuParentTable = 0x7001, kuTable = 0x7002, kuMovesTable = 0x7003;
const Kelvo_Matrix_3x3 kxQuarterTurn(0, 0, -1, 0, 1, 0, 1, 0, 0);
const Kelvo_Vector_3 kxPlace(2.0f, 0.0f, 5.0f);
// No camera is placed: the bones are brought up to date whether or not one sees the models.
constexpr u32 kuSeenOrNot = Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen;

u32 Hash(const char* sz) { return Kelvo_GetHashID(sz); }

Kelvo_Quat AboutAxis(const Kelvo_Vector_3& xAxis, f32 fAngle)
{
	Kelvo_Quat q;
	q.FromRotation(fAngle, xAxis);
	return q;
}

// A clip of the hero's 12 bones holding their rest frames at its key times, but for the bone turned about
// X through the angles given at those times.
Writer::Anim Held(const char* szName, f32 fDuration, s32 iBone, const std::vector<std::pair<f32, f32>>& axTurns)
{
	const Writer::Skin xHero = Tool_HierarchySamples::HeroSkin();
	Writer::Anim xClip;
	xClip.m_xName = szName;
	xClip.m_fDuration = fDuration;
	for (s32 b = 0; b < 12; ++b)
	{
		Writer::Track xTrack;
		const Writer::Bone& rxBone = xHero.m_axBones[size_t(b)];
		for (const auto& [fTime, fAngle] : axTurns)
			xTrack.m_axKeys.push_back(
				{fTime, b == iBone ? rxBone.m_xQuat * AboutAxis(Kelvo_Vector_3(1, 0, 0), fAngle) : rxBone.m_xQuat, rxBone.m_xPosition});
		xClip.m_axTracks.push_back(xTrack);
	}
	return xClip;
}

// Texture frames: sequence 0 loops over 1.1 s stepping U through 0 to 3; sequence 1 loops over 2 s running
// U from 10 to 20 in its first half and holding it; sequence 2 goes back and forth.
std::vector<TextureWriter::Sequence> SignSequences()
{
	return {{1.1f, 0x80000000u, {{0, 0, 0.0f}, {1, 0, 0.23f}, {2, 0, 0.52f}, {3, 0, 0.77f}}},
			{2.0f, 0x80000000u | 0x40000000u, {{10, 0, 0.0f}, {20, 0, 0.5f}}},
			{1.0f, 0x10000000u, {{100, 0, 0.0f}, {101, 0, 0.5f}}}};
}

std::vector<u8> CharacterFile()
{
	Tool_ChunkWriter xFile;
	Writer::WriteSkin(xFile, Tool_HierarchySamples::HeroSkin());
	Writer::WriteSectionBBs(xFile, Tool_HierarchySamples::kszSkin, Tool_HierarchySamples::HeroSectionBoxes());
	// Three variants of the footstep (id 5) and a grunt (id 7).
	Writer::WriteSounds(xFile, 4, false, Tool_HierarchySamples::kszSkin,
						{{5, 1.0f, 1.0f, 10.0f, 1.0f, 0, "step_a"},
						 {5, 0.9f, 1.0f, 10.0f, 1.1f, 0, "step_b"},
						 {5, 0.8f, 1.0f, 10.0f, 0.9f, 0, "step_c"},
						 {7, 1.0f, 2.0f, 20.0f, 1.0f, 0, "grunt"}});
	// The walk: footstep flags 1 over [0.1, 0.2] and 2 over [0.6, 0.7], 4 at the end, a footstep at 0.25
	// and a grunt at 0.75.
	Writer::Anim xWalk = Tool_HierarchySamples::Walk("walk");
	xWalk.m_fDuration = kfWalkDuration;
	Writer::WriteAnim(xFile, 14, xWalk);
	Writer::WriteAnim(xFile, 14, Held("idle", 2.0f, 1, {{0.0f, 0.0f}, {0.5f, 0.05f}, {1.0f, 0.0f}}));
	// The punch swings the right arm forward and back, flag 8 over [0.4, 0.6] and a grunt at 0.5.
	Writer::Anim xPunch = Held("punch", kfPunchDuration, 9, {{0.0f, 0.0f}, {0.5f, -1.4f}, {1.0f, 0.0f}});
	xPunch.m_axIntervals = {{8, 0.4f, 0.6f}};
	xPunch.m_axSounds = {{0.5f, 7}};
	Writer::WriteAnim(xFile, 14, xPunch);
	// The table's walk (state 0, substate 1) is the parent's, through 48.
	Tool_AnimTableWriter::WriteATBL(xFile, 5, kuParentTable, std::nullopt, 1,
									{2, 2, {Hash("idle"), Hash("walk"), Hash("idle"), Hash("idle")}, {0, 0, 0x80, 0}});
	Tool_AnimTableWriter::WriteATBL(xFile, 4, kuTable, kuParentTable, 1, {2, 2, {48, 48, Hash("punch"), 48}, {}});
	Tool_AnimTableWriter::WriteATEX(xFile, 1, kuMovesTable, 1, 2, {{1, 2, {Hash("punch"), Hash("idle")}, {0, 0x40}}});
	Tool_TextureAnimationWriter::WriteTXAN(xFile, 1, "sign", SignSequences());
	Tool_MaterialChunkWriter::Material xSign;
	xSign.m_uAnimHash = Hash("sign");
	Tool_MaterialChunkWriter::Write(xFile, 5, {xSign});
	Tool_EntityChunkWriter::WriteEntity(xFile, kuControlGuid, 43, Tool_EntityChunkWriter::kuFlagNoClient,
										TextureWriter::ControlRecord(Hash("sign"), 0, 1.0f));
	return xFile.EndID().Data();
}

// The posable model's pose at three frames: walking with the hips turned (bones 4 and 5 each 0.3 about the
// vertical), half way into the punch (bone 9 the rest turn of 0.2 about Z and then 0.8805 about X: 10 of
// the punch's 31.8 frames into a swing of 1.4 at 0.5), and the walk's second loop.
struct PinnedBone
{
	int m_iFrame, m_iBone;
	Kelvo_Quat m_xQuat;
	Kelvo_Vector_3 m_xPosition;
};
const PinnedBone s_axPinned[] = {
	{30, 0, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -0.9989313f, 0.0f}},
	{30, 3, {0.1180448f, 0.0f, 0.0f, 0.9930083f}, {0.15f, 0.05f, 0.0f}},
	{30, 4, {0.07013631f, 0.1487692f, -0.01412418f, 0.9862806f}, {0.0f, 0.45f, 0.0f}},
	{30, 5, {0.04677937f, 0.1460618f, -0.03158686f, 0.9876639f}, {0.0f, 0.45f, 0.1f}},
	{30, 9, {-0.09404308f, -0.009435782f, 0.09938651f, 0.99055f}, {0.2f, -0.25f, 0.0f}},
	{50, 0, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
	{50, 3, {0.0f, 0.0f, 0.0f, 1.0f}, {0.15f, 0.05f, 0.0f}},
	{50, 4, {0.0f, 0.1494381f, 0.0f, 0.9887711f}, {0.0f, 0.45f, 0.0f}},
	{50, 5, {0.0f, 0.1494381f, 0.0f, 0.9887711f}, {0.0f, 0.45f, 0.1f}},
	{50, 9, {-0.424038f, -0.04254572f, 0.09031376f, 0.9001251f}, {0.2f, -0.25f, 0.0f}},
	{119, 0, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -0.9822394f, 0.0f}},
	{119, 3, {-0.01399521f, 0.0f, 0.0f, 0.9999021f}, {0.15f, 0.05f, 0.0f}},
	{119, 4, {-0.00830301f, 0.1494288f, 0.001673118f, 0.9887363f}, {0.0f, 0.45f, 0.0f}},
	{119, 5, {-0.005535377f, 0.1493908f, 0.003764243f, 0.9887556f}, {0.0f, 0.45f, 0.1f}},
	{119, 9, {0.01114037f, 0.001117765f, 0.09982716f, 0.9949418f}, {0.2f, -0.25f, 0.0f}},
};

// Whether the window of a frame, [f, f + 1] in the clip's frames, meets an interval's [a, b].
bool Meets(f32 f, f32 a, f32 b) { return f <= b && f + 1.0f >= a; }

class Vand_Animation_PlayingEndToEnd : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		// The client handler takes the control's message 125 to the texture animation.
		Kelvo_Network::Shutdown();
		Kelvo_Network::Initialise(false, true, ServerHandler, Kelvo_Network::ClientMessageHandler, 2, 2, 1, nullptr);
		Kelvo_Texture_Management::Initialise();
		Kelvo_Material_System::Initialise();
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_xSavedRandom = Kelvo_Random::s_xSharedGenerator;
	}
	void TearDown() override
	{
		Kelvo_Random::s_xSharedGenerator = m_xSavedRandom;
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_AnimTable_System::Reset();
		Kelvo_TextureAnimation_System::Reset();
		Kelvo_Material_System::Shutdown();
		Kelvo_Texture_Management::Shutdown();
		Kelvo_EntityTest::TearDown();
	}
	static std::vector<u8> Message26(u32 uFlags, u32 uSequence, f32 fSpeed)
	{
		u32 uSpeed;
		std::memcpy(&uSpeed, &fSpeed, 4);
		return Words({uFlags, uSequence, uSpeed});
	}

	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame = 0;
	f32 m_fSavedGameTime = 0.0f;
	Kelvo_RandomGenerator m_xSavedRandom;
};

TEST_F(Vand_Animation_PlayingEndToEnd, AWalkAndAPunchFromTheTablesAndATextureAnimationOver120Frames)
{
	m_xLoad.LoadBytes(CharacterFile());
	ASSERT_EQ(m_xLoad.LoadLog(), "");
	const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable);
	const Kelvo_AnimTable* pxMoves = Kelvo_AnimTable_System::s_xHandler.GetTable(kuMovesTable);
	ASSERT_NE(pxTable, nullptr);
	ASSERT_NE(pxMoves, nullptr);
	const u32 uWalk = pxTable->GetAnimationHash(0, 0, 1);
	ASSERT_EQ(uWalk, Hash("walk")) << "inherited through 48";
	EXPECT_EQ(pxTable->GetAnimationHash(0, 1, 0), Hash("punch")) << "the child's own entry";
	EXPECT_FALSE(pxTable->GetAnimFlags(0, 0, 1).IsMirrored());
	const u32 uPunch = pxMoves->GetAnimationHash(0, 0, 0);
	ASSERT_EQ(uPunch, Hash("punch"));
	EXPECT_TRUE(pxMoves->GetAnimFlags(0, 0, 1).IsReversed());
	auto* pxControl = dynamic_cast<Kelvo_ServerEntity_EnvTextureAnimControl*>(Kelvo_Entity_Server::s_xList.Find(kuControlGuid));
	ASSERT_NE(pxControl, nullptr);
	const s32 iMaterial = Kelvo_Material_System::ConvertIndex(0);
	ASSERT_NE(Kelvo_Material_System::GetMaterial(iMaterial), nullptr);

	// The posable model turns its hips; its twin plays the same without the turn and without sounds.
	Test_SoundRequests xSounds;
	xSounds.m_auKnownSounds = {Hash("step_a"), Hash("step_b"), Hash("step_c"), Hash("grunt")};
	Kelvo_Random::s_xSharedGenerator.Seed(0x1234, 0x5678);
	Kelvo_RandomGenerator xVariants(0x1234, 0x5678);
	Vand_Animation_Posable xHero(Hash(Tool_HierarchySamples::kszSkin)), xTwin(Hash(Tool_HierarchySamples::kszSkin));
	xHero.m_xHipOrient = Kelvo_Euler_3(0.0f, kfHipYaw, 0.0f);
	const int iFlags =
		Wrapper::kiFlagLooping | Wrapper::kiFlagTween | (pxTable->GetAnimFlags(0, 0, 1).IsMirrored() ? Wrapper::kiFlagMirrored : 0);
	for (Vand_Animation_Posable* pxModel : {&xHero, &xTwin})
		ASSERT_NE(pxModel->m_xPrimaryWrapper.StartAnim2(uWalk, iFlags, 0.2f, 0.0f), 0u);

	const u32 uFirstFrame = Kelvo_Timers::s_uFrameNumber + 1000;
	const Kelvo_Hierarchy_Anim& rxWalk = *Test_HierarchyLoad::Anim("walk");
	const Kelvo_Hierarchy_Anim& rxPunch = *Test_HierarchyLoad::Anim("punch");
	int iPunchPlayed = 0;
	std::vector<std::pair<int, u32>> axHeard; // frame, sound ID
	for (int f = 0; f < kiFrames; ++f)
	{
		Kelvo_Timers::s_uFrameNumber = uFirstFrame + u32(f);
		Kelvo_Timers::s_fGameTime = kfStep;
		if (f == kiPunchFrame)
		{
			for (Vand_Animation_Posable* pxModel : {&xHero, &xTwin})
				ASSERT_GT(pxModel->m_xPrimaryWrapper.AddOneShotAnim2(uPunch, 1.0f, Wrapper::kiFlagDestroyWhenFinished, 0.0f), 0);
		}
		if (f == kiMessageFrame)
		{
			// Sequence 1 at half speed, sent to the clients as message 125.
			EXPECT_TRUE(Deliver(*pxControl, 26, Message26(0xC0000000u, 1, 0.5f)));
			pxControl->MakeClientUpdateMessage();
			Kelvo_Network::Update();
		}
		const size_t uHeardBefore = xSounds.m_axPlayed.size();
		xHero.Update(kxPlace, kxQuarterTurn, kfStep, kuSeenOrNot);
		xTwin.Update(kxPlace, kxQuarterTurn, kfStep, kuSeenOrNot | Kelvo_Animation::kuRenderFlagNoSounds);

		// Sounds: each played at bone 0's world location.
		Kelvo_Vector_3 xBone0;
		ASSERT_TRUE(xHero.GetBoneLocation(0, &xBone0, nullptr, true));
		for (size_t i = uHeardBefore; i < xSounds.m_axPlayed.size(); ++i)
		{
			axHeard.push_back({f, xSounds.m_axPlayed[i].m_uID});
			EXPECT_TRUE(Test_Near(xSounds.m_axPlayed[i].m_xPosition, xBone0, 1e-5f)) << "frame " << f;
		}

		// Flags: the walk's windows loop every 78.6 frames; the punch's run from its start.
		const f32 fWalk = f32(f);
		u32 uExpected = 0;
		for (f32 fLoop : {0.0f, kfWalkFrames})
		{
			uExpected |= Meets(fWalk, fLoop + 0.1f * kfWalkFrames, fLoop + 0.2f * kfWalkFrames) ? 1u : 0u;
			uExpected |= Meets(fWalk, fLoop + 0.6f * kfWalkFrames, fLoop + 0.7f * kfWalkFrames) ? 2u : 0u;
			uExpected |= Meets(fWalk, fLoop + kfWalkFrames, fLoop + kfWalkFrames) ? 4u : 0u;
		}
		const f32 fPunch = f32(f - kiPunchFrame);
		if (f >= kiPunchFrame && fPunch < kfPunchFrames)
			uExpected |= Meets(fPunch, 0.4f * kfPunchFrames, 0.6f * kfPunchFrames) ? 8u : 0u;
		EXPECT_EQ(xHero.GetFlagsForAllAnimsLastFrame(), uExpected) << "frame " << f;
		EXPECT_EQ(xTwin.GetFlagsForAllAnimsLastFrame(), uExpected) << "frame " << f;
		iPunchPlayed += (uExpected & 8u) != 0;

		// The hip yaw: bones 4 and 5 each turned by half of it about the model's vertical, seen through
		// bones 0 and 1 and (for 5) the turned bone 4; every other bone as the twin's.
		const Kelvo_Hierarchy_Bone_RestFrame* pxPose = xHero.GetTweenStore()->m_pxPosition;
		const Kelvo_Hierarchy_Bone_RestFrame* pxTwinPose = xTwin.GetTweenStore()->m_pxPosition;
		const Kelvo_Quat xHalf = AboutAxis(Kelvo_Vector_3(0, 1, 0), 0.5f * kfHipYaw);
		const Kelvo_Quat xBase = pxTwinPose[0].Quat * pxTwinPose[1].Quat;
		EXPECT_TRUE(Test_Near(xBase * pxPose[4].Quat, xHalf * xBase * pxTwinPose[4].Quat, 2e-5f)) << "frame " << f;
		EXPECT_TRUE(Test_Near(xBase * pxPose[4].Quat * pxPose[5].Quat, xHalf * xBase * pxPose[4].Quat * pxTwinPose[5].Quat, 2e-5f))
			<< "frame " << f;
		for (int b = 0; b < 12; ++b)
		{
			EXPECT_TRUE(Test_Near(pxPose[b].Position, pxTwinPose[b].Position, 0.0f)) << "frame " << f << " bone " << b;
			if (b != 4 && b != 5)
			{
				EXPECT_TRUE(Test_Near(pxPose[b].Quat, pxTwinPose[b].Quat, 0.0f)) << "frame " << f << " bone " << b;
			}
		}
		// Past the tween and the punch only the walk poses the twin, during the punch only the punch: its
		// clip at the fraction played before the frame (the pose is drawn before the timers run).
		if (f >= 100 || f == 55)
		{
			const bool bPunch = f < 100;
			const f32 fPlayed = bPunch ? f32(f - kiPunchFrame) / kfPunchFrames : std::fmod(f32(f) / kfWalkFrames, 1.0f);
			for (s32 b = 0; b < 12; ++b)
			{
				Kelvo_Vector_3 xPosition;
				Kelvo_Quat xQuat;
				(bPunch ? rxPunch : rxWalk).GetRelativeBonePosition(b, fPlayed, &xPosition, &xQuat);
				EXPECT_TRUE(Test_Near(pxTwinPose[b].Quat, xQuat, 1e-4f)) << "frame " << f << " bone " << b;
				EXPECT_TRUE(Test_Near(pxTwinPose[b].Position, xPosition, 1e-4f)) << "frame " << f << " bone " << b;
			}
		}
		for (const PinnedBone& rxPinned : s_axPinned)
			if (rxPinned.m_iFrame == f)
			{
				EXPECT_TRUE(Test_Near(pxPose[rxPinned.m_iBone].Quat, rxPinned.m_xQuat, 2e-6f))
					<< "frame " << f << " bone " << rxPinned.m_iBone;
				EXPECT_TRUE(Test_Near(pxPose[rxPinned.m_iBone].Position, rxPinned.m_xPosition, 2e-6f))
					<< "frame " << f << " bone " << rxPinned.m_iBone;
			}

		// The sign's texture: sequence 0 stepping with the game time, then sequence 1 at half speed from
		// the frame of the message, through the material query.
		Kelvo_TextureAnimationOutput xOut;
		ASSERT_EQ(Kelvo_Material_System::GetTextureAnimationState(iMaterial, nullptr, &xOut), 1) << "frame " << f;
		if (f < kiMessageFrame)
		{
			const f32 t = f32(f + 1) / 66.0f;
			EXPECT_EQ(xOut.m_fUOffset, t < 0.23f ? 0.0f : t < 0.52f ? 1.0f : t < 0.77f ? 2.0f : 3.0f) << "frame " << f;
		}
		else
			EXPECT_NEAR(xOut.m_fUOffset, 10.0f + f32(f - kiMessageFrame + 1) / 12.0f, 1e-4f) << "frame " << f;
	}

	// Footsteps at 0.25 of each loop (frames 19 and 98), the walk's grunt at 0.75 (58) and the punch's at
	// 0.5 (55): each once, in the frame that crosses it. Footstep variants follow the seeded generator.
	const std::vector<int> aiFrames = {19, 55, 58, 98};
	ASSERT_EQ(axHeard.size(), aiFrames.size());
	const u32 auSteps[3] = {Hash("step_a") + 1, Hash("step_b") + 1, Hash("step_c") + 1};
	for (size_t i = 0; i < axHeard.size(); ++i)
	{
		EXPECT_EQ(axHeard[i].first, aiFrames[i]) << i;
		const bool bStep = aiFrames[i] == 19 || aiFrames[i] == 98;
		EXPECT_EQ(axHeard[i].second, bStep ? auSteps[xVariants.NextBelow(3)] : Hash("grunt") + 1) << i;
	}
	EXPECT_EQ(iPunchPlayed, 8) << "flag 8 over frames 52 to 59";
	EXPECT_EQ(pxControl->m_uSequence, 1u);
}
} // namespace
