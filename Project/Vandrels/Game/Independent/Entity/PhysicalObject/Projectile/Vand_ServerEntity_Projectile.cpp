/*
 * Launches projectiles on the server, flies them, deals their damage and ends them. A launch is
 * checked, given a body from its kind's row in s_axTypes and sent off by Aim; barrels take their
 * own path, first into the ape's hand and later thrown. Each update then handles contacts with the
 * velocity stored by the update before, refreshes that velocity, and decides by kind whether the
 * projectile ends, explodes or flies on. Impact sounds are only flagged here and leave with the
 * next client update, so every ending in Update goes through End, which sends what is still
 * pending.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_MsgData_Projectile_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_Projectile> Vand_ServerEntity_Projectile::s_xList(Vand_ServerEntity_Projectile::kuHashSize);

// The gum shot's tuning, changeable from the console. The gravity scale is read once at launch;
// the others are read again as a shot flies or explodes, so a change also reaches shots already in
// the air.
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotRadius = 3.0f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotDamage = 100.0f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotBaseSpeed = 20.0f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotSpeedDecayFactor = 0.5f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotGravityScale = 1.0f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotBoostScale = 6.0f;
f32 Vand_ServerEntity_Projectile::dbg_fVand_Tovik_GummiShotHomeScale = 0.5f;

namespace
{
typedef Vand_ServerEntity_Projectile P;

// Marks a row whose power comes from the launch message. CreateFromLaunch tests for any value
// below 0, so a fixed power in the table has to be 0 or more.
constexpr f32 kfPayload = -1.0f;
constexpr u32 kuDtProjectile = VAND_DT_PROJECTILE, kuDtBossFire = VAND_DT_BOSS_FIRE, kuDtMob = VAND_DT_MOB;

// One row per kind, in the kinds' order: skin, sphere proxy, gravity, elasticity, inverse mass, power,
// speed, launch orientation, ends on hit, timed end, contact damage type.
const P::TypeSettings s_axTypes[NUM_VAND_PROJECTILES] = {
	{0xAB35C863, true, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// stone
	{0xAB35C863, false, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// steel ball
	{0xAB35C863, true, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// egg
	{0xE466CC37, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// geode
	{0xE21D3FC1, false, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// pill
	{0xF507433A, false, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// pine cone
	{0xE460B750, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// arcade bullet
	{0x42272107, false, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// atom
	{0x65C0AB1C, false, true, 0.2f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// tuna tin
	{0x1C792822, false, true, 0.2f, 1.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// baseball
	{0x247F39FE, false, false, 1.0f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // laser
	{0x4AE7D7B5, true, true, 0.2f, 9999.0f, 0.2f, P::SPEED_THIRD_OF_PAYLOAD, P::ORIENT_NONE, false, P::END_M80, kuDtProjectile},				// M80
	{0x1ACF58FA, false, true, 0.05f, 0.25f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// gold brick
	{0x3067A41C, false, false, 1.0f, 1.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_HALO, false, P::END_TIMED_OR_ASLEEP, kuDtProjectile},		// halo
	{0xE2BE9E3E, true, true, 0.05f, 0.25f, 0.0f, P::SPEED_GUMMI, P::ORIENT_ALONG_DIRECTION, false, P::END_GUMMI, P::kuNoContactDamage},		// gum shot
	{0x43FDA4CD, true, true, 0.05f, 9999.0f, 1.0f, P::SPEED_PAYLOAD, P::ORIENT_NONE, false, P::END_BARREL, kuDtProjectile},					// barrel
	{0x77DF7743, false, false, 1.0f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtBossFire}, // Grumbol's laser
	{0x77DF7743, true, false, 1.0f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_NONE, true, P::END_FIRE, P::kuNoContactDamage},			// Dorvenna's fire
	{0xAB35C863, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtMob},	// mob gun
	{0xAB35C863, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtMob},	// mob rocket launcher
	{0xC97840A1, true, true, 0.05f, 1.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtMob},		// mob rock
	{0xDF026766, false, false, 1.0f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // alien bolt
	{0x17862B6D, true, true, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile},	// football
	{0xAB35C863, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // shotgun
	{0x4E7683AA, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // starfish
	{0x37720A91, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // logger bullet
	{0x152C6063, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // crossbow bolt
	{0x0C8554F6, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // lawyer's brief
	{0xAB35C863, false, false, 0.05f, 9999.0f, kfPayload, P::SPEED_PAYLOAD, P::ORIENT_ALONG_DIRECTION, true, P::END_TIMED_OR_ASLEEP, kuDtProjectile}, // gun bullet
};

bool IsFinite(const Kelvo_Vector_3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

f32 Clamp(f32 f, f32 fMin, f32 fMax) { return f < fMin ? fMin : (f > fMax ? fMax : f); }

// The orientation of Euler angles: pitch x, yaw y, roll z.
Kelvo_Matrix_3x3 FromEuler(f32 x, f32 y, f32 z)
{
	// Roll is applied first, then pitch, then yaw. The third column, (cx * sy, -sx, cx * cy), is
	// the forward axis and does not depend on the roll, so FlyGummi can roll the shot without
	// changing where it heads.
	const f32 cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z), sz = std::sin(z);
	return Kelvo_Matrix_3x3(cy * cz + sx * sy * sz, -cy * sz + sx * sy * cz, cx * sy, cx * sz, cx * cz, -sx,
							-sy * cz + sx * cy * sz, sy * sz + sx * cy * cz, cx * cy);
}

// Pitch, yaw and roll of an orientation, the inverse of FromEuler away from the poles; at a pole the
// roll is 0 and the yaw takes it all.
void ToEuler(const Kelvo_Matrix_3x3& F, f32& x, f32& y, f32& z)
{
	constexpr f32 kfHalfPi = 1.57079632679f;
	// Testing the poles first also keeps asin within its range, as rounding can push the element
	// slightly past 1. At a pole e21, e22, e13 and e33 are all 0 and only one combined angle is
	// left: yaw minus roll at +90 degrees, yaw plus roll at -90.
	if (-F.e23 >= 1.0f)
	{
		x = kfHalfPi;
		y = std::atan2(F.e12, F.e32);
		z = 0.0f;
	}
	else if (-F.e23 <= -1.0f)
	{
		x = -kfHalfPi;
		y = std::atan2(-F.e31, F.e11);
		z = 0.0f;
	}
	else
	{
		x = std::asin(-F.e23);
		y = std::atan2(F.e13, F.e33);
		z = std::atan2(F.e21, F.e22);
	}
}

Kelvo_Vector_3 LinearVelocity(const Kelvo_Physics_Object& rxBody)
{
	Kelvo_Vector_3 xLinear, xAngular;
	rxBody.GetVelocities(xLinear, xAngular);
	return xLinear;
}
} // namespace

// Row numbers are the kinds' values, so a new kind needs its row at the same index. The array's
// size is fixed by the enum, and a forgotten last row would compile as zeros. A kind past the
// table gives null.
const P::TypeSettings* Vand_ServerEntity_Projectile::GetTypeSettings(u32 eType)
{
	return eType < NUM_VAND_PROJECTILES ? &s_axTypes[eType] : nullptr;
}

Vand_ServerEntity_Projectile::Vand_ServerEntity_Projectile(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	// The list holds a projectile from construction to destruction. HandleObjectReports relies on
	// this to tell another projectile from an entity that can be damaged.
	s_xList.Add(this);
}

Vand_ServerEntity_Projectile::~Vand_ServerEntity_Projectile() { s_xList.Remove(this); }

Vand_ServerEntity_Projectile* Vand_ServerEntity_Projectile::FindProjectile(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// One that is waiting to be destroyed is still in the list but is not returned, so a barrel
	// that has ended cannot be thrown.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Projectile& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_Projectile::AddConsoleCommands()
{
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"TovikBall.Gummi.ShotRadius", &dbg_fVand_Tovik_GummiShotRadius, 0.0f, 25.0f, C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotDamage", &dbg_fVand_Tovik_GummiShotDamage, 0.0f, 1000.0f, C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotSpeed", &dbg_fVand_Tovik_GummiShotBaseSpeed, 0.0f, 100.0f, C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotSpeedDecayRate", &dbg_fVand_Tovik_GummiShotSpeedDecayFactor, 0.0f, 10.0f,
			  C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotGravityScale", &dbg_fVand_Tovik_GummiShotGravityScale, 0.0f, 10.0f, C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotVerticalBoost", &dbg_fVand_Tovik_GummiShotBoostScale, 0.0f, 50.0f, C::REMOVE_AT_RESET, 0);
	C::AddVar(u"TovikBall.Gummi.ShotHoming", &dbg_fVand_Tovik_GummiShotHomeScale, 0.0f, 10.0f, C::REMOVE_AT_RESET, 0);
}

Vand_ServerEntity_Projectile* Vand_ServerEntity_Projectile::CreateFromMessage(const Kelvo_Message* pxMsg,
																			  Vand_ServerEntity_PhysicalObject* pxFirer)
{
	if (!pxMsg || !pxFirer)
		return nullptr;
	const auto* pxLaunch = pxMsg->GetPayload<Vand_Msg_CreateProjectile>();
	return pxLaunch ? CreateFromLaunch(*pxLaunch, pxFirer) : nullptr;
}

// Shared by ordinary launches and the ape's barrels. The body can still be missing afterwards, so
// callers test m_pxDynamicObject again before they tune it.
void Vand_ServerEntity_Projectile::SetUpBody(u32 eType, const TypeSettings& rxType)
{
	SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
	m_eType = eType;
	m_uSkinID = rxType.m_uSkinHash;
	m_uAnimID = 0;
	SetPhysicalObjectFlags(m_uPhysicalObjectFlags);
	ResetCollisionObject();
	if (!m_pxDynamicObject)
		return;
	if (rxType.m_bSphere)
		m_pxDynamicObject->SetCollisionProxy(COLLISION_PROXY_SPHERE);
	// HandleObjectReports walks these reports; without them no contact would deal damage or make
	// the person impact sound.
	m_pxDynamicObject->SetReportObjectCollisions(true);
}

// Launches come from clients: a kind past the table, or any value that is not finite, makes nothing.
Vand_ServerEntity_Projectile* Vand_ServerEntity_Projectile::CreateFromLaunch(const Vand_Msg_CreateProjectile& rxLaunch,
																			 Vand_ServerEntity_PhysicalObject* pxFirer)
{
	const u32 eType = rxLaunch.m_eType;
	const TypeSettings* pxType = GetTypeSettings(eType);
	const Kelvo_Vector_3 xPosition = rxLaunch.m_xPosition.Get(), xDirection = rxLaunch.m_xDirection.Get();
	const f32 fLaunchSpeed = rxLaunch.m_fSpeed, fLaunchPower = rxLaunch.m_fPower;
	if (!pxFirer || !pxType || !IsFinite(xPosition) || !IsFinite(xDirection) || !std::isfinite(fLaunchSpeed) ||
		!std::isfinite(fLaunchPower))
		return nullptr;
	if (eType == VAND_PROJECTILE_BARREL)
	{
		// Only the ape carries barrels.
		auto* pxApe = dynamic_cast<Vand_ServerActor_ZazizadoDed*>(pxFirer);
		return pxApe ? CreateBarrelFromMessage(rxLaunch, pxApe) : nullptr;
	}
	// The checks above all come before this point, so a refused launch leaves no half-made
	// projectile in s_xList.
	auto* pxShot = new Vand_ServerEntity_Projectile(NO_GUID);
	pxShot->m_uFirer = pxFirer->GetGuid();
	pxShot->SetUpBody(eType, *pxType);
	Kelvo_Physics_Object* pxBody = pxShot->m_pxDynamicObject;
	const bool bGummi = eType == VAND_PROJECTILE_GUMMI;
	if (pxBody)
	{
		// The firer's body, or its client player's when it is a player, is never met.
		const Kelvo_Physics_Object* pxFirerBody = pxFirer->m_pxDynamicObject;
		if (const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(pxFirer->GetGuid()))
			pxFirerBody = pxPlayer->m_pxDynamicObject;
		// The handle -1 stands for no body to ignore. Without the real handle a shot that starts
		// inside its firer would collide with him at once.
		pxBody->SetHandleToIgnore(pxFirerBody ? pxFirerBody->m_iRigidBodyHandle : -1);
		if (!pxType->m_bGravity)
			pxBody->SetFeelsGravity(false);
		if (bGummi)
			pxBody->SetGravityScale(dbg_fVand_Tovik_GummiShotGravityScale);
		pxBody->SetElasticity(pxType->m_fElasticity);
		// This is one over the mass: 0.25 gives a mass of 4, while 9999 gives about 0.0001, a shot
		// so light that it hardly moves what it strikes.
		pxBody->SetInvMass(pxType->m_fInvMass);
		pxBody->SetFriction(kfFriction);
		pxBody->SetAngularDrag(kfAngularDrag);
	}
	// The M80 (0.2), the gum shot (0) and the barrel (1) keep their row's power whatever the
	// message says; the other kinds take the message's.
	pxShot->m_fPower = pxType->m_fPower < 0.0f ? fLaunchPower : pxType->m_fPower;
	pxShot->InitialisePosition(xPosition);
	f32 fSpeed = fLaunchSpeed;
	// A launch speed of 30 sends an M80 off at 10.
	if (pxType->m_eSpeed == SPEED_THIRD_OF_PAYLOAD)
		fSpeed = fLaunchSpeed / 3.0f;
	else if (pxType->m_eSpeed == SPEED_GUMMI)
		fSpeed = dbg_fVand_Tovik_GummiShotBaseSpeed;
	// Has to be set before Aim, which looks the target up by it. The gum shot also needs it later,
	// for homing in FlyGummi.
	pxShot->m_uTarget = rxLaunch.m_uTargetGuid;
	pxShot->Aim(rxLaunch, *pxType, fSpeed);
	if (pxBody)
	{
		if (pxType->m_eOrientation == ORIENT_ALONG_DIRECTION)
		{
			Kelvo_Matrix_3x3 xFacing;
			Kelvo_Maths::OrientationFromDirection(xFacing, xDirection);
			pxShot->SetOrientation(xFacing);
		}
		else if (pxType->m_eOrientation == ORIENT_HALO)
		{
			// A quarter turn of roll lays the ring's own x axis along the world's y axis, about
			// which the next line spins it.
			pxShot->SetOrientation(FromEuler(0.0f, 0.0f, 1.57079632679f));
			pxBody->SetAngVelocity(Kelvo_Vector_3(0.0f, kfHaloSpin, 0.0f));
			pxBody->SetFriction(kfFriction);
		}
		// The flag is added to those already set, so polygons the body ignored before stay
		// ignored.
		pxBody->SetFlagsOfPolysToIgnore(u16(pxBody->GetFlagsOfPolysToIgnore() | kusPolyFlagToIgnore));
	}
	return pxShot;
}

// Along the direction; at a live target with lead on its motion and (except the gum shot) raised by
// the distance it falls on the way. Without a positive speed there is nothing to lead or fall by.
void Vand_ServerEntity_Projectile::Aim(const Vand_Msg_CreateProjectile& rxLaunch, const TypeSettings& rxType, f32 fSpeed)
{
	const Kelvo_Vector_3 xPosition = rxLaunch.m_xPosition.Get(), xDirection = rxLaunch.m_xDirection.Get();
	const bool bGummi = m_eType == VAND_PROJECTILE_GUMMI;
	// This stands when there is no target, or when the target's GUID no longer finds an entity.
	Kelvo_Vector_3 v = xDirection * fSpeed;
	const Vand_ServerEntity_PhysicalObject* pxTarget =
		m_uTarget != NO_GUID ? Vand_ServerEntity_PhysicalObject::FindEntity(m_uTarget) : nullptr;
	if (pxTarget)
	{
		Kelvo_Vector_3 xPoint;
		pxTarget->GetTargetPoint(xPoint);
		Kelvo_Vector_3 d = xPoint - xPosition;
		f32 t = 0.0f;
		if (fSpeed > 0.0f)
		{
			// A first guess at the flight time, from the distance to where the target is now.
			t = d.Magnitude() / fSpeed;
			// A player moves by its client twin's body; its server half's body only follows it.
			const Kelvo_Physics_Object* pxTargetBody = pxTarget->m_pxDynamicObject;
			if (const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(m_uTarget);
				pxPlayer && pxPlayer->m_pxDynamicObject)
				pxTargetBody = pxPlayer->m_pxDynamicObject;
			if (pxTargetBody)
			{
				// The aim point moves by the target's velocity over that time. With the target 20
				// m ahead and a shot at 10 m/s, t is 2 s, so a target crossing at 3 m/s is aimed
				// at 6 m further along. This is a single step, not an exact meeting point; the new
				// distance then gives the time used for the fall below.
				d += LinearVelocity(*pxTargetBody) * t;
				const f32 fMessageSpeed = rxLaunch.m_fSpeed;
				t = fMessageSpeed > 0.0f ? d.Magnitude() / fMessageSpeed : 0.0f;
			}
		}
		Kelvo_Vector_3 u = d;
		// A target exactly at the launch point leaves the vector at zero, and the shot then starts
		// without any velocity. Normalising it would divide by zero.
		if (u.MagnitudeSquared() != 0.0f)
			u.Normalise();
		// Downwards is positive y here, so this stops the lock-on from pointing a gum shot lower
		// than it was fired. A u of (0, 0.8, 0.6) with a level launch direction is cut to (0, 0,
		// 0.6) and normalised to (0, 0, 1).
		if (bGummi && u.y > xDirection.y)
		{
			u.y = xDirection.y;
			u.Normalise();
		}
		v = u * fSpeed;
		// Falling for t covers half of gravity times t squared, so an upward speed of half of
		// gravity times t makes it up. For t = 2 the shot gains one full kfGravity of speed, which
		// lifts it 2 * kfGravity over the flight, just what it falls.
		if (!bGummi && rxType.m_bGravity && fSpeed > 0.0f)
			v.y -= 0.5f * kfGravity * t;
	}
	if (m_pxDynamicObject)
		m_pxDynamicObject->ApplyImpulse(v, true);
	// The first Update measures a hit with this value before it asks the body, so a shot that
	// strikes at once still has its launch speed.
	m_xLastVelocity = v;
}

// Serves both halves of a barrel's life, told apart by the message's speed: above 0 throws the
// barrel in the ape's hand, anything else makes a new one and puts it there. A throw with nothing
// carried returns null.
Vand_ServerEntity_Projectile* Vand_ServerEntity_Projectile::CreateBarrelFromMessage(const Vand_Msg_CreateProjectile& rxLaunch,
																					Vand_ServerActor_ZazizadoDed* pxApe)
{
	if (!pxApe)
		return nullptr;
	const f32 fSpeed = rxLaunch.m_fSpeed;
	if (fSpeed > 0.0f)
	{
		Vand_ServerEntity_Projectile* pxBarrel = FindProjectile(pxApe->m_uCarryingBarrel);
		if (!pxBarrel)
			return nullptr;
		pxBarrel->UnlinkFromParent();
		pxApe->m_uCarryingBarrel = NO_GUID;
		// IsTimedOut starts to judge a barrel once it has no parent, yet the timer also advances
		// while it is carried. Without this reset a barrel held for longer than kfTimedEnd would
		// end on its first update after the throw.
		pxBarrel->m_fTimer = 0.0f;
		if (pxBarrel->m_pxDynamicObject)
			pxBarrel->m_pxDynamicObject->ApplyImpulse(rxLaunch.m_xDirection.Get() * fSpeed, true);
		return pxBarrel;
	}
	const TypeSettings& rxType = s_axTypes[VAND_PROJECTILE_BARREL];
	auto* pxBarrel = new Vand_ServerEntity_Projectile(NO_GUID);
	pxBarrel->m_uFirer = pxApe->GetGuid();
	pxBarrel->SetUpBody(VAND_PROJECTILE_BARREL, rxType);
	pxBarrel->m_fPower = rxType.m_fPower;
	if (Kelvo_Physics_Object* pxBody = pxBarrel->m_pxDynamicObject)
	{
		pxBody->SetElasticity(rxType.m_fElasticity);
		pxBody->SetInvMass(rxType.m_fInvMass);
		pxBody->SetFriction(kfFriction);
		pxBody->SetAngularDrag(kfAngularDrag);
	}
	pxBarrel->SetPosition(rxLaunch.m_xPosition.Get());
	if (Kelvo_Physics_Object* pxBody = pxBarrel->m_pxDynamicObject)
		pxBody->SetFlagsOfPolysToIgnore(u16(pxBody->GetFlagsOfPolysToIgnore() | kusPolyFlagToIgnore));
	// Clients make their twin from the first client update, so that update goes out before the
	// barrel is linked to the ape's hand.
	pxBarrel->MakeClientUpdateMessage();
	// One barrel in the hand: a grab while carrying would leave the older one on the ape for ever.
	pxApe->DestroyCarriedBarrel();
	pxBarrel->LinkToParent(pxApe->GetGuid(), Vand_ServerActor_ZazizadoDed::kuBarrelMarkerHash, false);
	// The next throw finds its barrel by this GUID, so it is stored only after the older barrel,
	// known by the same field, has been dealt with.
	pxApe->m_uCarryingBarrel = pxBarrel->GetGuid();
	return pxBarrel;
}

bool Vand_ServerEntity_Projectile::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Reported as handled but not acted on, so an impulse message never reaches the base class and
	// cannot knock a projectile off its course.
	if (pxMsg && pxMsg->GetMsgID() == MSG_IMPULSE)
		return true;
	return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
}

void Vand_ServerEntity_Projectile::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version word is read only to move the cursor on to the base class's record; its value is
	// not used. A record too short even for that word leaves the object as constructed.
	rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerEntity_Projectile::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order must match InitialiseFromChunkBuffer: version first, then the base record. This
	// class adds nothing else of its own, so the kind, the firer and the timer are not part of
	// what it writes.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
}

void Vand_ServerEntity_Projectile::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	Vand_ServerEntity_PhysicsObject::TakeDamageByMessage(pxMsg);
	// Damage moves an M80's timer forward, nearer to the explosion in Update. The comparison keeps
	// a later hit from turning the timer back.
	if (m_eType == VAND_PROJECTILE_M80 && m_fTimer < kfDamagedM80Timer)
		m_fTimer = kfDamagedM80Timer;
}

void Vand_ServerEntity_Projectile::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_Projectile_ClientUpdate),
														GetClassification(), nullptr);
	// Returning here leaves the sound flags set, so the sounds wait for the next update that can
	// be sent.
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_MsgData_Projectile_ClientUpdate>()->FillIn_Projectile(this);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	// Cleared only after the fill, which reads these flags; clearing them earlier would send both
	// volumes as 0. Leaving them set would repeat the sounds with every update.
	SetProjectileFlag(kuImpactPersonSoundShouldPlay | kuImpactSurfaceSoundShouldPlay, false);
}

// A pending sound goes out with a last update before the twins are told to go.
void Vand_ServerEntity_Projectile::End()
{
	if (HasFlag(kuImpactPersonSoundShouldPlay | kuImpactSurfaceSoundShouldPlay))
		MakeClientUpdateMessage();
	SetThisAndClientsAsDestroyed();
}

// Decides whether the touched actor blocks the shot, and starts the block if so, which makes this
// more than a query. The caller must have checked that the actor has a brain.
bool Vand_ServerEntity_Projectile::IsBlocked(const Vand_ServerEntity_Actor& rxFirer, Vand_ServerEntity_Actor& rxTouched) const
{
	const Kelvo_Matrix_3x3& a = rxFirer.GetOrientation();
	const Kelvo_Matrix_3x3& b = rxTouched.GetOrientation();
	// Compares the two forward axes on the ground plane. Actors face to face give -1 and actors
	// facing the same way give 1, so one struck from behind does not get to block.
	if (!(a.e13 * b.e13 + a.e33 * b.e33 < kfFacingDot))
		return false;
	// The chance is a percentage: at 30, about three rolls in ten come out at 30 or less and
	// block.
	const f32 r = Kelvo_Random::s_xSeededGenerator.NextInRange(0.0f, 100.0f);
	if (r > rxTouched.m_pxBrain->m_fRangedBlockChance)
		return false;
	rxTouched.SetIsBlocking(true);
	rxTouched.m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlockedHit);
	return true;
}

// Goes through every object touched since the last reports. Needs a body, which Update has
// checked, and takes the speed from before the hit, because the body's own velocity may already be
// that of the bounce.
void Vand_ServerEntity_Projectile::HandleObjectReports(f32 fSpeed, bool& rbTouchedObject)
{
	for (const Kelvo_Physics_ObjectCollisionReport* pxReport = m_pxDynamicObject->GetObjectCollisionReportList(); pxReport;
		 pxReport = pxReport->m_pxNextReport)
	{
		rbTouchedObject = true;
		const u32 uTouched = pxReport->m_uEntityGuid;
		Vand_ServerEntity_Actor* pxFirer = Vand_ServerEntity_Actor::FindEntity(m_uFirer);
		Vand_ServerEntity_Actor* pxTouched = Vand_ServerEntity_Actor::FindEntity(uTouched);
		// Allegiance counts only when both sides are actors that can still be found. Scenery
		// objects, and targets of a firer who is gone, are treated as hostile.
		const bool bHostile = pxFirer && pxTouched ? pxFirer->IsHostileTowards(pxTouched->m_eAllegiance) : true;
		// No contact damage goes to another projectile, to the firer or to his allies, nor from a
		// shot without power. The gum shot and Dorvenna's fire are excluded by their rows, as
		// their damage comes from an explosion.
		bool bDamage = uTouched != NO_GUID && !s_xList.Find(uTouched) && m_fPower != 0.0f && uTouched != m_uFirer && bHostile &&
					   s_axTypes[m_eType].m_eContactDamageType != kuNoContactDamage;
		// IsBlocked stands last because it rolls the dice and starts the blocking animation; it
		// may run only when the damage would otherwise land. A stunned actor cannot block.
		if (bDamage && pxTouched && pxTouched->m_pxBrain && !(pxTouched->m_fStunTimer > 0.0f) && pxFirer &&
			IsBlocked(*pxFirer, *pxTouched))
			bDamage = false;
		// Damage grows with speed: a power of 0.2 at 20 m/s deals 4.
		if (bDamage)
			Vand_Damage_System::DealDamage(m_uFirer, uTouched, m_xLastVelocity, fSpeed * m_fPower, s_axTypes[m_eType].m_eContactDamageType,
										   0, 0, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Vand_Msg_Damage::kuPush);
		if (pxTouched)
		{
			// The sound and the spoken reaction follow from touching an actor at all, so a blocked
			// or harmless hit has them too. The volume rises evenly with speed and stays at 1 from
			// kfSoundFullSpeed upwards.
			m_fImpactPersonSoundVolume = Clamp(fSpeed / kfSoundFullSpeed, 0.0f, 1.0f);
			SetProjectileFlag(kuImpactPersonSoundShouldPlay, true);
			pxTouched->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_ATTACKED_PROJECTILE);
		}
	}
}

void Vand_ServerEntity_Projectile::HandleEnvironmentHit(f32 fSpeed)
{
	// A shot that rolls or rests on a surface may report a hit in every update; the gap keeps that
	// from becoming a stream of sounds.
	if (!(m_fTimer - m_fTimeLastSoundPlayed > kfSurfaceSoundGap))
		return;
	Kelvo_Vector_3 xDirection = m_xLastVelocity;
	xDirection.Normalise();
	Kelvo_LOS_InputData xInput;
	// The ray runs on along the velocity from before the hit, for twice the distance of one
	// update, to find the surface's material. At 30 m/s and a step of 1/30 s it is 2 m long.
	xInput.Initialise(GetPosition(), xDirection, GetGuid(), 2.0f * fSpeed * Kelvo_Timers::s_fGameTime);
	m_sImpactSurfaceSoundSurfaceType = Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_sMaterialID;
	m_fImpactMaterialSoundVolume = Clamp(fSpeed / kfSoundFullSpeed, 0.0f, 1.0f);
	SetProjectileFlag(kuImpactSurfaceSoundShouldPlay, true);
	m_fTimeLastSoundPlayed = m_fTimer;
}

// Tells whether a projectile may end simply through age or rest, without an explosion. Update asks
// this before the kinds' own endings.
bool Vand_ServerEntity_Projectile::IsTimedOut() const
{
	const bool bAsleep = m_pxDynamicObject && m_pxDynamicObject->IsAsleep();
	switch (s_axTypes[m_eType].m_eEnd)
	{
	case END_BARREL:
		// A carried barrel never times out. Lying still does not end a barrel early either, unlike
		// the default kinds.
		return m_uParentGuid == NO_GUID && m_fTimer > kfTimedEnd;
	case END_FIRE:
		return m_fTimer > kfFireTimedEnd || bAsleep;
	case END_M80:
	case END_GUMMI:
		// These two must not vanish quietly: Update ends them itself, with their explosions.
		return false;
	default:
		return m_fTimer > kfTimedEnd || bAsleep;
	}
}

void Vand_ServerEntity_Projectile::Update()
{
	// This check on the kind protects every later use of s_axTypes[m_eType], here and in the
	// methods called below, none of which checks again.
	if (IsReadyToBeDestroyed() || m_eType >= NUM_VAND_PROJECTILES)
		return;
	const TypeSettings& rxType = s_axTypes[m_eType];
	// Taken before m_xLastVelocity is refreshed further down, so damage and volume use the speed
	// of the approach.
	const f32 fSpeed = m_xLastVelocity.Magnitude();
	bool bHit = false, bTouchedObject = false;
	if (m_pxDynamicObject)
	{
		if (m_eType == VAND_PROJECTILE_DORVENNA_FIRE)
		{
			// The fire skips the contact reports: whatever it hits, it explodes, and its row's
			// end-on-hit setting then removes it in this same update, so it explodes only once.
			bHit = m_pxDynamicObject->HasHitSomething();
			if (bHit)
				Vand_Damage_System::Explode(GetGuid(), GetPosition(), kfFireRange, fSpeed * m_fPower, VAND_DT_BOSS_FIRE, true);
		}
		else
		{
			HandleObjectReports(fSpeed, bTouchedObject);
			bHit = bTouchedObject;
			// An object contact takes precedence, so one update does not play both the person and
			// the surface sound for the same hit.
			if (!bTouchedObject && m_pxDynamicObject->HasHitSomething())
			{
				bHit = true;
				HandleEnvironmentHit(fSpeed);
			}
		}
		m_xLastVelocity = LinearVelocity(*m_pxDynamicObject);
	}
	const bool bLaser = m_eType == VAND_PROJECTILE_LASER || m_eType == VAND_PROJECTILE_GRUMBOL_LASER;
	// The slingshot's laser ends on touching an object but bounces off the environment, since its
	// row does not end on a hit. Grumbol's laser ends on either, through its row.
	if (IsTimedOut() || (m_eType == VAND_PROJECTILE_LASER && bTouchedObject) || (rxType.m_bEndsOnHit && bHit))
	{
		End();
		return;
	}
	if (bLaser && m_xLastVelocity.MagnitudeSquared() != 0.0f)
	{
		Kelvo_Vector_3 xDirection = m_xLastVelocity;
		xDirection.Normalise();
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Maths::OrientationFromDirection(xFacing, xDirection);
		SetOrientation(xFacing);
		// Whatever a bounce or the launch did to the speed, a laser is put back to kfLaserSpeed
		// and turned to face its course.
		m_xLastVelocity = xDirection * kfLaserSpeed;
		if (m_pxDynamicObject)
			m_pxDynamicObject->SetLinVelocity(m_xLastVelocity);
	}
	// Has to run before the explosion test below, because FlyGummi can set bHit itself.
	if (m_eType == VAND_PROJECTILE_GUMMI)
		FlyGummi(bHit);
	if (m_eType == VAND_PROJECTILE_M80 && m_fTimer > kfTimedEnd)
	{
		Vand_Damage_System::Explode(m_uFirer, GetPosition(), kfM80Range, kfM80Damage, VAND_DT_EXPLOSIVE, true);
		End();
		return;
	}
	// A gum shot ignores contacts until kfGummiArmTime has passed, which lets it bounce clear of
	// its start. Past kfGummiLifetime it explodes even if it hit nothing.
	if (m_eType == VAND_PROJECTILE_GUMMI && ((bHit && m_fTimer > kfGummiArmTime) || m_fTimer > kfGummiLifetime))
	{
		Vand_Damage_System::Explode(m_uFirer, GetPosition(), dbg_fVand_Tovik_GummiShotRadius, dbg_fVand_Tovik_GummiShotDamage,
									VAND_DT_GUMMI, true);
		End();
		return;
	}
	Vand_ServerEntity_PhysicsObject::Update();
	// Reached only by a projectile that flies on. The timer is advanced last, so the first update
	// sees an age of 0, or 0 again after a barrel's throw.
	m_fTimer += Kelvo_Timers::s_fGameTime;
}

// The flight frame of the shot's velocity, pushed up during the first second, turned towards a live
// target at a limited rate (twice as fast within 4 m), rolling with age; the speed falls with age and
// may go below 0, when the shot flies backwards.
void Vand_ServerEntity_Projectile::FlyGummi(bool& rbHit)
{
	const f32 fSlice = Kelvo_Timers::s_fGameTime;
	// Grows with the square of the age and serves twice, as the fading of the boost and as the
	// strength of the homing. At 0.5 s it is 0.25: three quarters of the boost remain and the shot
	// turns at a quarter of its full rate.
	f32 k = m_fTimer < 1.0f ? m_fTimer * m_fTimer : 1.0f;
	m_xLastVelocity.y -= (1.0f - k) * dbg_fVand_Tovik_GummiShotBoostScale * fSlice;
	Kelvo_Matrix_3x3 F;
	Kelvo_Maths::OrientationFromDirection(F, m_xLastVelocity);
	f32 x, y, z;
	ToEuler(F, x, y, z);
	const Vand_ServerEntity_PhysicalObject* pxTarget =
		m_uTarget != NO_GUID && m_fTimer > kfGummiArmTime ? Vand_ServerEntity_PhysicalObject::FindEntity(m_uTarget) : nullptr;
	if (pxTarget)
	{
		Kelvo_Vector_3 xPoint;
		pxTarget->GetTargetPoint(xPoint);
		Kelvo_Vector_3 d = xPoint - GetPosition();
		// Raises the aim point in proportion to the distance, so the shot comes in from above and
		// the extra height shrinks as it gets closer.
		d.y -= kfGummiAimAbove * d.Magnitude();
		if (d.MagnitudeSquared() < kfGummiNearSquared)
			k = kfGummiNearStrength;
		// Multiplies by the transpose of F, which brings the target's offset into the shot's own
		// frame: l.z is how far ahead it lies, and the angles of l are the turn still needed.
		const Kelvo_Vector_3 l(F.e11 * d.x + F.e21 * d.y + F.e31 * d.z, F.e12 * d.x + F.e22 * d.y + F.e32 * d.z,
							   F.e13 * d.x + F.e23 * d.y + F.e33 * d.z);
		Kelvo_Matrix_3x3 G;
		Kelvo_Maths::OrientationFromDirection(G, l);
		f32 x2, y2, z2;
		ToEuler(G, x2, y2, z2);
		// The target is now behind the shot, so it has been passed. Counting this as a hit makes
		// Update explode the shot at once, as homing only runs after the arming time.
		if (l.z < 0.0f)
			rbHit = true;
		// The largest turn in one update, in radians. With the default 0.5, a step of 1/30 s and k
		// at 1 it is about 0.017, or one degree; a smaller remaining angle is turned in full.
		const f32 t = dbg_fVand_Tovik_GummiShotHomeScale * fSlice * k;
		x += Clamp(x2, -t, t);
		y += Clamp(y2, -t, t);
	}
	// The roll depends on age alone and replaces the one taken from F.
	z = kfGummiRollRate * m_fTimer;
	const Kelvo_Matrix_3x3 O = FromEuler(x, y, z);
	SetOrientation(O);
	// With the defaults a shot 4 s old flies at 20 - 4 * 0.5 = 18 m/s.
	const f32 v = dbg_fVand_Tovik_GummiShotBaseSpeed - m_fTimer * dbg_fVand_Tovik_GummiShotSpeedDecayFactor;
	// Only the direction carries over between updates. Gravity and bounces bend the path through
	// the velocity read back from the body, while the speed is set afresh here each time.
	m_xLastVelocity = Kelvo_Vector_3(O.e13, O.e23, O.e33) * v;
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetLinVelocity(m_xLastVelocity);
}
