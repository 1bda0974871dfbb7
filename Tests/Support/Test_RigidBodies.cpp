/*
 * Makes rigid bodies without the physics-object handles, steps one by hand, and empties the shared
 * physics lists when a test ends. MakeBody chains the smaller helpers: a bare instance, then its
 * shape, then its position. Step repeats the world step's work for one body, so no other body is
 * moved by it.
 */
#include "Tests/Support/Test_RigidBodies.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

Test_RigidBodies::~Test_RigidBodies()
{
	// The predicate accepts every pairing, so the list is emptied. The active count is a separate
	// static and has to be zeroed by hand.
	Kelvo_Physics_Pairing::s_xPairingsList.RemoveIf([](const Kelvo_Physics_Pairing&) { return true; },
													[](Kelvo_Physics_Pairing&) {});
	Kelvo_Physics_Pairing::s_uNumberOfActivePairings = 0;
	Kelvo_Physics_RigidBodyInstance::Reset();
	Kelvo_Physics_RestFrame::Reset();
	Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
	Kelvo_Physics_System::s_bStaticObjectsChanged = true;
}

Kelvo_Physics_RigidBodyInstance* Test_RigidBodies::MakeBareBody(Test_BodyKind eKind)
{
	int iHandle = -1;
	switch (eKind)
	{
	case TEST_BODY_DYNAMIC:
		iHandle = Kelvo_Physics_RigidBodyInstance::CreateDynamicInstance();
		break;
	case TEST_BODY_STATIC:
		iHandle = Kelvo_Physics_RigidBodyInstance::CreateStaticInstance();
		break;
	case TEST_BODY_EXTERNAL:
		iHandle = Kelvo_Physics_RigidBodyInstance::CreateExternallyControlledInstance();
		break;
	}
	return Kelvo_Physics_RigidBodyInstance::GetInstance(iHandle);
}

void Test_RigidBodies::GiveShape(Kelvo_Physics_RigidBodyInstance* pxBody, const Kelvo_Collision_Object& rxShape)
{
	// The body owns its definition, so pointers to the old one are dead after this. The new one
	// must be in place before InitialiseFromDefinition.
	delete pxBody->m_pxDefinition;
	pxBody->m_pxDefinition = new Kelvo_Physics_RigidBodyDefinition(&rxShape);
	pxBody->InitialiseFromDefinition();
}

Kelvo_Physics_RigidBodyInstance* Test_RigidBodies::MakeBody(Test_BodyKind eKind, const Kelvo_Collision_Object& rxShape,
															const Kelvo_AVector3& xPosition)
{
	Kelvo_Physics_RigidBodyInstance* pxBody = MakeBareBody(eKind);
	GiveShape(pxBody, rxShape);
	pxBody->TeleportTo(xPosition);
	return pxBody;
}

void Test_RigidBodies::Step(Kelvo_Physics_RigidBodyInstance* pxBody, bool bFirstOfFrame)
{
	Kelvo_Physics_System::s_bFirstUpdateThisFrame = bFirstOfFrame;
	// A sleeping body is not moved or tested for contacts; only the frame flag changes, and it
	// ends false either way.
	if (!pxBody->m_bAsleep)
	{
		pxBody->m_bHasAwakePartner = false;
		if (pxBody->m_bFeelsGravity)
		{
			const f32 dt = Kelvo_Physics_System::GetTimeSlice();
			// Acceleration times dt squared is a distance for the step: a scalar of 10, a dt of
			// 0.1 and a scale of 1 add 0.1 along the gravity direction. It is added to whatever
			// effect the test has already put there.
			pxBody->m_xForceEffect += pxBody->GetGravityDirection() *
									  (Kelvo_Physics_System::GetGravityScalar() * dt * dt * pxBody->m_fGravityScale);
		}
		pxBody->MoveBase();
		// Cleared once MoveBase has run, so that the same push is not applied again in the next
		// step.
		pxBody->m_xForceEffect.Set(0.0f, 0.0f, 0.0f);
		// The island's one contact pass: last pass's clusters go, the new ones are found and answered.
		pxBody->DestroyContactClusters();
		pxBody->TestForNewContacts();
		pxBody->CheckSleepStatus();
	}
	Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
}
