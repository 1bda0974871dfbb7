// A character file from the writers, loaded in process through the real loader: a 12-bone skin with
// its levels of detail, markers, section boxes and sounds, and one walk in five chunk forms, which
// must sample alike; then the store is reset and loaded again.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
typedef Tool_HierarchySamples Samples;

class Kelvo_Animation_CharacterFileTest : public ::testing::Test
{
protected:
	std::string LoadCharacter()
	{
		Tool_ChunkWriter xFile;
		Samples::WriteCharacterFile(xFile);
		return m_xLoad.Load(xFile);
	}
	static const Kelvo_Hierarchy_Anim& Walk(int i) { return *Test_HierarchyLoad::Anim(Samples::kszWalkNames[i]); }

	Test_HierarchyLoad m_xLoad;
};

TEST_F(Kelvo_Animation_CharacterFileTest, TheStoreHoldsTheCharacterAsWritten)
{
	const std::string xOutput = LoadCharacter();
	const Kelvo_Hierarchy_Skin* pxSkin = Test_HierarchyLoad::Skin(Samples::kszSkin);
	ASSERT_NE(pxSkin, nullptr) << m_xLoad.LoadLog();
	EXPECT_EQ(pxSkin->NumberOfBones, 12);
	EXPECT_EQ(pxSkin->GetMirroredBone(3), 6);
	EXPECT_EQ(pxSkin->GetMirroredBone(11), 11);
	EXPECT_NE(pxSkin->SectionData[0].m_pxCollisionMesh, nullptr);
	EXPECT_NE(pxSkin->SectionData[2].m_pxCollisionMesh, nullptr);
	EXPECT_EQ(pxSkin->SectionData[1].m_pxCollisionMesh, nullptr);
	EXPECT_TRUE(pxSkin->m_bHasCustomCollisionBox);
	EXPECT_EQ(pxSkin->GetCollisionBB().MinY, -1.9f);
	// The left shin's model-space rest position: pelvis, thigh, shin.
	EXPECT_TRUE(Test_Near(pxSkin->BoneRestPosition[4], Kelvo_Vector_3(0.15f, -0.5f, 0.0f)));
	ASSERT_NE(pxSkin->m_pxNextLowerSkin, nullptr);
	EXPECT_EQ(pxSkin->m_pxNextLowerSkin->m_fMinDistance, 10.0f);
	ASSERT_NE(pxSkin->m_pxNextLowerSkin->m_pxNextLowerSkin, nullptr);
	EXPECT_EQ(pxSkin->m_pxNextLowerSkin->m_pxNextLowerSkin->m_uNameHashID, Kelvo_GetHashID(Samples::kszLOD2));

	ASSERT_EQ(pxSkin->NumberOfMarkerPoints, 2);
	EXPECT_EQ(pxSkin->MarkerPoint[0].BoneIndex, 9);
	EXPECT_EQ(pxSkin->MarkerPoint[1].BoneIndex, -1);
	EXPECT_EQ(pxSkin->MarkerPoint[1].uNameHash, Kelvo_GetHashID("overhead"));
	ASSERT_NE(pxSkin->m_pxSectionBoundingBoxData, nullptr);
	for (s32 b = 0; b < 12; ++b)
		EXPECT_EQ(pxSkin->m_pxSectionBoundingBoxData[b].IsIgnoredForLOS(), b == 2) << b;
	EXPECT_GT(pxSkin->m_fBoundingRadius, 0.5f);
	ASSERT_EQ(pxSkin->m_iNumberOfSoundDefns, 4);
	EXPECT_EQ(pxSkin->GetSoundPropertiesFromAnimSoundID(7)->m_uSoundEvent, 0x1234u);
	EXPECT_EQ(pxSkin->GetSoundPropertiesFromAnimSoundID(5)->m_uSoundEvent, 0u);

	for (int i = 0; i < 5; ++i)
	{
		const Kelvo_Hierarchy_Anim& rxWalk = Walk(i);
		EXPECT_EQ(rxWalk.Duration, 1.2f) << "the first copy stays";
		EXPECT_EQ(rxWalk.NumberOfBones, 12);
		EXPECT_TRUE(rxWalk.m_bHasMovementData);
		EXPECT_EQ(rxWalk.IsCompressed(), i >= 3);
		EXPECT_EQ(rxWalk.m_iBoneForMovementScale, 0);
		EXPECT_NEAR(rxWalk.GetMovementScale(pxSkin), 1.0f, 1e-6f);
		// What each version carries: intervals from HANM 5, the box from HANM 7 or HCAN 1, the loop
		// point (1.5, kept as 1) from HANM 8 or HCAN 2, triggers from HANM 9 or HCAN 3.
		const bool bLate = i >= 2;
		EXPECT_EQ(rxWalk.NumberOfAnimationFlags, bLate ? 3 : 0) << i;
		EXPECT_EQ(rxWalk.m_pxBB != nullptr, bLate) << i;
		EXPECT_EQ(rxWalk.m_fLoopPoint, bLate ? 1.0f : 0.0f) << i;
		EXPECT_EQ(rxWalk.m_iNumberOfAnimationSounds, bLate ? 2 : 0) << i;
	}

	EXPECT_NE(m_xLoad.LoadLog().find("chunk HMPT \"hero\" refused: 3 markers run past the chunk"), std::string::npos)
		<< m_xLoad.LoadLog();
	EXPECT_EQ(m_xLoad.LoadLog().find("HCAN"), std::string::npos);
	const std::string xWarning = "WARNING: Loading File 'unknown' Anim 'walk_v14' already loaded.\n";
	EXPECT_NE(xOutput.find(xWarning), std::string::npos);
	EXPECT_EQ(xOutput.find("WARNING", xOutput.find(xWarning) + 1), std::string::npos) << "one warning only";
}

TEST_F(Kelvo_Animation_CharacterFileTest, TheFiveWalksSampleAlikeAndTheirRootMotionAgrees)
{
	LoadCharacter();
	const Kelvo_Hierarchy_Skin* pxSkin = Test_HierarchyLoad::Skin(Samples::kszSkin);
	const Kelvo_Hierarchy_Anim& rxReference = Walk(2);
	// Plain keys agree exactly; packed keys within 10 bits a component; old keys within their angle
	// steps, and near the identity within their scalar steps of 1/1024, which tell turns of less than
	// about 5 degrees from none only coarsely. 16-bit key times move positions a little.
	const f32 afRotation[5] = {1e-6f, 1e-6f, 0.0f, 0.025f, 2e-3f};
	const f32 afPosition[5] = {1e-6f, 1e-6f, 0.0f, 1e-4f, 1e-4f};
	for (int i : {0, 1, 3, 4})
		for (int k = 0; k < 50; ++k)
		{
			const f32 t = f32(k) / 49.0f;
			for (s32 b = 0; b <= 12; ++b)
			{
				Kelvo_Vector_3 xPos, xReferencePos;
				Kelvo_Quat xQuat, xReferenceQuat;
				Walk(i).GetRelativeBonePosition(b, t, &xPos, &xQuat);
				rxReference.GetRelativeBonePosition(b, t, &xReferencePos, &xReferenceQuat);
				if (xQuat.Dot(xReferenceQuat) < 0.0f)
					xQuat = -xQuat;
				ASSERT_TRUE(Test_Near(xQuat, xReferenceQuat, afRotation[i])) << Samples::kszWalkNames[i] << " bone " << b << " at " << t;
				ASSERT_TRUE(Test_Near(xPos, xReferencePos, afPosition[i])) << Samples::kszWalkNames[i] << " bone " << b << " at " << t;
			}
			Kelvo_Vector_3 xOffset, xReferenceOffset, xVelocity, xReferenceVelocity, xAxis, xReferenceAxis;
			f32 fAngle = 0.0f, fReferenceAngle = 0.0f;
			ASSERT_TRUE(Walk(i).GetMovementOffset(pxSkin, t, &xOffset, nullptr, true));
			ASSERT_TRUE(rxReference.GetMovementOffset(pxSkin, t, &xReferenceOffset, nullptr, true));
			EXPECT_TRUE(Test_Near(xOffset, xReferenceOffset, 1e-3f)) << i << " at " << t;
			ASSERT_TRUE(Walk(i).GetVelocity(pxSkin, t, 1.2f, &xVelocity, false, true));
			ASSERT_TRUE(rxReference.GetVelocity(pxSkin, t, 1.2f, &xReferenceVelocity, false, true));
			EXPECT_TRUE(Test_Near(xVelocity, xReferenceVelocity, 1e-3f)) << i << " at " << t;
			ASSERT_TRUE(Walk(i).GetAngularVelocity(t, 1.2f, &xAxis, &fAngle, true, false));
			ASSERT_TRUE(rxReference.GetAngularVelocity(t, 1.2f, &xReferenceAxis, &fReferenceAngle, true, false));
			EXPECT_NEAR(fAngle, fReferenceAngle, 0.03f) << i << " at " << t;
			EXPECT_TRUE(Test_Near(xAxis, xReferenceAxis, 0.02f)) << i << " at " << t;
		}
	// The walk goes 3 units along z in 1.2 s: 2.5 units a second, backwards when reversed.
	Kelvo_Vector_3 xVelocity;
	ASSERT_TRUE(rxReference.GetVelocity(pxSkin, 0.4f, 1.2f, &xVelocity, false, true));
	EXPECT_TRUE(Test_Near(xVelocity, Kelvo_Vector_3(0, 0, -2.5f), 1e-5f));
}

TEST_F(Kelvo_Animation_CharacterFileTest, AResetEmptiesTheStoreAndTheCharacterLoadsAgain)
{
	LoadCharacter();
	Kelvo_Animation_System::Reset();
	EXPECT_EQ(Test_HierarchyLoad::Skin(Samples::kszSkin), nullptr);
	for (const char* szWalk : Samples::kszWalkNames)
		EXPECT_EQ(Test_HierarchyLoad::Anim(szWalk), nullptr);
	EXPECT_EQ(Kelvo_Animation_System::s_xHandler.m_xSkinTree.GetNumberOfNodes(), 0);
	EXPECT_EQ(Kelvo_Animation_System::s_xHandler.m_xAnimTree.GetNumberOfNodes(), 0);
	const std::string xOutput = LoadCharacter();
	EXPECT_NE(Test_HierarchyLoad::Skin(Samples::kszSkin), nullptr);
	EXPECT_EQ(Kelvo_Animation_System::s_xHandler.m_xAnimTree.GetNumberOfNodes(), 5);
	EXPECT_NE(xOutput.find("WARNING"), std::string::npos);
}
} // namespace
