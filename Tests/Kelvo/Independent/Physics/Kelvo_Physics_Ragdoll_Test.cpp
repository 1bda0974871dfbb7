// Ragdolls piece by piece: the description's lookups and the checks that keep a description that does
// not fit the skin out, making a ragdoll from a pose, the integration, the distance constraints, the
// contacts and new collisions with a floor, the joint limits by flag value, the sleep test and the
// pool. The skin is the 5-bone rig loaded through the real loader; the floor a level file through the
// real chunk loader.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PhysicsWorld.h"
#include "Tests/Support/Test_RagdollDescription.h"

namespace
{
typedef Kelvo_AVector3 AV;
typedef Kelvo_Physics_Ragdoll Ragdoll;
typedef Kelvo_Physics_Ragdoll_System RagdollSystem;
typedef Test_RagdollDescription Desc;
typedef Kelvo_Physics_Ragdoll_Description_AnimNode AnimNode;

const Kelvo_Quat kxNoTurn(0, 0, 0, 1);
const AV kxStill(0, 0, 0);

class Kelvo_Physics_Ragdoll_Test : public Test_PhysicsWorld
{
protected:
	Kelvo_Physics_Ragdoll_Test()
		: m_bHadContactPool(Kelvo_Physics_Contact::s_pxContactPool != nullptr),
		  m_pxAnim(std::make_unique<Kelvo_Animation>(Test_AnimationRig::kszSkin)), m_xForceEffect(g_xRagdollForceEffect)
	{
		Kelvo_Physics_Contact::Initialise();
	}
	~Kelvo_Physics_Ragdoll_Test() override
	{
		RagdollSystem::DestroyAll();
		g_xRagdollForceEffect = m_xForceEffect;
		if (!m_bHadContactPool)
			Kelvo_Physics_Contact::Shutdown();
	}
	// A floor 20 m square at height 0, its front up.
	void LoadFloor()
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddFloor(-10, 10, -10, 10, 0.0f);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
	}
	// The floor's face under (3, 0, -3), well away from the quad's diagonal.
	static u32 FloorFace()
	{
		Kelvo_Physics_EnvironmentCache xCache;
		xCache.Update(Kelvo_Bounding_Box(2.9f, 3.1f, -0.1f, 0.1f, -3.1f, -2.9f), 0.0f);
		EXPECT_NE(xCache.GetFaceList(), nullptr);
		EXPECT_EQ(xCache.GetFaceList()->m_pxNext, nullptr);
		return xCache.GetFaceList()->m_uFaceID;
	}
	// The animation posed at rest, placed and turned, and a ragdoll of the description made from it.
	Ragdoll& Make(Desc& rxDesc, const Kelvo_Vector_3& xAt = Kelvo_Vector_3(0, 0, 0), const Kelvo_Quat& xTurn = kxNoTurn,
				  f32 fDamping = 1.0f)
	{
		Desc::PoseAtRest(*m_pxAnim, xAt, xTurn);
		const int iHandle = RagdollSystem::CreateRagdoll(m_pxAnim.get(), rxDesc.Get(), rxDesc.Flags(), fDamping);
		EXPECT_NE(iHandle, RagdollSystem::kiNoRagdoll);
		return *RagdollSystem::GetRagdoll(iHandle);
	}
	static void Place(Kelvo_Physics_Ragdoll_Node& rxNode, const AV& xAt, const AV& xVelocity = kxStill)
	{
		rxNode.m_xPosition = xAt;
		rxNode.m_xPrevPosition = xAt - xVelocity;
	}
	static Kelvo_Physics_Contact* AddContact(Kelvo_Physics_Ragdoll_Node& rxNode, u32 uFace, f32 fMaxPenetration = 0.0f)
	{
		Kelvo_Physics_Contact* px = Kelvo_Physics_Contact::Create();
		px->m_xContactPosition = rxNode.m_xPosition;
		px->m_uEnvironmentFaceIndex = uFace;
		px->m_fMaxPenetration = fMaxPenetration;
		px->m_pxNext = rxNode.m_pxContact;
		rxNode.m_pxContact = px;
		return px;
	}
	static u32 Contacts(const Kelvo_Physics_Ragdoll_Node& rxNode)
	{
		u32 u = 0;
		for (const Kelvo_Physics_Contact* px = rxNode.m_pxContact; px; px = px->m_pxNext)
			++u;
		return u;
	}

	Test_AnimationRig m_xRig;
	bool m_bHadContactPool;
	std::unique_ptr<Kelvo_Animation> m_pxAnim;
	AV m_xForceEffect;
};

TEST(Kelvo_Physics_Ragdoll_Description, TheLookupsAnswerMinusOneOutsideTheTableOrWithTheirBitClear)
{
	Desc x = Desc::Nodes(4, 2);
	x.m_axBones[2] = Desc::Bone(AnimNode::kucSlaveOrientation, 0);
	x.m_axBones[3] = Desc::Bone(AnimNode::kucDampNodeOnContact, 1);
	const Kelvo_Physics_Ragdoll_Description& rxDesc = *x.Get();
	const struct
	{
		u32 m_uBone;
		int m_iNode, m_iMaster;
	} axCases[] = {{0, 0, -1}, {1, 1, -1}, {2, -1, 0}, {3, -1, -1}, {4, -1, -1}, {0xFFFFFFFF, -1, -1}};
	for (const auto& c : axCases)
	{
		EXPECT_EQ(rxDesc.GetRagdollNodeFromAnimationNode(c.m_uBone), c.m_iNode) << c.m_uBone;
		EXPECT_EQ(rxDesc.GetMasterOrientationAnimNode(c.m_uBone), c.m_iMaster) << c.m_uBone;
	}
}

// Ragdolls come from code: a description whose tables would send the solver outside the skin, the
// shared bone arrays or the node array is refused, with a line, and no ragdoll is made.
TEST_F(Kelvo_Physics_Ragdoll_Test, ADescriptionThatDoesNotFitTheSkinIsRefusedWithALine)
{
	const struct
	{
		const char* m_szName;
		void (*m_pfnSpoil)(Desc&);
	} axCases[] = {
		{"a linear constraint's bone outside the skin", [](Desc& x) { x.m_axLinear[2].m_ucEndNode = 9; }},
		{"a joint's bone outside the skin", [](Desc& x) { x.m_axJoints[1].m_uChildNode = 7; }},
		{"an axis bone outside the skin", [](Desc& x) { x.m_xYAxis.m_ucStartNode = 5; }},
		{"constraints on a bone that is no node",
		 [](Desc& x)
		 {
			 x.m_axNodes.pop_back();
			 x.m_axBones[4] = Desc::Bone(0, 0);
		 }},
		{"an orienting child that is no node", [](Desc& x) { x.m_axNodes[1].m_ucChildNodeForOrientation = 40; }},
		{"more nodes than the skin has bones", [](Desc& x) { x.m_axNodes.push_back({4, 0, 0}); }},
		{"bone flags for more bones than the skin's", [](Desc& x) { x.m_axBones.push_back(Desc::Bone(0, 0)); }},
		{"a node whose bone is not marked as used", [](Desc& x) { x.m_axBones[3].m_ucFlags = 0; }},
		{"a bone marked as another node", [](Desc& x) { x.m_axBones[3].m_ucRagdollNode = 4; }},
		{"a slaved bone whose master is outside the skin",
		 [](Desc& x)
		 {
			 x = Desc::Chain(4);
			 x.m_axBones.push_back(Desc::Bone(AnimNode::kucSlaveOrientation, 9));
		 }},
	};
	for (const auto& c : axCases)
	{
		Desc x = Desc::Figure();
		c.m_pfnSpoil(x);
		Desc::PoseAtRest(*m_pxAnim, Kelvo_Vector_3(0, 0, 0), kxNoTurn);
		::testing::internal::CaptureStderr();
		const int iHandle = RagdollSystem::CreateRagdoll(m_pxAnim.get(), x.Get(), x.Flags(), 1.0f);
		const std::string xOutput = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(iHandle, RagdollSystem::kiNoRagdoll) << c.m_szName;
		EXPECT_NE(xOutput.find("Ragdoll: description refused"), std::string::npos) << c.m_szName << ": " << xOutput;
		EXPECT_EQ(RagdollSystem::GetNumberOfRagdolls(), 0u) << c.m_szName;
	}
	// The same tables unspoilt are taken, and so is a slaved bone whose master lies in the skin.
	Desc xChain = Desc::Chain(4);
	xChain.m_axBones.push_back(Desc::Bone(AnimNode::kucSlaveOrientation, 1));
	for (Desc* px : {&xChain})
		EXPECT_NE(RagdollSystem::CreateRagdoll(m_pxAnim.get(), px->Get(), px->Flags(), 1.0f), RagdollSystem::kiNoRagdoll);
	Desc xFigure = Desc::Figure();
	EXPECT_NE(RagdollSystem::CreateRagdoll(m_pxAnim.get(), xFigure.Get(), xFigure.Flags(), 1.0f), RagdollSystem::kiNoRagdoll);
	// An animation that was never drawn has no pose to start from.
	Kelvo_Animation xUndrawn(Test_AnimationRig::kszSkin);
	::testing::internal::CaptureStderr();
	EXPECT_EQ(RagdollSystem::CreateRagdoll(&xUndrawn, xFigure.Get(), xFigure.Flags(), 1.0f), RagdollSystem::kiNoRagdoll);
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("no pose"), std::string::npos);
	EXPECT_EQ(RagdollSystem::GetNumberOfRagdolls(), 2u);
}

// Made from a placed and turned pose, the nodes sit on the bones, still; every distance constraint
// is met; the root frame is the turn; and the joint limits move nothing, neither at rest nor with a
// joint bent within its limits.
TEST_F(Kelvo_Physics_Ragdoll_Test, ARagdollMadeAtRestMeetsEveryConstraint)
{
	Kelvo_Quat xTurn;
	Kelvo_Vector_3 xAxis(1, 2, 3);
	xAxis.Normalise();
	xTurn.FromRotation(0.7f, xAxis);
	Desc xFigure = Desc::Figure();
	Ragdoll& r = Make(xFigure, Kelvo_Vector_3(1, -2, 3), xTurn, 0.95f);
	ASSERT_EQ(r.m_uNumberOfNodes, 5u);
	EXPECT_FALSE(r.IsAsleep());
	EXPECT_EQ(r.m_fDampingScale, 0.95f);
	for (u32 n = 0; n < 5; ++n)
	{
		Kelvo_Vector_3 xBone;
		ASSERT_TRUE(m_pxAnim->GetBoneLocation(s32(n), &xBone, nullptr, true));
		EXPECT_TRUE(Test_Near(r.m_pxNodes[n].GetPosition(), AV(xBone), 1e-6f)) << n;
		EXPECT_EQ(r.m_pxNodes[n].m_xPrevPosition, r.m_pxNodes[n].m_xPosition);
		EXPECT_EQ(r.m_pxNodes[n].m_pxContact, nullptr);
	}
	const f32 afRestLengths[] = {0.5f, 0.5f, 0.5f, 0.5f, std::sqrt(0.5f), std::sqrt(0.5f), std::sqrt(0.5f), std::sqrt(0.5f)};
	for (u32 c = 0; c < 8; ++c)
		EXPECT_NEAR(r.m_pfLinearConstraintLengths[c], afRestLengths[c], 1e-5f) << c;
	r.CheckAnimationData();
	Kelvo_Matrix_3x3 xExpected;
	xTurn.ToMatrix(xExpected);
	for (u32 i = 0; i < 9; ++i)
		EXPECT_NEAR((&Kelvo_Hierarchy_System::s_axBoneOri[0].e11)[i], (&xExpected.e11)[i], 1e-5f) << i;

	AV axBefore[5];
	for (u32 n = 0; n < 5; ++n)
		axBefore[n] = r.m_pxNodes[n].m_xPosition;
	r.SatisfyAngularConstraints();
	for (u32 n = 0; n < 5; ++n)
		EXPECT_EQ(r.m_pxNodes[n].m_xPosition, axBefore[n]) << "at rest, node " << n;
	// The neck bent 20 degrees about the spine (a quarter-sine of 0.17, inside 0.25).
	const AV xSpine = r.m_pxNodes[1].m_xPosition;
	Kelvo_Quat xBend;
	xBend.FromRotation(0.349f, Kelvo_Vector_3(0, 0, 1));
	AV xNeck;
	(xTurn * xBend * xTurn.Conjugate()).RotateVector(axBefore[2] - xSpine, xNeck);
	Place(r.m_pxNodes[2], xSpine + xNeck);
	axBefore[2] = r.m_pxNodes[2].m_xPosition;
	r.SatisfyAngularConstraints();
	for (u32 n = 0; n < 5; ++n)
		EXPECT_EQ(r.m_pxNodes[n].m_xPosition, axBefore[n]) << "bent within the limits, node " << n;
}

// One step from rest without gravity: the distance constraint puts two nodes 1.2 apart at its rest
// length of 1.0, each moving 0.1, and the two later passes leave them there; two nodes at one point
// are left alone.
TEST_F(Kelvo_Physics_Ragdoll_Test, TheDistanceConstraintMovesEachNodeByHalfTheError)
{
	g_xRagdollForceEffect.Set(0, 0, 0);
	const struct
	{
		const char* m_szName;
		f32 m_fApart, m_fAfterA, m_fAfterB;
	} axCases[] = {{"1.2 apart", 1.2f, -0.1f, -1.1f}, {"at one point", 0.0f, 0.0f, 0.0f}};
	for (const auto& c : axCases)
	{
		Desc xPair = Desc::Nodes(5, 2);
		xPair.m_axLinear = {{0, 1}};
		Ragdoll& r = Make(xPair);
		r.m_pfLinearConstraintLengths[0] = 1.0f;
		Place(r.m_pxNodes[0], AV(0, 0, 0));
		Place(r.m_pxNodes[1], AV(0, -c.m_fApart, 0));
		r.Update();
		EXPECT_TRUE(Test_Near(r.m_pxNodes[0].m_xPosition, AV(0, c.m_fAfterA, 0), 1e-6f)) << c.m_szName;
		EXPECT_TRUE(Test_Near(r.m_pxNodes[1].m_xPosition, AV(0, c.m_fAfterB, 0), 1e-6f)) << c.m_szName;
		RagdollSystem::DestroyAll();
	}
}

// The integration: each node keeps its last displacement times the damping, plus one step of gravity
// (node 0 two); past one second of contact the damping fades with 2 - the contact time, and a node
// flagged for it halves its velocity while any node touches the world.
TEST_F(Kelvo_Physics_Ragdoll_Test, NodesKeepTheirDampedVelocityAndFallNodeZeroTwiceAsFar)
{
	LoadFloor();
	const u32 uFace = FloorFace();
	const AV g = g_xRagdollForceEffect = AV(0, 10.0f * 0.02f * 0.02f, 0);
	const struct
	{
		const char* m_szName;
		bool m_bContact, m_bFlagged;
		f32 m_fTimeInContact, m_fScale;
	} axCases[] = {{"free, flagged", false, true, 0.0f, 0.9f},
				   {"in contact for 0.5 s, flagged", true, true, 0.5f, 0.45f},
				   {"in contact for 1.5 s", true, false, 1.5f, 0.45f},
				   {"in contact for 1.5 s, flagged", true, true, 1.5f, 0.225f}};
	const AV v(0.01f, -0.02f, 0.005f);
	for (const auto& c : axCases)
	{
		Desc xThree = Desc::Nodes(5, 3);
		xThree.m_axNodes[1].m_ucNodeFlags = c.m_bFlagged ? 1 : 0;
		Ragdoll& r = Make(xThree, Kelvo_Vector_3(0, 0, 0), kxNoTurn, 0.9f);
		r.m_fTimeInContact = c.m_fTimeInContact;
		Place(r.m_pxNodes[0], c.m_bContact ? AV(3, -0.15f, -3) : AV(3, -5, -3));
		if (c.m_bContact)
			AddContact(r.m_pxNodes[0], uFace);
		Place(r.m_pxNodes[1], AV(-3, -5, 3), v);
		Place(r.m_pxNodes[2], AV(0, -5, 0));
		const AV xFirst = r.m_pxNodes[0].m_xPosition;
		r.Update();
		EXPECT_TRUE(Test_Near(r.m_pxNodes[1].m_xPosition - AV(-3, -5, 3), v * c.m_fScale + g, 1e-6f)) << c.m_szName;
		EXPECT_TRUE(Test_Near(r.m_pxNodes[2].m_xPosition, AV(0, -5, 0) + g, 1e-6f)) << c.m_szName;
		EXPECT_TRUE(Test_Near(r.m_pxNodes[1].m_xVelocity, v * c.m_fScale + g, 1e-6f)) << c.m_szName;
		if (c.m_bContact)
			EXPECT_EQ(r.m_pxNodes[0].m_xPosition, xFirst) << c.m_szName << ": held on its contact";
		else
			EXPECT_TRUE(Test_Near(r.m_pxNodes[0].m_xPosition, xFirst + g * 2.0f, 1e-6f)) << c.m_szName;
		RagdollSystem::DestroyAll();
	}
}

// A node's contact with the floor (normal up, -y): held (put back exactly, or its slide removed while
// it hovers just above) or broken (by lifting off, or by sliding past 0.002 + 0.8 x its deepest
// penetration: pushed out and freed).
TEST_F(Kelvo_Physics_Ragdoll_Test, AContactHoldsUntilTheNodeLiftsOffOrSlidesTooFar)
{
	LoadFloor();
	const u32 uFace = FloorFace();
	const AV C(3, -0.15f, -3);
	const struct
	{
		const char* m_szName;
		AV m_xOffset;
		f32 m_fMaxPenetration;
		bool m_bHeld;
		AV m_xAfter; // from C
		f32 m_fMaxAfter;
	} axCases[] = {
		{"resting, pressed into the face", AV(0, 0.004f, 0), 0.0f, true, AV(0, 0, 0), 0.0032f},
		{"hovering, sliding a little", AV(0.001f, -0.001f, 0), 0.0f, true, AV(0, -0.001f, 0), 0.0f},
		{"sliding past the friction limit", AV(0.003f, 0.001f, 0), 0.0f, false, AV(0.003f, 0, 0), 0.0f},
		{"a deep contact holds a longer slide", AV(0.005f, 0.001f, 0), 0.01f, true, AV(0, 0, 0), 0.008f},
		{"lifting off", AV(0, -0.003f, 0), 0.0f, false, AV(0, -0.003f, 0), 0.0f},
	};
	for (const auto& c : axCases)
	{
		Desc xOne = Desc::Nodes(5, 1);
		Ragdoll& r = Make(xOne);
		Place(r.m_pxNodes[0], C);
		Kelvo_Physics_Contact* pxContact = AddContact(r.m_pxNodes[0], uFace, c.m_fMaxPenetration);
		Place(r.m_pxNodes[0], C + c.m_xOffset);
		r.SatisfyContacts();
		EXPECT_EQ(r.m_pxNodes[0].m_pxContact != nullptr, c.m_bHeld) << c.m_szName;
		if (c.m_xAfter == kxStill)
			EXPECT_EQ(r.m_pxNodes[0].m_xPosition, C) << c.m_szName << ": exactly on the contact";
		else
			EXPECT_TRUE(Test_Near(r.m_pxNodes[0].m_xPosition, C + c.m_xAfter, 1e-6f)) << c.m_szName;
		if (c.m_bHeld)
		{
			EXPECT_NEAR(pxContact->m_fMaxPenetration, c.m_fMaxAfter, 1e-7f) << c.m_szName;
		}
		RagdollSystem::DestroyAll();
	}
	ASSERT_NE(Kelvo_Physics_Contact::s_pxContactPool, nullptr);
	EXPECT_EQ(Test_CountBlocks(*Kelvo_Physics_Contact::s_pxContactPool), 0u) << "every contact went back to the pool";
}

// New contacts with the floor (nodes are spheres of 0.15): a node that moved into the face is put on
// it where its path met the face, one sliding along sunk into it is lifted out along the normal; one
// that did not move, one above the face, one sunk deeper than its radius and one already touching the
// face make none.
TEST_F(Kelvo_Physics_Ragdoll_Test, ANodeThatMovedIntoAFaceIsPutOnItWithANewContact)
{
	LoadFloor();
	const u32 uFace = FloorFace();
	const struct
	{
		const char* m_szName;
		AV m_xFrom, m_xTo;
		bool m_bTouching, m_bContact;
		AV m_xAfter;
		f32 m_fPenetration;
	} axCases[] = {
		{"falling in", AV(3, -0.4f, -3), AV(3, -0.1f, -3), false, true, AV(3, -0.15002f, -3), 0.05f},
		{"sliding along, sunk in", AV(2.9f, -0.1f, -3), AV(3, -0.1f, -3), false, true, AV(3, -0.15f, -3), 0.05f},
		{"not moving", AV(3, -0.1f, -3), AV(3, -0.1f, -3), false, false, AV(3, -0.1f, -3), 0.0f},
		{"above the face", AV(3, -0.5f, -3), AV(3, -0.2f, -3), false, false, AV(3, -0.2f, -3), 0.0f},
		{"sunk past its radius", AV(2.9f, 0.1f, -3), AV(3, 0.1f, -3), false, false, AV(3, 0.1f, -3), 0.0f},
		{"touching the face already", AV(3, -0.4f, -3), AV(3, -0.1f, -3), true, false, AV(3, -0.1f, -3), 0.0f},
	};
	for (const auto& c : axCases)
	{
		Desc xOne = Desc::Nodes(5, 1);
		Ragdoll& r = Make(xOne);
		r.m_xEnvironmentCache.Update(Kelvo_Bounding_Box(2.5f, 3.5f, -1, 1, -3.5f, -2.5f), 0.2f);
		ASSERT_NE(r.m_xEnvironmentCache.GetFaceList(), nullptr);
		Kelvo_Physics_Ragdoll_Node& rxNode = r.m_pxNodes[0];
		Place(rxNode, c.m_xTo, c.m_xTo - c.m_xFrom);
		if (c.m_bTouching)
			AddContact(rxNode, uFace);
		r.CollideNodesWithEnvironment();
		EXPECT_TRUE(Test_Near(rxNode.m_xPosition, c.m_xAfter, 1e-6f)) << c.m_szName;
		EXPECT_EQ(Contacts(rxNode), c.m_bContact || c.m_bTouching ? 1u : 0u) << c.m_szName;
		if (c.m_bContact)
		{
			EXPECT_EQ(rxNode.m_pxContact->m_uEnvironmentFaceIndex, uFace) << c.m_szName;
			EXPECT_EQ(rxNode.m_pxContact->m_xContactPosition, rxNode.m_xPosition) << c.m_szName;
			EXPECT_NEAR(rxNode.m_pxContact->m_fMaxPenetration, c.m_fPenetration, 1e-6f) << c.m_szName;
		}
		RagdollSystem::DestroyAll();
	}
}

// The neck's joint limits (spine to neck, rest offset straight up) by flag value: a turn of 60 degrees
// about x gives the rotation's x component 0.5, about z its z component 0.5, each past the limit of
// 0.25. Flag 0 tests y and z, flag 2 x and y, any other value x and z; a tested component past its
// limit pulls the neck back towards it and the spine the other way by as much.
TEST_F(Kelvo_Physics_Ragdoll_Test, AJointPastItsLimitsIsPulledBackOnTheComponentsItsFlagsTest)
{
	const struct
	{
		u8 m_ucFlags;
		Kelvo_Vector_3 m_xAbout;
		bool m_bPulled;
	} axCases[] = {{0, Kelvo_Vector_3(1, 0, 0), false}, {0, Kelvo_Vector_3(0, 0, 1), true},
				   {2, Kelvo_Vector_3(1, 0, 0), true},	{2, Kelvo_Vector_3(0, 0, 1), false},
				   {1, Kelvo_Vector_3(1, 0, 0), true},	{1, Kelvo_Vector_3(0, 0, 1), true}};
	for (const auto& c : axCases)
	{
		Desc xFigure = Desc::Figure();
		xFigure.m_aucJointFlags[Desc::kuNeckJoint] = c.m_ucFlags;
		Ragdoll& r = Make(xFigure);
		const AV xSpine = r.m_pxNodes[1].m_xPosition, xRest = r.m_pxNodes[2].m_xPosition - xSpine;
		Kelvo_Quat xBend;
		xBend.FromRotation(1.0471976f, c.m_xAbout);
		AV xNeck;
		xBend.RotateVector(xRest, xNeck);
		Place(r.m_pxNodes[2], xSpine + xNeck);
		r.SatisfyAngularConstraints();
		const AV xNeckMove = r.m_pxNodes[2].m_xPosition - (xSpine + xNeck), xSpineMove = r.m_pxNodes[1].m_xPosition - xSpine;
		const std::string xName = "flag " + std::to_string(c.m_ucFlags) + ", about " + (c.m_xAbout.x ? "x" : "z");
		EXPECT_EQ(xNeckMove.Magnitude() > 0.01f, c.m_bPulled) << xName;
		EXPECT_TRUE(Test_Near(xSpineMove, -xNeckMove, 1e-6f)) << xName << ": a quarter of the error each way";
		// Pulled back towards the rest direction, and not past the limit.
		AV xAfter = r.m_pxNodes[2].m_xPosition - r.m_pxNodes[1].m_xPosition;
		xAfter.Normalise();
		const f32 fCosRest = xAfter * AV(0, -1, 0);
		if (c.m_bPulled)
		{
			EXPECT_GT(fCosRest, 0.5f) << xName;
			EXPECT_LT(fCosRest, std::cos(2.0f * std::asin(Desc::kfJointLimit)) + 0.001f) << xName;
		}
		RagdollSystem::DestroyAll();
	}
}

// The sleep test after each step: a ragdoll still in the step in which its still time first passes
// 0.5 s; one that keeps moving while a node touches the world in the step in which its contact time
// first passes 2.0 s. Going to sleep writes the pose, flushes the cache and frees the contacts.
TEST_F(Kelvo_Physics_Ragdoll_Test, ARagdollSleepsWhenStillPastHalfASecondOrInContactPastTwo)
{
	LoadFloor();
	const u32 uFace = FloorFace();
	const f32 dt = Kelvo_Physics_System::s_fPhysicsTime;
	const struct
	{
		const char* m_szName;
		bool m_bMoving;
		f32 m_fLimit;
	} axCases[] = {{"still", false, 0.5f}, {"moving in contact", true, 2.0f}};
	for (const auto& c : axCases)
	{
		u32 uExpected = 0;
		for (f32 fTime = 0.0f; fTime <= c.m_fLimit; fTime += dt)
			++uExpected;
		Desc xFigure = Desc::Figure();
		Ragdoll& r = Make(xFigure, Kelvo_Vector_3(3, 0.85f, -3));
		AddContact(r.m_pxNodes[0], uFace);
		r.m_xEnvironmentCache.Update(r.m_xBoundingBox = Kelvo_Bounding_Box(2, 4, -3, 0, -4, -2), 0.2f);
		u32 uSteps = 0;
		while (!r.IsAsleep() && uSteps < 200)
		{
			if (c.m_bMoving)
				Place(r.m_pxNodes[4], r.m_pxNodes[4].m_xPosition, AV(0.01f, 0, 0));
			r.CheckSleepiness();
			++uSteps;
		}
		EXPECT_EQ(uSteps, uExpected) << c.m_szName;
		EXPECT_EQ(r.m_pxNodes[0].m_pxContact, nullptr) << c.m_szName;
		EXPECT_EQ(r.m_xEnvironmentCache.GetFaceList(), nullptr) << c.m_szName;
		const Kelvo_Hierarchy_Tween& rxStore = *m_pxAnim->GetTweenStore();
		EXPECT_TRUE(rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid));
		EXPECT_TRUE(rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace));
		for (u32 n = 0; n < 5; ++n)
			EXPECT_TRUE(Test_Near(rxStore.m_pxPosition[n].Position, r.m_pxNodes[n].m_xPosition.ToVector3(), 1e-6f))
				<< c.m_szName << ", bone " << n;
		RagdollSystem::DestroyAll();
	}
}

// The pool: each step the awake ragdolls take their step (a sleeping one stays where it is); a
// destroyed ragdoll gives back its contacts and empties its cache; the physics reset destroys every
// ragdoll.
TEST_F(Kelvo_Physics_Ragdoll_Test, TheStepMovesTheAwakeRagdollsAndDestroyingFreesContactsAndCache)
{
	LoadFloor();
	Desc xFigure = Desc::Figure();
	Ragdoll& rxAwake = Make(xFigure, Kelvo_Vector_3(0, -3, 0));
	const int iSleeping = RagdollSystem::CreateRagdoll(m_pxAnim.get(), xFigure.Get(), xFigure.Flags(), 1.0f);
	Ragdoll& rxSleeping = *RagdollSystem::GetRagdoll(iSleeping);
	rxSleeping.m_bAsleep = true;
	const AV xAwake = rxAwake.m_pxNodes[0].m_xPosition, xSleeping = rxSleeping.m_pxNodes[0].m_xPosition;
	RunSteps(1);
	EXPECT_GT(rxAwake.m_pxNodes[0].m_xPosition.m_fY, xAwake.m_fY) << "falls";
	EXPECT_EQ(rxSleeping.m_pxNodes[0].m_xPosition, xSleeping);
	EXPECT_NE(rxAwake.m_xEnvironmentCache.m_xCacheBoundingBox.MinX, 1e30f) << "its cache holds its box";

	Kelvo_Physics_Contact* pxContact = AddContact(rxSleeping.m_pxNodes[3], FloorFace());
	ASSERT_NE(pxContact, nullptr);
	RagdollSystem::DestroyRagdoll(iSleeping);
	EXPECT_EQ(RagdollSystem::GetRagdoll(iSleeping), nullptr);
	EXPECT_EQ(RagdollSystem::GetNumberOfRagdolls(), 1u);
	EXPECT_EQ(Test_CountBlocks(*Kelvo_Physics_Contact::s_pxContactPool), 0u) << "its contact went back";
	RagdollSystem::DestroyRagdoll(iSleeping);
	Kelvo_Physics_System::Reset();
	EXPECT_EQ(RagdollSystem::GetNumberOfRagdolls(), 0u);
}
// End to end with the world's step on virtual time: the figure dropped from about a metre, turned
// off upright, lands on the floor, holds its contacts, lies still and sleeps within 2 s of its first
// contact; its animation's tween store then holds the pose written at sleep (each node's bone at the
// node, world space), and nothing moves or wakes it afterwards.
TEST_F(Kelvo_Physics_Ragdoll_Test, ADroppedFigureLandsHoldsItsContactsAndSleepsWithItsPoseWritten)
{
	LoadFloor();
	Kelvo_Vector_3 xAxis(1, 0, 0.1f);
	xAxis.Normalise();
	Kelvo_Quat xTilt;
	xTilt.FromRotation(1.45f, xAxis);
	Desc xFigure = Desc::Figure();
	Ragdoll& r = Make(xFigure, Kelvo_Vector_3(0, -0.5f, 0), xTilt, 0.98f);
	u32 uFirstContact = 0, uInContactBeforeSleep = 0;
	for (u32 uFrame = 0; uFrame < 600 && !r.IsAsleep(); ++uFrame)
	{
		u32 uInContact = 0;
		for (u32 n = 0; n < 5; ++n)
			uInContact += r.m_pxNodes[n].m_pxContact != nullptr;
		uInContactBeforeSleep = uInContact;
		if (uInContact && !uFirstContact)
			uFirstContact = Kelvo_Physics_System::s_uPhysicsUpdateCount;
		RunVirtualFrames(1);
	}
	ASSERT_TRUE(r.IsAsleep());
	ASSERT_NE(uFirstContact, 0u);
	const u32 uSteps = Kelvo_Physics_System::s_uPhysicsUpdateCount - uFirstContact;
	EXPECT_LE(uSteps, 100u) << "asleep within 2 s of the first contact";
	EXPECT_GE(uInContactBeforeSleep, 3u) << "lying on the floor";
	EXPECT_LE(r.m_fTimeInContact, 2.0f) << "asleep by lying still";
	AV axAtSleep[5];
	for (u32 n = 0; n < 5; ++n)
	{
		axAtSleep[n] = r.m_pxNodes[n].m_xPosition;
		EXPECT_LE(axAtSleep[n].m_fY, -0.1499f) << "node " << n << " on or above the floor";
		EXPECT_GE(axAtSleep[n].m_fY, -1.0f) << "node " << n << " lying down";
	}
	const Kelvo_Hierarchy_Tween& rxStore = *m_pxAnim->GetTweenStore();
	EXPECT_TRUE(rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid));
	EXPECT_TRUE(rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace));
	for (u32 b = 0; b < 5; ++b)
	{
		Kelvo_Vector_3 xBone;
		ASSERT_TRUE(m_pxAnim->GetBoneLocation(s32(b), &xBone, nullptr, true));
		EXPECT_TRUE(Test_Near(AV(xBone), axAtSleep[b], 1e-6f)) << "bone " << b;
		EXPECT_NEAR(rxStore.m_pxPosition[b].Quat.Magnitude(), 1.0f, 1e-4f) << "bone " << b;
	}
	RunVirtualFrames(60);
	EXPECT_TRUE(r.IsAsleep());
	for (u32 n = 0; n < 5; ++n)
		EXPECT_EQ(r.m_pxNodes[n].m_xPosition, axAtSleep[n]) << "node " << n;
}

// A figure lying on the floor whose neck the test keeps lifting (a centimetre a frame) never lies
// still while its root and arms stay on the floor, so it sleeps in the step in which its contact time
// first passes 2 s.
TEST_F(Kelvo_Physics_Ragdoll_Test, AFigureKeptMovingOnTheFloorSleepsWhenItsContactTimePassesTwoSeconds)
{
	LoadFloor();
	Kelvo_Quat xFlat;
	xFlat.FromRotation(1.5707964f, Kelvo_Vector_3(1, 0, 0));
	Desc xFigure = Desc::Figure();
	Ragdoll& r = Make(xFigure, Kelvo_Vector_3(0, -0.16f, 1), xFlat);
	f32 fContactBefore = 0.0f;
	for (u32 uFrame = 0; uFrame < 300 && !r.IsAsleep(); ++uFrame)
	{
		fContactBefore = r.m_fTimeInContact;
		r.m_pxNodes[2].m_xPosition.m_fY -= 0.01f;
		RunVirtualFrames(1);
	}
	ASSERT_TRUE(r.IsAsleep());
	EXPECT_GT(r.m_fTimeInContact, 2.0f);
	EXPECT_LE(fContactBefore, 2.0f) << "asleep in the step that passed 2 s";
	EXPECT_LE(r.m_fTimeMotionless, 0.5f) << "never still for long";
}
} // namespace
