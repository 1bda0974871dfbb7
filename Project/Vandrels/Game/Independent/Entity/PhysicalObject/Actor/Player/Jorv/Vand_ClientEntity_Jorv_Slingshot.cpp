// The second character's slingshot: drawn while its button is held, aimed while held in the idle
// state, fired on release (one projectile-creation message to his server half, which spends the
// ammunition), put away after ten idle seconds or at once when a move forbids weapons; the body's
// locomotion with the slingshot out; and the choice of ammunition, its range and damage types.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
// Body entries of the animation table with the slingshot out.
constexpr u32 kuWalkEntry = 11, kuRunEntry = 12;
constexpr u32 kuStandEntry = 173, kuDrawEntry = 174, kuShotEntry = 175, kuConcealEntry = 176;
// Negative and positive stand for the sign of the wrapped angle between the movement direction and
// the facing, as worked out in UpdateMotionAnims.
constexpr u32 kuStrafeBackwards = 177, kuStrafeBackNegative = 178, kuStrafeBackPositive = 179, kuStrafeForwards = 180,
			  kuStrafeForwardNegative = 181, kuStrafeForwardPositive = 182;
constexpr u32 kuMovingShotEntry = 183;
constexpr f32 kfRunThreshold = 0.9f;
// The slingshot model's animations: flags, priority, tween.
constexpr u32 kuModelAnimFlags = 9;
constexpr u32 kuModelAnimPriority = 16;
constexpr f32 kfModelAnimTween = 0.2f;
// The body's animations with the slingshot.
constexpr u32 kuBodyAnimFlags = 0x400000;
constexpr u32 kuMotionAnimFlags = 0x410000;
constexpr f32 kfBodyTween = 0.1f;
constexpr u32 kuBodyPriority = 16;
constexpr u32 kuShotPriority = 1;
// The shot: from a metre above the character, lifted a little above the camera's slope.
constexpr f32 kfShotHeight = 1.0f;
// Up is negative Y, so both the height and the lift are subtracted.
constexpr f32 kfShotLift = 0.1f;
constexpr f32 kfShotSpeed = 60.0f;
constexpr f32 kfShotPower = 1.0f;
// Target ranges by kind.
constexpr f32 kfStoneRange = 15.0f, kfSteelBallRange = 25.0f, kfSpecialRange = 40.0f;
constexpr f32 kfPi = 3.14159265f;

bool IsCounted(u32 uType) { return uType >= VAND_PROJECTILE_EGG && uType <= VAND_PROJECTILE_HALO; }
} // namespace

// The range test comes first, so a kind outside the counted range reports unlimited without the
// array being read.
u32 Vand_ClientEntity_Jorv::GetAmmoCount(u32 uType) const { return IsCounted(uType) ? m_auAmmoCounts[uType] : kuUnlimitedAmmo; }

// The count comes before the kind, and both are u32, so swapped arguments still compile. Kinds
// past the end are ignored. Any non-zero count stored here, also for an uncounted kind, makes
// GetAmmoType pick that kind or a higher one.
void Vand_ClientEntity_Jorv::SetAmmoCount(u32 uCount, u32 uType)
{
	if (uType < kuNumProjectileTypes)
		m_auAmmoCounts[uType] = uCount;
}

// The choice starts from s_iAmmoType, or 0 if that is out of range; a stone becomes a steel ball
// from slingshot level 2 on, and ammunition in hand then overrides both.
VAND_PROJECTILE Vand_ClientEntity_Jorv::GetAmmoType() const
{
	u32 uType = s_iAmmoType >= 0 && s_iAmmoType < s32(kuNumProjectileTypes) ? u32(s_iAmmoType) : 0u;
	if (uType == VAND_PROJECTILE_STONE && Vand_PlayerUpgrades::m_uJorvSlingshotLevel > 1)
		uType = VAND_PROJECTILE_STEELBALL;
	// The loop runs on after a match, so the highest kind with a count wins: with counts at 3 and
	// 7 the answer is 7. With no counts the base choice stands.
	for (u32 u = 0; u < kuNumProjectileTypes; ++u)
		if (m_auAmmoCounts[u] != 0)
			uType = u;
	return VAND_PROJECTILE(uType);
}

// The range follows the kind that would be fired now, so it can change as soon as a count reaches
// zero.
f32 Vand_ClientEntity_Jorv::GetTargetRange() const
{
	switch (GetAmmoType())
	{
	case VAND_PROJECTILE_STONE:
		return kfStoneRange;
	case VAND_PROJECTILE_STEELBALL:
		return kfSteelBallRange;
	default:
		return kfSpecialRange;
	}
}

// One bit for each damage type. The explosive bit depends on the M80 count alone, not on the kind
// GetAmmoType picks.
u32 Vand_ClientEntity_Jorv::GetTargettingDamageTypes() const
{
	u32 uMask = (1u << VAND_DT_NORMAL) | (1u << VAND_DT_PROJECTILE);
	if (m_auAmmoCounts[VAND_PROJECTILE_M80] != 0)
		uMask |= 1u << VAND_DT_EXPLOSIVE;
	return uMask;
}

// With the slingshot out, the yaw is relative to the body: a target angle of 1.2 with a facing of
// 1.0 gives 0.2. The z component is not written in that case.
bool Vand_ClientEntity_Jorv::GetAimEuler(Kelvo_Vector_3& rxAim) const
{
	if (m_eSlingshotState == SLINGSHOT_AWAY)
		return Vand_ClientEntity_Player::GetAimEuler(rxAim);
	rxAim.x = m_fTargetPitch;
	rxAim.y = m_fTargetAngle - m_fOrientY;
	return true;
}

// Firing while moving counts as strafing, so that he keeps his aim and the strafe entries are
// used, unless the current move prevents firing; anything else is left to the base class.
bool Vand_ClientEntity_Jorv::IsStrafing() const
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	if (m_pxSlingshotAnimation && m_eSlingshotState == SLINGSHOT_FIRE && m_fControlSpeed > 0.0f &&
		!(pxMove && pxMove->HasMoveFlag(Vand_Move::kuPreventFire)))
		return true;
	return Vand_ClientEntity_Player::IsStrafing();
}

// True only if the current move has a primary animation of its own and carries the flag; 0 asks
// for the animation alone. A flagged move without an animation, or with only a secondary one,
// gives false and so does not interrupt the slingshot.
bool Vand_ClientEntity_Jorv::MoveAnimatesWith(u32 uMoveFlag) const
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	return pxMove && pxMove->m_uAnimID != 0 && pxMove->m_uAnimID != Vand_Move::kuNoAnim &&
		   !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim) && (uMoveFlag == 0 || pxMove->HasMoveFlag(uMoveFlag));
}

// All three table dimensions are checked, the last because the lookup always uses secondary state
// 0; a miss gives kuNoAnimation, which callers must expect.
u32 Vand_ClientEntity_Jorv::GetBodyTableHash(u32 uEntry) const
{
	const u32 uPage = GetCurrentAnimTablePage();
	if (!m_pxAnimTable || uPage >= m_pxAnimTable->m_uNoOfWeaponStates || uEntry >= m_pxAnimTable->m_uNoOfPrimaryStates ||
		m_pxAnimTable->m_uNoOfSecondaryStates == 0)
		return Kelvo_AnimTable::kuNoAnimation;
	return m_pxAnimTable->GetAnimationHash(uPage, uEntry, 0);
}

// Steps 1 to 4 of the slingshot's command data: the charge, the draw, the costume for special
// ammunition, and the shot on release.
void Vand_ClientEntity_Jorv::UpdateSlingshotCommand(bool bSlingShot)
{
	// This runs before the release is handled, so letting go during such a move finds no charge
	// and fires nothing.
	if (MoveAnimatesWith(Vand_Move::kuPreventFire))
		m_fSlingshotCharge = 0.0f;
	if (bSlingShot)
	{
		// Charge builds only in the idle state, so a button released before the draw has finished
		// does not shoot.
		if (m_eSlingshotState == SLINGSHOT_IDLE)
			m_fSlingshotCharge = std::fmin(m_fSlingshotCharge + Kelvo_Timers::s_fGameTime, kfMaxSlingshotCharge);
		else if (m_eSlingshotState == SLINGSHOT_AWAY && !MoveAnimatesWith(Vand_Move::kuPreventWeapon))
			AttachSlingshot();
		// Shooting special ammunition wears the costume; kind 14 only through "Player.AmmoType".
		const u32 uType = GetAmmoType();
		if (uType >= VAND_PROJECTILE_EGG && uType <= VAND_PROJECTILE_GUMMI)
			RequestJorvman();
		return;
	}
	if (m_eSlingshotState == SLINGSHOT_IDLE && m_fSlingshotCharge > 0.0f)
		Shoot();
	m_fSlingshotCharge = 0.0f;
}

// The message goes out first and does not depend on the model: a missing model or a failed
// animation costs only the visuals and the change to the fire state.
void Vand_ClientEntity_Jorv::Shoot()
{
	typedef Vand_Msg_CreateProjectile Shot;
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Shot::MSG_ID, sizeof(Shot), 0, nullptr))
	{
		Kelvo_Matrix_3x3 xCamera(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
		if (m_pxGameCamera)
			xCamera = m_pxGameCamera->GetFinalCameraOri();
		// The steepness comes from the camera and the heading from his own facing. For a level
		// camera and facing 0 the direction is (0, -0.1, 1) before normalising, about 5.7 degrees
		// upwards; the identity used without a camera gives the same slope.
		const f32 fFlat = xCamera.e13 * xCamera.e13 + xCamera.e33 * xCamera.e33;
		const f32 fHorizontal = fFlat != 0.0f ? std::sqrt(fFlat) : 0.0f;
		Kelvo_Vector_3 xDirection(fHorizontal * std::sin(m_fOrientY), xCamera.e23 - kfShotLift,
								  fHorizontal * std::cos(m_fOrientY));
		if (xDirection.Magnitude() != 0.0f)
			xDirection.Normalise();
		Shot* pxShot = pxMsg->GetPayloadToFill<Shot>();
		pxShot->m_eType = u32(GetAmmoType());
		pxShot->m_uTargetGuid = m_uTargetGuid;
		pxShot->m_xPosition.Set(GetCurrentPosition() - Kelvo_Vector_3(0.0f, kfShotHeight, 0.0f));
		pxShot->m_xDirection.Set(xDirection);
		pxShot->m_fSpeed = kfShotSpeed;
		pxShot->m_fPower = kfShotPower;
		Send(pxMsg, GetGuid());
	}
	if (!m_pxSlingshotAnimation)
		return;
	// The controller is keyed by the animation's hash, so one left from the last shot is removed
	// before the new one is made.
	m_pxSlingshotAnimation->DestroyController(kuSlingshotFireAnim);
	if (!PlaySlingshotAnim(kuSlingshotFireAnim))
		return;
	m_eSlingshotState = SLINGSHOT_FIRE;
	// This PlayAnim call is given a hash, with true as its fourth argument; the other calls here
	// pass a table entry and false.
	m_uSlingshotPlayerAnimHash = GetBodyTableHash(m_fControlSpeed > 0.0f ? kuMovingShotEntry : kuShotEntry);
	// The shot plays over the locomotion as a secondary layer.
	PlayAnim(m_uSlingshotPlayerAnimHash, kuBodyAnimFlags, kfBodyTween, true, kuShotPriority, false, false, -1.0f, true, -1.0f,
			 -1.0f, -1.0f, false);
}

// Needs a model. The hash is both the animation and the controller's key, and it is remembered
// only on success, because UpdateSlingshotModel looks up that key to see when the animation has
// ended.
bool Vand_ClientEntity_Jorv::PlaySlingshotAnim(u32 uHash)
{
	Kelvo_AnimationController_Animation* pxController = m_pxSlingshotAnimation->CreateControllerAnimation(
		uHash, kuModelAnimFlags, kuModelAnimPriority, uHash, new Kelvo_AnimationBlend_AnimatedTween(kfModelAnimTween, false),
		nullptr);
	if (!pxController)
		return false;
	pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	m_uSlingshotAnimHash = uHash;
	return true;
}

// Skipped at running speed, where the run keeps the body. The stored hash lets UpdateMotionAnims
// recognise this animation and hold back the standing one.
void Vand_ClientEntity_Jorv::PlaySlingshotBodyAnim(u32 uEntry)
{
	if (m_fControlSpeed > kfRunThreshold || !GetModelAnimation())
		return;
	m_uFidgetHash = GetBodyTableHash(uEntry);
	if (m_uFidgetHash != 0 && m_uFidgetHash != Kelvo_AnimTable::kuNoAnimation)
		PlayAnim(uEntry, kuBodyAnimFlags, kfBodyTween, false, kuBodyPriority, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f,
				 false);
}

void Vand_ClientEntity_Jorv::AttachSlingshot()
{
	if (m_pxSlingshotAnimation)
		return;
	m_eSlingshotState = SLINGSHOT_DRAW;
	// The model is chosen at the draw, so an upgrade gained while it is out shows from the next
	// draw.
	m_pxSlingshotAnimation =
		new Kelvo_Animation(Vand_PlayerUpgrades::m_uJorvSlingshotLevel <= 1 ? kuSlingshotModel : kuSlingshotModelUpgraded);
	if (Kelvo_Animation* pxBody = GetModelAnimation())
		pxBody->LinkAnimation(m_pxSlingshotAnimation, kuSlingshotMarker, false, kiSlingshotAttachID);
	PlaySlingshotAnim(kuSlingshotDrawAnim);
	PlaySlingshotBodyAnim(kuDrawEntry);
}

// The gentle way only starts the conceal and leaves the model alive; UpdateSlingshotModel comes
// back with bImmediate once that animation has ended.
void Vand_ClientEntity_Jorv::DetachSlingshot(bool bImmediate)
{
	if (bImmediate)
	{
		if (m_eSlingshotState == SLINGSHOT_AWAY)
			return;
		m_eSlingshotState = SLINGSHOT_AWAY;
		if (m_pxSlingshotAnimation)
		{
			// Unlinked before it is deleted, so the body is not left with a link to a freed
			// animation.
			if (Kelvo_Animation* pxBody = GetModelAnimation())
				pxBody->UnlinkAnimation(m_pxSlingshotAnimation);
			delete m_pxSlingshotAnimation;
			m_pxSlingshotAnimation = nullptr;
		}
		return;
	}
	if (!m_pxSlingshotAnimation)
		return;
	if (m_eSlingshotState != SLINGSHOT_CONCEAL)
	{
		m_eSlingshotState = SLINGSHOT_CONCEAL;
		PlaySlingshotAnim(kuSlingshotConcealAnim);
	}
	PlaySlingshotBodyAnim(kuConcealEntry);
}

void Vand_ClientEntity_Jorv::UpdateMotionAnims()
{
	const bool bMoveAnimates = MoveAnimatesWith(0);
	if (bMoveAnimates || m_eSlingshotState == SLINGSHOT_AWAY)
		Vand_ClientEntity_Player::UpdateMotionAnims();
	else
	{
		// Standing is the default and also covers strafing at zero speed, which neither branch
		// below handles.
		u32 uAnim = kuStandEntry;
		if (IsStrafing() && m_fControlSpeed > 0.0f)
		{
			// The difference is brought into -pi to pi before it is sorted. With a movement
			// direction of -3.0 and a facing of 3.0 it is -6.0, which wraps to 0.28 and is
			// forwards.
			f32 fAngle = std::fmod(m_fControlOrientY - m_fOrientY, 2.0f * kfPi);
			if (fAngle < -kfPi)
				fAngle += 2.0f * kfPi;
			else if (fAngle >= kfPi)
				fAngle -= 2.0f * kfPi;
			// Forwards covers 30 degrees to each side, the forward diagonals reach to 90, the
			// backward ones to 150, and the rest is backwards; 1.2 radians, about 69 degrees,
			// gives the positive forward diagonal.
			const f32 fSize = std::fabs(fAngle);
			if (fSize < kfPi / 6.0f)
				uAnim = kuStrafeForwards;
			else if (fSize < kfPi / 2.0f)
				uAnim = fAngle > 0.0f ? kuStrafeForwardPositive : kuStrafeForwardNegative;
			else if (fSize < 5.0f * kfPi / 6.0f)
				uAnim = fAngle > 0.0f ? kuStrafeBackPositive : kuStrafeBackNegative;
			else
				uAnim = kuStrafeBackwards;
		}
		else if (!IsStrafing())
			uAnim = m_fControlSpeed > kfRunThreshold ? kuRunEntry : m_fControlSpeed > 0.0f ? kuWalkEntry : kuStandEntry;
		// The first frame of a draw or conceal is not replaced by the standing animation.
		bool bSkip = false;
		if (uAnim == kuStandEntry && m_uFidgetHash != 0)
		{
			const Kelvo_Animation* pxBody = GetModelAnimation();
			bSkip = pxBody && pxBody->m_xControllerAnimationContainer.GetDataByHash(m_uFidgetHash, true);
			// Cleared whether or not the animation was found, so one draw or conceal holds back
			// the standing animation at most once.
			m_uFidgetHash = 0;
		}
		if (!bSkip)
			PlayAnim(uAnim, kuMotionAnimFlags, kfBodyTween, false, kuBodyPriority, false, true, -1.0f, true, -1.0f, -1.0f,
					 -1.0f, false);
	}
	// Done before UpdateSlingshotModel, which then finds no model and the away state and does
	// nothing.
	if (bMoveAnimates && MoveAnimatesWith(Vand_Move::kuPreventWeapon))
		DetachSlingshot(true);
	UpdateJorvmanCapeAnims();
	UpdateSlingshotModel();
}

// The slingshot model's animation ran out (or never started): a conceal ends with the model gone,
// anything else settles into the idle, aiming or ready; ten seconds idle put the slingshot away.
void Vand_ClientEntity_Jorv::UpdateSlingshotModel()
{
	if (m_pxSlingshotAnimation)
	{
		Kelvo_AnimationController_Animation* const* ppxController =
			m_pxSlingshotAnimation->m_xControllerAnimationContainer.GetDataByHash(m_uSlingshotAnimHash, true);
		if (!ppxController || !*ppxController || (*ppxController)->IsFinished())
		{
			if (m_eSlingshotState == SLINGSHOT_CONCEAL || m_eSlingshotState == SLINGSHOT_AWAY)
				DetachSlingshot(true);
			else
			{
				// The timer restarts only on entering the idle from another state, so an idle
				// animation that ends and is chosen again does not extend the ten seconds.
				if (m_eSlingshotState != SLINGSHOT_IDLE)
					m_fSlingshotIdleTimer = 0.0f;
				m_eSlingshotState = SLINGSHOT_IDLE;
				const u32 uIdle = IsStrafing() || m_fControlSpeed <= 0.0f ? kuSlingshotAimIdleAnim : kuSlingshotIdleAnim;
				if (!m_pxSlingshotAnimation->m_xControllerAnimationContainer.GetDataByHash(uIdle, true))
					PlaySlingshotAnim(uIdle);
			}
		}
	}
	if (m_eSlingshotState == SLINGSHOT_IDLE)
	{
		m_fSlingshotIdleTimer += Kelvo_Timers::s_fGameTime;
		// Leaving the idle state for the conceal also stops the timer, so this fires once for each
		// idle spell.
		if (m_fSlingshotIdleTimer > kfSlingshotIdleTime)
			DetachSlingshot(false);
	}
}
