// Force fields and the conveyor: the step carries overlapping dynamic bodies and actors without a sweep
// and keeps them awake; the registry's update, reset and drawing, and the fields' two deleters.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField_Conveyor.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_AVector3 AV;
typedef Kelvo_Vector_3 V3;
typedef Kelvo_Physics_ForceField_Conveyor Conveyor;

class Kelvo_Physics_ForceField_Test : public Test_PhysicsWorld
{
protected:
	~Kelvo_Physics_ForceField_Test() override { Kelvo_Physics_ForceField::ResetAll(); }

	// A conveyor 4 wide, 1 high and 10 long about the origin, carrying at 2 units a second along +Z.
	static Conveyor* MakeConveyor()
	{
		Kelvo_AMatrix3x3 I;
		I.Identity();
		return new Conveyor(AV(0, 0, 2), Kelvo_OBB(AV(2, 0.5f, 5), AV(0, 0, 0), I));
	}
	Kelvo_Physics_Object* MakeFloating(KELVO_PHYSICS_OBJECT_TYPE eType, const V3& xPosition)
	{
		Kelvo_Physics_Object* px = MakeObject(eType, m_xCube, xPosition);
		if (eType != KELVO_PHYSICS_OBJECT_STATIC && eType != KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
			px->SetFeelsGravity(false);
		return px;
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_ForceField_Test, AConveyorCarriesOverlappingBodiesWithoutASweepAndKeepsThemAwake)
{
	MakeConveyor();
	Kelvo_Physics_Object* pxBox = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(0, -0.5f, 0));
	Kelvo_Physics_Object* pxActor = MakeFloating(KELVO_PHYSICS_OBJECT_ACTOR, V3(1, -0.5f, 0));
	// Touching the region face to face: the intervals only meet.
	Kelvo_Physics_Object* pxTouching = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(-2.5f, -0.5f, 0));
	Kelvo_Physics_Object* pxStatic = MakeFloating(KELVO_PHYSICS_OBJECT_STATIC, V3(-1.2f, 0, 3));
	Kelvo_Physics_Object* pxExternal = MakeFloating(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, V3(-1.2f, 0, -3));
	Kelvo_Physics_Object* pxOutside = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(0, -1.51f, 0));
	for (u32 uStep = 1; uStep <= 100; ++uStep)
	{
		RunSteps(1);
		ASSERT_TRUE(Test_Near(pxBox->GetPosition(), V3(0, -0.5f, 0.04f * uStep), 2e-4f)) << uStep;
		ASSERT_FALSE(pxBox->IsAsleep());
	}
	// The actor's position follows from its centre of mass, which the conveyor moved.
	EXPECT_TRUE(Test_Near(pxActor->GetPosition(), V3(1, -0.5f, 4.0f), 2e-4f));
	EXPECT_GT(pxTouching->GetPosition().z, 3.9f);
	EXPECT_EQ(pxStatic->GetPosition(), V3(-1.2f, 0, 3));
	EXPECT_EQ(pxExternal->GetPosition(), V3(-1.2f, 0, -3));
	EXPECT_EQ(pxOutside->GetPosition(), V3(0, -1.51f, 0));
	EXPECT_TRUE(pxOutside->IsAsleep());
}

TEST_F(Kelvo_Physics_ForceField_Test, OneStepMovesTheBodyAsAPlacementThatTheStepSees)
{
	MakeConveyor();
	Kelvo_Physics_Object* pxBox = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(0, -0.5f, 0));
	Kelvo_Physics_ForceField::UpdateAll();
	Kelvo_Physics_RigidBodyInstance& rxBody = BodyOf(pxBox);
	EXPECT_TRUE(Test_Near(rxBody.m_xCentreOfMass, AV(0, -0.5f, 0.04f), 1e-6f));
	EXPECT_EQ(rxBody.m_xPreviousCentreOfMass, AV(0, -0.5f, 0));
	EXPECT_EQ(rxBody.m_xLinearVelocity, AV(0, 0, 0)) << "carried, not pushed";
}

TEST_F(Kelvo_Physics_ForceField_Test, AnInactiveConveyorMovesNothingButIsStillDrawn)
{
	Conveyor* pxConveyor = MakeConveyor();
	pxConveyor->m_bIsActive = false;
	Kelvo_Physics_Object* pxBox = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(0, -0.5f, 0));
	RunSteps(10);
	EXPECT_EQ(pxBox->GetPosition(), V3(0, -0.5f, 0));

	Kelvo_DebugLineRender::Initialise();
	Kelvo_Physics_System::s_bDisplayDebugInfo = true;
	Kelvo_Physics_System::DebuggingRender();
	Kelvo_Physics_System::s_bDisplayDebugInfo = false;
	const Kelvo_DebugLineRender_LineSet* pxLines = Kelvo_DebugLineRender::s_pxOneShotLineSet;
	ASSERT_EQ(pxLines->m_uNumLines, 12u + Conveyor::kuNumberOfStreaks);
	EXPECT_EQ(pxLines->m_pxSingleLines[0].m_uARGB, 0xFFFF0000u);
	EXPECT_EQ(pxLines->m_pxSingleLines[0].m_xStart, V3(-2, -0.5f, -5));
	for (u32 i = 12; i < pxLines->m_uNumLines; ++i)
	{
		const Kelvo_DebugLineRender_SingleLine& rxStreak = pxLines->m_pxSingleLines[i];
		EXPECT_TRUE(Test_Near(rxStreak.m_xEnd - rxStreak.m_xStart, V3(0, 0, 0.1f), 1e-6f));
		EXPECT_LE(std::fabs(rxStreak.m_xStart.z), 5.0f);
		EXPECT_EQ(rxStreak.m_uARGB >> 24, 0xFFu);
	}
	Kelvo_DebugLineRender::Shutdown();
	// The debug render also queued its body counts as debug text, which a later test's frame would draw.
	Kelvo_DebugText::Shutdown();
}

// The conveyor entity deletes its fields itself, and the level reset deletes whatever is left: a
// field deleted by its owner leaves the registry at once, so the reset never meets it again.
TEST_F(Kelvo_Physics_ForceField_Test, FieldsDeletedByTheirOwnerAreGoneBeforeTheResetDeletesTheRest)
{
	Conveyor* apxFields[5];
	for (Conveyor*& px : apxFields)
		px = MakeConveyor();
	EXPECT_EQ(apxFields[4]->GetGuid(), 4u);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 5u);
	delete apxFields[1];
	delete apxFields[4];
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 3u);
	Kelvo_Physics_System::Reset();
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 0u);
	EXPECT_EQ(MakeConveyor()->GetGuid(), 0u) << "numbers start again";
}

TEST_F(Kelvo_Physics_ForceField_Test, AFieldMarkedDestroyedActsOnceMoreAndIsThenDeleted)
{
	Conveyor* pxConveyor = MakeConveyor();
	MakeConveyor();
	Kelvo_Physics_Object* pxBox = MakeFloating(KELVO_PHYSICS_OBJECT_DYNAMIC, V3(0, -0.5f, 0));
	pxConveyor->m_bIsDestroyed = true;
	RunSteps(1);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 1u);
	EXPECT_TRUE(Test_Near(pxBox->GetPosition(), V3(0, -0.5f, 0.08f), 1e-5f)) << "both fields acted in that step";
}
} // namespace
