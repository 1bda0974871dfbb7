#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

Kelvo_AVector3 Kelvo_Physics_System::s_xGravityDirection(0.0f, 1.0f, 0.0f);
f32 Kelvo_Physics_System::s_fPhysicsTime = Kelvo_Physics_System::kfDefaultTimeSlice;
bool Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
bool Kelvo_Physics_System::s_bStaticObjectsChanged = true;

void Kelvo_Physics_System::Initialise()
{
	s_xGravityDirection.Set(0.0f, 1.0f, 0.0f);
	Kelvo_Physics_Environment::Initialise();
	Kelvo_Physics_Contact::Initialise();
	s_fPhysicsTime = kfDefaultTimeSlice;
	s_bStaticObjectsChanged = true;
}

void Kelvo_Physics_System::Reset()
{
	Kelvo_Physics_Environment::Reset();
	Kelvo_Physics_Contact::Reset();
	s_fPhysicsTime = kfDefaultTimeSlice;
	s_bStaticObjectsChanged = true;
}

void Kelvo_Physics_System::Shutdown()
{
	Kelvo_Physics_Environment::Shutdown();
	Kelvo_Physics_Contact::Shutdown();
}
