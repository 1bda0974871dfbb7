// The tween store: its management, the single-value writes by the table of present or absent against
// full or partial weight, and the writes of one store into another.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_Hierarchy_Tween Tween_HierarchyTween;

const Kelvo_Quat kxHierarchyTweenIdentity(0, 0, 0, 1);

// Builds a unit quaternion for a turn about y. Dividing by 360 rather than 180 gives the half
// angle in radians, so 90 degrees becomes (0, 0.7071, 0, 0.7071).
Kelvo_Quat AboutY_HierarchyTween(f32 fDegrees)
{
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	return Kelvo_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}

// A skin of three bones whose rest pose is a quarter turn and an offset of (b + 1) along x.
class RestSkin : public Kelvo_Hierarchy_Skin
{
public:
	RestSkin()
	{
		// Fills the inherited fields directly, with no skin loaded. Bone 0 rests at x = 1 and bone
		// 2 at x = 3, so a rest position read back in a test tells which bone it came from.
		NumberOfBones = 3;
		BoneRestPose = new Kelvo_Hierarchy_Bone_RestFrame[3];
		for (int b = 0; b < 3; ++b)
			BoneRestPose[b] = {Kelvo_Vector_3(f32(b + 1), 0, 0), AboutY_HierarchyTween(90)};
		// The arguments run minimum then maximum for each axis, so MinY is -2, the value the
		// bounding box fill is checked against.
		m_xBB = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	}
};

TEST(Kelvo_Hierarchy_TweenTest, SizingClearsTheValidBitsAndANewCountEverythingElse)
{
	Tween_HierarchyTween xStore;
	xStore.SetNumberOfBones(3);
	// Sets one example of each kind of state, a valid bit, a flag and a root quantity, so the two
	// resizes below can show which of them survive.
	xStore.SetBonePositionValid(1);
	xStore.SetFlag(Tween_HierarchyTween::kuIsDelta, true);
	xStore.BlendVelocity(Kelvo_Vector_3(1, 2, 3), 1.0f);
	// Kept to show that sizing to the same count reuses the bone array rather than allocating
	// another.
	const Kelvo_Hierarchy_Bone_RestFrame* pxBones = xStore.m_pxPosition;
	xStore.SetNumberOfBones(3);
	EXPECT_FALSE(xStore.IsBonePositionValid(1));
	EXPECT_TRUE(xStore.IsDelta() && xStore.HasVelocity());
	EXPECT_EQ(xStore.m_pxPosition, pxBones);
	xStore.SetNumberOfBones(5);
	EXPECT_EQ(xStore.GetNumberOfBones(), 5u);
	EXPECT_FALSE(xStore.IsDelta() || xStore.HasVelocity());
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(0, 0, 0));
	// The cleared axis is the unit z vector and not zero, so it remains a usable direction.
	EXPECT_EQ(xStore.m_xAngularVelocityAxis, Kelvo_Vector_3(0, 0, 1));
	xStore.DeleteTweenStore();
	EXPECT_EQ(xStore.m_pxPosition, nullptr);
	EXPECT_EQ(xStore.m_uFlags, 0u);
}

// Rows: present or absent bone against full or partial weight, for each single-value bone write.
TEST(Kelvo_Hierarchy_TweenTest, BoneWritesByPresenceAndWeight)
{
	// With 90 degrees stored and -30 incoming, an add sums the weighted turn (half: 90 - 15 = 75),
	// while a blend moves along the 120 degrees between them (quarter: 90 - 30 = 60). An absent
	// bone starts from the identity and zero, so half weight gives -15 degrees and (0, 2, 0)
	// either way.
	const Kelvo_Quat xStored = AboutY_HierarchyTween(90), xIncoming = AboutY_HierarchyTween(-30);
	const Kelvo_Vector_3 xStoredPos(2, 0, 0), xIncomingPos(0, 4, 0);
	struct Case
	{
		const char* m_szWhat;
		bool m_bAdd, m_bPresent;
		f32 m_fWeight;
		Kelvo_Quat m_xQuat;
		Kelvo_Vector_3 m_xPos;
	} axCases[] = {
		{"add present full", true, true, 1.0f, AboutY_HierarchyTween(60), Kelvo_Vector_3(2, 4, 0)},
		{"add present half", true, true, 0.5f, AboutY_HierarchyTween(75), Kelvo_Vector_3(2, 2, 0)},
		{"add absent half", true, false, 0.5f, AboutY_HierarchyTween(-15), Kelvo_Vector_3(0, 2, 0)},
		{"add absent nothing", true, false, 0.0f, kxHierarchyTweenIdentity, Kelvo_Vector_3(0, 0, 0)},
		{"blend present full", false, true, 1.0f, AboutY_HierarchyTween(-30), Kelvo_Vector_3(0, 4, 0)},
		{"blend present half", false, true, 0.5f, AboutY_HierarchyTween(30), Kelvo_Vector_3(1, 2, 0)},
		{"blend present quarter", false, true, 0.25f, AboutY_HierarchyTween(60), Kelvo_Vector_3(1.5f, 1, 0)},
		{"blend absent half", false, false, 0.5f, AboutY_HierarchyTween(-15), Kelvo_Vector_3(0, 2, 0)},
		{"blend absent nothing", false, false, 0.0f, kxHierarchyTweenIdentity, Kelvo_Vector_3(0, 0, 0)},
	};
	for (const Case& rxCase : axCases)
	{
		Tween_HierarchyTween xStore;
		xStore.SetNumberOfBones(2);
		// Written even for the absent rows: their expected results hold no trace of these values,
		// which shows that the valid bit decides whether stored data counts. At weight 0 the stale
		// data is still replaced, by the identity and zero.
		xStore.m_pxPosition[1] = {xStoredPos, xStored};
		if (rxCase.m_bPresent)
			xStore.SetBonePositionValid(1);
		if (rxCase.m_bAdd)
		{
			// The rotation and the position are separate overloads, chosen by argument type.
			// Neither sets the valid bit, so the second call still sees the bone as absent in
			// those rows.
			xStore.AddBoneData(1, xIncoming, rxCase.m_fWeight);
			xStore.AddBoneData(1, xIncomingPos, rxCase.m_fWeight);
		}
		else
		{
			xStore.BlendBoneData(1, xIncoming, rxCase.m_fWeight);
			xStore.BlendBoneData(1, xIncomingPos, rxCase.m_fWeight);
		}
		EXPECT_TRUE(Test_Near(xStore.m_pxPosition[1].Quat, rxCase.m_xQuat)) << rxCase.m_szWhat;
		EXPECT_TRUE(Test_Near(xStore.m_pxPosition[1].Position, rxCase.m_xPos)) << rxCase.m_szWhat;
		EXPECT_EQ(xStore.IsBonePositionValid(1), rxCase.m_bPresent) << "the caller sets the bit";
	}
}

TEST(Kelvo_Hierarchy_TweenTest, TheRotationHelpersSigns)
{
	Tween_HierarchyTween xStore;
	xStore.SetNumberOfBones(1);
	// Full weight onto a valid bone copies the quaternion as it is, negative w and all.
	const Kelvo_Quat xOdd(0.1f, -0.2f, 0.3f, -0.9273618f);
	xStore.m_pxPosition[0].Quat = kxHierarchyTweenIdentity;
	xStore.SetBonePositionValid(0);
	// Compared exactly below, so neither a sign change nor a renormalisation may touch the
	// quaternion on this path.
	xStore.BlendBoneData(0, xOdd, 1.0f);
	EXPECT_EQ(xStore.m_pxPosition[0].Quat, xOdd);
	// q towards -q is q; a dot product of exactly 0 negates the target.
	xStore.m_pxPosition[0].Quat = AboutY_HierarchyTween(90);
	// The two quaternions describe the same rotation but their dot product is -1. Without negating
	// the target, the halfway sum would cancel to zero and leave nothing to normalise.
	xStore.BlendBoneData(0, -AboutY_HierarchyTween(90), 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Quat, AboutY_HierarchyTween(90)));
	xStore.m_pxPosition[0].Quat = kxHierarchyTweenIdentity;
	// The identity and a half turn about z have a dot product of 0. The target becomes (0, 0, -1,
	// 0), so the halfway result is -90 degrees about z rather than +90.
	xStore.BlendBoneData(0, Kelvo_Quat(0, 0, 1, 0), 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Quat, Kelvo_Quat(0, 0, -0.70710678f, 0.70710678f)));
	// On an absent bone: the identity blend, the incoming quaternion negated when its w is below 0,
	// but not when it is exactly 0.
	xStore.SetNumberOfBones(1);
	// Sizing to the same count has just cleared the valid bit, so full weight now goes through the
	// identity blend and yields the negated quaternion, unlike the exact copy above.
	xStore.BlendBoneData(0, xOdd, 1.0f);
	EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Quat, -xOdd));
	// The bone is still absent, as the blend before it set no bit. With w exactly 0 the sign is
	// kept, and half weight gives +90 degrees about z.
	xStore.AddBoneData(0, Kelvo_Quat(0, 0, 1, 0), 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Quat, Kelvo_Quat(0, 0, 0.70710678f, 0.70710678f)));
}

TEST(Kelvo_Hierarchy_TweenTest, RootQuantitiesByPresenceAndWeight)
{
	Tween_HierarchyTween xStore;
	// Fading a quantity that is not there returns false and leaves its flag clear.
	EXPECT_FALSE(xStore.BlendEmptyVelocity(1.0f));
	EXPECT_FALSE(xStore.BlendEmptyAngularVelocity(1.0f));
	EXPECT_FALSE(xStore.BlendEmptyMovementOffset(1.0f));
	EXPECT_FALSE(xStore.HasVelocity());
	// The steps from here build on one another, so changing one alters the later expected values.
	// The first add scales the incoming velocity, 0.5 * (2, 0, 0), and sets the flag.
	xStore.AddVelocity(Kelvo_Vector_3(2, 0, 0), 0.5f);
	EXPECT_TRUE(xStore.HasVelocity());
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(1, 0, 0));
	xStore.AddVelocity(Kelvo_Vector_3(0, 4, 0), 0.25f);
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(1, 1, 0));
	xStore.BlendVelocity(Kelvo_Vector_3(3, 3, 0), 0.5f);
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(2, 2, 0));
	// Blending towards nothing scales by one minus the weight: (2, 2, 0) at 0.5 becomes (1, 1, 0),
	// and at 1.0 it becomes zero.
	EXPECT_TRUE(xStore.BlendEmptyVelocity(0.5f));
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(1, 1, 0));
	EXPECT_TRUE(xStore.BlendEmptyVelocity(1.0f));
	EXPECT_EQ(xStore.m_xVelocity, Kelvo_Vector_3(0, 0, 0));
	EXPECT_TRUE(xStore.HasVelocity()) << "the flag stays";

	// Angular velocity: the axes sum (and renormalise) while the angle is replaced or blended.
	xStore.AddAngularVelocity(Kelvo_Vector_3(0, 2, 0), 4.0f, 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_xAngularVelocityAxis, Kelvo_Vector_3(0, 1, 0)));
	EXPECT_EQ(xStore.m_fAngularVelocityAngle, 2.0f);
	// The weighted angle 6 * 1 replaces the old 2 instead of adding up to 8, while the axes (0, 1,
	// 0) and (1, 0, 0) sum to a diagonal that is scaled back to unit length.
	xStore.AddAngularVelocity(Kelvo_Vector_3(1, 0, 0), 6.0f, 1.0f);
	EXPECT_TRUE(Test_Near(xStore.m_xAngularVelocityAxis, Kelvo_Vector_3(0.70710678f, 0.70710678f, 0)));
	EXPECT_EQ(xStore.m_fAngularVelocityAngle, 6.0f);
	// Halfway between the axes is (0.354, 0.354, 0.5), which normalises to (0.5, 0.5, 0.707). The
	// angle goes halfway from 6 to 2, giving 4, and the fade below keeps three quarters of it.
	xStore.BlendAngularVelocity(Kelvo_Vector_3(0, 0, 1), 2.0f, 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_xAngularVelocityAxis, Kelvo_Vector_3(0.5f, 0.5f, 0.70710678f)));
	EXPECT_EQ(xStore.m_fAngularVelocityAngle, 4.0f);
	EXPECT_TRUE(xStore.BlendEmptyAngularVelocity(0.25f));
	EXPECT_EQ(xStore.m_fAngularVelocityAngle, 3.0f);

	xStore.AddMovementOffset(Kelvo_Vector_3(2, 0, 0), AboutY_HierarchyTween(90), 0.5f);
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(1, 0, 0)));
	xStore.AddMovementOffset(Kelvo_Vector_3(2, 0, 0), AboutY_HierarchyTween(90), 1.0f);
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(3, 0, 0)));
	// The turn left by the first, half-weight add, worked out as a normalised linear blend from
	// the identity to 90 degrees: 0.785398 is the half angle in radians and 57.29578 converts back
	// to degrees. It comes to 45, so the total is 135, and the half fade leaves 67.5.
	const f32 fHalfBlend = 2.0f * std::atan2(0.5f * std::sin(0.785398f), 0.5f + 0.5f * std::cos(0.785398f)) * 57.29578f;
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetQuat, AboutY_HierarchyTween(90 + fHalfBlend)));
	EXPECT_TRUE(xStore.BlendEmptyMovementOffset(0.5f));
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(1.5f, 0, 0)));
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetQuat, AboutY_HierarchyTween((90 + fHalfBlend) / 2)));
	xStore.ResetVelocityFlags();
	EXPECT_FALSE(xStore.HasVelocity() || xStore.HasAngularVelocity() || xStore.HasMovementOffset());
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(1.5f, 0, 0))) << "the values stay";
}

TEST(Kelvo_Hierarchy_TweenTest, RestPoseFillsAndTheDeltaStartingPoint)
{
	const RestSkin xSkin;
	Tween_HierarchyTween xStore;
	xStore.SetNumberOfBones(3);
	// An ordinary store takes a missing bone from the skin's rest pose. Once the delta flag is
	// set, the same call starts the bone at zero and the identity, which change nothing when
	// added.
	xStore.EnsureBonePositionValid(0, xSkin);
	EXPECT_EQ(xStore.m_pxPosition[0].Position, Kelvo_Vector_3(1, 0, 0));
	xStore.SetFlag(Tween_HierarchyTween::kuIsDelta, true);
	xStore.EnsureBonePositionValid(1, xSkin);
	EXPECT_EQ(xStore.m_pxPosition[1].Position, Kelvo_Vector_3(0, 0, 0));
	EXPECT_EQ(xStore.m_pxPosition[1].Quat, kxHierarchyTweenIdentity);
	// A marker that matches no rest position, so an overwrite of this valid bone by the fill below
	// would show.
	xStore.m_pxPosition[0].Position = Kelvo_Vector_3(9, 9, 9);
	xStore.FillBoneDataWithRestPose(2, 1, xSkin);
	EXPECT_FALSE(xStore.IsBonePositionValid(2)) << "the first bone above the last";
	// Both ends of the range are included. Bones 0 and 1 are already valid, so bone 2 is the one
	// filled, and unlike the ensure call this fill ignores the delta flag.
	xStore.FillBoneDataWithRestPose(0, 2, xSkin);
	EXPECT_EQ(xStore.m_pxPosition[0].Position, Kelvo_Vector_3(9, 9, 9)) << "valid bones stay";
	EXPECT_EQ(xStore.m_pxPosition[2].Position, Kelvo_Vector_3(3, 0, 0)) << "the rest pose, delta or not";

	Tween_HierarchyTween xFresh;
	xFresh.SetNumberOfBones(3);
	// Besides taking the skin's box, this makes bone 0 valid with its rest pose.
	xFresh.FillBoundingBoxWithRestPose(xSkin);
	EXPECT_EQ(xFresh.m_xBoundingBox.MinY, -2.0f);
	EXPECT_TRUE(xFresh.IsBonePositionValid(0));
	EXPECT_EQ(xFresh.m_pxPosition[0].Position, Kelvo_Vector_3(1, 0, 0));
}

// One store into another: no full-weight shortcut, a bone the destination lacks copied unweighted,
// the box carried with bone 0, and root quantities the source lacks decaying in the destination.
TEST(Kelvo_Hierarchy_TweenTest, StoreIntoStore)
{
	Tween_HierarchyTween xSource, xInto;
	xSource.SetNumberOfBones(3);
	xInto.SetNumberOfBones(3);
	for (u32 b = 0; b < 3; ++b)
	{
		xSource.m_pxPosition[b] = {Kelvo_Vector_3(4, 0, 0), AboutY_HierarchyTween(90)};
		xSource.SetBonePositionValid(b);
	}
	xSource.m_xBoundingBox = Kelvo_Bounding_Box(0, 4, 0, 4, 0, 4);
	// The destination holds bones 0 and 1 but lacks bone 2, so the range 1 to 2 below covers both
	// the weighted and the copied case.
	xInto.m_pxPosition[1] = {Kelvo_Vector_3(0, 4, 0), AboutY_HierarchyTween(0)};
	xInto.SetBonePositionValid(1);
	xInto.m_pxPosition[0] = {Kelvo_Vector_3(0, 0, 0), AboutY_HierarchyTween(0)};
	xInto.SetBonePositionValid(0);
	xInto.m_xBoundingBox = Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0);

	// The object called is the source and the last argument the destination. Bone 1 becomes (0, 4,
	// 0) + 0.25 * (4, 0, 0); bone 2 arrives whole and, unlike with the single-value writes, its
	// valid bit is set.
	xSource.AddBoneData(1, 2, 0.25f, xInto);
	EXPECT_TRUE(Test_Near(xInto.m_pxPosition[1].Position, Kelvo_Vector_3(1, 4, 0)));
	// The weighted add scales the source turn by a normalised linear blend, about 21.6 degrees at
	// a quarter weight, whereas the blend of bone 0 below expects an even 22.5.
	const f32 fQuarterBlend = 2.0f * std::atan2(0.25f * std::sin(0.785398f), 0.75f + 0.25f * std::cos(0.785398f)) * 57.29578f;
	EXPECT_TRUE(Test_Near(xInto.m_pxPosition[1].Quat, AboutY_HierarchyTween(fQuarterBlend)));
	EXPECT_TRUE(Test_Near(xInto.m_pxPosition[2].Position, Kelvo_Vector_3(4, 0, 0))) << "a missing bone copied whole";
	EXPECT_TRUE(xInto.IsBonePositionValid(2));

	xSource.BlendBoundingBox(0.25f, xInto);
	EXPECT_EQ(xInto.m_xBoundingBox.MaxX, 1.0f);
	EXPECT_TRUE(Test_Near(xInto.m_pxPosition[0].Quat, AboutY_HierarchyTween(22.5f)));
	xSource.BlendBoneData(1, 1, 1.0f, xInto);
	EXPECT_TRUE(Test_Near(xInto.m_pxPosition[1].Position, Kelvo_Vector_3(4, 0, 0)));

	// Root quantities: the source's velocity blended in; then the source without it lets it decay.
	xSource.BlendVelocity(Kelvo_Vector_3(8, 0, 0), 1.0f);
	// The destination has no velocity yet, so it receives half of the source's (8, 0, 0).
	xSource.BlendVelocity(0.5f, xInto);
	EXPECT_EQ(xInto.m_xVelocity, Kelvo_Vector_3(4, 0, 0));
	// Clears the flag but leaves the value 8 in the source. The blend that follows goes by the
	// flag and scales the destination from 4 to 3 instead of pulling it towards 8.
	xSource.ResetVelocityFlags();
	xSource.BlendVelocity(0.25f, xInto);
	EXPECT_EQ(xInto.m_xVelocity, Kelvo_Vector_3(3, 0, 0));
	xSource.AddVelocity(0.25f, xInto);
	EXPECT_EQ(xInto.m_xVelocity, Kelvo_Vector_3(3, 0, 0)) << "adding nothing changes nothing";

	// Copy takes everything but the validity words.
	Tween_HierarchyTween xCopy;
	// The copy is sized to match its source before Copy is called. Since the valid bits stay clear
	// afterwards, the copied bones still count as absent until the caller sets them.
	xCopy.SetNumberOfBones(3);
	xCopy.Copy(&xInto);
	EXPECT_FALSE(xCopy.IsBonePositionValid(1));
	EXPECT_EQ(xCopy.m_pxPosition[2].Position, Kelvo_Vector_3(4, 0, 0));
	EXPECT_EQ(xCopy.m_xVelocity, Kelvo_Vector_3(3, 0, 0));
}
} // namespace
