// The skin's own operations: rest pose, box and collision object, the level-of-detail chain and what
// it owns, mirroring, sound variants; and the animation record's box and movement scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// One row of a hand-written skeleton. Rows are in bone order, so a row's index is the bone's
// number; the root has parent -1, and a parent stands before its children. The position and turn
// are relative to the parent. The mirror partner is read only when Build is asked for a mirror
// table.
struct TestBone
{
	s32 m_iParent;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Quat m_xQuat;
	s32 m_iMirror;
};

// A root skin owning its arrays, as the skin reader makes them.
void Build(Kelvo_Hierarchy_Skin& rxSkin, const std::vector<TestBone>& axBones, bool bMirrorTable)
{
	// The arrays come from new[] and are handed to the skin, so the caller must not free them.
	// Without a mirror table the pointer is set to null rather than to an identity table, which is
	// the case the mirroring test relies on. CalculateRestPose comes last because it composes the
	// world arrays from the parents and the local pose filled in here.
	const s32 n = s32(axBones.size());
	rxSkin.NumberOfBones = n;
	rxSkin.ParentBone = new s32[n];
	rxSkin.BoneRestPose = new Kelvo_Hierarchy_Bone_RestFrame[n];
	rxSkin.BoneRestPosition = new Kelvo_Vector_3[n];
	rxSkin.BoneRestOrientation = new Kelvo_Matrix_3x3[n];
	rxSkin.m_piMirroredBone = bMirrorTable ? new s32[n] : nullptr;
	for (s32 b = 0; b < n; ++b)
	{
		rxSkin.ParentBone[b] = axBones[b].m_iParent;
		rxSkin.BoneRestPose[b] = {axBones[b].m_xPosition, axBones[b].m_xQuat};
		if (bMirrorTable)
			rxSkin.m_piMirroredBone[b] = axBones[b].m_iMirror;
	}
	rxSkin.CalculateRestPose();
}

const Kelvo_Quat kxHierarchySkinIdentity(0, 0, 0, 1);
const Kelvo_Quat kxQuarterY(0, 0.70710678f, 0, 0.70710678f);


TEST(Kelvo_Hierarchy_SkinTest, TheRestPoseComposesParentsFirstAndMakesTheSkinCurrent)
{
	Kelvo_Hierarchy_Skin xSkin;
	// Bone 1 hangs off the root, turned a quarter about Y, and bone 2 off the root too.
	Build(xSkin, {{-1, {0, -1, 0}, kxQuarterY, 0}, {0, {1, 0, 0}, kxHierarchySkinIdentity, 1}, {0, {0, 0, 2}, kxQuarterY, 2}}, false);
	// Nothing in the test sets the current skin; it changes as a side effect of CalculateRestPose
	// inside Build.
	EXPECT_EQ(Kelvo_Hierarchy_System::s_pxSkin, &xSkin);
	// The root's quarter turn takes the step (1, 0, 0) to (0, 0, -1), and adding the root's (0,
	// -1, 0) gives (0, -1, -1). For bone 2 the step (0, 0, 2) becomes (2, 0, 0), which gives (2,
	// -1, 0).
	EXPECT_TRUE(Test_Near(xSkin.BoneRestPosition[1], Kelvo_Vector_3(0, -1, -1)));
	EXPECT_TRUE(Test_Near(xSkin.BoneRestPosition[2], Kelvo_Vector_3(2, -1, 0)));
	// Orientations are stored transposed: bone 2 is turned half a turn about Y.
	EXPECT_TRUE(Test_Near(xSkin.BoneRestOrientation[2], Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1)));
	// Bone 1 has no turn of its own, so it holds just the root's quarter turn. This check is the
	// one that pins down the transposed storage: a half turn is the same matrix when transposed, a
	// quarter turn is not.
	Kelvo_Matrix_3x3 xQuarter(0, 0, 1, 0, 1, 0, -1, 0, 0);
	xQuarter.Transpose();
	EXPECT_TRUE(Test_Near(xSkin.BoneRestOrientation[1], xQuarter));
}

TEST(Kelvo_Hierarchy_SkinTest, TheBoxComesFromValidSectionsAndKeepsTheCollisionBoxInStep)
{
	Kelvo_Hierarchy_Skin xSkin;
	Build(xSkin, {{-1, {0, 0, 0}, kxHierarchySkinIdentity, 0}, {0, {0, -1, 0}, kxQuarterY, 1}}, false);
	xSkin.SetupBB();
	EXPECT_EQ(xSkin.GetCollisionObject(), nullptr) << "no section boxes: nothing happens";
	// One entry per bone, indexed by bone number. Until an entry is valid it adds nothing, yet
	// SetupBB still makes a collision box, unlike the call above with no array at all.
	xSkin.m_pxSectionBoundingBoxData = new Kelvo_Hierarchy_SectionBoundingBox[2];
	xSkin.SetupBB();
	EXPECT_EQ(xSkin.m_xBB.MinX, 0.0f) << "no valid box: all zero";
	EXPECT_EQ(xSkin.m_xBB.MaxY, 0.0f);
	EXPECT_EQ(xSkin.m_fBoundingRadius, 0.0f);
	ASSERT_TRUE(xSkin.m_bHasCollisionBox);

	// The root's box stands as it is; bone 1's box is turned a quarter about Y and moved up by 1.
	xSkin.m_pxSectionBoundingBoxData[0] = {Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), 0x80000000};
	xSkin.m_pxSectionBoundingBoxData[1] = {Kelvo_Bounding_Box(0, 3, 0, 0.5f, -0.5f, 0.5f), 0x80000000};
	// Kept from before the next SetupBB so that the later comparison shows the collision object
	// being updated in place, not replaced; pointers to it stay good.
	Kelvo_Collision_Object* pxMadeBySetup = xSkin.GetCollisionObject();
	xSkin.SetupBB();
	// Bone 1's x range 0 to 3 turns into z from -3 to 0, its z range into x from -0.5 to 0.5, and
	// its y range 0 to 0.5 moves to -1 to -0.5. Joined with the root's box, only MinZ grows, from
	// -1 to -3.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(xSkin.m_xBB.MinX, xSkin.m_xBB.MinY, xSkin.m_xBB.MinZ), Kelvo_Vector_3(-1, -1, -3)));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(xSkin.m_xBB.MaxX, xSkin.m_xBB.MaxY, xSkin.m_xBB.MaxZ), Kelvo_Vector_3(1, 1, 1)));
	// The radius is half the box's diagonal: the sides are 2, 2 and 4, so it is half the root of
	// 24, about 2.45.
	EXPECT_NEAR(xSkin.m_fBoundingRadius, 0.5f * std::sqrt(4.0f + 4.0f + 16.0f), 1e-5f);
	EXPECT_EQ(xSkin.GetCollisionObject(), pxMadeBySetup);
	EXPECT_NEAR(xSkin.GetCollisionBB().MinZ, -3.0f, 1e-5f) << "a box made by the skin follows it";

	// On a smooth skin the root's section is left out.
	xSkin.NumberOfVertices = 10;
	xSkin.SetupBB();
	EXPECT_NEAR(xSkin.m_xBB.MinX, -0.5f, 1e-5f);
	EXPECT_NEAR(xSkin.m_xBB.MaxY, -0.5f, 1e-5f);

	xSkin.SetCollisionBB(Kelvo_Bounding_Box(-5, 5, -5, 5, -5, 5));
	// Back to a rigid skin, so SetupBB would compute a MaxX of 1; reading 5 afterwards shows that
	// the custom box was kept.
	xSkin.NumberOfVertices = 0;
	xSkin.SetupBB();
	EXPECT_EQ(xSkin.GetCollisionBB().MaxX, 5.0f) << "a custom box is never overwritten";
	// A mesh takes the place of either kind of box: both box flags drop, so the three flags never
	// leave two collision shapes claimed at once.
	xSkin.SetCollisionMesh(new Kelvo_CollisionMesh);
	EXPECT_TRUE(xSkin.m_bHasCollisionMesh && !xSkin.m_bHasCollisionBox && !xSkin.m_bHasCustomCollisionBox);
	EXPECT_NE(xSkin.GetCollisionObject()->GetMesh(), nullptr);
}

// The lower skins share the root's arrays and never free them; deleting a skin deletes the chain
// below it, each skin once.
TEST(Kelvo_Hierarchy_SkinTest, ALowerSkinSharesTheRootsArraysAndTheChainDiesWithItsHead)
{
	// Raised through the reference each counting skin is given, so it has to outlive the whole
	// chain.
	int iDestroyed = 0;
	Test_CountingSkin* pxRoot = new Test_CountingSkin(iDestroyed);
	Build(*pxRoot, {{-1, {0, 0, 0}, kxHierarchySkinIdentity, 1}, {0, {1, 0, 0}, kxHierarchySkinIdentity, 0}}, true);
	pxRoot->SectionData = new Kelvo_Hierarchy_Section[2];
	pxRoot->SectionData[1].m_pxCollisionMesh = new Kelvo_CollisionMesh;
	pxRoot->MarkerPoint = new Kelvo_Hierarchy_Marker_Point[1];
	pxRoot->NumberOfMarkerPoints = 1;
	// The lowest skin so far. It moves down on each turn, so the result is root, first lower,
	// second lower, linked in both directions, while the arrays are always copied from the root
	// itself.
	Kelvo_Hierarchy_Skin* pxHigher = pxRoot;
	for (int i = 0; i < 2; ++i)
	{
		Test_CountingSkin* pxLower = new Test_CountingSkin(iDestroyed);
		pxLower->CopyFromRootSkin(*pxRoot);
		// Sounds and the collision box are given to each lower skin separately, in contrast to the
		// bone, marker and section arrays, which are the root's.
		pxLower->m_pxSoundDefns = new Kelvo_Hierarchy_Sound[1];
		pxLower->m_iNumberOfSoundDefns = 1;
		pxLower->SetCollisionBB(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1));
		pxHigher->m_pxNextLowerSkin = pxLower;
		pxLower->m_pxNextHigherSkin = pxHigher;
		pxHigher = pxLower;
	}
	const Kelvo_Hierarchy_Skin* pxLOD = pxRoot->m_pxNextLowerSkin;
	EXPECT_EQ(pxLOD->NumberOfBones, 2);
	EXPECT_EQ(pxLOD->ParentBone, pxRoot->ParentBone);
	EXPECT_EQ(pxLOD->BoneRestPose, pxRoot->BoneRestPose);
	EXPECT_EQ(pxLOD->BoneRestPosition, pxRoot->BoneRestPosition);
	EXPECT_EQ(pxLOD->BoneRestOrientation, pxRoot->BoneRestOrientation);
	EXPECT_EQ(pxLOD->m_piMirroredBone, pxRoot->m_piMirroredBone);
	EXPECT_EQ(pxLOD->MarkerPoint, pxRoot->MarkerPoint);
	EXPECT_EQ(pxLOD->NumberOfMarkerPoints, 1);
	EXPECT_EQ(pxLOD->SectionData, pxRoot->SectionData);
	// Every pointer into the chain, pxLOD included, dangles from here on. The count of 3 is the
	// root and two lower skins; a higher number would mean that a skin was destroyed twice.
	delete pxRoot;
	EXPECT_EQ(iDestroyed, 3);
	EXPECT_EQ(Kelvo_Hierarchy_System::s_pxSkin, nullptr) << "the current skin never outlives itself";
}

// Bones: 0 root, 1 spine, 2 and 3 the arms (partners), 4 a centre bone below arm 2.
TEST(Kelvo_Hierarchy_SkinTest, MirroringReflectsSideBonesAndCentreBonesOfTheCentreLine)
{
	Kelvo_Hierarchy_Skin xSkin;
	const std::vector<TestBone> axBones = {{-1, {0, 0, 0}, kxHierarchySkinIdentity, 0},
										   {0, {0, -1, 0}, kxHierarchySkinIdentity, 1},
										   {1, {1, 0, 0}, kxHierarchySkinIdentity, 3},
										   {1, {-1, 0, 0}, kxHierarchySkinIdentity, 2},
										   {2, {0, 1, 0}, kxHierarchySkinIdentity, 4}};
	Build(xSkin, axBones, true);
	struct Case
	{
		// A bone with another partner (2, 3) is reflected. A bone that is its own partner is
		// reflected only if the parents above it are centre bones too: 0 and 1 qualify, while 4
		// hangs below arm 2 and is left alone.
		s32 m_iBone;
		bool m_bMirrored;
	} axCases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}};
	for (const Case& rxCase : axCases)
	{
		// Made afresh for each case because ApplyMirroring changes both in place.
		Kelvo_Quat q(0.1f, 0.2f, 0.3f, 0.9f);
		Kelvo_Vector_3 p(1, 2, 3);
		xSkin.ApplyMirroring(rxCase.m_iBone, true, q, p);
		// Reflection in the plane x = 0 negates x of the position and y and z of the quaternion: a
		// turn about x survives a mirror, turns about y and z reverse. So (1, 2, 3) becomes (-1,
		// 2, 3).
		const f32 s = rxCase.m_bMirrored ? -1.0f : 1.0f;
		EXPECT_EQ(q, Kelvo_Quat(0.1f, 0.2f * s, 0.3f * s, 0.9f)) << rxCase.m_iBone;
		EXPECT_EQ(p, Kelvo_Vector_3(1 * s, 2, 3)) << rxCase.m_iBone;
	}
	EXPECT_EQ(xSkin.GetMirroredBone(2), 3);

	Kelvo_Hierarchy_Skin xPlain;
	Build(xPlain, axBones, false);
	EXPECT_EQ(xPlain.GetMirroredBone(2), 2) << "without a table every bone is its own partner";
	Kelvo_Quat q(0.1f, 0.2f, 0.3f, 0.9f);
	Kelvo_Vector_3 p(1, 2, 3);
	// Bone 4 was left alone above; here, with no table and false as the second argument, it is
	// reflected.
	xPlain.ApplyMirroring(4, false, q, p);
	EXPECT_EQ(p.x, -1.0f);
}

TEST(Kelvo_Hierarchy_SkinTest, SoundsWithOneIdAreVariantsDrawnFromTheSharedGenerator)
{
	Kelvo_Hierarchy_Skin xSkin;
	xSkin.m_iNumberOfSoundDefns = 6;
	xSkin.m_pxSoundDefns = new Kelvo_Hierarchy_Sound[6];
	// Ascending, with equal ids side by side: the three variants of 5 fill entries 1 to 3. The ids
	// 4 and 10 looked up below fall in a gap and past the end.
	const s32 aiIds[6] = {1, 5, 5, 5, 7, 9};
	for (s32 i = 0; i < 6; ++i)
		xSkin.m_pxSoundDefns[i].m_iAnimSoundID = aiIds[i];

	EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(4), nullptr);
	EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(10), nullptr);
	// Both generators start from the same seeds, so they stay in step only while the skin draws
	// exactly as often as the copy does. A draw wasted on the single entries 1 or 9 would shift
	// the sequence and fail the loop below.
	Kelvo_Random::s_xSharedGenerator.Seed(1234, 5678);
	Kelvo_RandomGenerator xCopy(1234, 5678);
	EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(1), &xSkin.m_pxSoundDefns[0]);
	EXPECT_EQ(xSkin.GetSoundPropertiesFromAnimSoundID(9), &xSkin.m_pxSoundDefns[5]) << "single entries draw nothing";
	int aiSeen[3] = {};
	for (int i = 0; i < 200; ++i)
	{
		const Kelvo_Hierarchy_Sound* pxSound = xSkin.GetSoundPropertiesFromAnimSoundID(5);
		// The first variant's index plus one draw below the number of variants, giving 1, 2 or 3.
		ASSERT_EQ(pxSound, &xSkin.m_pxSoundDefns[1 + xCopy.NextBelow(3)]);
		++aiSeen[pxSound - &xSkin.m_pxSoundDefns[1]];
	}
	// An even spread of 200 draws is about 67 each, and the fixed seeds make the counts the same
	// on every run.
	for (int iSeen : aiSeen)
		EXPECT_GT(iSeen, 40);
	EXPECT_EQ(Kelvo_Hierarchy_Sound::Find(nullptr, 0, 5), nullptr);
}

TEST(Kelvo_Hierarchy_AnimTest, TheMovementScaleBoneAndScale)
{
	Kelvo_Hierarchy_Skin xSkin;
	Build(xSkin, {{-1, {0, 0.1f, 0}, kxHierarchySkinIdentity, 0}, {0, {0, 0.6f, 0}, kxHierarchySkinIdentity, 1}}, false);
	struct Case
	{
		// The scale is the skin's own rest offset of the chosen bone divided by the animation's
		// length for it: 0.6 / 0.3 = 2 for bone 1, 0.1 / 0.2 = 0.5 for bone 0. A short root length
		// hands over to bone 1 only if that one is long enough, so {0.05, 0.04} stays with bone 0.
		// Lengths as tiny as 0.005 give 1 instead of 0.1 / 0.005 = 20.
		f32 m_afLengths[2];
		s32 m_iBone;
		f32 m_fScale;
	} axCases[] = {{{0.05f, 0.3f}, 1, 2.0f}, {{0.2f, 0.3f}, 0, 0.5f}, {{0.05f, 0.04f}, 0, 2.0f}, {{0.005f, 0.004f}, 0, 1.0f}};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Hierarchy_Anim xAnim;
		xAnim.NumberOfBones = 2;
		xAnim.BoneLengths = new f32[2]{rxCase.m_afLengths[0], rxCase.m_afLengths[1]};
		// Must run once the lengths are set and before the scale is read, since it picks the bone
		// that GetMovementScale divides by.
		xAnim.DetermineMovementScaleBone();
		EXPECT_EQ(xAnim.m_iBoneForMovementScale, rxCase.m_iBone) << rxCase.m_afLengths[0];
		EXPECT_NEAR(xAnim.GetMovementScale(&xSkin), rxCase.m_fScale, 1e-5f) << rxCase.m_afLengths[0];
		EXPECT_EQ(xAnim.GetMovementScale(nullptr), 1.0f);
	}
	Kelvo_Hierarchy_Anim xNoLengths;
	EXPECT_EQ(xNoLengths.GetMovementScale(&xSkin), 1.0f);
}

TEST(Kelvo_Hierarchy_AnimTest, TheBoxIsMadeOnFirstUseAndFreedByNull)
{
	Kelvo_Hierarchy_Anim xAnim;
	const Kelvo_Bounding_Box xBox(0, 2, 0, 4, 0, 4);
	xAnim.SetBB(&xBox);
	ASSERT_NE(xAnim.m_pxBB, nullptr);
	// The sides are 2, 4 and 4, so the diagonal is 6 and the radius half of it.
	EXPECT_EQ(xAnim.m_fBoundingRadius, 3.0f);
	// Null clears the radius together with the box, so no stale radius is left behind.
	xAnim.SetBB(nullptr);
	EXPECT_EQ(xAnim.m_pxBB, nullptr);
	EXPECT_EQ(xAnim.m_fBoundingRadius, 0.0f);
}
} // namespace
