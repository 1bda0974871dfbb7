// The bone and marker queries of a model, its attachments (links, the location cache, reads, clones,
// drawing) and the attachment kinds, over skins loaded through the real loader and poses written into
// the models' tween stores, checked against bone chains composed here with matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
// A new corona with the given settings.
int MakeCorona(const Kelvo_Corona& rxSettings)
{
	const int iHandle = Kelvo_Corona_System::s_xHandler.CreateCorona();
	if (Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(iHandle))
		*pxCorona = rxSettings;
	return iHandle;
}

using Writer_AnimationAttachments = Tool_HierarchyWriter;
using Frame = Kelvo_Hierarchy_Bone_RestFrame;

u32 Hash(const char* sz) { return Kelvo_GetHashID(sz); }

Kelvo_Quat Turn(f32 fX, f32 fY, f32 fZ, f32 fDegrees)
{
	const f32 fHalf = 0.5f * fDegrees * kfTestPi / 180.0f;
	const f32 fScale = std::sin(fHalf) / std::sqrt(fX * fX + fY * fY + fZ * fZ);
	return Kelvo_Quat(fX * fScale, fY * fScale, fZ * fScale, std::cos(fHalf));
}

Kelvo_Matrix_3x3 Matrix(const Kelvo_Quat& xQuat)
{
	Kelvo_Matrix_3x3 xOut;
	xQuat.ToMatrix(xOut);
	return xOut;
}

// A place and an orientation matrix, composed as matrices act on column vectors.
struct Place
{
	Kelvo_Vector_3 m_xAt;
	Kelvo_Matrix_3x3 m_xTurn;
	Place Then(const Kelvo_Vector_3& xAt, const Kelvo_Matrix_3x3& xTurn) const
	{
		return {m_xAt + xAt * m_xTurn, m_xTurn * xTurn};
	}
};

const Place kxIdentityPlace{Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)};

Writer_AnimationAttachments::Marker Marker(const char* szName, s32 iBone, const Kelvo_Vector_3& xAt,
					  const Kelvo_Matrix_3x3& xTurn = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1))
{
	Writer_AnimationAttachments::Marker xMarker;
	xMarker.m_xName = szName;
	xMarker.m_iBone = iBone;
	xMarker.m_xPosition = xAt;
	xMarker.m_xMatrix = xTurn;
	return xMarker;
}

// An attachment on a marker that counts its refreshes and records what it is drawn with.
class Counting : public Kelvo_AnimationAttachment
{
public:
	bool UpdateCachedPosition(const Frame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const override
	{
		++m_iRefreshes;
		return Kelvo_AnimationAttachment::UpdateCachedPosition(pxFrames, pxSkin, bWorld);
	}
	void Render(const Kelvo_Vector_3& xAt, const Kelvo_Matrix_3x3&, u32 uFlags) override
	{
		m_xDrawnAt = xAt;
		m_uDrawnFlags = uFlags;
		++m_iDraws;
	}
	using Kelvo_AnimationAttachment::Render;

	mutable int m_iRefreshes = 0;
	int m_iDraws = 0;
	Kelvo_Vector_3 m_xDrawnAt{0, 0, 0};
	u32 m_uDrawnFlags = 0;
};

// "body": the rig's five bones (1 under 0; 2, 3 and 4 under 1) with markers "hand" on bone 2 (turned),
// "waist" fixed to the model, "shared" on bone 3; "prop": two bones, "tip" on bone 1 and "shared" on
// bone 0; "gem": one bone, "spark". The clip "still" holds the prop's two bones.
class Kelvo_Animation_AttachmentsTest : public ::testing::Test
{
protected:
	Kelvo_Animation_AttachmentsTest()
	{
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_uFrameNumber = 7000;
		Tool_ChunkWriter xFile;
		Writer_AnimationAttachments::WriteSkin(xFile, Tool_HierarchySamples::RigSkin("body"));
		Writer_AnimationAttachments::WriteMarkerPoints(xFile, "body",
								  {Marker("hand", 2, Kelvo_Vector_3(0.1f, 0.2f, 0.0f), Matrix(Turn(0, 0, 1, 90))),
								   Marker("waist", -1, Kelvo_Vector_3(0, 0, 1)), Marker("shared", 3, Kelvo_Vector_3(0, 0.3f, 0))});
		Writer_AnimationAttachments::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("prop", 2));
		Writer_AnimationAttachments::WriteMarkerPoints(xFile, "prop",
								  {Marker("tip", 1, Kelvo_Vector_3(0, -0.2f, 0)), Marker("shared", 0, Kelvo_Vector_3(0.5f, 0, 0))});
		Writer_AnimationAttachments::WriteSkin(xFile, Tool_HierarchySamples::ChainSkin("gem", 1));
		Writer_AnimationAttachments::WriteMarkerPoints(xFile, "gem", {Marker("spark", 0, Kelvo_Vector_3(0, 0, 0.5f))});
		Writer_AnimationAttachments::WriteAnim(xFile, 14, Test_AnimationRig::Clip("still", {{{0, 0}}, {{0, 0}}}));
		m_xLoad.Load(xFile);
		Kelvo_PFX_System::Initialise();
		Kelvo_Corona_System::s_xHandler.Reset();
	}
	~Kelvo_Animation_AttachmentsTest() override
	{
		Kelvo_PFX_System::Shutdown();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
	}

	// The body's pose: every bone turned, placed at (1, 2, 3) a quarter turn about Y.
	static std::vector<Frame> BodyFrames()
	{
		return {{Kelvo_Vector_3(0, -1, 0), Turn(0, 1, 0, 30)},
				{Kelvo_Vector_3(0, -0.5f, 0), Turn(0, 0, 1, 90)},
				{Kelvo_Vector_3(0, -0.5f, 0.2f), Turn(1, 0, 0, 45)},
				{Kelvo_Vector_3(0.5f, 0, 0), Turn(1, 1, 0, 20)},
				{Kelvo_Vector_3(-0.5f, 0, 0), Kelvo_Quat(0, 0, 0, 1)}};
	}
	static std::vector<Frame> PropFrames() { return {{Kelvo_Vector_3(0, 0, 0), Turn(0, 0, 1, 10)}, {Kelvo_Vector_3(0, -0.3f, 0), Turn(1, 0, 0, -30)}}; }
	static Place BodyPlace() { return {Kelvo_Vector_3(1, 2, 3), Matrix(Turn(0, 1, 0, 90))}; }

	// The model-space chain of each bone, composed with matrices from the parents given.
	static std::vector<Place> Chain(const std::vector<Frame>& axFrames, const std::vector<s32>& aiParents)
	{
		std::vector<Place> axOut;
		for (size_t i = 0; i < axFrames.size(); ++i)
		{
			const Place& rxParent = aiParents[i] < 0 ? kxIdentityPlace : axOut[size_t(aiParents[i])];
			axOut.push_back(rxParent.Then(axFrames[i].Position, Matrix(axFrames[i].Quat)));
		}
		return axOut;
	}
	static std::vector<Place> BodyChain() { return Chain(BodyFrames(), {-1, 0, 1, 1, 1}); }
	static std::vector<Place> PropChain() { return Chain(PropFrames(), {-1, 0}); }

	// Writes the pose into the model's store, as the render leaves it, in a new bone evaluation.
	static void Pose(Kelvo_Animation& rxAnim, const std::vector<Frame>& axFrames, const Place& xPlace, bool bInWorld = false)
	{
		Kelvo_Hierarchy_Tween& rxStore = *rxAnim.GetTweenStore();
		rxStore.SetNumberOfBones(u32(axFrames.size()));
		for (size_t i = 0; i < axFrames.size(); ++i)
			rxStore.m_pxPosition[i] = axFrames[i];
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, bInWorld);
		rxAnim.m_xPosition = xPlace.m_xAt;
		rxAnim.m_xOrient.FromMatrix(xPlace.m_xTurn);
		rxAnim.ForceLastBonesUpdateFrameStamp(++s_uEvaluation);
		rxAnim.m_uFrameOfLastBoundingBoxUpdate = Kelvo_Timers::s_uFrameNumber; // its box blended this frame
	}
	// The body's pose, relative to parents or as world frames.
	static void PoseBody(Kelvo_Animation& rxBody, bool bInWorld = false)
	{
		std::vector<Frame> axFrames = BodyFrames();
		if (bInWorld)
		{
			const std::vector<Place> axChain = BodyChain();
			for (size_t i = 0; i < axFrames.size(); ++i)
			{
				const Place xWorld = BodyPlace().Then(axChain[i].m_xAt, axChain[i].m_xTurn);
				axFrames[i] = {xWorld.m_xAt, Kelvo_Quat(xWorld.m_xTurn)};
			}
		}
		Pose(rxBody, axFrames, BodyPlace(), bInWorld);
	}
	static Place MarkerPlace(const Kelvo_Animation& rxAnim, const char* szMarker)
	{
		const Kelvo_Hierarchy_Skin& rxSkin = *rxAnim.Skin;
		for (s32 i = 0; i < rxSkin.NumberOfMarkerPoints; ++i)
			if (rxSkin.MarkerPoint[i].uNameHash == Hash(szMarker))
				return {rxSkin.MarkerPoint[i].Position, rxSkin.MarkerPoint[i].Matrix};
		ADD_FAILURE() << szMarker;
		return kxIdentityPlace;
	}
	static ::testing::AssertionResult Located(bool bFound, const Kelvo_Vector_3& xAt, const Kelvo_Matrix_3x3& xTurn,
											  const Place& xExpected)
	{
		if (!bFound)
			return ::testing::AssertionFailure() << "not found";
		::testing::AssertionResult xAtNear = Test_Near(xAt, xExpected.m_xAt, 1e-4f);
		return xAtNear ? Test_Near(xTurn, xExpected.m_xTurn, 1e-4f) : xAtNear;
	}

	static inline u32 s_uEvaluation = 100;
	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame;
};

TEST_F(Kelvo_Animation_AttachmentsTest, BonesAndMarkersFollowTheChainInEitherSpaceFromEitherPose)
{
	Kelvo_Animation xBody("body");
	Kelvo_Vector_3 xAt(9, 9, 9);
	Kelvo_Matrix_3x3 xTurn;
	// Never rendered: nothing answers and nothing is written.
	EXPECT_FALSE(xBody.GetBoneLocation(0, &xAt, nullptr, false));
	EXPECT_FALSE(xBody.GetMarkerLocation(0, &xAt, nullptr, true));
	EXPECT_FALSE(xBody.GetMarkerLocationFromHash(Hash("hand"), &xAt, nullptr, true, -1));
	EXPECT_FALSE(xBody.GetOffsetFromCompassPoint(xAt));
	EXPECT_EQ(xAt, Kelvo_Vector_3(9, 9, 9));

	const std::vector<Place> axChain = BodyChain();
	const Place xHand = MarkerPlace(xBody, "hand");
	for (bool bPoseInWorld : {false, true})
	{
		PoseBody(xBody, bPoseInWorld);
		SCOPED_TRACE(bPoseInWorld ? "world pose" : "relative pose");
		for (s32 iBone = 0; iBone < 5; ++iBone)
		{
			const Place xWorld = BodyPlace().Then(axChain[size_t(iBone)].m_xAt, axChain[size_t(iBone)].m_xTurn);
			EXPECT_TRUE(Located(xBody.GetBoneLocation(iBone, &xAt, &xTurn, false), xAt, xTurn, axChain[size_t(iBone)])) << iBone;
			EXPECT_TRUE(Located(xBody.GetBoneLocation(iBone, &xAt, &xTurn, true), xAt, xTurn, xWorld)) << iBone;
		}
		const Place xHandModel = axChain[2].Then(xHand.m_xAt, xHand.m_xTurn);
		EXPECT_TRUE(Located(xBody.GetMarkerLocation(0, &xAt, &xTurn, false), xAt, xTurn, xHandModel));
		EXPECT_TRUE(Located(xBody.GetMarkerLocation("hand", &xAt, &xTurn, true), xAt, xTurn,
							BodyPlace().Then(xHandModel.m_xAt, xHandModel.m_xTurn)));
		// Fixed to the model: its own place in model space, the placement's in the world.
		EXPECT_TRUE(Located(xBody.GetMarkerLocation(1, &xAt, &xTurn, false), xAt, xTurn, MarkerPlace(xBody, "waist")));
		EXPECT_TRUE(Located(xBody.GetMarkerLocation(1, &xAt, &xTurn, true), xAt, xTurn,
							BodyPlace().Then(Kelvo_Vector_3(0, 0, 1), kxIdentityPlace.m_xTurn)));
		EXPECT_TRUE(xBody.GetBoneLocation(4, nullptr, nullptr, true));
		EXPECT_TRUE(xBody.GetMarkerLocation(2, nullptr, nullptr, false));
		for (s32 iBad : {-1, 5})
			EXPECT_FALSE(xBody.GetBoneLocation(iBad, &xAt, nullptr, false)) << iBad;
		EXPECT_FALSE(xBody.GetMarkerLocation(3, &xAt, nullptr, false));
	}
	PoseBody(xBody);
	EXPECT_TRUE(xBody.GetOffsetFromCompassPoint(xAt));
	EXPECT_EQ(xAt, Kelvo_Vector_3(0, -1, 0));
	// The relative pose's bone 0 is its frame unchanged.
	EXPECT_TRUE(xBody.GetBoneLocation(0, &xAt, &xTurn, false));
	EXPECT_EQ(xAt, Kelvo_Vector_3(0, -1, 0));
	// A shape instance hands the query to its animation; without one it answers false.
	Kelvo_Shape_Instance xInstance;
	EXPECT_FALSE(xInstance.GetMarkerLocationFromHash(Hash("hand"), &xAt, nullptr, false, -1));
	xInstance.m_pxAnimation = new Kelvo_Animation("body");
	PoseBody(*xInstance.m_pxAnimation);
	EXPECT_TRUE(Located(xInstance.GetMarkerLocationFromHash(Hash("hand"), &xAt, &xTurn, false, -1), xAt, xTurn,
						axChain[2].Then(xHand.m_xAt, xHand.m_xTurn)));
}

// Two props on the hand (linked with ids 7, then 8), a gem on the newer prop's tip.
TEST_F(Kelvo_Animation_AttachmentsTest, MarkerSearchOwnSkinFirstThenNewestAttachmentsDeep)
{
	Kelvo_Animation xBody("body");
	auto* pxOlder = new Kelvo_Animation("prop");
	auto* pxNewer = new Kelvo_Animation("prop");
	auto* pxGem = new Kelvo_Animation("gem");
	ASSERT_TRUE(xBody.LinkAnimation(pxOlder, "hand", true, 7));
	ASSERT_TRUE(xBody.LinkAnimation(pxNewer, "hand", true, 8));
	ASSERT_TRUE(xBody.LinkAnimation(pxGem, Hash("tip"), true, 9)) << "the tip of a carried prop";
	EXPECT_EQ(pxGem->m_pxParent, pxNewer) << "the newer prop is searched first";
	PoseBody(xBody);
	for (Kelvo_Animation* pxProp : {pxOlder, pxNewer})
		Pose(*pxProp, PropFrames(), kxIdentityPlace);
	Pose(*pxGem, {{Kelvo_Vector_3(0, 0, 0), Turn(0, 1, 0, 45)}}, kxIdentityPlace);

	const std::vector<Place> axBody = BodyChain(), axProp = PropChain();
	const Place xHandModel = axBody[2].Then(MarkerPlace(xBody, "hand").m_xAt, MarkerPlace(xBody, "hand").m_xTurn);
	auto OnProp = [&](const char* szMarker, s32 iBone)
	{
		const Place xMarker = MarkerPlace(*pxOlder, szMarker);
		const Place xOnProp = axProp[size_t(iBone)].Then(xMarker.m_xAt, xMarker.m_xTurn);
		return xHandModel.Then(xOnProp.m_xAt, xOnProp.m_xTurn);
	};
	const Place xTip = OnProp("tip", 1);
	const Place xSpark = xTip.Then(Kelvo_Vector_3(0, 0, 0.5f) * Matrix(Turn(0, 1, 0, 45)), Matrix(Turn(0, 1, 0, 45)));
	const Place xOwnShared = axBody[3].Then(Kelvo_Vector_3(0, 0.3f, 0), kxIdentityPlace.m_xTurn);
	struct Case
	{
		const char* m_szMarker;
		int m_iID;
		bool m_bFound;
		Place m_xExpected;
	} axCases[] = {
		{"shared", -1, true, xOwnShared},	   // the own skin first
		{"shared", 7, true, OnProp("shared", 0)}, // with an id the own skin is not searched
		{"tip", -1, true, xTip},			   // the newest attachment answers
		{"tip", 7, true, xTip},				   // the older prop's tip is at the same place
		{"tip", 5, false, {}},
		{"spark", -1, true, xSpark},
		{"spark", 8, true, xSpark}, // inside the carried prop every attachment qualifies
		{"spark", 7, false, {}},
		{"nowhere", -1, false, {}},
	};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Vector_3 xAt(9, 9, 9);
		Kelvo_Matrix_3x3 xTurn;
		const bool bFound = xBody.GetMarkerLocationFromHash(Hash(rxCase.m_szMarker), &xAt, &xTurn, false, rxCase.m_iID);
		if (!rxCase.m_bFound)
		{
			EXPECT_FALSE(bFound) << rxCase.m_szMarker << " " << rxCase.m_iID;
			EXPECT_EQ(xAt, Kelvo_Vector_3(9, 9, 9));
			continue;
		}
		EXPECT_TRUE(Located(bFound, xAt, xTurn, rxCase.m_xExpected)) << rxCase.m_szMarker << " " << rxCase.m_iID;
		EXPECT_TRUE(Located(xBody.GetMarkerLocationFromHash(Hash(rxCase.m_szMarker), &xAt, &xTurn, true, rxCase.m_iID), xAt,
							xTurn, BodyPlace().Then(rxCase.m_xExpected.m_xAt, rxCase.m_xExpected.m_xTurn)))
			<< rxCase.m_szMarker << " in the world";
	}
}

TEST_F(Kelvo_Animation_AttachmentsTest, BoneRelativeRoundTripAndItsLink)
{
	Kelvo_Animation xBody("body");
	const Kelvo_Vector_3 xInput(0.3f, -1.2f, 0.7f);
	const Kelvo_Quat xInputTurn = Turn(1, 2, 3, 70);
	Kelvo_Vector_3 xRelative;
	Kelvo_Quat xRelativeTurn;
	auto* pxChild = new Kelvo_Animation("prop");
	EXPECT_FALSE(xBody.GetBoneRelativePositionAndOrientation(xInput, xInputTurn, 2, xRelative, xRelativeTurn));
	EXPECT_FALSE(xBody.LinkAnimation_BoneRelativeObjectSpace(pxChild, xInput, xInputTurn, 2, true, 4)) << "no pose yet";
	EXPECT_EQ(xBody.m_pxFirstAttachment, nullptr);
	EXPECT_EQ(pxChild->m_pxParent, nullptr);
	for (bool bPoseInWorld : {false, true})
	{
		PoseBody(xBody, bPoseInWorld);
		for (s32 iBone = 0; iBone < 5; ++iBone)
		{
			ASSERT_TRUE(xBody.GetBoneRelativePositionAndOrientation(xInput, xInputTurn, iBone, xRelative, xRelativeTurn));
			const Place xBone = BodyChain()[size_t(iBone)];
			EXPECT_TRUE(Test_Near(xBone.m_xAt + xRelative * xBone.m_xTurn, xInput, 1e-4f)) << iBone << " " << bPoseInWorld;
			EXPECT_TRUE(Test_Near(xBone.m_xTurn * Matrix(xRelativeTurn), Matrix(xInputTurn), 1e-4f)) << iBone;
		}
		EXPECT_FALSE(xBody.GetBoneRelativePositionAndOrientation(xInput, xInputTurn, 5, xRelative, xRelativeTurn));
	}
	// Linked there, the child is cached at the input place, wherever the pose goes.
	for (bool bPoseInWorld : {false, true})
	{
		PoseBody(xBody, bPoseInWorld);
		ASSERT_TRUE(xBody.LinkAnimation_BoneRelativeObjectSpace(pxChild, xInput, xInputTurn, 2, false, 4));
		auto* pxAttachment = xBody.GetAttachmentByID(4);
		ASSERT_NE(dynamic_cast<Kelvo_AnimationAttachment_BoneRelativeAnimation*>(pxAttachment), nullptr);
		EXPECT_FALSE(pxAttachment->m_uCanBeTestedForLOS);
		EXPECT_EQ(pxAttachment->GetBoneID(), 2);
		Kelvo_Vector_3 xAt;
		Kelvo_Matrix_3x3 xTurn;
		EXPECT_TRUE(Located(pxAttachment->GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn, {xInput, Matrix(xInputTurn)}));
		EXPECT_EQ(pxAttachment->m_uWorldRelative, bPoseInWorld);
		EXPECT_TRUE(xBody.UnlinkAnimation(pxChild));
		EXPECT_EQ(xBody.m_pxFirstAttachment, nullptr);
	}
	EXPECT_FALSE(xBody.LinkAnimation_BoneRelativeObjectSpace(nullptr, xInput, xInputTurn, 2, false, 4));
	delete pxChild;
}

TEST_F(Kelvo_Animation_AttachmentsTest, LinksUnlinksAndSearches)
{
	Kelvo_Animation xBody("body");
	auto* pxProp = new Kelvo_Animation("prop");
	auto* pxGem = new Kelvo_Animation("gem");
	// A failed link leaves nothing behind and the child alive (the leak checker watches the attachment).
	EXPECT_FALSE(xBody.LinkAnimation(pxGem, "nowhere", false, 1));
	EXPECT_FALSE(xBody.LinkAnimation(pxGem, static_cast<const char*>(nullptr), false, 1));
	EXPECT_FALSE(xBody.LinkAnimation(nullptr, "hand", false, 1));
	EXPECT_EQ(xBody.m_pxFirstAttachment, nullptr);
	EXPECT_EQ(pxGem->m_pxParent, nullptr);

	ASSERT_TRUE(xBody.LinkAnimation(pxProp, "hand", true, 1));
	ASSERT_TRUE(xBody.LinkAnimation(pxGem, "tip", true, 2));
	Kelvo_AnimationAttachment* pxGemLink = pxProp->m_pxFirstAttachment;
	ASSERT_NE(pxGemLink, nullptr) << "the gem sits in the prop's list";
	EXPECT_EQ(pxGemLink->m_pxParentAnimation, pxProp);
	EXPECT_TRUE(pxGemLink->m_uDeleteWhenUnlinked);
	EXPECT_FALSE(xBody.LinkAnimation(pxProp, "shared", true, 3)) << "a model hangs on one parent";
	EXPECT_FALSE(pxGem->LinkAnimation(&xBody, "spark", false, 3)) << "a model never carries itself";
	// Two links to one marker: both stay, the later first.
	Counting xFirst, xSecond;
	ASSERT_TRUE(xFirst.LinkAttachment(&xBody, "hand", false));
	ASSERT_TRUE(xSecond.LinkAttachment(&xBody, "hand", false));
	EXPECT_EQ(xBody.m_pxFirstAttachment, &xSecond);
	EXPECT_EQ(xSecond.m_pxNextAttachment, &xFirst);
	EXPECT_EQ(xFirst.m_iMarkerPointIndex, xSecond.m_iMarkerPointIndex);
	EXPECT_EQ(xFirst.GetBoneID(), 2);
	// By id: this model's before the carried model's, earlier entries first.
	xFirst.SetID(2);
	xSecond.SetID(5);
	EXPECT_EQ(xBody.GetAttachmentByID(2), &xFirst);
	EXPECT_EQ(std::as_const(xBody).GetAttachmentByID(5), &xSecond);
	xFirst.SetID(0);
	EXPECT_EQ(xBody.GetAttachmentByID(2), pxGemLink);
	EXPECT_EQ(xBody.GetAttachmentByID(6), nullptr);
	// A kind held by a bone refuses a marker link and goes.
	EXPECT_FALSE((new Kelvo_AnimationAttachment_BoneRelativePFX(0, false))->LinkAttachment(&xBody, "hand", true));
	// The unlink searches deep; the gem's attachment goes with its unlink.
	EXPECT_TRUE(xBody.UnlinkAnimation(pxGem));
	EXPECT_EQ(pxProp->m_pxFirstAttachment, nullptr);
	EXPECT_EQ(pxGem->m_pxParent, nullptr);
	EXPECT_FALSE(xBody.UnlinkAnimation(pxGem));
	EXPECT_FALSE(xBody.UnlinkAnimation(nullptr));
	// Kept for its maker: unlinked without the flag it lives on; with true it goes.
	xSecond.UnlinkAttachment(false);
	EXPECT_EQ(xSecond.m_pxParentAnimation, nullptr);
	xFirst.UnlinkAttachment();
	delete pxGem;
}

TEST_F(Kelvo_Animation_AttachmentsTest, TheCacheRefreshesOncePerBoneEvaluationAndTheReadsTakeItsSpace)
{
	Kelvo_Animation xBody("body");
	Counting xHand, xWaist;
	ASSERT_TRUE(xHand.LinkAttachment(&xBody, "hand", false));
	ASSERT_TRUE(xWaist.LinkAttachment(&xBody, "waist", false));
	Kelvo_Vector_3 xAt;
	Kelvo_Matrix_3x3 xTurn;
	EXPECT_FALSE(xHand.GetPosition(&xAt, &xTurn)) << "before the first pose";
	EXPECT_EQ(xHand.m_uCachedFrameStamp, Kelvo_AnimationAttachment::kuCacheInvalid);

	const Place xHandModel = BodyChain()[2].Then(MarkerPlace(xBody, "hand").m_xAt, MarkerPlace(xBody, "hand").m_xTurn);
	const Place xHandWorld = BodyPlace().Then(xHandModel.m_xAt, xHandModel.m_xTurn);
	PoseBody(xBody);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_TRUE(Located(xHand.GetWorldRelativePosition(&xAt, &xTurn), xAt, xTurn, xHandWorld));
		EXPECT_TRUE(Located(xHand.GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn, xHandModel));
		EXPECT_TRUE(Located(xHand.GetPosition(&xAt, &xTurn), xAt, xTurn, xHandModel)) << "a model-relative cache";
	}
	EXPECT_EQ(xHand.m_iRefreshes, 1);
	EXPECT_EQ(xWaist.m_iRefreshes, 1) << "every attachment of the parent at once";
	xBody.m_xPosition = Kelvo_Vector_3(1, 2, 4); // a move without new bones uses the same cache
	EXPECT_TRUE(xHand.GetWorldRelativePosition(&xAt, nullptr));
	EXPECT_TRUE(Test_Near(xAt, xHandWorld.m_xAt + Kelvo_Vector_3(0, 0, 1), 1e-4f));
	EXPECT_EQ(xHand.m_iRefreshes, 1);

	// A world pose gives a world cache, but a marker fixed to the model stays relative to it.
	PoseBody(xBody, true);
	EXPECT_TRUE(Located(xHand.GetPosition(&xAt, &xTurn), xAt, xTurn, xHandWorld)) << "a world cache";
	EXPECT_TRUE(xHand.m_uWorldRelative);
	EXPECT_TRUE(Located(xHand.GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn, xHandModel));
	EXPECT_EQ(xHand.m_iRefreshes, 2);
	EXPECT_TRUE(Located(xWaist.GetPosition(&xAt, &xTurn), xAt, xTurn, MarkerPlace(xBody, "waist")));
	EXPECT_FALSE(xWaist.m_uWorldRelative);

	// A world orientation set from outside stays, as a world orientation; the position refreshes.
	const Kelvo_Quat xSet = Turn(1, 0, 0, 30);
	PoseBody(xBody);
	EXPECT_TRUE(xHand.GetPosition(nullptr, nullptr));
	xHand.SetWorldRelativeOrientation(xSet);
	EXPECT_EQ(xHand.m_uCachedFrameStamp, Kelvo_AnimationAttachment::kuCacheInvalid);
	EXPECT_TRUE(Located(xHand.GetWorldRelativePosition(&xAt, &xTurn), xAt, xTurn, {xHandWorld.m_xAt, Matrix(xSet)}));
	EXPECT_EQ(xHand.m_iRefreshes, 4);
	EXPECT_TRUE(xHand.GetParentRelativePosition(nullptr, &xTurn));
	EXPECT_TRUE(Test_Near(xTurn, Matrix(Kelvo_Quat(BodyPlace().m_xTurn).Conjugate() * xSet), 1e-4f));
	PoseBody(xBody, true);
	EXPECT_TRUE(Located(xHand.GetWorldRelativePosition(&xAt, &xTurn), xAt, xTurn, {xHandWorld.m_xAt, Matrix(xSet)}));
	// A world position set from outside is read as it is.
	xHand.m_uWorldPosOverride = true;
	xHand.m_xCachedPos = Kelvo_Vector_3(5, 5, 5);
	PoseBody(xBody);
	EXPECT_TRUE(xHand.GetPosition(&xAt, nullptr));
	EXPECT_EQ(xAt, Kelvo_Vector_3(5, 5, 5));

	// Drawn at the world place with the parent's flags less those removed, with those added.
	xWaist.m_uRenderFlagsToAdd = 0x02000000;
	xWaist.m_uRenderFlagsToRemove = 0x00000011;
	xWaist.Render(0x80000013u);
	EXPECT_EQ(xWaist.m_uDrawnFlags, 0x82000002u);
	EXPECT_TRUE(Test_Near(xWaist.m_xDrawnAt, BodyPlace().Then(Kelvo_Vector_3(0, 0, 1), kxIdentityPlace.m_xTurn).m_xAt));
	xHand.UnlinkAttachment();
	xWaist.UnlinkAttachment();
	EXPECT_FALSE(xWaist.GetPosition(&xAt, nullptr)) << "unlinked";
	xWaist.Render(0);
	EXPECT_EQ(xWaist.m_iDraws, 1) << "nothing drawn without a place";
}

// Bone links come from level data unchecked: a bone outside the parent's skin gives no place.
TEST_F(Kelvo_Animation_AttachmentsTest, ABoneOutsideTheSkinGivesNoPlace)
{
	Kelvo_Animation xBody("body");
	PoseBody(xBody);
	for (int iBone : {-1, 5, 1000})
	{
		auto* pxProp = new Kelvo_Animation("prop");
		auto* pxAttachment = new Kelvo_AnimationAttachment_BoneRelativeAnimation(pxProp, true, true);
		ASSERT_TRUE(pxAttachment->LinkAttachment_BoneRelative(&xBody, Kelvo_Vector_3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1), iBone, true));
		EXPECT_FALSE(pxAttachment->GetWorldRelativePosition(nullptr, nullptr)) << iBone;
		pxProp->m_xPosition = Kelvo_Vector_3(7, 7, 7);
		xBody.m_pxFirstAttachment->Render(0);
		EXPECT_EQ(pxProp->m_xPosition, Kelvo_Vector_3(7, 7, 7)) << "not drawn";
		xBody.UnlinkAllAnimations(true);
		delete pxProp;
	}
}

TEST_F(Kelvo_Animation_AttachmentsTest, ClonesOfAListInOrderAndTheCopysDeleteFlags)
{
	Kelvo_Animation xBody("body");
	PoseBody(xBody);
	auto* pxSticky = new Kelvo_AnimationAttachment_Sticky(new Kelvo_Animation("prop"), true, 1, Kelvo_Vector_3(0, 0, 0));
	ASSERT_TRUE(pxSticky->LinkAttachment(&xBody, "hand", true));
	auto* pxHeld = new Kelvo_AnimationAttachment_BoneRelativeAnimation(new Kelvo_Animation("gem"), true, false);
	ASSERT_TRUE(pxHeld->LinkAttachment_BoneRelative(&xBody, Kelvo_Vector_3(1, 0, 0), Turn(0, 1, 0, 10), 3, true));
	pxHeld->SetID(3);
	Kelvo_Corona xSettings;
	xSettings.m_bUseModuleLinking = true;
	int iCorona = MakeCorona(xSettings);
	ASSERT_TRUE((new Kelvo_AnimationAttachment_Corona(iCorona, false))->LinkAttachment(&xBody, "waist", true));
	Kelvo_PFX_Handler& rxEffects = Kelvo_PFX_System::s_xHandler;
	Test_AddEffectTemplate(Hash("sparks"));
	const u32 uEffect = Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), Hash("sparks"),
														nullptr, 0x000F);
	ASSERT_TRUE((new Kelvo_AnimationAttachment_PFX(uEffect, true))->LinkAttachment(&xBody, "shared", true));
	for (Kelvo_AnimationAttachment* px = xBody.m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
		EXPECT_TRUE(px->GetPosition(nullptr, nullptr));

	Kelvo_Animation xNewParent("body");
	std::unique_ptr<Kelvo_AnimationAttachment> apxOwned[4];
	Kelvo_AnimationAttachment* pxClone = xBody.m_pxFirstAttachment->Clone(&xNewParent);
	const std::type_info* apxKinds[] = {&typeid(Kelvo_AnimationAttachment_PFX), &typeid(Kelvo_AnimationAttachment_Corona),
										&typeid(Kelvo_AnimationAttachment_BoneRelativeAnimation),
										&typeid(Kelvo_AnimationAttachment_Animation)};
	int i = 0;
	for (Kelvo_AnimationAttachment *px = pxClone, *pxSource = xBody.m_pxFirstAttachment; px;
		 px = px->m_pxNextAttachment, pxSource = pxSource->m_pxNextAttachment, ++i)
	{
		ASSERT_LT(i, 4);
		EXPECT_EQ(typeid(*px), *apxKinds[i]) << i << ": a sticky clone is a plain model attachment";
		EXPECT_EQ(px->m_pxParentAnimation, &xNewParent);
		EXPECT_EQ(px->m_uCachedFrameStamp, Kelvo_AnimationAttachment::kuCacheInvalid);
		EXPECT_EQ(px->m_iMarkerPointIndex, pxSource->m_iMarkerPointIndex);
		EXPECT_EQ(px->m_iID, pxSource->m_iID);
		EXPECT_EQ(px->GetBoneID(), pxSource->GetBoneID()) << i;
		apxOwned[i].reset(px);
	}
	EXPECT_EQ(i, 4);
	auto* pxModelClone = static_cast<Kelvo_AnimationAttachment_Animation*>(apxOwned[3].get());
	EXPECT_TRUE(pxModelClone->m_bShouldDeleteAnimation && pxModelClone->m_uCanBeTestedForLOS);
	EXPECT_NE(pxModelClone->m_pxAnimation, pxSticky->m_pxAnimation);
	EXPECT_EQ(pxModelClone->m_pxAnimation->m_pxParent, &xNewParent);
	auto* pxHeldClone = static_cast<Kelvo_AnimationAttachment_BoneRelativeAnimation*>(apxOwned[2].get());
	EXPECT_TRUE(Test_Near(pxHeldClone->GetBoneRelativePosition(), Kelvo_Vector_3(1, 0, 0)));
	EXPECT_FALSE(pxHeldClone->m_uCanBeTestedForLOS);
	auto* pxCoronaClone = static_cast<Kelvo_AnimationAttachment_Corona*>(apxOwned[1].get());
	EXPECT_NE(pxCoronaClone->m_iCoronaHandle, iCorona);
	ASSERT_NE(Kelvo_Corona_System::s_xHandler.GetCorona(pxCoronaClone->m_iCoronaHandle), nullptr);
	EXPECT_TRUE(Kelvo_Corona_System::s_xHandler.GetCorona(pxCoronaClone->m_iCoronaHandle)->m_bUseModuleLinking);
	auto* pxEffectClone = static_cast<Kelvo_AnimationAttachment_PFX*>(apxOwned[0].get());
	EXPECT_EQ(pxEffectClone->m_uEffectGuid, uEffect) << "the effect is shared";
	EXPECT_TRUE(pxEffectClone->m_uDeleteWhenFinished);
	EXPECT_FALSE(pxEffectClone->m_uStartOnFirstUpdate);
	for (auto& rpx : apxOwned)
		rpx.reset();
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 1u) << "the clone's own corona went with it";
	EXPECT_EQ(rxEffects.GetEffect(uEffect)->m_eState, KELVO_PFX_EFFECT_RUNNING) << "a clone never destroys the shared effect";

	// A copied model, rebuilt again and again as the split screen does: its attachments die with it and
	// take only what their clones made.
	for (int iCopy = 0; iCopy < 3; ++iCopy)
	{
		Kelvo_Animation xCopy(&xBody);
		for (Kelvo_AnimationAttachment* px = xCopy.m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
			EXPECT_EQ(px->m_uDeleteAttachedObjectWithParent, !px->SharesAttachedObject());
		EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 2u);
	}
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 1u) << "no corona leaks per copy";
	ASSERT_NE(rxEffects.GetEffect(uEffect), nullptr);
	EXPECT_EQ(rxEffects.GetEffect(uEffect)->m_eState, KELVO_PFX_EFFECT_RUNNING);
	// The source's own attachment, told to, does destroy the effect when its parent goes.
	while (Kelvo_AnimationAttachment* px = xBody.m_pxFirstAttachment)
	{
		px->OnParentDeletion();
		px->UnlinkAttachment();
	}
	EXPECT_EQ(rxEffects.GetEffect(uEffect)->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 1u) << "a corona linked from outside is its maker's";
}

TEST_F(Kelvo_Animation_AttachmentsTest, ModelKindsTimeOverrideRootMotionAndWhatTheyPassOn)
{
	Kelvo_Animation xBody("body");
	PoseBody(xBody);
	auto* pxProp = new Kelvo_Animation("prop");
	Kelvo_AnimationController_Animation* pxPlaying =
		pxProp->CreateControllerAnimation(1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, Hash("still"), new Kelvo_AnimationBlend, nullptr);
	ASSERT_NE(pxPlaying, nullptr);
	pxPlaying->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	auto* pxCarry = new Kelvo_AnimationAttachment_Animation(pxProp, true);
	EXPECT_TRUE(pxCarry->m_uCanBeTestedForLOS && pxCarry->m_bUseMovementOffset && !pxCarry->m_bShouldDeleteAnimation);
	ASSERT_TRUE(pxCarry->LinkAttachment(&xBody, "hand", true));
	EXPECT_EQ(pxProp->m_pxParent, &xBody);

	// An override of 0 is used for one update, then the time passed.
	pxCarry->m_fUpdateTimeOverride = 0.0f;
	pxCarry->Update(0.25f, true);
	EXPECT_EQ(pxPlaying->m_fParametricTimer, 0.0f);
	EXPECT_EQ(pxCarry->m_fUpdateTimeOverride, -1.0f);
	pxCarry->Update(0.25f, true);
	EXPECT_NEAR(pxPlaying->m_fParametricTimer, 0.25f, 1e-6f);

	// The carried model's root motion moves it in the attachment's frame (its box already blended this
	// frame, so the motion written here stays).
	const Place xHand = BodyChain()[2].Then(MarkerPlace(xBody, "hand").m_xAt, MarkerPlace(xBody, "hand").m_xTurn);
	Kelvo_Hierarchy_Tween& rxPropStore = *pxProp->GetTweenStore();
	rxPropStore.m_xMovementOffsetPosition = Kelvo_Vector_3(0, 0, 0.5f);
	rxPropStore.m_xMovementOffsetQuat = Turn(0, 1, 0, 20);
	rxPropStore.SetFlag(Kelvo_Hierarchy_Tween::kuHasMovementOffset, true);
	pxProp->m_uFrameOfLastBoundingBoxUpdate = Kelvo_Timers::s_uFrameNumber;
	Kelvo_Vector_3 xAt;
	Kelvo_Matrix_3x3 xTurn;
	EXPECT_TRUE(Located(pxCarry->GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn,
						xHand.Then(Kelvo_Vector_3(0, 0, 0.5f), Matrix(Turn(0, 1, 0, 20)))));
	pxCarry->m_bUseMovementOffset = false;
	PoseBody(xBody);
	EXPECT_TRUE(Located(pxCarry->GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn, xHand));

	// Drawn at its place, its colour, alpha and skin passed on to the carried model; its sphere is the model's.
	pxCarry->Render(0);
	EXPECT_TRUE(Test_Near(pxProp->m_xPosition, BodyPlace().Then(xHand.m_xAt, xHand.m_xTurn).m_xAt, 1e-4f));
	pxCarry->SetAlpha(0.5f, true);
	EXPECT_EQ(pxProp->m_xRGBA.m_fA, 0.5f);
	pxCarry->SetRGB(0.1f, 0.2f, 0.3f, true);
	EXPECT_EQ(pxProp->m_xRGBA.m_fG, 0.2f);
	pxProp->m_xBSCentre = Kelvo_Vector_3(1, 1, 1);
	pxProp->m_fBSRadius = 2.0f;
	Kelvo_Vector_3 xCentre;
	f32 fRadius = 0.0f;
	EXPECT_TRUE(pxCarry->GetBoundingSphere(xCentre, fRadius));
	EXPECT_EQ(fRadius, 2.0f);
	pxCarry->SetSkin(Hash("gem"));
	EXPECT_EQ(pxProp->GetSkin(), Test_HierarchyLoad::Skin("gem"));
	EXPECT_EQ(xBody.GetSkin(), Test_HierarchyLoad::Skin("body"));
	// The body going destroys the model it was told to destroy (the leak checker watches).
}

TEST_F(Kelvo_Animation_AttachmentsTest, TheStickyKindKeepsItsPointOnTheMarker)
{
	Kelvo_Animation xBody("body");
	auto* pxProp = new Kelvo_Animation("prop");
	// The prop's bone 1 is at (5, -0.3, 0) unturned; the sticking point (5, -0.3, 1) is 1 along z from it.
	const std::vector<Frame> axUnturned = {{Kelvo_Vector_3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1)},
										   {Kelvo_Vector_3(0, -0.3f, 0), Kelvo_Quat(0, 0, 0, 1)}};
	auto* pxSticky = new Kelvo_AnimationAttachment_Sticky(pxProp, true, 0x10001, Kelvo_Vector_3(5, -0.3f, 1));
	EXPECT_EQ(pxSticky->m_uStickyBoneID, 1) << "16 bits";
	ASSERT_TRUE(pxSticky->LinkAttachment(&xBody, "hand", true));
	PoseBody(xBody);
	// Before the prop is posed it follows the marker and captures nothing it cannot locate.
	pxSticky->Update(0.0f, true);
	EXPECT_FALSE(pxSticky->m_bHasBoneOffset);
	EXPECT_TRUE(pxSticky->m_bHasRotation);
	const Place xHand = BodyChain()[2].Then(MarkerPlace(xBody, "hand").m_xAt, MarkerPlace(xBody, "hand").m_xTurn);
	Kelvo_Vector_3 xAt;
	Kelvo_Matrix_3x3 xTurn;
	EXPECT_TRUE(Located(pxSticky->GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn, xHand));

	Pose(*pxProp, axUnturned, {Kelvo_Vector_3(5, 0, 0), Matrix(Turn(0, 0, 1, 0))});
	pxSticky->m_bHasRotation = false;
	pxSticky->Update(0.0f, true);
	ASSERT_TRUE(pxSticky->m_bHasBoneOffset);
	EXPECT_TRUE(Test_Near(pxSticky->m_xBoneOffset, Kelvo_Vector_3(0, 0, 1), 1e-5f)) << "in the bone's frame";
	const Kelvo_Quat xRotation = Kelvo_Quat(0, 0, 0, 1) * xBody.m_xOrient.Conjugate();
	EXPECT_TRUE(Test_SameRotation(pxSticky->m_xRotation, xRotation));
	// Model space: the point, turned by the captured rotation, sits on the marker.
	const Kelvo_Vector_3 xStick(0, -0.3f, 1);
	PoseBody(xBody);
	Kelvo_Vector_3 xTurnedStick;
	xRotation.RotateVector(xStick, xTurnedStick);
	EXPECT_TRUE(Located(pxSticky->GetParentRelativePosition(&xAt, &xTurn), xAt, xTurn,
						{xHand.m_xAt - xTurnedStick, Matrix(xRotation)}));
	// Without a marker it brings the point onto the parent's origin.
	pxSticky->m_iMarkerPointIndex = -1;
	PoseBody(xBody);
	EXPECT_TRUE(pxSticky->GetParentRelativePosition(&xAt, nullptr));
	EXPECT_TRUE(Test_Near(xAt, Kelvo_Vector_3(0, 0, 0) - xTurnedStick, 1e-5f));
	// World space (the prop's pose held in the world): 2 mp - s, with the marker's orientation, or, with
	// no marker, about the parent's position with the parent's orientation.
	Pose(*pxProp, {{Kelvo_Vector_3(5, 0, 0), Kelvo_Quat(0, 0, 0, 1)}, {Kelvo_Vector_3(5, -0.3f, 0), Kelvo_Quat(0, 0, 0, 1)}},
		 {Kelvo_Vector_3(5, 0, 0), kxIdentityPlace.m_xTurn}, true);
	const Kelvo_Vector_3 xWorldStick(5, -0.3f, 1);
	PoseBody(xBody);
	EXPECT_TRUE(Located(pxSticky->GetWorldRelativePosition(&xAt, &xTurn), xAt, xTurn,
						{BodyPlace().m_xAt * 2.0f - xWorldStick, BodyPlace().m_xTurn}));
	pxSticky->m_iMarkerPointIndex = 0;
	PoseBody(xBody);
	const Place xHandWorld = BodyPlace().Then(xHand.m_xAt, xHand.m_xTurn);
	EXPECT_TRUE(Located(pxSticky->GetWorldRelativePosition(&xAt, &xTurn), xAt, xTurn,
						{xHandWorld.m_xAt * 2.0f - xWorldStick, xHandWorld.m_xTurn}));
	EXPECT_TRUE(pxSticky->m_uWorldRelative);
	xBody.UnlinkAllAnimations(true);
	EXPECT_EQ(pxProp->m_pxParent, nullptr);
	delete pxProp;
}

TEST_F(Kelvo_Animation_AttachmentsTest, EffectsAndCoronasFollowTheirAttachment)
{
	Kelvo_Animation xBody("body");
	PoseBody(xBody);
	Kelvo_PFX_Handler& rxEffects = Kelvo_PFX_System::s_xHandler;
	Test_AddEffectTemplate(Hash("sparks"));
	const Place xHand = BodyChain()[2].Then(MarkerPlace(xBody, "hand").m_xAt, MarkerPlace(xBody, "hand").m_xTurn);
	const Place xHandWorld = BodyPlace().Then(xHand.m_xAt, xHand.m_xTurn);

	// A self-made effect: created with 0x020F added, started on the first update that reads its place.
	auto* pxMade = new Kelvo_AnimationAttachment_PFX(Hash("sparks"), u16(0x1000));
	ASSERT_NE(pxMade->m_uEffectGuid, 0u);
	Kelvo_PFX_Entity_Effect* pxEffect = rxEffects.GetEntityEffect(pxMade->m_uEffectGuid);
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_EQ(pxEffect->m_usPFXFlags, 0x120Fu);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_STANDBY);
	EXPECT_TRUE(pxMade->m_uDeleteAttachedObjectWithParent && pxMade->m_uDeleteWhenFinished && pxMade->m_uStartOnFirstUpdate);
	ASSERT_TRUE(pxMade->LinkAttachment(&xBody, "hand", true));
	xBody.UpdateTimers(0.1f, true);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_RUNNING);
	EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, xHandWorld.m_xAt, 1e-4f));
	EXPECT_TRUE(Test_Near(pxEffect->m_xDirection, xHandWorld.m_xTurn, 1e-4f));
	pxEffect->SetPosition(Kelvo_Vector_3(0, 0, 0), false);
	xBody.UpdateTimers(0.1f, true);
	EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, xHandWorld.m_xAt, 1e-4f)) << "moved again";
	// A template that makes no effect: id 0, found nowhere, removed at the next timer update.
	auto* pxNone = new Kelvo_AnimationAttachment_PFX(Hash("unknown"), u16(0));
	EXPECT_EQ(pxNone->m_uEffectGuid, 0u);
	ASSERT_TRUE(pxNone->LinkAttachment(&xBody, "hand", true));
	xBody.UpdateTimers(0.1f, true);
	EXPECT_EQ(xBody.m_pxFirstAttachment, pxMade);
	// The effect finished: the attachment goes, and marks nothing.
	pxEffect->m_eState = KELVO_PFX_EFFECT_DESTROYED;
	Test_RemoveDestroyedEffects();
	xBody.UpdateTimers(0.1f, true);
	EXPECT_EQ(xBody.m_pxFirstAttachment, nullptr);

	// Held to a bone: the effect follows the bone's frame at the offset; the game's kind hands the place
	// to a game effect when its parent draws it.
	const Kelvo_Matrix_3x3 xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
	const u32 uHeld = (new Kelvo_PFX_Entity_Effect(Kelvo_Vector_3(0, 0, 0), xIdentity, Hash("sparks"), nullptr, 0x000F))->m_uEffectID;
	auto* pxHeld = new Kelvo_AnimationAttachment_BoneRelativePFX(uHeld, false);
	ASSERT_TRUE(pxHeld->LinkAttachment_BoneRelative(&xBody, Kelvo_Vector_3(0, 0, 1), Kelvo_Quat(0, 0, 0, 1), 2, true));
	struct Following : Vand_PFX_Effect
	{
		explicit Following(const Kelvo_Matrix_3x3& xTurn) : Vand_PFX_Effect(Kelvo_Vector_3(0, 0, 0), xTurn, Hash("sparks"), nullptr, 0x000F) {}
		void SetPosition(const Kelvo_Vector_3& xAt, const Kelvo_Matrix_3x3&) override { m_xAt = xAt; }
		Kelvo_Vector_3 m_xAt{0, 0, 0};
	};
	Following* pxGame = new Following(xIdentity);
	const u32 uGame = pxGame->m_uEffectID;
	ASSERT_TRUE((new Vand_AnimationAttachment_PFX(uGame, true))->LinkAttachment(&xBody, "hand", true));
	xBody.UpdateTimers(0.1f, true);
	const Place xHeldWorld = BodyPlace().Then(BodyChain()[2].m_xAt, BodyChain()[2].m_xTurn).Then(Kelvo_Vector_3(0, 0, 1),
																								  kxIdentityPlace.m_xTurn);
	EXPECT_TRUE(Test_Near(rxEffects.GetEntityEffect(uHeld)->m_xPosition, xHeldWorld.m_xAt, 1e-4f));
	EXPECT_EQ(pxGame->m_xPosition, Kelvo_Vector_3(0, 0, 0)) << "the game's kind does nothing on an update";
	xBody.m_pxFirstAttachment->Render(0);
	EXPECT_TRUE(Test_Near(pxGame->m_xAt, xHandWorld.m_xAt, 1e-4f));
	EXPECT_FALSE(xBody.m_pxFirstAttachment->NeedsDeleting());
	xBody.UnlinkAllAnimations(true);
	EXPECT_EQ(rxEffects.GetEffect(uHeld)->m_eState, KELVO_PFX_EFFECT_RUNNING) << "not asked to destroy it";
	EXPECT_EQ(rxEffects.GetEffect(uGame)->m_eState, KELVO_PFX_EFFECT_DESTROYED);

	// Coronas: moved when drawn; the module list worked out again, from the old place, only for a
	// corona that uses it and only when the place changes.
	Kelvo_Corona_Handler& rxCoronas = Kelvo_Corona_System::s_xHandler;
	for (bool bModules : {false, true})
	{
		Kelvo_Corona xSettings;
		xSettings.m_bUseModuleLinking = bModules;
		xSettings.m_xPosition = Kelvo_Vector_3(-1, -1, -1);
		xSettings.m_ausModuleList[0] = 7;
		int iHandle = MakeCorona(xSettings);
		auto* pxGlow = new Kelvo_AnimationAttachment_Corona(iHandle, true);
		ASSERT_TRUE(pxGlow->LinkAttachment(&xBody, "hand", true));
		pxGlow->Render(0);
		pxGlow->Render(0);
		const Kelvo_Corona* pxCorona = rxCoronas.GetCorona(iHandle);
		ASSERT_NE(pxCorona, nullptr);
		EXPECT_TRUE(Test_Near(pxCorona->m_xPosition, xHandWorld.m_xAt, 1e-4f));
		EXPECT_TRUE(pxCorona->m_bPositionUpdatedThisFrame);
		EXPECT_TRUE(Test_Near(pxCorona->m_xDirection,
							  Kelvo_Vector_3(xHandWorld.m_xTurn.e13, xHandWorld.m_xTurn.e23, xHandWorld.m_xTurn.e33), 1e-4f));
		// Worked out (no module holds the point without a level: the list unknown) only with linking.
		EXPECT_EQ(pxCorona->m_ausModuleList[0], bModules ? Kelvo_Corona::kusUnknownModules : 7);
		pxGlow->OnParentDeletion();
		EXPECT_EQ(pxGlow->m_iCoronaHandle, -1);
		EXPECT_EQ(rxCoronas.GetCorona(iHandle), nullptr);
		pxGlow->Render(0); // nothing to find
		pxGlow->UnlinkAttachment();
	}
}
} // namespace
