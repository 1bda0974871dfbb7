// The placement test: world faces by their polygon flags, and the static and moving bodies when asked.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
// Asks CanPlaceObjectAt whether a cube of side 1 fits at a point, first against the faces of one
// floor and then against bodies. CanPlace fixes the shape and an unturned orientation, leaving the
// position, the two face masks, the handle to leave out and the two body switches to vary. The +Y
// axis points down, so a negative y is above the floor.
typedef Kelvo_Vector_3 V3;

class Kelvo_Physics_System_Queries : public Test_PhysicsWorld
{
protected:
	void SetUp() override
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddFloor(-10, 10, -10, 10, 0.0f, 0x0020);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
		m_xIdentity.Identity();
	}
	// iHandle names a body the test passes over; -1 names none.
	bool CanPlace(const V3& xPosition, u16 usIgnore, int iHandle, u16 usTestFor, bool bStatics, bool bMoving) const
	{
		return Kelvo_Physics_System::CanPlaceObjectAt(xPosition, m_xIdentity, m_xCube, usIgnore, iHandle, usTestFor,
													  bStatics, bMoving);
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	Kelvo_Matrix_3x3 m_xIdentity;
};

TEST_F(Kelvo_Physics_System_Queries, ObjectsCannotBePlacedIntoTheFacesTheyTestFor)
{
	// The cube's lowest face is at y + 0.5: -0.51 leaves a gap of 0.01, while -0.4 sinks it 0.1
	// deep. The floor's flag is 0x0020, which the mask 0x0060 contains and 0x0040 does not.
	const struct
	{
		const char* m_szName;
		f32 m_fY;
		u16 m_usIgnore, m_usTestFor;
		bool m_bCanPlace;
	} axCases[] = {
		{"clear of the floor", -0.51f, 0, 0xFFFF, true},
		{"into the floor", -0.4f, 0, 0xFFFF, false},
		{"into a floor whose flags are ignored", -0.4f, 0x0020, 0xFFFF, true},
		{"into a floor not tested for", -0.4f, 0, 0x0040, true},
		{"into a floor tested for", -0.4f, 0, 0x0060, false},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(CanPlace(V3(0, c.m_fY, 0), c.m_usIgnore, -1, c.m_usTestFor, false, false), c.m_bCanPlace) << c.m_szName;
}

TEST_F(Kelvo_Physics_System_Queries, BodiesCountOnlyWhenConsidered)
{
	Kelvo_Physics_Object* pxStatic = MakeObject(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3(0, -2, 0));
	Kelvo_Physics_Object* pxExternal = MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3(4, -2, 0));
	RunSteps(1);
	// The cube overlaps the static one by 0.5 in x and in y but stays 2 above the floor, so only a
	// body can refuse it.
	EXPECT_TRUE(CanPlace(V3(0.5f, -2.5f, 0), 0, -1, 0xFFFF, false, false)) << "world faces only";
	EXPECT_FALSE(CanPlace(V3(0.5f, -2.5f, 0), 0, -1, 0xFFFF, true, false));
	EXPECT_TRUE(CanPlace(V3(0.5f, -2.5f, 0), 0, pxStatic->m_iRigidBodyHandle, 0xFFFF, true, false));
	// The external body counts as a moving one, so the switch for statics does not bring it in.
	EXPECT_TRUE(CanPlace(V3(4.5f, -2.5f, 0), 0, -1, 0xFFFF, true, false));
	EXPECT_FALSE(CanPlace(V3(4.5f, -2.5f, 0), 0, -1, 0xFFFF, false, true));
	EXPECT_TRUE(CanPlace(V3(4.5f, -2.5f, 0), 0, pxExternal->m_iRigidBodyHandle, 0xFFFF, false, true));
}
} // namespace
