#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody.h"

Kelvo_AVector3 Kelvo_Physics_System::s_xGravityDirection(0.0f, 1.0f, 0.0f);
f32 Kelvo_Physics_System::s_fPhysicsTime = Kelvo_Physics_System::kfDefaultTimeSlice;
bool Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
bool Kelvo_Physics_System::s_bStaticObjectsChanged = true;

void Kelvo_Physics_System::Initialise()
{
	s_xGravityDirection.Set(0.0f, 1.0f, 0.0f);
	Kelvo_Physics_Environment::Initialise();
	Kelvo_Physics_Contact::Initialise();
	Kelvo_Physics_RigidBodyInstance::Initialise();
	Kelvo_Physics_RestFrame::Initialise();
	s_fPhysicsTime = kfDefaultTimeSlice;
	s_bStaticObjectsChanged = true;
}

void Kelvo_Physics_System::Reset()
{
	Kelvo_Physics_Environment::Reset();
	// The bodies go before the rest frames, so that no body is left pointing at a freed frame.
	Kelvo_Physics_RigidBodyInstance::Reset();
	Kelvo_Physics_Contact::Reset();
	Kelvo_Physics_RestFrame::Reset();
	s_fPhysicsTime = kfDefaultTimeSlice;
	s_bStaticObjectsChanged = true;
}

void Kelvo_Physics_System::Shutdown()
{
	Kelvo_Physics_Environment::Shutdown();
	Kelvo_Physics_RigidBodyInstance::Shutdown();
	Kelvo_Physics_Contact::Shutdown();
	Kelvo_Physics_RestFrame::Shutdown();
}
