/*
 * Changes the kind of an actor's physics body, or makes the body when there is none, and carries
 * placement and velocity across. ChangeType reads the old state, switches the kind and then writes
 * the state back, so both cases end in the same steps.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorBody.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

namespace
{
// A new body's gravity scale: with the world's gravity of 10 a character falls at 30 m/s².
constexpr f32 kfGravityScale = 3.0f;

// Reads the velocity in the way that fits the body's present kind; an externally controlled body
// gives zero.
Kelvo_Vector_3 VelocityToCarry(const Kelvo_Physics_Object& rxBody)
{
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	if (rxBody.m_eType == KELVO_PHYSICS_OBJECT_ACTOR)
		xVelocity = rxBody.GetActorJumpVelocity();
	else if (rxBody.m_eType == KELVO_PHYSICS_OBJECT_DYNAMIC)
	{
		Kelvo_Vector_3 xAngular;
		rxBody.GetVelocities(xVelocity, xAngular);
	}
	return xVelocity;
}

Kelvo_Physics_Object* MakeBody(KELVO_PHYSICS_OBJECT_TYPE eType, u32 uGuid)
{
	Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(eType);
	if (!pxBody)
		return nullptr;
	pxBody->SetAssociatedEntityGuid(uGuid);
	pxBody->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_OBB);
	pxBody->SetFriction(0.0f);
	pxBody->SetGravityScale(kfGravityScale);
	pxBody->SetActorsShouldSlideOffMe(true);
	return pxBody;
}
} // namespace

bool Vand_ActorBody::ChangeType(Kelvo_Physics_Object*& rpxBody, int iType, bool bPreserveVelocity, u32 uGuid)
{
	// Checked before the cast, and before the body is touched, so an unknown kind leaves
	// everything as it was.
	if (iType < int(KELVO_PHYSICS_OBJECT_ACTOR) || iType > int(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL))
		return false;
	const auto eType = KELVO_PHYSICS_OBJECT_TYPE(iType);
	Kelvo_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 xOrientation(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	if (rpxBody)
	{
		// Must be read before the change, because VelocityToCarry chooses its source by the old
		// kind.
		if (bPreserveVelocity)
			xVelocity = VelocityToCarry(*rpxBody);
		xPosition = rpxBody->GetPosition();
		xOrientation = rpxBody->GetOrientation();
		rpxBody->ChangeType(eType);
	}
	else if (!(rpxBody = MakeBody(eType, uGuid)))
		return false;
	rpxBody->SetPosition(xPosition);
	rpxBody->SetOrientation(xOrientation);
	// An externally controlled body gets no impulse, so a carried velocity is dropped on that
	// change.
	if (bPreserveVelocity && (eType == KELVO_PHYSICS_OBJECT_ACTOR || eType == KELVO_PHYSICS_OBJECT_DYNAMIC))
		rpxBody->ApplyImpulse(xVelocity, true);
	return true;
}
