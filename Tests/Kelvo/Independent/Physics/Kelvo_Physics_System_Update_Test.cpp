// The physics world's frame: the time account in single precision, what each step does to the kinds
// of body, the sleep count, collision reports over a frame, the console names and the debug display.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
// Runs the physics world by frames and by single steps and looks at what is left in the bodies and
// in the system's static state. Game time goes into an account, and whole steps of 0.02 s are
// taken out of it, so one frame can run no step or several. Some effects belong to a step and
// others to the frame, and the tests tell them apart by how many steps they put into one frame.
// Bodies are made through Kelvo_Physics_Object, and BodyOf reaches the record beneath for what the
// object does not show.
typedef Kelvo_Physics_RigidBodyInstance Body;
typedef Kelvo_Vector_3 V3;

class Kelvo_Physics_System_Update : public Test_PhysicsWorld
{
protected:
	// Steps run since the last Reset, which sets the count back to zero.
	static u32 Steps() { return Kelvo_Physics_System::s_uPhysicsUpdateCount; }
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

// The time left is given as a range, because repeated subtraction in single precision does not
// land on round values.
struct AccountCase
{
	const char* m_szName;
	f32 m_afFrames[2]; // game time of up to two frames (0: none)
	u32 m_uSteps;
	f32 m_fLeftMin, m_fLeftMax;
};

TEST_F(Kelvo_Physics_System_Update, TheTimeAccountRunsWholeStepsAndAtMostFourAFrame)
{
	// Rounding decides the last case: once cut, the account lies just under four steps, so three
	// run and almost a whole step is carried, though never 0.02 itself. The 0.1 s case ends with
	// four steps and next to nothing left.
	const AccountCase axCases[] = {
		{"below 0.00001 s adds nothing", {0.0000099f, 0.0f}, 0, 0.0f, 0.0f},
		{"0.00001 s is added", {0.00001f, 0.0f}, 0, 0.00001f, 0.00001f},
		{"0.1 s runs four steps", {0.1f, 0.0f}, 4, 0.0f, 1e-6f},
		{"0.03 s runs one and carries 0.01", {0.03f, 0.0f}, 1, 0.0099f, 0.0101f},
		{"two frames of 0.015 s: one step", {0.015f, 0.015f}, 1, 0.0099f, 0.0101f},
		{"0.5 s is cut to four and then runs three", {0.5f, 0.0f}, 3, 0.019f, 0.019999998f},
	};
	for (const AccountCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		// Empties the account too; otherwise the time left by one case would be added to the next.
		Kelvo_Physics_System::Reset();
		Frame(c.m_afFrames[0]);
		if (c.m_afFrames[1] != 0.0f)
		{
			// 0.015 s is less than a step. The second frame brings the account to 0.03 s, enough
			// for one step with 0.01 s over.
			EXPECT_EQ(Steps(), 0u) << "the first frame runs no step";
			Frame(c.m_afFrames[1]);
		}
		EXPECT_EQ(Steps(), c.m_uSteps);
		EXPECT_GE(g_fTimeLeft, c.m_fLeftMin);
		EXPECT_LE(g_fTimeLeft, c.m_fLeftMax);
	}
	// The acceleration times the step squared, 0.004 along +Y, which is down. The comparison is
	// exact, so the product is formed from the same single-precision values.
	EXPECT_EQ(g_xRagdollForceEffect, Kelvo_AVector3(0.0f, 10.0f * 0.02f * 0.02f, 0.0f));
}

TEST_F(Kelvo_Physics_System_Update, VirtualFramesOfASixtiethRunFiveStepsInSixFrames)
{
	// Six sixtieths make 0.1 s, which is five steps. Spread over frames they all run, while a
	// single frame of 0.1 s stops at four.
	RunVirtualFrames(6);
	EXPECT_EQ(Steps(), 5u);
	EXPECT_FALSE(Kelvo_Physics_System::s_bFirstUpdateThisFrame);
}

TEST_F(Kelvo_Physics_System_Update, ABodyWithoutAShapeIsIgnoredAndNeitherMovesNorIsHashed)
{
	Kelvo_Physics_Object* pxBare = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// Woken so that sleep cannot be the reason it stays where it is.
	pxBare->WakeUp();
	Kelvo_Physics_Object* pxShaped = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	RunSteps(3);
	EXPECT_TRUE(pxBare->IsIgnore());
	EXPECT_EQ(BodyOf(pxBare).m_xCentreOfMass, Kelvo_AVector3(0, 0, 0));
	EXPECT_EQ(BodyOf(pxBare).m_pxIsland, nullptr);
	EXPECT_FALSE(pxShaped->IsIgnore());
	// Falling raises y, since +Y is down.
	EXPECT_GT(pxShaped->GetPosition().y, -5.0f) << "the shaped body falls";
}

TEST_F(Kelvo_Physics_System_Update, AnAsleepBodyIsNotIntegratedButAnAsleepActorStillMoves)
{
	Kelvo_Physics_Object* pxBox = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	Kelvo_Physics_Object* pxActor = MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3(5, -5, 0));
	BodyOf(pxBox).m_bAsleep = true;
	BodyOf(pxActor).m_bAsleep = true;
	// A marker: it goes down only if the per-frame flags of the actor are rolled over in the step.
	BodyOf(pxActor).m_bHasHitSomething = true;
	RunSteps(1);
	EXPECT_EQ(pxBox->GetPosition(), V3(0, -5, 0));
	EXPECT_EQ(BodyOf(pxBox).m_xForceEffect, Kelvo_AVector3(0, 0, 0));
	// The actor felt gravity (10 x 0.02 per step, per second) and its move ran: the first step of
	// the frame rolled its per-frame flags over.
	EXPECT_FLOAT_EQ(pxActor->GetActorJumpVelocity().y, 0.2f);
	EXPECT_FALSE(BodyOf(pxActor).m_bHasHitSomething);
}

TEST_F(Kelvo_Physics_System_Update, AStillBodyFallsAsleepAtTheFiftyFirstStillCheck)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	// Without gravity and with nothing to touch, the body is still from the first step on.
	px->SetFeelsGravity(false);
	u32 uStep = 0;
	// The bound ends the loop should the body never fall asleep; the count would then be 100 and
	// fail below.
	while (!px->IsAsleep() && uStep < 100)
	{
		RunSteps(1);
		++uStep;
	}
	// Single-precision sums of 0.02 reach 1.0 at the 51st.
	EXPECT_EQ(uStep, 51u);
}

TEST_F(Kelvo_Physics_System_Update, ABodyThatOwnsARestFrameNeverSleeps)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	px->SetFeelsGravity(false);
	px->SetUseAsRestFrame(true);
	// About four times the 51 steps after which a still body without a rest frame falls asleep.
	RunSteps(200);
	EXPECT_FALSE(px->IsAsleep());
}

// Two boxes that overlap: a dynamic body that ignores dynamic objects pairs with neither another
// dynamic body listed before it nor after it, but still with an externally controlled one.
TEST_F(Kelvo_Physics_System_Update, ABodyIgnoringDynamicObjectsPairsOnlyWithStaticAndExternalBodies)
{
	// The cubes are 1 wide and sit at x = 0, 0.5 and 0.9, so even the outer two overlap, by 0.1.
	// All three pairs would therefore form if no body ignored the others.
	Kelvo_Physics_Object* pxBefore = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	Kelvo_Physics_Object* pxLoner = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0.5f, -5, 0));
	Kelvo_Physics_Object* pxAfter = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0.9f, -5, 0));
	for (Kelvo_Physics_Object* px : {pxBefore, pxLoner, pxAfter})
		px->SetFeelsGravity(false);
	pxLoner->SetIgnoreDynamicObjects(true);
	RunSteps(1);
	// Bodies that pair end up in the same island, so comparing island pointers shows who paired
	// with whom.
	EXPECT_NE(BodyOf(pxLoner).m_pxIsland, BodyOf(pxBefore).m_pxIsland);
	EXPECT_NE(BodyOf(pxLoner).m_pxIsland, BodyOf(pxAfter).m_pxIsland);
	EXPECT_EQ(BodyOf(pxBefore).m_pxIsland, BodyOf(pxAfter).m_pxIsland) << "the other two still pair";

	// Added only after the island checks, so that it cannot influence them.
	Kelvo_Physics_Object* pxExternal = MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3(0.5f, -5.5f, 0));
	pxExternal->SetReportObjectCollisions(true);
	pxLoner->SetReportObjectCollisions(true);
	RunSteps(1);
	const Kelvo_Physics_ObjectCollisionReport* pxReport = pxLoner->GetObjectCollisionReportList();
	ASSERT_NE(pxReport, nullptr);
	EXPECT_EQ(pxReport->m_iPhysicsHandle, pxExternal->m_iRigidBodyHandle);
	// The list holds a single report: the dynamic neighbours have left none.
	EXPECT_EQ(pxReport->m_pxNextReport, nullptr);
}

// Reports of a dynamic body gather over the steps of a frame; an external body's hold only the last.
TEST_F(Kelvo_Physics_System_Update, DynamicBodiesKeepTheirReportsForTheFrameExternalBodiesForTheStep)
{
	Kelvo_Physics_Object* pxDynamic = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	// The cubes overlap by 0.1, enough for a contact in the first step, which pushes the dynamic
	// body out.
	Kelvo_Physics_Object* pxExternal = MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3(0, -5.9f, 0));
	pxDynamic->SetFeelsGravity(false);
	pxDynamic->SetReportObjectCollisions(true);
	pxExternal->SetReportObjectCollisions(true);
	// Two steps in one frame. With a single step the two kinds of body would look alike.
	Frame(0.04f);
	EXPECT_EQ(Steps(), 2u);
	EXPECT_NE(pxDynamic->GetObjectCollisionReportList(), nullptr);
	// The pair parted in the first step; the external body's lists were cleared at the second.
	EXPECT_EQ(pxExternal->GetObjectCollisionReportList(), nullptr);
}

TEST_F(Kelvo_Physics_System_Update, TheConsoleNamesExistAndWakeAllObjectsWakesEveryDynamicBody)
{
	// The console has to exist before Initialise, which registers the physics names with it.
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_Physics_System::Initialise();
	for (const char* szName : {"Physics.Render", "Physics.RenderEnvCaches", "Physics.RenderBroadphaseBBs"})
	{
		bool bExecuted = false;
		Test_ConsoleRun(std::string(szName) + " 1", &bExecuted);
		EXPECT_TRUE(bExecuted) << szName;
	}
	EXPECT_TRUE(Kelvo_Physics_System::s_bDisplayDebugInfo);
	EXPECT_TRUE(Kelvo_Physics_System::s_bDisplayDebugEnvCaches);
	EXPECT_TRUE(Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs);
	EXPECT_EQ(Test_ConsoleRun("Help Physics.WakeAllObjects"),
			  (std::vector<std::string>{"Physics.WakeAllObjects", "    Wakes all existing physics objects."}));

	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	BodyOf(px).m_bAsleep = true;
	// Not zero, so that the check below can see the command clear it.
	BodyOf(px).m_fTimeMotionless = 3.0f;
	bool bResult = false;
	Test_ConsoleRun("Physics.WakeAllObjects", nullptr, &bResult);
	EXPECT_TRUE(bResult);
	EXPECT_FALSE(px->IsAsleep());
	EXPECT_EQ(BodyOf(px).m_fTimeMotionless, 0.0f);
	// These switches are static and would stay on for the tests that follow.
	Kelvo_Physics_System::s_bDisplayDebugInfo = false;
	Kelvo_Physics_System::s_bDisplayDebugEnvCaches = false;
	Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs = false;
	Kelvo_CommandConsole::Shutdown();
}

TEST_F(Kelvo_Physics_System_Update, TheDebugDisplayCountsTheBodiesOfEachKindOnFourLines)
{
	MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -5, 0));
	// Asleep, so it adds to a total but not to the number awake.
	BodyOf(MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(3, -5, 0))).m_bAsleep = true;
	MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3(6, -5, 0));
	Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC); // no shape: not counted
	MakeObject(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3(0, 0, 0));
	MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3(0, 3, 0));
	Kelvo_DebugText::Reset();
	Kelvo_Physics_System::DebuggingRender();
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 0u) << "nothing while Physics.Render is off";

	Kelvo_Physics_System::s_bDisplayDebugInfo = true;
	Kelvo_Physics_System::DebuggingRender();
	// Switched off before the assertions, because a failing ASSERT leaves the test at once and
	// would leave the display on.
	Kelvo_Physics_System::s_bDisplayDebugInfo = false;
	// Each line gives the bodies awake and, in brackets, all of that kind. An actor is a dynamic
	// body as well: the first line counts the waking box and the actor as 2, and the sleeping box
	// makes 3.
	const char* aszLines[] = {"Dynamic:   2 ( 3)", "Actor:     1 ( 1)", "Static:    0 ( 1)", "External:  1 ( 1)"};
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 4u);
	for (u32 i = 0; i < 4; ++i)
	{
		const Kelvo_DebugTextBlock& rxBlock = Kelvo_DebugText::GetBlock(i);
		EXPECT_STREQ(rxBlock.szText, aszLines[i]);
		EXPECT_EQ(rxBlock.uX, 1u);
		// Lines are stacked from row 1 downwards in the order of the table.
		EXPECT_EQ(rxBlock.uY, i + 1);
		EXPECT_EQ(rxBlock.uColour, 0xFFFFFFFFu);
	}
	Kelvo_DebugText::Reset();
}
} // namespace
