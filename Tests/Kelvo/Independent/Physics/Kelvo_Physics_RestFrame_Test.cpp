// Rest frames carry what rests on a moving body by the body's last motion, one step late; and the
// vehicle registry that the world step updates.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Vehicle.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

// The fixture has the same name as the class it tests and hides it inside the TEST_F bodies, so
// the tests write ::Kelvo_Physics_RestFrame for the real one.
class Kelvo_Physics_RestFrame : public Test_RigidBodies
{
protected:
	// Sizes are half extents and up is negative Y: a cube resting on a platform at the origin has
	// its centre at -(0.25 + 0.5) = -0.75.
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	const Kelvo_Collision_Box m_xPlatform = Box(2.0f, 0.25f, 2.0f);
};

TEST_F(Kelvo_Physics_RestFrame, ABodyOnARisingLiftRisesWithItOneStepLate)
{
	Body* pxLift = MakeBody(TEST_BODY_EXTERNAL, m_xPlatform, V(0, 0, 0));
	pxLift->SetUseAsRestFrame(true);
	ASSERT_TRUE(pxLift->HasOwnRestFrame());
	Body* pxBox = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.5f, -0.75f, 0));
	pxBox->WakeUp();
	pxBox->m_fDrag = 1.0f;
	const f32 fRise = 0.1f;
	// Step 0 puts the lift at -0.1 and makes no link. Step 1 records that move, but the box is
	// linked only at its end. Step 2 records -0.1 to -0.2 and is the first to carry the box, by
	// 0.1.
	for (int iStep = 0; iStep < 6; ++iStep)
	{
		// The world step's order: frames record, the body moves (carried and unlinked), the lift is
		// placed by its owner, and the contact phase links the body again.
		::Kelvo_Physics_RestFrame::UpdateAll();
		const f32 fBefore = pxBox->m_xCentreOfMass.m_fY;
		pxBox->MoveBase();
		EXPECT_EQ(pxBox->m_pxRestFrame, nullptr) << "unlinked once carried";
		EXPECT_NEAR(fBefore - pxBox->m_xCentreOfMass.m_fY, iStep < 2 ? 0.0f : fRise, 1e-5f) << "step " << iStep;
		// Comes after this step's UpdateAll, so the move is recorded only in the next step; that
		// is the one-step lag.
		pxLift->SetPosition(pxLift->m_xInstancePosition - V(0, fRise, 0));
		// MoveBase dropped the link, so it has to be made again in each step or the box would be
		// left behind.
		if (iStep > 0)
			pxBox->LinkToRestFrame(pxLift->m_pxRestFrame);
	}
}

TEST_F(Kelvo_Physics_RestFrame, ATurningParentTurnsItsRiderAboutItsOwnCentre)
{
	Body* pxParent = MakeBody(TEST_BODY_EXTERNAL, m_xPlatform, V(1, 0, 1));
	pxParent->SetUseAsRestFrame(true);
	Body* pxRider = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(2, -0.75f, 1));
	pxRider->LinkToRestFrame(pxParent->m_pxRestFrame);
	const Kelvo_AMatrix3x3 xTurn(V(0, 0, -1), V(0, 1, 0), V(1, 0, 0)); // a quarter turn about Y
	pxParent->SetOrientation(xTurn);
	::Kelvo_Physics_RestFrame::UpdateAll();
	pxRider->MoveWithRestFrame();
	// The rider is (1, -0.75, 0) from the parent's centre. The turn takes X to -Z, giving (0,
	// -0.75, -1), and adding the centre (1, 0, 1) gives (1, -0.75, 0).
	EXPECT_TRUE(Test_Near(pxRider->m_xCentreOfMass, V(1, -0.75f, 0)));
	EXPECT_TRUE(Test_Near(pxRider->m_xInstanceOrientation, xTurn));
	EXPECT_EQ(pxParent->m_pxRestFrame->m_uReferenceCount, 0u);
}

TEST_F(Kelvo_Physics_RestFrame, AFrameGivenUpKeepsItsLastMotionUntilItsRidersLeave)
{
	Body* pxParent = MakeBody(TEST_BODY_EXTERNAL, m_xPlatform, V(0, 0, 0));
	pxParent->SetUseAsRestFrame(true);
	::Kelvo_Physics_RestFrame* pxFrame = pxParent->m_pxRestFrame;
	pxParent->SetPosition(V(0, -1, 0));
	::Kelvo_Physics_RestFrame::UpdateAll();
	EXPECT_EQ(pxFrame->m_xLastPosition, V(0, 0, 0)) << "the first motion: since the frame was made";
	EXPECT_EQ(pxFrame->m_xPosition, V(0, -1, 0));
	Body* pxA = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -2, 0));
	Body* pxB = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(1, -2, 0));
	pxA->LinkToRestFrame(pxFrame);
	pxA->LinkToRestFrame(pxFrame);
	pxB->LinkToRestFrame(pxFrame);
	EXPECT_EQ(pxFrame->m_uReferenceCount, 2u) << "linking twice to one frame counts once";

	// This clears the parent's pointer, but the two riders keep the frame in the list, so from
	// here on it is reached through pxFrame.
	pxParent->SetUseAsRestFrame(false);
	EXPECT_FALSE(pxParent->HasOwnRestFrame());
	EXPECT_EQ(pxParent->m_pxRestFrame, nullptr);
	pxParent->SetPosition(V(0, -5, 0));
	::Kelvo_Physics_RestFrame::UpdateAll();
	EXPECT_EQ(pxFrame->m_xPosition, V(0, -1, 0)) << "no parent: the motion stays";
	// A is carried by the kept motion of -1, from -2 to -3, whatever the parent did since. It also
	// leaves the frame, so only B still holds it.
	pxA->MoveWithRestFrame();
	EXPECT_TRUE(Test_Near(pxA->m_xCentreOfMass, V(0, -3, 0)));
	::Kelvo_Physics_RestFrame::UpdateAll();
	EXPECT_EQ(::Kelvo_Physics_RestFrame::s_pxHeadOfList, pxFrame) << "still ridden";
	pxB->UnlinkFromRestFrame();
	// One release more than there were links: the count has to stay at 0, as an unsigned count
	// would otherwise wrap round.
	pxFrame->Unlink();
	EXPECT_EQ(pxFrame->m_uReferenceCount, 0u) << "never below zero";
	::Kelvo_Physics_RestFrame::UpdateAll();
	// UpdateAll drops a frame once it has neither parent nor riders, so pxFrame is not read after
	// that call.
	EXPECT_EQ(::Kelvo_Physics_RestFrame::s_pxHeadOfList, nullptr);
}

TEST_F(Kelvo_Physics_RestFrame, ARiderThatBecomesAnOwnerLeavesTheFrameItRode)
{
	Body* pxParent = MakeBody(TEST_BODY_EXTERNAL, m_xPlatform, V(0, 0, 0));
	pxParent->SetUseAsRestFrame(true);
	Body* pxRider = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -1, 0));
	pxRider->LinkToRestFrame(pxParent->m_pxRestFrame);
	// One pointer serves for a frame ridden or owned, so the ridden frame must be released before
	// the rider's own takes its place.
	pxRider->SetUseAsRestFrame(true);
	EXPECT_EQ(pxParent->m_pxRestFrame->m_uReferenceCount, 0u);
	EXPECT_TRUE(pxRider->HasOwnRestFrame());
	EXPECT_NE(pxRider->m_pxRestFrame, pxParent->m_pxRestFrame);
	pxRider->MoveWithRestFrame();
	pxRider->UnlinkFromRestFrame();
	EXPECT_TRUE(pxRider->HasOwnRestFrame()) << "an owned frame is neither ridden nor dropped";
	pxRider->SetUseAsRestFrame(false);
	pxRider->SetUseAsRestFrame(false);
	EXPECT_EQ(pxRider->m_pxRestFrame, nullptr);
}

// Counts its updates and can take itself off the registry from inside Update, while UpdateAll is
// still walking the list.
class RecordingVehicle : public Kelvo_Physics_Vehicle
{
public:
	void Update() override
	{
		++m_iUpdates;
		if (m_bLeave)
			s_xVehicleList.Remove(this);
	}
	int m_iUpdates = 0;
	bool m_bLeave = false;
};

TEST_F(Kelvo_Physics_RestFrame, TheVehicleRegistryIsEmptyAndUpdatesWhatIsRegistered)
{
	// The list is static, so a vehicle left in it by earlier code would show up in this count.
	int iCount = 0;
	for (Kelvo_Hashed_List_It<Kelvo_Physics_Vehicle> xIt(Kelvo_Physics_Vehicle::s_xVehicleList); !xIt.Done();
		 xIt.Next())
		++iCount;
	EXPECT_EQ(iCount, 0);
	RecordingVehicle xStays, xLeaves;
	xStays.m_uGuid = 1;
	xLeaves.m_uGuid = 2;
	xLeaves.m_bLeave = true;
	Kelvo_Physics_Vehicle::s_xVehicleList.Add(&xStays);
	Kelvo_Physics_Vehicle::s_xVehicleList.Add(&xLeaves);
	Kelvo_Physics_Vehicle::UpdateAll();
	Kelvo_Physics_Vehicle::UpdateAll();
	EXPECT_EQ(xStays.m_iUpdates, 2);
	EXPECT_EQ(xLeaves.m_iUpdates, 1) << "left the registry from its own update";
	// The list is static and holds a pointer to this local, so it must come off before the test
	// returns; xLeaves has already removed itself.
	Kelvo_Physics_Vehicle::s_xVehicleList.Remove(&xStays);
}
} // namespace
