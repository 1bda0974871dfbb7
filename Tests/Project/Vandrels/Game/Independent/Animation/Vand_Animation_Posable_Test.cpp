// Posable models: the engine's pass over a kind's bone array and the game's pass over its tables, each
// run once straight after a fresh full-skeleton blend; skins of 3, 9 and 10 bones.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_Animation_Posable.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{

// The turn of a quaternion about Y, in degrees (its other parts checked to be nothing).
f32 YawDegrees(const Kelvo_Quat& q)
{
	EXPECT_NEAR(q.x, 0.0f, 1e-6f);
	EXPECT_NEAR(q.z, 0.0f, 1e-6f);
	return 2.0f * std::atan2(q.y, q.w) * 180.0f / kfTestPi;
}

// The engine's pass over a chain of 8 bones: root 0, pelvis 1, turret 2, spine 3 and 4 (or none),
// neck 5, head 6.
class Chain : public Kelvo_Animation_Posable
{
public:
	Chain(u32 uSkin, bool bSecondSpine) : Kelvo_Animation_Posable(uSkin), m_aiBones{0, 1, 2, 3, bSecondSpine ? 4 : -1, 5, 6} {}
	const s32* GetPosableBoneIndexArray() const override { return m_aiBones; }
	s32 m_aiBones[7];
};

class Vand_Animation_PosableTest : public ::testing::Test
{
protected:
	Vand_Animation_PosableTest()
	{
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		Tool_ChunkWriter xFile;
		for (s32 iBones : {3, 8, 9, 10})
			Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("chain" + std::to_string(iBones), iBones));
		m_xLoad.Load(xFile);
	}
	~Vand_Animation_PosableTest() override { Kelvo_Timers::s_uFrameNumber = m_uSavedFrame; }

	// A fresh full-skeleton blend (the rest pose: no controllers) in a new frame.
	static void Pose(Kelvo_Animation& rxAnim)
	{
		++Kelvo_Timers::s_uFrameNumber;
		rxAnim.UpdateBoneData(0, u32(rxAnim.GetSkin()->NumberOfBones - 1));
	}
	static const Kelvo_Quat& Bone(Kelvo_Animation& rxAnim, int i) { return rxAnim.GetTweenStore()->m_pxPosition[i].Quat; }

	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame;
};

TEST_F(Vand_Animation_PosableTest, TheGamePassTurnsBonesByItsTables)
{
	// 10 bones: the hip yaw split over bones 4 and 5, the head yaw whole to bone 9.
	Vand_Animation_Posable xTen(Kelvo_GetHashID("chain10"));
	EXPECT_TRUE(xTen.m_bPosable);
	EXPECT_EQ(xTen.GetPosableBoneIndexArray(), nullptr);
	xTen.m_xHipOrient = Kelvo_Euler_3(0.0f, 40.0f * kfTestPi / 180.0f, 0.0f);
	xTen.m_xHeadOrient = Kelvo_Euler_3(0.0f, -30.0f * kfTestPi / 180.0f, 0.0f);
	Pose(xTen);
	const f32 afTen[] = {0, 0, 0, 0, 20, 20, 0, 0, 0, -30};
	for (int i = 0; i < 10; ++i)
		EXPECT_NEAR(YawDegrees(Bone(xTen, i)), afTen[i], 1e-3f) << i;
	// A second full blend in the same frame bends nothing again.
	xTen.UpdateBoneData(0, 9);
	EXPECT_NEAR(YawDegrees(Bone(xTen, 4)), 20.0f, 1e-3f);

	// 9 bones: the small table: the head yaw whole to bone 4, the hip ignored.
	Vand_Animation_Posable xNine(Kelvo_GetHashID("chain9"));
	xNine.m_xHipOrient = xTen.m_xHipOrient;
	xNine.m_xHeadOrient = xTen.m_xHeadOrient;
	Pose(xNine);
	for (int i = 0; i < 9; ++i)
		EXPECT_NEAR(YawDegrees(Bone(xNine, i)), i == 4 ? -30.0f : 0.0f, 1e-3f) << i;

	// 3 bones: the small table names bone 4, which the skin lacks: nothing is turned.
	Vand_Animation_Posable xThree(Kelvo_GetHashID("chain3"));
	xThree.m_xHeadOrient = xTen.m_xHeadOrient;
	Pose(xThree);
	for (int i = 0; i < 3; ++i)
		EXPECT_NEAR(YawDegrees(Bone(xThree, i)), 0.0f, 1e-6f) << i;
}

TEST_F(Vand_Animation_PosableTest, TheGamePassPitchesAboutTheSideAxis)
{
	// Pitch alone on a body bone turns about (cos yaw, 0, -sin yaw): with no yaw, about X, half each.
	Vand_Animation_Posable xTen(Kelvo_GetHashID("chain10"));
	xTen.m_xHipOrient = Kelvo_Euler_3(0.5f, 0.0f, 0.0f);
	Pose(xTen);
	const Kelvo_Quat& rxFour = Bone(xTen, 4);
	EXPECT_NEAR(rxFour.x, std::sin(0.125f), 1e-6f);
	EXPECT_NEAR(rxFour.w, std::cos(0.125f), 1e-6f);
	// Zero orientations leave the rest pose as it is.
	xTen.ResetAllOrientations();
	EXPECT_EQ(xTen.GetHipOrient().y, 0.0f);
	Pose(xTen);
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(Bone(xTen, i).w, 1.0f) << i;
}

TEST_F(Vand_Animation_PosableTest, TheEnginePassSharesTheHipOverTheSpine)
{
	for (bool bSecondSpine : {true, false})
	{
		Chain xChain(Kelvo_GetHashID("chain8"), bSecondSpine);
		xChain.m_xHipOrient = Kelvo_Euler_3(0.0f, 50.0f * kfTestPi / 180.0f, 0.0f);
		xChain.m_xHeadOrient = Kelvo_Euler_3(0.0f, 20.0f * kfTestPi / 180.0f, 0.0f);
		Pose(xChain);
		// Turret 0.1, spine 0.3 and 0.6 of the hip (without the second spine bone only 0.4 in all); the
		// head takes the whole head turn. Each turn is about the model's up axis, a chain of yaws.
		const f32 afExpected[] = {0, 0, 5, 15, bSecondSpine ? 30.0f : 0.0f, 0, 20, 0};
		for (int i = 0; i < 8; ++i)
			EXPECT_NEAR(YawDegrees(Bone(xChain, i)), afExpected[i], 1e-3f) << bSecondSpine << " " << i;
	}
}

TEST_F(Vand_Animation_PosableTest, CopyTakesTheOrientationsOfAPosableSource)
{
	Vand_Animation_Posable xSource(Kelvo_GetHashID("chain10"));
	xSource.m_xHipOrient = Kelvo_Euler_3(0.1f, 0.2f, 0.0f);
	xSource.m_xHeadOrient = Kelvo_Euler_3(0.3f, 0.4f, 0.0f);
	Vand_Animation_Posable xCopy(Kelvo_GetHashID("chain10"));
	xCopy.Copy(&xSource, false, false, false);
	EXPECT_EQ(xCopy.GetHipOrient().y, 0.2f);
	EXPECT_EQ(xCopy.GetHeadOrient().x, 0.3f);
	Kelvo_Animation xPlain(Kelvo_GetHashID("chain10"));
	xCopy.Copy(&xPlain, false, false, false);
	EXPECT_EQ(xCopy.GetHipOrient().y, 0.2f) << "a plain source leaves them";
}
} // namespace
