// Physics-object handles: velocities in units per second (bodies keep them per step), impulses,
// materials and flags.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
// Multiplying by this turns a per-second value into a per-step one, and dividing turns it back: at
// 0.02 s, 5 units per second is stored as 0.1 and read back as 5.
f32 StepTime() { return Kelvo_Physics_System::GetTimeSlice(); }

// A drag is kept as the velocity's per-step multiplier.
f32 DragToMultiplier(f32 fDrag) { return Kelvo_Maths::ClampToRange(1.0f - fDrag, 0.0f, 1.0f); }

// GetLinImpulse's answer, shared by every handle.
Kelvo_Vector_3 s_xLinImpulse;
} // namespace

// An actor's request goes to m_xForceEffect and leaves m_xLinearVelocity untouched. The wake-up
// follows the write, so that a sleeping body acts on the new value.
void Kelvo_Physics_Object::SetLinVelocity(const Kelvo_Vector_3& xVelocity)
{
	const Kelvo_AVector3 xPerStep = Kelvo_AVector3(xVelocity) * StepTime();
	if (Body().m_bActor)
		Body().m_xForceEffect = xPerStep;
	else
		Body().m_xLinearVelocity = xPerStep;
	Body().WakeUp();
}

void Kelvo_Physics_Object::SetAngVelocity(const Kelvo_Vector_3& xVelocity)
{
	Body().m_xAngularVelocity = Kelvo_AVector3(xVelocity) * StepTime();
	Body().WakeUp();
}

void Kelvo_Physics_Object::SetVelocities(const Kelvo_Vector_3& xLinear, const Kelvo_Vector_3& xAngular)
{
	// Unlike SetLinVelocity, this has no branch for actors: both values go to the body's own
	// setter, already converted to per step.
	Body().SetVelocitiesOfBody(Kelvo_AVector3(xLinear) * StepTime(), Kelvo_AVector3(xAngular) * StepTime());
	Body().WakeUp();
}

void Kelvo_Physics_Object::GetVelocities(Kelvo_Vector_3& xLinear, Kelvo_Vector_3& xAngular) const
{
	// Reads m_xLinearVelocity for actors too, so what SetLinVelocity just put in an actor's
	// m_xForceEffect is not what comes back here.
	xLinear = (Body().m_xLinearVelocity / StepTime()).ToVector3();
	xAngular = (Body().m_xAngularVelocity / StepTime()).ToVector3();
}

const Kelvo_Vector_3& Kelvo_Physics_Object::GetLinImpulse() const
{
	s_xLinImpulse = ((Body().m_xCentreOfMass - Body().m_xPreviousCentreOfMass) / StepTime()).ToVector3();
	return s_xLinImpulse;
}

void Kelvo_Physics_Object::ApplyImpulse(const Kelvo_Vector_3& xImpulse, bool bIgnoreMass)
{
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	// Bodies that do not count as dynamic ignore impulses altogether and are not woken.
	if (!rxBody.IsDynamic())
		return;
	const f32 fScale = bIgnoreMass ? 1.0f : rxBody.m_fInvMass;
	if (rxBody.m_bActor)
	{
		// Jump velocity is kept per second, so there is no StepTime factor here, and the actor is
		// not woken.
		rxBody.m_xJumpVelocity += Kelvo_AVector3(xImpulse) * fScale;
		return;
	}
	// An impulse of 10 on a body of inverse mass 0.5 adds 10 * 0.02 * 0.5 = 0.1 per step, which is
	// 5 units per second.
	rxBody.m_xLinearVelocity += Kelvo_AVector3(xImpulse) * (StepTime() * fScale);
	rxBody.WakeUp();
}

Kelvo_Vector_3 Kelvo_Physics_Object::GetActorJumpVelocity() const { return Body().m_xJumpVelocity.ToVector3(); }

void Kelvo_Physics_Object::SetActorJumpVelocity(const Kelvo_Vector_3& xVelocity)
{
	// Stored unconverted, in the same per-second units that ApplyImpulse adds and
	// GetActorJumpVelocity returns.
	Body().m_xJumpVelocity = Kelvo_AVector3(xVelocity);
}

void Kelvo_Physics_Object::ZeroMomentum() { Body().ZeroMomentum(); }
bool Kelvo_Physics_Object::IsAsleep() const { return Body().m_bAsleep; }
void Kelvo_Physics_Object::WakeUp() { Body().WakeUp(); }
bool Kelvo_Physics_Object::FeelsGravity() const { return Body().m_bFeelsGravity; }

void Kelvo_Physics_Object::SetFeelsGravity(bool bFeelsGravity)
{
	Body().m_bFeelsGravity = bFeelsGravity;
	// Turning gravity off also drops any jump under way; turning it on leaves the jump velocity
	// alone.
	if (!bFeelsGravity)
		Body().m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
}

void Kelvo_Physics_Object::SetActorIsSuperSlidy(bool b) { Body().m_bActor_SuperSlidy = b; }
void Kelvo_Physics_Object::SetActorMoveAsVehicle(bool b) { Body().m_bActor_MoveAsVehicle = b; }
void Kelvo_Physics_Object::SetActorDontPushActors(bool b) { Body().m_bActor_DontPushActors = b; }
void Kelvo_Physics_Object::SetActorsShouldSlideOffMe(bool b) { Body().m_bActorsSlideOffMe = b; }
void Kelvo_Physics_Object::SetReportObjectCollisions(bool b) { Body().m_bReportObjectCollisions = b; }
void Kelvo_Physics_Object::SetIgnoreDynamicObjects(bool b) { Body().m_bIgnoreDynamicObjects = b; }
void Kelvo_Physics_Object::SetIgnoreExternalControlObjects(bool b) { Body().m_bIgnoreExternalControlObjects = b; }

Kelvo_Physics_ObjectCollisionReport* Kelvo_Physics_Object::GetObjectCollisionReportList() const
{
	return Body().m_pxObjectCollisionReports;
}

void Kelvo_Physics_Object::SetAssociatedEntityGuid(u32 uGuid) { Body().m_uEntityGuid = uGuid; }
f32 Kelvo_Physics_Object::GetGravityScale() const { return Body().GetGravityScale(); }
void Kelvo_Physics_Object::SetGravityScale(f32 fScale) { Body().SetGravityScale(fScale); }
f32 Kelvo_Physics_Object::GetElasticity() const { return Body().m_fElasticity; }

void Kelvo_Physics_Object::SetElasticity(f32 fElasticity)
{
	// Values outside 0 to 1 are clamped without notice, so GetElasticity may return something
	// other than what was passed.
	Body().m_fElasticity = Kelvo_Maths::ClampToRange(fElasticity, 0.0f, 1.0f);
}

// Undoes DragToMultiplier: a drag of 0.1 is stored as 0.9 and read back as 0.1. A drag of 1.5 is
// stored as 0 and reads back as 1.
f32 Kelvo_Physics_Object::GetDrag() const { return 1.0f - Body().m_fDrag; }
void Kelvo_Physics_Object::SetDrag(f32 fDrag) { Body().m_fDrag = DragToMultiplier(fDrag); }
f32 Kelvo_Physics_Object::GetAngularDrag() const { return 1.0f - Body().m_fAngularDrag; }
void Kelvo_Physics_Object::SetAngularDrag(f32 fDrag) { Body().m_fAngularDrag = DragToMultiplier(fDrag); }
f32 Kelvo_Physics_Object::GetFriction() const { return Body().m_fFriction; }
// Only negative values are cut off, to 0; friction has no upper limit here.
void Kelvo_Physics_Object::SetFriction(f32 fFriction) { Body().m_fFriction = Kelvo_Maths::Max(fFriction, 0.0f); }
bool Kelvo_Physics_Object::IsInContactWithFloor() const { return Body().m_bIsInContactWithFloor; }
// Either the recorded hit or a contact the body still holds is enough.
bool Kelvo_Physics_Object::HasHitSomething() const { return Body().m_bHasHitSomething || Body().HasContacts(); }
f32 Kelvo_Physics_Object::GetInvMass(bool bZeroIfNotDynamic) const { return Body().GetInvMass(bZeroIfNotDynamic); }
void Kelvo_Physics_Object::SetInvMass(f32 fInvMass) { Body().SetInvMass(fInvMass); }
