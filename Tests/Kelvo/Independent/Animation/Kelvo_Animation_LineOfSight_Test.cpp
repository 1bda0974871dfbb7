// An animated model's place in the world, over skins and levels loaded through the real loader: line of
// sight against its sections and its sphere, the module test against the current camera's modules, the
// ground below it, its lighting, and its colour and alpha handed down.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_Module.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tests/Support/Test_WorldChunks.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
using Writer_AnimationLineOfSight = Tool_HierarchyWriter;
using V3 = Kelvo_Vector_3;
const Kelvo_Matrix_3x3 kxAnimationLineOfSightIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
// A quarter turn about the vertical: the model's x axis along world -z, its z axis along world x.
const Kelvo_Matrix_3x3 kxQuarterTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);
const V3 kxAt(10.0f, 0.0f, 0.0f);

// A pole of four bones one above another (up being -y): each bone's section box reaches up to the next
// bone and is 0.2 wide; bone 2's is left out of line of sight and bone 3's section is a collision box
// of half-size 0.2 about the bone.
void WritePole(Tool_ChunkWriter& rxFile)
{
	Writer_AnimationLineOfSight::Skin xPole = Tool_HierarchySamples::ChainSkin("pole", 4);
	xPole.m_uFlags = 0x1;
	for (Writer_AnimationLineOfSight::Bone& rxBone : xPole.m_axBones)
		rxBone.m_xPosition = V3(0.0f, -1.0f, 0.0f);
	xPole.m_axBones[0].m_xPosition = V3(0.0f, 0.0f, 0.0f);
	xPole.m_axBones[3].m_xSectionMesh = Tool_HierarchySamples::BoxMesh(0.2f);
	Writer_AnimationLineOfSight::WriteSkin(rxFile, xPole);
	std::vector<Writer_AnimationLineOfSight::SectionBox> axBoxes(4, {Kelvo_Bounding_Box(-0.1f, 0.1f, -1.0f, 0.0f, -0.1f, 0.1f), 0x80000000u});
	axBoxes[2].m_uFlags |= 0x40000000u;
	Writer_AnimationLineOfSight::WriteSectionBBs(rxFile, "pole", axBoxes);
}

class Kelvo_Animation_LineOfSightTest : public ::testing::Test
{
protected:
	Kelvo_Animation_LineOfSightTest()
	{
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_uFrameNumber = 7000;
		Tool_ChunkWriter xFile;
		WritePole(xFile);
		m_xLoad.Load(xFile);
	}
	~Kelvo_Animation_LineOfSightTest() override { Kelvo_Timers::s_uFrameNumber = m_uSavedFrame; }

	// The model rendered at the placement in a new frame, its sphere from its sections, its bones made
	// though no camera sees it.
	static void Pose(Kelvo_Animation& rxPole, const V3& xAt = kxAt, const Kelvo_Matrix_3x3& xOrient = kxAnimationLineOfSightIdentity)
	{
		++Kelvo_Timers::s_uFrameNumber;
		rxPole.m_usAllBitFlags |= Kelvo_Animation::kusCalculateBSUsingBones;
		rxPole.Render(xAt, xOrient, Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen);
	}
	static Kelvo_LOS_InputData Ray(const V3& xOrigin, const V3& xDirection, u32 uFlags = 0)
	{
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(xOrigin, xDirection, Kelvo_LOS_InputData::kuNoEntity, 100.0f);
		xInput.m_uFlags = uFlags;
		xInput.m_xBoneScale = V3(1.0f, 1.0f, 1.0f);
		return xInput;
	}
	static Kelvo_LOS_OutputData Start(f32 fRange = 100.0f)
	{
		Kelvo_LOS_OutputData xOutput;
		xOutput.Reset(fRange);
		return xOutput;
	}

	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame;
};

TEST_F(Kelvo_Animation_LineOfSightTest, RaysAgainstThePosedSections)
{
	Kelvo_Animation xPole("pole");
	Pose(xPole);
	constexpr u32 kuScale = Kelvo_LOS_InputData::kuUseBoneScale;
	const struct
	{
		const char* m_szWhat;
		V3 m_xOrigin, m_xDirection;
		u32 m_uFlags;
		V3 m_xScale;
		s32 m_iBone; // -2: no hit
		f32 m_fDistance;
		V3 m_xNormal;
	} axCases[] = {
		{"bone 0's box", V3(0, -0.5f, 0), V3(1, 0, 0), 0, V3(1, 1, 1), 0, 9.9f, V3(-1, 0, 0)},
		{"bone 0's box from below", V3(10, 20, 0.05f), V3(0, -1, 0), 0, V3(1, 1, 1), 0, 20.0f, V3(0, 1, 0)},
		{"bone 1's box", V3(0, -1.5f, 0), V3(1, 0, 0), 0, V3(1, 1, 1), 1, 9.9f, V3(-1, 0, 0)},
		{"bone 2's box is left out", V3(0, -2.5f, 0), V3(1, 0, 0), 0, V3(1, 1, 1), -2, 0, V3()},
		{"bone 3's collision box", V3(0, -3.1f, 0), V3(1, 0, 0), 0, V3(1, 1, 1), 3, 9.8f, V3(-1, 0, 0)},
		{"past the thin box", V3(10.15f, -0.5f, -5), V3(0, 0, 1), 0, V3(1, 1, 1), -2, 0, V3()},
		{"the box twice as wide", V3(10.15f, -0.5f, -5), V3(0, 0, 1), kuScale, V3(2, 1, 1), 0, 4.9f, V3(0, 0, -1)},
		{"scale unused without the flag", V3(10.15f, -0.5f, -5), V3(0, 0, 1), 0, V3(2, 1, 1), -2, 0, V3()},
		{"above the pole", V3(0, -4.5f, 0), V3(1, 0, 0), 0, V3(1, 1, 1), -2, 0, V3()},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_LOS_InputData xInput = Ray(rxCase.m_xOrigin, rxCase.m_xDirection, rxCase.m_uFlags);
		xInput.m_xBoneScale = rxCase.m_xScale;
		Kelvo_LOS_OutputData xOutput = Start();
		const bool bHit = xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput);
		ASSERT_EQ(bHit, rxCase.m_iBone != -2) << rxCase.m_szWhat;
		if (!bHit)
		{
			EXPECT_EQ(xOutput.m_fDistanceToIntersection, 100.0f) << rxCase.m_szWhat;
			continue;
		}
		EXPECT_EQ(xOutput.m_iHitBoneID, rxCase.m_iBone) << rxCase.m_szWhat;
		EXPECT_EQ(xOutput.m_iHitAttachmentID, -1) << rxCase.m_szWhat;
		EXPECT_NEAR(xOutput.m_fDistanceToIntersection, rxCase.m_fDistance, 1e-4f) << rxCase.m_szWhat;
		EXPECT_TRUE(Test_Near(xOutput.m_xNormal, rxCase.m_xNormal, 1e-5f)) << rxCase.m_szWhat;
	}

	// Turned a quarter: the box's faces turn with the bone, and the nearest of two sections wins.
	Pose(xPole, kxAt, kxQuarterTurn);
	Kelvo_LOS_InputData xInput = Ray(V3(10, -0.5f, -5), V3(0, 0, 1), kuScale);
	xInput.m_xBoneScale = V3(3, 1, 1);
	Kelvo_LOS_OutputData xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxQuarterTurn, &xInput, &xOutput));
	EXPECT_NEAR(xOutput.m_fDistanceToIntersection, 4.7f, 1e-4f) << "the bone's x axis lies along the ray";
	EXPECT_TRUE(Test_Near(xOutput.m_xNormal, V3(0, 0, -1), 1e-5f));
	EXPECT_FALSE(xOutput.m_bStartedInside);
	// A nearer hit already in the record stays.
	xOutput = Start(4.0f);
	EXPECT_FALSE(xPole.LOSTest(kxAt, kxQuarterTurn, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_iHitBoneID, -1);
	// From inside a section.
	xInput = Ray(V3(10, -0.5f, 0), V3(0, 0, 1));
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxQuarterTurn, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_fDistanceToIntersection, 0.0f);
	EXPECT_TRUE(xOutput.m_bStartedInside);
}

TEST_F(Kelvo_Animation_LineOfSightTest, SpheresBeforeTheFirstRenderAndWhenAsked)
{
	Kelvo_Animation xPole("pole");
	const f32 fRadius = xPole.GetSkin()->m_fBoundingRadius;
	ASSERT_GT(fRadius, 1.0f);
	// Never rendered: a sphere about the point lifted by bone 0's box height (1), whatever the flags.
	Kelvo_LOS_InputData xInput = Ray(V3(0, -1, 0), V3(1, 0, 0));
	Kelvo_LOS_OutputData xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
	EXPECT_NEAR(xOutput.m_fDistanceToIntersection, 10.0f - fRadius, 1e-4f);
	EXPECT_EQ(xOutput.m_iHitBoneID, -1);
	EXPECT_EQ(xOutput.m_iHitAttachmentID, -1);
	EXPECT_EQ(xOutput.m_sMaterialID, -1);
	EXPECT_TRUE(Test_Near(xOutput.m_xNormal, V3(-1, 0, 0), 1e-5f));
	// Without a valid bone 0 box it is lifted by the radius.
	xPole.GetSkin()->m_pxSectionBoundingBoxData[0].m_uFlags = 0;
	xInput = Ray(V3(0, -fRadius, 0), V3(1, 0, 0));
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
	EXPECT_NEAR(xOutput.m_fDistanceToIntersection, 10.0f - fRadius, 1e-4f);
	xPole.GetSkin()->m_pxSectionBoundingBoxData[0].m_uFlags = 0x80000000u;

	// Rendered, the sphere alone when asked: bone -1, and the sections are not tested.
	Pose(xPole);
	xInput = Ray(V3(0, -0.5f, 0), V3(1, 0, 0), Kelvo_LOS_InputData::kuBoundingSphereOnly);
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_iHitBoneID, -1);
	f32 t = 0.0f;
	ASSERT_TRUE(Kelvo_Maths::RayIntersectsSphere(xInput.m_xOrigin, xInput.m_xDirection, xPole.m_xBSCentre, xPole.m_fBSRadius, &t, false));
	EXPECT_EQ(xOutput.m_fDistanceToIntersection, t);
	V3 xNormal = xInput.m_xOrigin + xInput.m_xDirection * t - xPole.m_xBSCentre;
	xNormal.Normalise();
	EXPECT_TRUE(Test_Near(xOutput.m_xNormal, xNormal, 1e-5f));
	// A ray that misses the sphere tests no section.
	xPole.m_fBSRadius = 0.01f;
	xInput = Ray(V3(0, -0.5f, 0), V3(1, 0, 0));
	xOutput = Start();
	EXPECT_FALSE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));

	// No skin, or a skin without section boxes: nothing to hit.
	Kelvo_Animation xNone("none");
	xOutput = Start();
	EXPECT_FALSE(xNone.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
}

// Sticks carried by the pole: one on the marker "side" of bone 0, 3 to the side, and a second on the
// first's marker "tip"; each a 0.5 box about its one bone.
class Kelvo_Animation_CarriedLineOfSightTest : public Kelvo_Animation_LineOfSightTest
{
protected:
	Kelvo_Animation_CarriedLineOfSightTest()
	{
		Tool_ChunkWriter xFile;
		Writer_AnimationLineOfSight::Marker xSide, xTip;
		xSide.m_xName = "side";
		xSide.m_iBone = 0;
		xSide.m_xPosition = V3(3.0f, -0.5f, 0.0f);
		Writer_AnimationLineOfSight::WriteMarkerPoints(xFile, "pole", {xSide});
		Writer_AnimationLineOfSight::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("stick", 1));
		Writer_AnimationLineOfSight::WriteSectionBBs(xFile, "stick", {{Kelvo_Bounding_Box(-0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f), 0x80000000u}});
		xTip.m_xName = "tip";
		xTip.m_iBone = 0;
		xTip.m_xPosition = V3(1.0f, 0.0f, 0.0f);
		Writer_AnimationLineOfSight::WriteMarkerPoints(xFile, "stick", {xTip});
		m_xLoad.Load(xFile);
	}
};

TEST_F(Kelvo_Animation_CarriedLineOfSightTest, CarriedModelsAreHitOutsideTheSphereAndNestedHitsKeepTheDeepID)
{
	Kelvo_Animation xPole("pole");
	auto* pxStick = new Kelvo_Animation("stick");
	auto* pxTip = new Kelvo_Animation("stick");
	ASSERT_TRUE(xPole.LinkAnimation(pxStick, "side", true, 7));
	ASSERT_TRUE(pxStick->LinkAnimation(pxTip, "tip", true, 9));
	// Never rendered: the pole's sphere alone, the sticks not tested.
	Kelvo_LOS_InputData xInput = Ray(V3(13, -0.5f, -5), V3(0, 0, 1));
	Kelvo_LOS_OutputData xOutput = Start();
	EXPECT_FALSE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));

	// Rendered, with the pole's sphere shrunk to nothing: rays that miss it still meet what it carries.
	Pose(xPole);
	xPole.m_fBSRadius = 0.01f;
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_iHitAttachmentID, 7);
	EXPECT_EQ(xOutput.m_iHitBoneID, 0) << "the bone of the pole's marker";
	EXPECT_NEAR(xOutput.m_fDistanceToIntersection, 4.75f, 1e-4f);
	// Two levels down: the tip's id, with the bone of the pole's own attachment.
	xInput = Ray(V3(14, -0.5f, -5), V3(0, 0, 1));
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxAnimationLineOfSightIdentity, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_iHitAttachmentID, 9);
	EXPECT_EQ(xOutput.m_iHitBoneID, 0);
	// Turned a quarter, the sticks turn with the pole: the side marker now lies along -z.
	Pose(xPole, kxAt, kxQuarterTurn);
	xPole.m_fBSRadius = 0.01f;
	xInput = Ray(V3(0, -0.5f, -3), V3(1, 0, 0));
	xOutput = Start();
	ASSERT_TRUE(xPole.LOSTest(kxAt, kxQuarterTurn, &xInput, &xOutput));
	EXPECT_EQ(xOutput.m_iHitAttachmentID, 7);
	EXPECT_NEAR(xOutput.m_fDistanceToIntersection, 9.75f, 1e-4f);

	// Colour and alpha reach every carried model when asked, only the pole when not.
	xPole.SetAlpha(0.5f, true);
	xPole.SetRGB(0.2f, 0.3f, 0.4f, true);
	EXPECT_EQ(pxTip->m_xRGBA.m_fA, 0.5f);
	EXPECT_EQ(pxTip->m_xRGBA.m_fB, 0.4f);
	xPole.SetAlpha(0.25f, false);
	EXPECT_EQ(xPole.m_xRGBA.m_fA, 0.25f);
	EXPECT_EQ(pxStick->m_xRGBA.m_fA, 0.5f);
}

class Kelvo_Animation_ModulesTest : public Kelvo_Animation_LineOfSightTest
{
protected:
	Kelvo_Animation_ModulesTest()
	{
		Test_WorldChunks::ResetLevel();
		Kelvo_Camera::SetCameraIndex(1);
		Kelvo_Camera::SetCameraIndex(0);
	}
	~Kelvo_Animation_ModulesTest() override
	{
		Test_WorldChunks::ResetLevel();
		Kelvo_Camera::SetCameraIndex(1);
		Kelvo_Camera::SetCameraIndex(0);
	}
	bool LoadWorld(const std::vector<Tool_ModuleListChunkWriter::Module>& axModules)
	{
		Tool_ChunkWriter xFile;
		Test_WorldChunks::Write(xFile, axModules, std::vector<std::vector<u32>>(axModules.size()));
		return m_xDisc.LoadChunkFile("envs/world.wii", xFile.Data());
	}
	// The modules camera 0 draws, by bit.
	static void Draw(u32 uModules)
	{
		Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
		for (s32 i = 0; i < rxModules.NumberOfModules; ++i)
			rxModules.RenderList[i] = (uModules >> i) & 1u;
	}
	static std::vector<u16> List(const Kelvo_Animation& rxAnim)
	{
		std::vector<u16> ausList;
		for (u16 us : rxAnim.m_ausIntersectingModules)
		{
			if (us == 0xFFFF)
				break;
			ausList.push_back(us);
		}
		return ausList;
	}

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_Animation_ModulesTest, InteriorModulesWinAndTheListIsKept)
{
	Kelvo_Animation xPole("pole");
	Pose(xPole);
	EXPECT_TRUE(xPole.IsInModuleVisibleToCurCam(V3(5, 0, 5), kxAnimationLineOfSightIdentity)) << "a level without modules";
	EXPECT_EQ(xPole.m_ausIntersectingModules[0], 0xFFFF);

	// The rooms: A (0) and B (1) interior, the yard C (2) exterior around them, scenery D (3) in the yard.
	ASSERT_TRUE(LoadWorld(Test_WorldChunks::Rooms())) << m_xDisc.LoadLog();
	const struct
	{
		const char* m_szWhere;
		V3 m_xAt;
		u32 m_uDrawn;
		std::vector<u16> m_ausList;
		bool m_bVisible;
	} axCases[] = {
		{"in room A, touching the yard", V3(0.05f, 0, 5), 0x4, {0}, false},
		{"in room A, drawn", V3(0.05f, 0, 5), 0x1, {0}, true},
		{"across rooms A and B", V3(10, 0, 5), 0x2, {1, 0}, true},
		{"in the yard by the scenery", V3(3, 0, 12), 0x8, {2}, false},
		{"in the yard", V3(3, 0, 12), 0x4, {2}, true},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Animation xModel("pole");
		Pose(xModel, rxCase.m_xAt);
		Draw(rxCase.m_uDrawn);
		EXPECT_EQ(xModel.IsInModuleVisibleToCurCam(rxCase.m_xAt, kxAnimationLineOfSightIdentity), rxCase.m_bVisible) << rxCase.m_szWhere;
		EXPECT_EQ(List(xModel), rxCase.m_ausList) << rxCase.m_szWhere;
		EXPECT_EQ(xModel.m_uNextFrameForFullTest, Kelvo_Timers::s_uFrameNumber + 8) << rxCase.m_szWhere;
	}

	// The kept list answers until the model has moved 0.1 and 8 frames have gone by.
	Kelvo_Animation xModel("pole");
	Pose(xModel, V3(5, 0, 5));
	Draw(0x1);
	ASSERT_TRUE(xModel.IsInModuleVisibleToCurCam(V3(5, 0, 5), kxAnimationLineOfSightIdentity));
	const u32 uTested = Kelvo_Timers::s_uFrameNumber;
	Draw(0x4);
	EXPECT_FALSE(xModel.IsInModuleVisibleToCurCam(V3(15, 0, 5), kxAnimationLineOfSightIdentity)) << "moved, but within the 8 frames: room A";
	Kelvo_Timers::s_uFrameNumber = uTested + 8;
	EXPECT_FALSE(xModel.IsInModuleVisibleToCurCam(V3(5.05f, 0, 5), kxAnimationLineOfSightIdentity)) << "8 frames on, moved less than 0.1";
	EXPECT_EQ(xModel.m_uNextFrameForFullTest, uTested + 8);
	Draw(0x2);
	EXPECT_TRUE(xModel.IsInModuleVisibleToCurCam(V3(15, 0, 5), kxAnimationLineOfSightIdentity)) << "room B";
	EXPECT_EQ(List(xModel), (std::vector<u16>{1}));
	EXPECT_TRUE(Test_Near(xModel.m_xCachedPos, V3(15, 0, 5)));
	// Outside every module: nothing gathered, and the next call tests fully again.
	Kelvo_Timers::s_uFrameNumber = uTested + 16;
	EXPECT_FALSE(xModel.IsInModuleVisibleToCurCam(V3(500, 0, 500), kxAnimationLineOfSightIdentity));
	EXPECT_EQ(xModel.m_ausIntersectingModules[0], 0xFFFF);
	EXPECT_TRUE(xModel.IsInModuleVisibleToCurCam(V3(15, 0, 5), kxAnimationLineOfSightIdentity));
	// Without a skin: false.
	Kelvo_Animation xNone("none");
	EXPECT_FALSE(xNone.IsInModuleVisibleToCurCam(V3(15, 0, 5), kxAnimationLineOfSightIdentity));
}

TEST_F(Kelvo_Animation_ModulesTest, NineModulesLeaveTheListInvalid)
{
	for (u32 uModules : {8u, 9u})
	{
		Test_WorldChunks::ResetLevel();
		std::vector<Tool_ModuleListChunkWriter::Module> axModules(uModules);
		for (u32 i = 0; i < uModules; ++i)
		{
			axModules[i].m_xName = "m" + std::to_string(i);
			axModules[i].m_uFlags = Kelvo_Environment_Module::kuFlagExterior;
			axModules[i].m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(-1, 1, -4, 0, -1, 1));
		}
		ASSERT_TRUE(LoadWorld(axModules)) << m_xDisc.LoadLog();
		Draw(1u << (uModules - 1));
		Kelvo_Animation xModel("pole");
		Pose(xModel, V3(0, 0, 0));
		EXPECT_TRUE(xModel.IsInModuleVisibleToCurCam(V3(0, 0, 0), kxAnimationLineOfSightIdentity)) << uModules;
		if (uModules == 8)
			EXPECT_EQ(List(xModel).size(), 8u);
		else
			EXPECT_EQ(xModel.m_ausIntersectingModules[0], 0xFFFF) << "more than 8 offered";
	}
}

class Kelvo_Animation_GroundTest : public Kelvo_Animation_LineOfSightTest
{
protected:
	void Floor(f32 fY)
	{
		Tool_PhysicsEnvironmentWriter xWorld;
		xWorld.AddFloor(-50, 50, -50, 50, fY);
		ASSERT_TRUE(m_xWorld.Load(xWorld)) << m_xWorld.LoadLog();
	}
	Test_StaticWorld m_xWorld;
};

TEST_F(Kelvo_Animation_GroundTest, TheGroundBelowIsKeptUntilTheModelMoves)
{
	Floor(0.0f);
	Kelvo_Animation xPole("pole");
	Pose(xPole, V3(1, -8, 1));
	f32 fHeight = 0.0f;
	// A range of 5 finds no ground: 4.9 below, no material.
	EXPECT_FLOAT_EQ(xPole.GetGroundYPosition(&fHeight, 5.0f), -3.1f);
	EXPECT_FLOAT_EQ(fHeight, 4.9f);
	// The longer default range looks again and finds the floor.
	EXPECT_NE(xPole.GetGroundMaterialID(), -1);
	EXPECT_FLOAT_EQ(xPole.GetGroundYPosition(&fHeight, 0.0f), 0.0f);
	EXPECT_NEAR(fHeight, 8.0f, 1e-5f);
	EXPECT_FLOAT_EQ(xPole.GetGroundYPosition(nullptr, 5.0f), 0.0f) << "a cached hit holds for a shorter range";

	// Kept while the floor is gone, until the model is drawn 0.01 away.
	Kelvo_Physics_Environment::Reset();
	Floor(-2.0f);
	Pose(xPole, V3(1, -8, 1.005f));
	EXPECT_FLOAT_EQ(xPole.GetGroundYPosition(&fHeight, 0.0f), 0.0f);
	Pose(xPole, V3(1, -8, 1.02f));
	EXPECT_FLOAT_EQ(xPole.GetGroundYPosition(&fHeight, 0.0f), -2.0f);
	EXPECT_NEAR(fHeight, 6.0f, 1e-5f);
}

TEST_F(Kelvo_Animation_GroundTest, NoGroundAndACarriedModelsGround)
{
	Kelvo_Animation xCarrier("pole"), xCarried("pole");
	Pose(xCarrier, V3(0, -3, 0));
	Pose(xCarried, V3(0, -50, 0));
	f32 fHeight = 0.0f;
	EXPECT_NEAR(xCarrier.GetGroundYPosition(&fHeight, 0.0f), 9996.9f, 1e-2f);
	EXPECT_NEAR(fHeight, 9999.9f, 1e-3f);
	EXPECT_EQ(xCarrier.GetGroundMaterialID(), -1);

	Floor(0.0f);
	Pose(xCarrier, V3(0, -4, 0)); // moved: the miss is forgotten
	xCarried.m_pxParent = &xCarrier;
	EXPECT_FLOAT_EQ(xCarried.GetGroundYPosition(&fHeight, 0.0f), 0.0f);
	EXPECT_NEAR(fHeight, 4.0f, 1e-5f) << "the carrier's height";
	EXPECT_TRUE(xCarrier.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid);
	EXPECT_FALSE(xCarried.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid) << "cached on the carrier";
	EXPECT_NE(xCarried.GetGroundMaterialID(), -1);
	xCarried.m_pxParent = nullptr;
}

TEST_F(Kelvo_Animation_GroundTest, ACopyFindsItsOwnGround)
{
	Floor(0.0f);
	Kelvo_Animation xSource("pole"), xCopy("pole");
	Pose(xSource, V3(0, -4, 0));
	f32 fHeight = 0.0f;
	EXPECT_FLOAT_EQ(xSource.GetGroundYPosition(&fHeight, 0.0f), 0.0f);
	ASSERT_TRUE(xSource.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid);
	xCopy.Copy(&xSource, false, false, false);
	EXPECT_FALSE(xCopy.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid) << "the cache is not copied";
	EXPECT_FLOAT_EQ(xCopy.GetGroundYPosition(&fHeight, 0.0f), 0.0f);
	EXPECT_NEAR(fHeight, 4.0f, 1e-5f) << "found again at the copied place, not a stale height";
	EXPECT_NE(xCopy.GetGroundMaterialID(), -1);
}

TEST_F(Kelvo_Animation_LineOfSightTest, LightingFromTheModelOrItsCarrier)
{
	Kelvo_Animation xNone("none"), xPole("pole"), xCarried("pole");
	// Its own colour alone, even without a skin.
	xNone.SetRGB(0.25f, 0.5f, 0.75f, false);
	Kelvo_GI_Solution::s_xSHForCurrentRender.m_afRedCoefficients[1] = 9.0f;
	xNone.UpdateLighting(0x04000000u);
	const Kelvo_SphericalHarmonics_Order2_RGB& rxSH = Kelvo_GI_Solution::s_xSHForCurrentRender;
	for (u32 k = 0; k < Kelvo_SphericalHarmonics_Order2_RGB::kuCoefficients; ++k)
		EXPECT_EQ(rxSH.m_afCoefficient[k], k == 0 ? 0.25f : k == 4 ? 0.5f : k == 8 ? 0.75f : 0.0f) << k;
	xNone.UpdateLighting(0);
	EXPECT_EQ(xNone.m_pxLightingSolution, nullptr);

	// Not before the first render.
	xPole.UpdateLighting(0);
	EXPECT_EQ(xPole.m_pxLightingSolution, nullptr);
	// Lit at the skin's box centre moved with bone 0 from its rest place (the pole's rest bone 0 is
	// at its origin): the box offset is not turned with the model.
	Pose(xPole, V3(3, -1, 2), kxQuarterTurn);
	xPole.UpdateLighting(0);
	ASSERT_NE(xPole.m_pxLightingSolution, nullptr);
	const Kelvo_Bounding_Box& rxBox = xPole.GetSkin()->m_xBB;
	const V3 xCentre((rxBox.MinX + rxBox.MaxX) / 2, (rxBox.MinY + rxBox.MaxY) / 2, (rxBox.MinZ + rxBox.MaxZ) / 2);
	EXPECT_TRUE(Test_Near(xPole.m_pxLightingSolution->m_xLightingPosition, xCentre + V3(3, -1, 2)));
	EXPECT_TRUE(xPole.m_pxLightingSolution->m_bKeepDynamic);
	Pose(xPole, V3(6, -1, 2), kxQuarterTurn);
	xPole.UpdateLighting(0);
	EXPECT_TRUE(Test_Near(xPole.m_pxLightingSolution->m_xLightingPosition, xCentre + V3(6, -1, 2)));

	// Lit once: made where it first stood, not keeping the dynamic part, and staying there.
	Kelvo_Animation xOnce("pole");
	xOnce.m_usAllBitFlags |= Kelvo_Animation::kusJustLightOnce;
	Pose(xOnce, V3(1, 0, 0));
	xOnce.UpdateLighting(0);
	ASSERT_NE(xOnce.m_pxLightingSolution, nullptr);
	EXPECT_FALSE(xOnce.m_pxLightingSolution->m_bKeepDynamic);
	Pose(xOnce, V3(4, 0, 0));
	xOnce.UpdateLighting(0);
	EXPECT_TRUE(Test_Near(xOnce.m_pxLightingSolution->m_xLightingPosition, xCentre + V3(1, 0, 0)));

	// A carried model is lit by its carrier.
	Pose(xCarried, V3(50, 0, 0));
	xCarried.m_pxParent = &xOnce;
	xCarried.UpdateLighting(0);
	EXPECT_EQ(xCarried.m_pxLightingSolution, nullptr);
	xCarried.m_pxParent = nullptr;
}

// An attachment that records the colour and alpha passed to it.
class ColourRecorder : public Kelvo_AnimationAttachment
{
public:
	void SetAlpha(f32 fAlpha, bool bSetAttachments) override
	{
		m_fAlpha = fAlpha;
		m_bPassedOn = bSetAttachments;
	}
	void SetRGB(f32 fR, f32, f32, bool bSetAttachments) override
	{
		m_fRed = fR;
		m_bPassedOn = bSetAttachments;
	}
	f32 m_fAlpha = -1.0f, m_fRed = -1.0f;
	bool m_bPassedOn = false;
};

TEST_F(Kelvo_Animation_LineOfSightTest, ColourAndAlphaReachTheAttachmentsWhenAsked)
{
	Kelvo_Animation xPole("pole");
	ColourRecorder xFirst, xSecond;
	xPole.AddAttachment(&xFirst);
	xPole.AddAttachment(&xSecond);
	xPole.SetAlpha(0.5f, false);
	xPole.SetRGB(0.1f, 0.2f, 0.3f, false);
	EXPECT_EQ(xPole.m_xRGBA.m_fA, 0.5f);
	EXPECT_EQ(xPole.m_xRGBA.m_fG, 0.2f);
	EXPECT_EQ(xFirst.m_fAlpha, -1.0f);
	EXPECT_EQ(xSecond.m_fRed, -1.0f);
	xPole.SetAlpha(0.25f, true);
	xPole.SetRGB(0.4f, 0.5f, 0.6f, true);
	for (const ColourRecorder* pxRecorder : {&xFirst, &xSecond})
	{
		EXPECT_EQ(pxRecorder->m_fAlpha, 0.25f);
		EXPECT_EQ(pxRecorder->m_fRed, 0.4f);
		EXPECT_TRUE(pxRecorder->m_bPassedOn) << "on down the carried models";
	}
	EXPECT_EQ(xPole.m_xRGBA.m_fB, 0.6f);
	xPole.UnlinkAllAnimations(false);
}
} // namespace
