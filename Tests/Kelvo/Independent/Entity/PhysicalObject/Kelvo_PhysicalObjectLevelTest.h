#pragma once
// The end-to-end runs of levels with physical objects: virtual time, the static-message system
// emptied around each test, and a unit-cube shape (kuShape) whose dynamics box gives bodies their
// volume; RunFrame runs the in-game frame's steps over the ticks of one frame.
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

class Kelvo_PhysicalObjectLevelTest : public Kelvo_PhysicalObjectTest
{
public:
	static constexpr u32 kuShape = 0xB0C5; // a unit cube

protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::Initialise();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Shape xShape;
		xShape.m_uFlags = Kelvo_Shape::kuFlagUseDynamicsBox;
		xShape.m_pxDynamicsCollisionData = new Kelvo_Collision_Box(Kelvo_PhysicalObjectTest_Object::s_xCube);
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuShape, std::move(xShape));
	}
	void TearDown() override
	{
		Kelvo_StaticMessage_System::Reset();
		Kelvo_PhysicalObjectTest::TearDown();
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fGameTime = 0.0f;
		Host_TimeSetVirtual(m_bWasVirtual);
	}

	// One in-game frame of the ticks: the message layer, the entity update (the static-message queue,
	// then the server entities, then the client entities), the physics step, the end-of-frame client
	// updates.
	static void RunFrame(s64 iTicks)
	{
		Host_TimeAdvance(iTicks);
		Kelvo_Timers::HandlePrimaryTimer();
		Kelvo_Network::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Physics_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
	}

	bool m_bWasVirtual = false;
};
