// Moving bodies from outside the simulation: teleports, swept placements and turns, and the
// velocity and gravity accessors.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
// Places bodies by TeleportTo, SetPosition and SetOrientation, and checks what each does to the
// previous pose, the bounding box, the contacts and the sleep state. A teleport makes the previous
// pose equal to the new one, while SetPosition keeps the old pose as the start of a path.
// GiveContacts first plants the contact state, and HasContacts or HasNoContacts then tells whether
// the placement kept or dropped it. The last tests cover point velocities, impulses, ZeroMomentum
// and gravity settings. The pairing list and its count are static, shared by all bodies.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Placement : public Test_RigidBodies
{
protected:
	// Gives the body a cluster, a cached face and a pairing with a sleeping partner.
	void GiveContacts(Body* px)
	{
		px->m_xContactClusterList.m_pxClusterHead = Kelvo_Physics_ContactCluster::Create();
		px->m_xEnvironmentCache.AddFaceToCache(5, Kelvo_Physics_Tri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)));
		// Kept in the fixture, since whether this partner still sleeps shows whether the pairing
		// was removed.
		m_pxPartner = MakeBareBody(TEST_BODY_DYNAMIC);
		Kelvo_Physics_Pairing& rxPairing = Kelvo_Physics_Pairing::s_xPairingsList.Add(1)->m_xData;
		rxPairing.m_pxInstanceA = px;
		rxPairing.m_pxInstanceB = m_pxPartner;
		// The count is held apart from the list, so it is set by hand to match the one pairing
		// added.
		Kelvo_Physics_Pairing::s_uNumberOfActivePairings = 1;
	}
	static bool HasContacts(const Body* px)
	{
		return px->m_xContactClusterList.m_pxClusterHead && px->m_xEnvironmentCache.GetFaceList() &&
			   Kelvo_Physics_Pairing::s_xPairingsList.GetHead();
	}
	// Not the negation of HasContacts: if only some of the contact state were dropped, both would
	// return false. The pairing count must be back at zero as well as the list empty.
	static bool HasNoContacts(const Body* px)
	{
		return !px->m_xContactClusterList.m_pxClusterHead && !px->m_xEnvironmentCache.GetFaceList() &&
			   !Kelvo_Physics_Pairing::s_xPairingsList.GetHead() &&
			   Kelvo_Physics_Pairing::s_uNumberOfActivePairings == 0;
	}
	static Kelvo_Bounding_Box CornerBox(const V* pxCorners)
	{
		Kelvo_Bounding_Box xBox;
		// Must come before the corners are added, so that they alone shape the box.
		xBox.Reset();
		for (u32 i = 0; i < 8; ++i)
			xBox.Set(pxCorners[i].ToVector3());
		return xBox;
	}

	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	Body* m_pxPartner = nullptr;
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, TeleportingToWhereTheBodyIsKeepsItsContacts)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(1, -2, 3));
	GiveContacts(px);
	px->TeleportTo(V(1, -2, 3));
	EXPECT_TRUE(HasContacts(px));
	// No pairing was removed, so nothing woke the partner.
	EXPECT_TRUE(m_pxPartner->m_bAsleep);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, TeleportingElsewhereDropsContactsAndPairingsWithNoImpliedMotion)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(1, -2, 3));
	GiveContacts(px);
	px->TeleportTo(V(4, -2, 3));
	EXPECT_TRUE(HasNoContacts(px));
	EXPECT_FALSE(m_pxPartner->m_bAsleep) << "the removed pairing wakes both its bodies";
	EXPECT_FALSE(px->m_bAsleep);
	EXPECT_EQ(px->m_xCentreOfMass, V(4, -2, 3));
	// With both centres equal, their difference reads as no motion, although the body jumped 3
	// along X.
	EXPECT_EQ(px->m_xPreviousCentreOfMass, px->m_xCentreOfMass);
	EXPECT_TRUE(px->m_bPrevPositionValid);
	for (u32 i = 0; i < 8; ++i)
		EXPECT_EQ(px->m_pxObjectVertexPrevPosition[i], px->m_pxObjectVertexPosition[i]);
	// A box swept over the jump would run from x = 0.5 to 4.5; this one starts at 3.5.
	EXPECT_TRUE(Test_Near(px->m_xBoundingBox, Kelvo_Bounding_Box(3.5f, 4.5f, -2.5f, -1.5f, 2.5f, 3.5f)))
		<< "only the new pose";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, ASweptPlacementOfAnExternalBodyKeepsItsPathAndContactsAndWakesIt)
{
	Body* px = MakeBody(TEST_BODY_EXTERNAL, m_xCube, V(0, -2, 0));
	GiveContacts(px);
	px->SetPosition(V(0, -2.25f, 0));
	EXPECT_TRUE(HasContacts(px));
	EXPECT_FALSE(px->m_bAsleep);
	EXPECT_EQ(px->m_xPreviousCentreOfMass, V(0, -2, 0));
	EXPECT_EQ(px->m_xCentreOfMass, V(0, -2.25f, 0));
	// The old pose spans y from -2.5 to -1.5 and the new one -2.75 to -1.75; the box takes the
	// lowest and the highest of the two.
	EXPECT_TRUE(Test_Near(px->m_xBoundingBox, Kelvo_Bounding_Box(-0.5f, 0.5f, -2.75f, -1.5f, -0.5f, 0.5f)))
		<< "the old and the new pose";
	// The previous corners still describe the old pose, so each corner has a path of its own to
	// the new one.
	EXPECT_TRUE(Test_Near(CornerBox(px->m_pxObjectVertexPrevPosition),
						  Kelvo_Bounding_Box(-0.5f, 0.5f, -2.5f, -1.5f, -0.5f, 0.5f)));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, ASweptPlacementOfAnyOtherBodyDropsItsContactsButKeepsItsPath)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -2, 0));
	GiveContacts(px);
	px->m_xLinearVelocity = V(0.1f, 0, 0);
	px->SetPosition(V(0, -3, 0));
	EXPECT_TRUE(HasNoContacts(px));
	EXPECT_EQ(px->m_xPreviousCentreOfMass, V(0, -2, 0));
	EXPECT_EQ(px->m_xLinearVelocity, V(0.1f, 0, 0)) << "velocities are not touched";

	Body* pxStatic = MakeBody(TEST_BODY_STATIC, m_xCube, V(0, -2, 0));
	// Cleared after the body is made, so that only the SetPosition below can account for the flag.
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	pxStatic->SetPosition(V(0, -1, 0));
	EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, TurningABodyTurnsItsBoxAboutItsReferencePoint)
{
	const Kelvo_Collision_Box xOffsetBox(0, 2, -0.5f, 0.5f, -0.5f, 0.5f); // centre 1 along X
	Body* px = MakeBody(TEST_BODY_EXTERNAL, xOffsetBox, V(5, 0, 0));
	px->m_bAsleep = true;
	px->SetPosition(V(5, -1, 0)); // previous centre of mass 1 below the current one
	// SetPosition wakes an external body, so it is put to sleep again; otherwise the check after
	// the turn would hold even if SetOrientation woke nothing.
	px->m_bAsleep = true;
	px->SetOrientation(Test_TurnAboutZ(1.5707964f));
	EXPECT_FALSE(px->m_bAsleep) << "an external body is woken";
	EXPECT_TRUE(Test_Near(px->m_xInstancePosition, V(5, -1, 0)));
	// The centre lies at (1, 0, 0) from the reference point. A quarter turn about Z takes that
	// offset to (0, 1, 0), so the centre goes from (6, -1, 0) to (5, -1, 0) + (0, 1, 0) = (5, 0,
	// 0).
	EXPECT_TRUE(Test_Near(px->m_xCentreOfMass, V(5, 0, 0))) << "the centre swings about the reference point";
	EXPECT_TRUE(Test_Near(px->m_xPreviousCentreOfMass, V(5, 1, 0))) << "the previous centre keeps its offset";
	// Unlike the previous centre, the previous corners are brought to the new pose, so the turn
	// leaves no corner path.
	for (u32 i = 0; i < 8; ++i)
		EXPECT_EQ(px->m_pxObjectVertexPrevPosition[i], px->m_pxObjectVertexPosition[i]);

	Body* pxCentred = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(2, 2, 2));
	pxCentred->m_xAngularVelocity = V(0, 0.1f, 0);
	pxCentred->SetOrientation(Test_TurnAboutX(0.7f));
	// Here the reference point is the centre of the box, so a turn leaves the centre where it was.
	EXPECT_TRUE(Test_Near(pxCentred->m_xCentreOfMass, V(2, 2, 2)));
	EXPECT_EQ(pxCentred->m_xAngularVelocity, V(0, 0.1f, 0));
	// Corner 7 is the one at +0.5 on all three axes; it is turned about the centre and then moved
	// out to it.
	EXPECT_TRUE(
		Test_Near(pxCentred->m_pxObjectVertexPosition[7], V(0.5f, 0.5f, 0.5f) * Test_TurnAboutX(0.7f) + V(2, 2, 2)));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, VelocitiesOfPointsAndImpulsesFollowTheBodysMassAndInertia)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, 0, 0));
	px->SetVelocitiesOfBody(V(0.1f, 0, 0), V(0, 0, 0.2f));
	V xLinear, xAngular;
	px->GetVelocitiesOfBody(xLinear, xAngular);
	EXPECT_EQ(xLinear, V(0.1f, 0, 0));
	EXPECT_EQ(xAngular, V(0, 0, 0.2f));
	EXPECT_EQ(px->CalculateVelocityOfPointOnBody(px->m_xCentreOfMass), V(0.1f, 0, 0));
	// Linear velocity plus spin x offset: (0, 0, 0.2) x (1, 0, 0) adds (0, 0.2, 0).
	EXPECT_TRUE(Test_Near(px->CalculateVelocityOfPointOnBody(V(1, 0, 0)), V(0.1f, 0.2f, 0)));

	// An impulse adds to the velocities, so those set above are cleared first.
	px->ZeroMomentum();
	// The position is relative to the centre of mass. With mass 1 the unit impulse gives a linear
	// velocity of 1.
	px->ApplyImpulseAtRelativePosition(V(0.5f, 0, 0), V(0, 1, 0));
	EXPECT_TRUE(Test_Near(px->m_xLinearVelocity, V(0, 1, 0)));
	EXPECT_TRUE(Test_Near(px->m_xAngularVelocity, V(0, 0, 3))) << "6 x (0.5 x 1) about Z";

	Body* pxStatic = MakeBody(TEST_BODY_STATIC, m_xCube, V(3, 0, 0));
	// The same impulse that moved and spun the dynamic cube must leave a static body at rest.
	pxStatic->ApplyImpulseAtRelativePosition(V(0.5f, 0, 0), V(0, 1, 0));
	EXPECT_EQ(pxStatic->m_xLinearVelocity, V(0, 0, 0));
	EXPECT_EQ(pxStatic->m_xAngularVelocity, V(0, 0, 0));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, ZeroMomentumAlsoStopsAnActorsFall)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	px->m_bActor = true;
	// An actor's fall is held here, apart from the linear velocity; left uncleared, it would carry
	// on after a stop.
	px->m_xJumpVelocity = V(0, 4, 0);
	px->SetVelocitiesOfBody(V(1, 0, 0), V(0, 1, 0));
	px->ZeroMomentum();
	EXPECT_EQ(px->m_xJumpVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xLinearVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xAngularVelocity, V(0, 0, 0));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Placement, TheGravityDirectionIsTheBodysOwnOnceItUsesOne)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	px->m_xOwnGravityDirection = V(1, 0, 0);
	// Setting an own direction has no effect until the flag below is set; until then gravity
	// points along +Y, which is down.
	EXPECT_EQ(px->GetGravityDirection(), V(0, 1, 0));
	px->m_bUseOwnGravityDirection = true;
	EXPECT_EQ(px->GetGravityDirection(), V(1, 0, 0));
	// Compares addresses: the accessor hands out the member itself, not a copy.
	EXPECT_EQ(&px->GetOwnGravityDirection(), &px->m_xOwnGravityDirection);
	// A negative scale is kept as given, neither clamped nor made positive.
	px->SetGravityScale(-2.0f);
	EXPECT_EQ(px->GetGravityScale(), -2.0f);
}
} // namespace
