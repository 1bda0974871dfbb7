// The camera level loads as a static world without a load-log line, and rays meet it where its
// description puts things: the floor, the wall between the rooms, the open doorway, the ramp. Its
// visible world holds the same faces, each in one of the two rooms.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Tests/Support/Test_PhysicsWorld.h"
#include "Tools/Lib/Tool_CameraLevel.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;

class Tool_CameraLevel_Test : public Test_PhysicsWorld
{
protected:
	static f32 Ray(const V& xFrom, const V& xDirection)
	{
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(xFrom, xDirection, 999, 100.0f);
		return Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_fDistanceToIntersection;
	}
};

TEST_F(Tool_CameraLevel_Test, RaysMeetTheDescribedWorld)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Tool_CameraLevel::Write(xWorld);
	ASSERT_TRUE(m_xWorld.Load(xWorld));
	EXPECT_EQ("", m_xWorld.LoadLog());
	const V kxDown(0, 1, 0), kxNorth(0, 0, 1);
	struct Case
	{
		V xFrom, xDirection;
		f32 fDistance;
	};
	const Case axCases[] = {
		{V(0, -1, 5), kxDown, 1.0f},		// the floor of room A
		{V(0, -1, 24), kxDown, 1.0f},	// of room B
		{V(4, -3, 24), kxDown, 2.0f},	// the ramp, 1 m up at z = 24
		{V(4, -3, 30), kxDown, 1.0f},	// the platform, 2 m up
		{V(-5, -1, 2), kxNorth, 7.8f},	// the free-standing wall at z = 9.8
		{V(-6, -1, 12), kxNorth, 3.8f}, // the wall between the rooms at z = 15.8
		{V(0, -1, 12), kxNorth, 20.0f}, // through the doorway to the far wall
		{V(0, -3.5f, 12), kxNorth, 20.0f},
		{V(0, -1, 5), V(1, 0, 0), 8.0f},
	};
	for (const Case& rxCase : axCases)
		EXPECT_NEAR(rxCase.fDistance, Ray(rxCase.xFrom, rxCase.xDirection), 1e-3f)
			<< rxCase.xFrom.x << " " << rxCase.xFrom.y << " " << rxCase.xFrom.z;
}

TEST_F(Tool_CameraLevel_Test, VisibleWorldHoldsTheSameFacesInItsRooms)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Tool_VisibleWorldWriter xVisible;
	Tool_CameraLevel::Write(xWorld, xVisible);
	size_t uStaticFaces = 0;
	for (const Tool_PhysicsEnvironmentWriter::Sector& rxSector : xWorld.m_axSectors)
		uStaticFaces += rxSector.m_axFaces.size();
	EXPECT_EQ(uStaticFaces, xVisible.m_axFaces.size());
	ASSERT_EQ(2u, xVisible.m_axRooms.size());
	int aiFaces[2] = {0, 0};
	for (const Tool_VisibleWorldWriter::Face& rxFace : xVisible.m_axFaces)
	{
		const int iRoom = xVisible.RoomOf(rxFace);
		ASSERT_GE(iRoom, 0);
		++aiFaces[iRoom];
	}
	EXPECT_GT(aiFaces[0], 0);
	EXPECT_GT(aiFaces[1], 0);
}
} // namespace
