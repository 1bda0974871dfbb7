// The step of an actor. The character controller's move comes with the controller itself; until then
// an actor holds its place: its per-frame flags roll over, the step sees no motion and its collision
// test box stays current, so that the broadphase and the pairings still meet it.
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody.h"

void Kelvo_Physics_RigidBodyInstance::MoveActor()
{
	ClearObstructionFlags();
	if (!m_pxDefinition)
		return;
	KeepVertexPositionsAsPrevious();
	m_xPreviousCentreOfMass = m_xCentreOfMass;
	SetCollisionTestAABB(false);
}
