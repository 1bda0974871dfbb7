// Animated models end to end, in process, over the world level: a smooth-skinned arm and a rigid prop
// read with their skeletons, markers, section boxes and clip from the level file through the real
// loader; the arm plays its clip with the prop linked to its "hand" marker, and the in-game render pass
// draws them through the animation's frame and the hierarchy system with the software graphics.
// Golden frames: the elbow bent by played fractions 0, 0.5 and 1 with the prop in the hand, the clip
// mirrored, split screen with the right camera looking through the arm's entity, and
// "Render.Enable.Objects" off. Rays through the bent forearm, through the prop, and before the first
// render.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

namespace
{
using Mesh = Tool_ModelMeshWriter;
using Writer = Tool_HierarchyWriter;
using V3 = Kelvo_Vector_3;
constexpr u32 kuArmGuid = 5000;
constexpr int kiPropID = 7;
// The arm: a square tube of half-width 0.1 along +x, the shoulder (bone 0) from 0 to 0.4, the upper
// arm (bone 1) to 1.0, the forearm (bone 2) to 1.6, rings at the joints shared half and half.
constexpr f32 kfHalf = 0.1f;
const f32 kafRings[] = {0.0f, 0.2f, 0.4f, 0.7f, 1.0f, 1.3f, 1.6f};

Kelvo_Quat AboutZ(f32 fDegrees)
{
	Kelvo_Quat q;
	q.FromRotation(fDegrees * 3.14159265f / 180.0f, V3(0, 0, 1));
	return q;
}

std::vector<std::pair<u8, u8>> RingBones(f32 x)
{
	if (x == 0.4f)
		return {{0, 128}, {1, 127}};
	if (x == 1.0f)
		return {{1, 128}, {2, 127}};
	return {{u8(x < 0.4f ? 0 : x < 1.0f ? 1 : 2), 255}};
}

// The tube's four sides, each a run of the one strip joined to the next by repeated corners.
Mesh::Skin ArmMesh()
{
	Mesh::Skin xSkin;
	xSkin.m_uHash = Kelvo_GetHashID("arm");
	xSkin.m_iMaterial = s32(Test_WorldFrames::kuWall);
	const V3 axCorners[5] = {V3(0, -kfHalf, -kfHalf), V3(0, -kfHalf, kfHalf), V3(0, kfHalf, kfHalf), V3(0, kfHalf, -kfHalf),
							 V3(0, -kfHalf, -kfHalf)};
	for (int s = 0; s < 4; ++s)
	{
		V3 xNormal = axCorners[s] + axCorners[s + 1];
		xNormal.Normalise();
		const u16 usFirst = u16(xSkin.m_axVertices.size());
		for (f32 x : kafRings)
			for (int k : {0, 1})
				xSkin.m_axVertices.push_back({axCorners[s + k] + V3(x, 0, 0), xNormal, 0.5f, 0.5f, RingBones(x)});
		if (s > 0)
		{
			xSkin.m_ausStrip.push_back(xSkin.m_ausStrip.back());
			xSkin.m_ausStrip.push_back(usFirst);
		}
		for (u16 i = usFirst; i < u16(xSkin.m_axVertices.size()); ++i)
			xSkin.m_ausStrip.push_back(i);
	}
	return xSkin;
}

// The prop: a stick 0.5 long along its bone's -y, 0.08 thick.
const Kelvo_Bounding_Box kxStick(-0.04f, 0.04f, -0.5f, 0.0f, -0.04f, 0.04f);

Mesh::Hierarchy PropMesh()
{
	Mesh::Hierarchy xMesh{Kelvo_GetHashID("prop"), 2, 5, {}, {}};
	const Tool_ShapeChunkWriter::Mesh xBox = Tool_ShapeChunkWriter::BoxMesh(0, s32(Test_WorldFrames::kuWall), kxStick);
	for (const Tool_ShapeChunkWriter::Vertex& rx : xBox.m_axVertices)
		xMesh.m_axVertices.push_back({rx.m_xPosition, rx.m_xNormal, 0xFFC040FFu, rx.m_fU, rx.m_fV});
	xMesh.m_axStrips.push_back({s32(Test_WorldFrames::kuWall), xBox.m_ausStrip});
	return xMesh;
}

void WriteModels(Tool_ChunkWriter& rxOut)
{
	Writer::Skin xArm;
	xArm.m_xName = "arm";
	xArm.m_iVertices = s32(ArmMesh().m_axVertices.size());
	xArm.m_axBones = {{-1, V3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}},
					  {0, V3(0.4f, 0, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}},
					  {1, V3(0.6f, 0, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}}};
	Writer::WriteSkin(rxOut, xArm);
	Writer::Marker xHand;
	xHand.m_xName = "hand";
	xHand.m_iBone = 2;
	xHand.m_xPosition = V3(0.6f, 0, 0);
	Writer::WriteMarkerPoints(rxOut, "arm", {xHand});
	Writer::WriteSectionBBs(rxOut, "arm",
							{{Kelvo_Bounding_Box(0, 0.4f, -kfHalf, kfHalf, -kfHalf, kfHalf), 0x80000000u},
							 {Kelvo_Bounding_Box(0, 0.6f, -kfHalf, kfHalf, -kfHalf, kfHalf), 0x80000000u},
							 {Kelvo_Bounding_Box(0, 0.6f, -kfHalf, kfHalf, -kfHalf, kfHalf), 0x80000000u}});
	// The clip: the elbow turns the forearm up through 90 degrees over a second.
	Writer::Anim xBend;
	xBend.m_xName = "bend";
	for (s32 b = 0; b < 3; ++b)
	{
		Writer::Track xTrack;
		xTrack.m_axKeys.push_back({0.0f, Kelvo_Quat(0, 0, 0, 1), xArm.m_axBones[size_t(b)].m_xPosition});
		xTrack.m_axKeys.push_back({1.0f, b == 2 ? AboutZ(-90.0f) : Kelvo_Quat(0, 0, 0, 1), xArm.m_axBones[size_t(b)].m_xPosition});
		xBend.m_axTracks.push_back(xTrack);
	}
	Writer::WriteAnim(rxOut, 14, xBend);
	Mesh::WriteSkin(rxOut, "arm", ArmMesh());

	Writer::Skin xProp = Tool_HierarchySamples::ChainSkin("prop", 1);
	xProp.m_axBones[0].m_xPosition = V3(0, 0, 0);
	Writer::WriteSkin(rxOut, xProp);
	Writer::WriteSectionBBs(rxOut, "prop", {{kxStick, 0x80000000u}});
	Mesh::WriteHierarchy(rxOut, "prop", PropMesh());
}

// The arm's entity: each frame of the render pass runs the arm's frame at its place.
class ArmRenderable : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 kusClassification = 0x7FF1;
	ArmRenderable() : Kelvo_Entity_Renderable(kuArmGuid), m_xArm("arm")
	{
		Classification = kusClassification;
		m_xArm.ParentEntityGuid = kuArmGuid;
		m_xArm.TimersUpdatedBeforeRender = true;
		m_xOri.Identity();
	}
	void Render() override { m_xArm.Update(m_xPos, m_xOri, m_fStep, 0); }

	Kelvo_Animation m_xArm;
	V3 m_xPos = V3(4.2f, -1.5f, 4.0f);
	Kelvo_Matrix_3x3 m_xOri;
	f32 m_fStep = 0.0f;
};

class Animation_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	~Animation_Frames() override
	{
		m_pxArm.reset();
		Kelvo_Animation_System::Reset();
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
	}
	// The clip played from its start, mirrored when asked; the prop stays in the hand.
	Kelvo_AnimationController_Animation* Play(u32 uFlags)
	{
		Kelvo_Animation& rxArm = m_pxArm->m_xArm;
		rxArm.DestroyAllControllers();
		Kelvo_AnimationController_Animation* pxBend =
			rxArm.CreateControllerAnimation(1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE | uFlags, 10, Kelvo_GetHashID("bend"), nullptr, nullptr);
		pxBend->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		return pxBend;
	}
	static Kelvo_LOS_InputData Ray(const V3& xFrom, const V3& xTo)
	{
		V3 xDirection = xTo - xFrom;
		xDirection.Normalise();
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(xFrom, xDirection, Kelvo_LOS_InputData::kuNoEntity, 50.0f);
		xInput.m_xBoneScale = V3(1, 1, 1);
		return xInput;
	}
	bool Cast(const V3& xFrom, const V3& xTo, Kelvo_LOS_OutputData& rxOutput) const
	{
		const Kelvo_LOS_InputData xInput = Ray(xFrom, xTo);
		rxOutput.Reset(50.0f);
		return m_pxArm->m_xArm.LOSTest(m_pxArm->m_xPos, m_pxArm->m_xOri, &xInput, &rxOutput);
	}

	// The next frame of the game: its number, then the render pass.
	static Test_Picture NextFrame()
	{
		++Kelvo_Timers::s_uFrameNumber;
		return Frame();
	}

	std::unique_ptr<ArmRenderable> m_pxArm;
};

TEST_F(Animation_Frames, AnArmBendingWithAPropInItsHandDrawsAsItsGoldensAndAnswersRays)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteModels);
	ASSERT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(Kelvo_GetHashID("arm")), nullptr);
	ASSERT_NE(Kelvo_GX_HierarchyRenderer::GetHierarchy(Kelvo_GetHashID("prop")), nullptr);
	AddPlayer(0);
	const Test_Picture xWorldOnly = NextFrame();
	m_pxArm = std::make_unique<ArmRenderable>();
	Kelvo_Animation& rxArm = m_pxArm->m_xArm;
	ASSERT_NE(rxArm.GetSkin(), nullptr);

	// Before the first render a ray is tested against a sphere only.
	const V3 xEye(5.0f, -1.6f, 1.0f);
	Kelvo_LOS_OutputData xOutput;
	ASSERT_TRUE(Cast(xEye, m_pxArm->m_xPos + V3(0, -rxArm.GetSkin()->m_fBoundingRadius, 0), xOutput));
	EXPECT_EQ(xOutput.m_iHitBoneID, -1);
	EXPECT_EQ(xOutput.m_iHitAttachmentID, -1);

	auto* pxProp = new Kelvo_Animation("prop");
	ASSERT_TRUE(rxArm.LinkAnimation(pxProp, "hand", true, kiPropID));
	Play(0);
	for (const auto& [fStep, szGolden] : {std::pair{0.0f, "animation_bend_0"}, {0.5f, "animation_bend_half"}, {0.5f, "animation_bend_1"}})
	{
		m_pxArm->m_fStep = fStep;
		EXPECT_TRUE(Test_MatchesGolden(szGolden, NextFrame())) << szGolden;
	}
	// Bent: the forearm stands up from the elbow at x = 1.0; the prop, turned with the hand, reaches
	// back along -x from the hand 0.6 above the elbow.
	const V3 xElbow = m_pxArm->m_xPos + V3(1.0f, 0, 0);
	ASSERT_TRUE(Cast(xEye, xElbow + V3(0, -0.3f, 0), xOutput));
	EXPECT_EQ(xOutput.m_iHitBoneID, 2);
	EXPECT_EQ(xOutput.m_iHitAttachmentID, -1);
	ASSERT_TRUE(Cast(xEye, xElbow + V3(-0.3f, -0.6f, 0), xOutput));
	EXPECT_EQ(xOutput.m_iHitAttachmentID, kiPropID);
	EXPECT_EQ(xOutput.m_iHitBoneID, 2) << "the hand's bone";

	// Mirrored, the forearm bends the other way.
	Play(KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED);
	m_pxArm->m_fStep = 1.0f;
	EXPECT_TRUE(Test_MatchesGolden("animation_bend_mirrored", NextFrame()));

	// "Render.Enable.Objects" off: the world alone.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = false;
	EXPECT_TRUE(Test_MatchesPicture("animation_objects_off", xWorldOnly, NextFrame()));
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;

	// Split screen, the right camera looking through the arm's entity: arm and prop in the left view only.
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	m_axPlayers[0]->m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	Test_WorldPlayer& rxRight = AddPlayer(1);
	rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxRight.m_uEntityToIgnore = kuArmGuid;
	EXPECT_TRUE(Test_MatchesGolden("animation_split_screen", NextFrame()));
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}
} // namespace
