// Sampling an animation in both key forms (plain keys as HANM, compressed as HCAN, each loaded through
// the real loader), against values worked out by hand: the packed key layout, bracketing by
// bisection, slerp and lerp, and the root motion of the movement bone.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_CompressedAnim.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Tool_HierarchyWriter Writer_HierarchyAnimSampling;

Kelvo_Quat AboutY(f32 fDegrees)
{
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	return Kelvo_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}

Kelvo_Quat Decode(u32 uBits)
{
	Kelvo_Quat q;
	Kelvo_Comp_Quat_Fast{uBits}.Decode(q);
	return q;
}

TEST(Kelvo_Comp_Quat_FastTest, PackedAndOldKeysDecodeToTheirRotations)
{
	const Kelvo_Quat xIdentity = Decode(0x7FDFF7FC);
	EXPECT_NEAR(xIdentity.x, 0.0f, 1e-8f);
	EXPECT_NEAR(xIdentity.y, 0.0f, 1e-8f);
	EXPECT_NEAR(xIdentity.z, 0.0f, 1e-8f);
	EXPECT_NEAR(xIdentity.w, 1.0f, 1e-7f);
	// a = 1022, b = c = 511, i = 1: y is a, x the one left out.
	const Kelvo_Quat xHalfTurn = Decode(0xFF9FF7FD);
	EXPECT_TRUE(Test_Near(xHalfTurn, Kelvo_Quat(0.70710678f, 0.70710678f, 0.0f, 0.0f), 1e-7f));

	struct Case
	{
		u32 m_uOld, m_uNew;
		Kelvo_Quat m_xRotation;
	} axCases[] = {
		{0x00000000, 0x7FDFF7FF, Kelvo_Quat(0, 0, 1, 0)},				  // no angles, S = 0: (0, 0, 1, 0)
		{0x20000000, 0x7FDFF7FF, Kelvo_Quat(0, 0, 1, 0)},				  // z negated: the same rotation
		{0x00000400, 0x7FDFF7FC, Kelvo_Quat(0, 0, 0, 1)},				  // S = 1: the identity
		{0x000007FF, 0x7FDFF7FC, Kelvo_Quat(0, 0, 0, 1)},				  // S above 1
		{0x00040000, 0xFF9FF7FE, Kelvo_Quat(0, 0.70710678f, 0.70710678f, 0)}, // B = pi/4: y and z tie, y left out
	};
	for (const Case& rxCase : axCases)
	{
		const u32 uNew = Kelvo_Chunk_Hierarchy_CompressedAnim::ConvertOldKey(rxCase.m_uOld);
		EXPECT_EQ(uNew, rxCase.m_uNew) << std::hex << rxCase.m_uOld;
		EXPECT_TRUE(Test_Near(Decode(uNew), rxCase.m_xRotation, 1e-6f)) << std::hex << rxCase.m_uOld;
	}
	// Ties among the largest components: the first of them (x, y, z, w order) is left out, and when it
	// is negative the others are negated.
	EXPECT_EQ(Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(0.5f, 0.5f, 0.5f, 0.5f)) & 3, 1u);
	EXPECT_TRUE(Test_Near(Decode(Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(-0.5f, 0.5f, 0.5f, -0.5f))),
						  Kelvo_Quat(0.5f, -0.5f, -0.5f, 0.5f), 2e-3f));
}

// Each animation is loaded twice, as plain keys and as compressed keys.
class Kelvo_Hierarchy_Anim_SamplingTest : public ::testing::TestWithParam<bool>
{
protected:
	bool Compressed() const { return GetParam(); }
	// The packed keys hold 10 bits a component and times 16 bits.
	f32 Tolerance() const { return Compressed() ? 2e-3f : 1e-6f; }

	const Kelvo_Hierarchy_Anim& Load(Writer_HierarchyAnimSampling::Anim xAnim)
	{
		Tool_ChunkWriter xFile;
		if (Compressed())
			Writer_HierarchyAnimSampling::WriteCompressedAnim(xFile, 5, false, xAnim);
		else
			Writer_HierarchyAnimSampling::WriteAnim(xFile, 14, xAnim);
		m_xLoad.Load(xFile);
		const Kelvo_Hierarchy_Anim* pxAnim = Test_HierarchyLoad::Anim(xAnim.m_xName.c_str());
		EXPECT_NE(pxAnim, nullptr);
		EXPECT_EQ(pxAnim->IsCompressed(), Compressed());
		return *pxAnim;
	}

	// One bone with keys (time, rotation, position).
	static Writer_HierarchyAnimSampling::Anim OneBone(const char* szName, std::vector<Writer_HierarchyAnimSampling::Key> axKeys)
	{
		Writer_HierarchyAnimSampling::Anim xAnim;
		xAnim.m_xName = szName;
		xAnim.m_axTracks.push_back({std::move(axKeys), false});
		return xAnim;
	}

	// A root bone at rest, and a movement bone along x with the keys given.
	static Writer_HierarchyAnimSampling::Anim Moving(std::vector<Writer_HierarchyAnimSampling::Key> axKeys)
	{
		Writer_HierarchyAnimSampling::Anim xAnim = OneBone("moving", {{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}});
		xAnim.m_bMovement = true;
		xAnim.m_axTracks.push_back({std::move(axKeys), false});
		return xAnim;
	}

	Test_HierarchyLoad m_xLoad;
};

TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, TwoKeysBlendByTheTimeItselfWhateverTheirStoredTimes)
{
	const Kelvo_Hierarchy_Anim& rxAnim = Load(OneBone(
		"two", {{0.3f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}, {0.9f, AboutY(90), Kelvo_Vector_3(4, 0, 0)}}));
	Kelvo_Vector_3 xPos;
	Kelvo_Quat xQuat;
	rxAnim.GetRelativeBonePosition(0, 0.25f, &xPos, &xQuat);
	EXPECT_TRUE(Test_Near(xQuat, Kelvo_Quat(0, 0.19509032f, 0, 0.98078528f), Tolerance()));
	EXPECT_TRUE(Test_Near(xPos, Kelvo_Vector_3(1, 0, 0), Tolerance()));
}

TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, BisectionBracketsByTheMiddleKeysTimeAndNeverReadsTheEnds)
{
	// The first and last keys are stored at 0.2 and 0.7 but count as lying at 0 and 1.
	const Kelvo_Hierarchy_Anim& rxAnim =
		Load(OneBone("three", {{0.2f, AboutY(0), Kelvo_Vector_3(0, 0, 0)},
							   {0.8f, AboutY(90), Kelvo_Vector_3(0, 8, 0)},
							   {0.7f, AboutY(180), Kelvo_Vector_3(0, 10, 0)}}));
	struct Case
	{
		f32 t;
		Kelvo_Quat m_xQuat;
		f32 y;
	} axCases[] = {{0.4f, AboutY(45), 4}, {0.9f, AboutY(135), 9}, {0.0f, AboutY(0), 0}, {1.0f, AboutY(180), 10},
				   {-3.0f, AboutY(0), 0}, {3.0f, AboutY(180), 10}};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Vector_3 xPos;
		Kelvo_Quat xQuat;
		rxAnim.GetRelativeBonePosition(0, rxCase.t, &xPos, &xQuat);
		EXPECT_TRUE(Test_Near(xQuat, rxCase.m_xQuat, Tolerance())) << rxCase.t;
		EXPECT_TRUE(Test_Near(xPos, Kelvo_Vector_3(0, rxCase.y, 0), 1e-5f)) << rxCase.t;
	}
}

TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, NearKeysBlendLinearlyAndOppositeSignsTheShortWay)
{
	const Kelvo_Hierarchy_Anim& rxNear = Load(OneBone(
		"near", {{0.0f, AboutY(0), Kelvo_Vector_3(0, 0, 0)}, {1.0f, AboutY(1), Kelvo_Vector_3(0, 0, 0)}}));
	Kelvo_Quat xQuat;
	rxNear.GetRelativeBonePosition(0, 0.5f, nullptr, &xQuat);
	EXPECT_TRUE(Test_Near(xQuat, AboutY(0.5f), Compressed() ? 2e-3f : 1e-6f));

	// The second key is the first's negation (one rotation): the blend stays on it. Then the identity
	// against -90 degrees' negation runs the short way to +45.
	const Kelvo_Hierarchy_Anim& rxNegated = Load(OneBone(
		"negated", {{0.0f, AboutY(90), Kelvo_Vector_3(0, 0, 0)}, {1.0f, -AboutY(90), Kelvo_Vector_3(0, 0, 0)}}));
	rxNegated.GetRelativeBonePosition(0, 0.5f, nullptr, &xQuat);
	if (xQuat.w < 0.0f)
		xQuat = -xQuat;
	EXPECT_TRUE(Test_Near(xQuat, AboutY(90), Tolerance()));
	const Kelvo_Hierarchy_Anim& rxShort = Load(OneBone(
		"short", {{0.0f, AboutY(0), Kelvo_Vector_3(0, 0, 0)}, {1.0f, -AboutY(90), Kelvo_Vector_3(0, 0, 0)}}));
	rxShort.GetRelativeBonePosition(0, 0.5f, nullptr, &xQuat);
	EXPECT_TRUE(Test_Near(xQuat, AboutY(45), Tolerance()));
}

// Keys at 0, 0.5 and 1 with x of 0, 1 and 3 over 2 seconds, turning 0, 30 and 90 degrees about Y.
TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, RootMotionByKeyPairsWithMirroringReversalAndScale)
{
	const Kelvo_Hierarchy_Anim& rxAnim = Load(Moving({{0.0f, AboutY(0), Kelvo_Vector_3(0, 0, 0)},
													  {0.5f, AboutY(30), Kelvo_Vector_3(1, 0, 0)},
													  {1.0f, AboutY(90), Kelvo_Vector_3(3, 0, 0)}}));
	struct Case
	{
		f32 t;
		bool m_bMirrored, m_bReversed;
		f32 m_fVelocity, m_fDegreesPerSecond, m_fAxisY;
	} axCases[] = {
		{0.25f, false, false, 1, 30, 1}, {0.75f, false, false, 2, 60, 1},  {1.0f, false, false, 2, 60, 1},
		{1.5f, false, false, 2, 60, 1},	 {-0.5f, false, false, 1, 30, 1},  {0.25f, true, false, -1, 30, -1},
		{0.25f, false, true, -1, -30, 1}, {0.75f, true, true, 2, -60, -1},
	};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Vector_3 xVelocity, xAxis;
		f32 fAngle = 0.0f;
		ASSERT_TRUE(rxAnim.GetVelocity(nullptr, rxCase.t, 2.0f, &xVelocity, rxCase.m_bMirrored, rxCase.m_bReversed));
		EXPECT_TRUE(Test_Near(xVelocity, Kelvo_Vector_3(rxCase.m_fVelocity, 0, 0), 1e-3f)) << rxCase.t;
		ASSERT_TRUE(rxAnim.GetAngularVelocity(rxCase.t, 2.0f, &xAxis, &fAngle, rxCase.m_bMirrored, rxCase.m_bReversed));
		EXPECT_NEAR(fAngle, rxCase.m_fDegreesPerSecond * 3.14159265f / 180.0f, 5e-3f) << rxCase.t;
		EXPECT_TRUE(Test_Near(xAxis, Kelvo_Vector_3(0, rxCase.m_fAxisY, 0), 1e-3f)) << rxCase.t;
	}
	Kelvo_Vector_3 xOffset;
	Kelvo_Quat xTurn;
	ASSERT_TRUE(rxAnim.GetMovementOffset(nullptr, 0.75f, &xOffset, &xTurn, true));
	EXPECT_TRUE(Test_Near(xOffset, Kelvo_Vector_3(-2, 0, 0), 1e-3f));
	EXPECT_TRUE(Test_Near(xTurn, AboutY(-60), Tolerance() + 1e-6f));
	Kelvo_Vector_3 xVelocity;
	EXPECT_FALSE(rxAnim.GetVelocity(nullptr, 0.5f, 0.0f, &xVelocity, false, false)) << "a duration of 0";
	EXPECT_FALSE(rxAnim.GetVelocity(nullptr, 0.5f, 2.0f, nullptr, false, false));
}

TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, KeysWithNoTimeBetweenThemGiveNoVelocity)
{
	// The walk past the middle key reaches the last pair, whose stored times are both 0.5.
	const Kelvo_Hierarchy_Anim& rxAnim = Load(Moving({{0.0f, AboutY(0), Kelvo_Vector_3(0, 0, 0)},
													  {0.5f, AboutY(30), Kelvo_Vector_3(1, 0, 0)},
													  {0.5f, AboutY(90), Kelvo_Vector_3(3, 0, 0)}}));
	Kelvo_Vector_3 xVelocity, xAxis;
	f32 fAngle = 1.0f;
	ASSERT_TRUE(rxAnim.GetVelocity(nullptr, 0.75f, 2.0f, &xVelocity, false, false));
	EXPECT_EQ(xVelocity, Kelvo_Vector_3(0, 0, 0));
	ASSERT_TRUE(rxAnim.GetAngularVelocity(0.75f, 2.0f, &xAxis, &fAngle, false, false));
	EXPECT_EQ(fAngle, 0.0f);
}

TEST_P(Kelvo_Hierarchy_Anim_SamplingTest, WithoutMovementKeysOrBoneKeysNothingIsWritten)
{
	Writer_HierarchyAnimSampling::Anim xKeyless = Moving({});
	xKeyless.m_axTracks[0].m_axKeys.clear();
	xKeyless.m_axTracks.insert(xKeyless.m_axTracks.begin(), {{{0.0f, AboutY(10), Kelvo_Vector_3(1, 2, 3)}}, false});
	xKeyless.m_axTracks.back().m_axKeys.clear();
	// Bone 0 has a key; bone 1 and the movement bone have none.
	Writer_HierarchyAnimSampling::Anim xStill = xKeyless;
	xStill.m_xName = "still";
	xStill.m_bMovement = false;
	xStill.m_axTracks.pop_back();
	const Kelvo_Hierarchy_Anim& rxKeyless = Load(xKeyless);
	const Kelvo_Hierarchy_Anim& rxStill = Load(xStill);
	for (const Kelvo_Hierarchy_Anim* pxAnim : {&rxKeyless, &rxStill})
	{
		Kelvo_Vector_3 xPos(7, 7, 7), xAxis(7, 7, 7);
		Kelvo_Quat xQuat(7, 7, 7, 7);
		f32 fAngle = 7.0f;
		EXPECT_FALSE(pxAnim->GetMovementOffset(nullptr, 0.5f, &xPos, &xQuat, false));
		EXPECT_FALSE(pxAnim->GetVelocity(nullptr, 0.5f, 1.0f, &xPos, false, false));
		EXPECT_FALSE(pxAnim->GetAngularVelocity(0.5f, 1.0f, &xAxis, &fAngle, false, false));
		pxAnim->GetRelativeBonePosition(1, 0.5f, &xPos, &xQuat);
		EXPECT_EQ(xPos, Kelvo_Vector_3(7, 7, 7));
		EXPECT_EQ(xQuat, Kelvo_Quat(7, 7, 7, 7));
		EXPECT_EQ(fAngle, 7.0f);
		pxAnim->GetRelativeBonePosition(0, 0.5f, &xPos, &xQuat);
		EXPECT_TRUE(Test_Near(xPos, Kelvo_Vector_3(1, 2, 3))) << "a single key is copied as it is";
	}
}

INSTANTIATE_TEST_SUITE_P(, Kelvo_Hierarchy_Anim_SamplingTest, ::testing::Values(false, true),
						 [](const ::testing::TestParamInfo<bool>& rxInfo) { return rxInfo.param ? "Compressed" : "Plain"; });
} // namespace
