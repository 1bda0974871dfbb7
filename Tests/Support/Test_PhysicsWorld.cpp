/*
 * Brings the timers and the physics world up for a test and drives them frame by frame. Each way
 * of running ends in the physics system's Update and differs in where the game time comes from.
 * Frame writes it directly, while RunVirtualFrames lets the frame timer measure it from the
 * virtual clock.
 */
#include "Tests/Support/Test_PhysicsWorld.h"

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

Test_PhysicsWorld::Test_PhysicsWorld() : m_bWasVirtual(Host_TimeIsVirtual())
{
	Host_TimeSetVirtual(true);
	Kelvo_Timers::Initialise();
	Kelvo_Physics_System::Reset();
}

Test_PhysicsWorld::~Test_PhysicsWorld()
{
	Kelvo_Physics_System::Reset();
	Kelvo_Timers::Reset();
	Kelvo_Timers::s_fGameTime = 0.0f;
	Host_TimeSetVirtual(m_bWasVirtual);
}

Kelvo_Physics_Object* Test_PhysicsWorld::MakeObject(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Collision_Object& rxShape,
													const Kelvo_Vector_3& xPosition)
{
	Kelvo_Physics_Object* pxObject = Kelvo_Physics_Object::Create(eType);
	pxObject->SetCollisionObject(&rxShape);
	pxObject->TeleportTo(xPosition);
	if (eType == KELVO_PHYSICS_OBJECT_DYNAMIC || eType == KELVO_PHYSICS_OBJECT_ACTOR)
		pxObject->WakeUp();
	return pxObject;
}

void Test_PhysicsWorld::Frame(f32 fGameTime)
{
	Kelvo_Timers::s_fGameTime = fGameTime;
	Kelvo_Physics_System::Update();
}

void Test_PhysicsWorld::RunVirtualFrames(u32 uFrames)
{
	for (u32 i = 0; i < uFrames; ++i)
	{
		// The clock moves before the timer reads it, so the first pass already has a frame's time
		// to simulate.
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		Kelvo_Timers::HandlePrimaryTimer();
		Kelvo_Physics_System::Update();
	}
}

void Test_PhysicsWorld::RunSteps(u32 uSteps)
{
	// Game time equal to one time slice owes one step, so uSteps frames give uSteps steps.
	for (u32 i = 0; i < uSteps; ++i)
		Frame(Kelvo_Physics_System::GetTimeSlice());
}
