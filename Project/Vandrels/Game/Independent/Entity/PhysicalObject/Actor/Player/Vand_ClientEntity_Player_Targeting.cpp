// The client player's aim: once a frame it keeps the target (what aiming, strafing and the powers
// use), the lock (held while the target button is, and followed by the game camera) and the melee
// target (what punches turn towards), with the headings and pitch that go with them. The candidates
// are the objects of the client target list; the character's reach and damage types narrow them.
//
// Without the button the target is re-chosen every frame as the best candidate in front by facing
// and nearness, and the melee target as the candidate within 5 m that the character faces most.
// Pressing the button locks the target at once; a lock that goes out of reach or away is kept
// (with no target) until the button is released. While it is held, a push of the look stick flicks
// the lock to the next candidate round in that direction, and a press soon after a release cycles
// the lock on to the candidate after the previous lock in score order.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"

namespace
{
typedef Vand_ClientEntity_PhysicalObject Candidate;
constexpr u32 kuNone = Kelvo_Entity::NO_GUID;

// The lock holds this much farther than the character can target.
constexpr f32 kfLockRangeMargin = 5.0f;
// A press within this long of a release cycles the lock; a held look stick flicks again after it.
constexpr f32 kfRepeatWindow = 0.75f;
// The look stick flicks beyond this push.
constexpr f32 kfFlickPush = 0.5f;
// A lock this close (squared metres) is also the melee target.
constexpr f32 kfCloseLockSquared = 25.0f;
// At or below this health an object counts as dead.
constexpr f32 kfDeadHealth = 0.1f;
// The melee target is chosen within this distance; while a melee move runs, a new one within the
// shorter distance.
constexpr f32 kfMeleeReach = 5.0f;
constexpr f32 kfMeleeReachWhileMeleeing = 4.0f;
// The cone's facing limits: 120 degrees either side with the button, 90 without.
constexpr f32 kfConeWithButton = -0.5f;
constexpr f32 kfConeWithoutButton = 0.0f;

constexpr u32 kuCycleListSize = Vand_ClientEntity_Player::kuTargetListSize;

struct CycleEntry
{
	u32 m_uGuid;
	f32 m_fScore;
	f32 m_fAngle;
	f32 m_fPitch;
};

bool HasHeading(const Kelvo_Vector_3& d) { return d.x != 0.0f || d.z != 0.0f; }
bool IsNonZero(const Kelvo_Vector_3& d) { return d.x != 0.0f || d.y != 0.0f || d.z != 0.0f; }
f32 HeadingOf(const Kelvo_Vector_3& d) { return std::atan2(d.x, d.z); }
// Y points down, so a displacement upwards gives a positive pitch.
f32 PitchOf(const Kelvo_Vector_3& d) { return -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)); }

// The live target-list entry with the GUID (not marked to be destroyed), or null.
const Candidate* FindListed(u32 uGuid)
{
	return Candidate::s_xTargetList.Find(uGuid, [](const Candidate& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Where the sight test aims: the object's place plus its skin box's centre, unturned.
Kelvo_Vector_3 SightPoint(const Candidate& rxCandidate)
{
	Kelvo_Vector_3 xPoint = rxCandidate.GetCurrentPosition();
	const Kelvo_Animation* pxAnimation = rxCandidate.m_xShapeInstance.m_pxAnimation;
	if (pxAnimation && pxAnimation->Skin)
		xPoint += pxAnimation->Skin->m_xBB.GetCentre();
	return xPoint;
}

// A destructible object that players may target even with the static world in the way.
bool IsTargetableWhenHidden(u32 uGuid)
{
	if (uGuid == kuNone)
		return false;
	const Vand_ClientEntity_DestructibleObject* pxObject = Vand_ClientEntity_DestructibleObject::FindEntity(uGuid);
	return pxObject && pxObject->GetIsTargetable() && pxObject->m_bTargetIfHidden;
}

// Whether the static world stands between the camera and the point.
bool IsHiddenFrom(const Kelvo_Vector_3& xCamera, const Kelvo_Vector_3& xPoint)
{
	Kelvo_Vector_3 xDirection = xPoint - xCamera;
	const f32 fLength = xDirection.Normalise();
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(xCamera, xDirection, Kelvo_LOS_InputData::kuNoEntity, fLength, false);
	return Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_bHitEnvironment;
}

// Files the candidate in the score-ordered cycle list when it beats the last entry; the place it
// takes keeps its old heading or pitch where the candidate has none.
void InsertInCycleList(CycleEntry (&raxList)[kuCycleListSize], u32 uGuid, f32 fScore, const Kelvo_Vector_3& xDisplacement)
{
	if (!(fScore > raxList[kuCycleListSize - 1].m_fScore))
		return;
	u32 uPlace = 0;
	while (!(fScore > raxList[uPlace].m_fScore))
		++uPlace;
	CycleEntry xEntry = raxList[uPlace];
	for (u32 i = kuCycleListSize - 1; i > uPlace; --i)
		raxList[i] = raxList[i - 1];
	xEntry.m_uGuid = uGuid;
	xEntry.m_fScore = fScore;
	if (HasHeading(xDisplacement))
		xEntry.m_fAngle = HeadingOf(xDisplacement);
	if (IsNonZero(xDisplacement))
		xEntry.m_fPitch = PitchOf(xDisplacement);
	raxList[uPlace] = xEntry;
}

// The entry after the one holding the GUID; the first when the GUID is not listed or the next place
// is past the end or empty.
const CycleEntry& NextInCycleList(const CycleEntry (&raxList)[kuCycleListSize], u32 uGuid)
{
	u32 uNext = kuCycleListSize;
	for (u32 i = 0; i < kuCycleListSize && raxList[i].m_uGuid != kuNone; ++i)
	{
		if (raxList[i].m_uGuid == uGuid)
		{
			uNext = i + 1;
			break;
		}
	}
	if (uNext >= kuCycleListSize || raxList[uNext].m_uGuid == kuNone)
		uNext = 0;
	return raxList[uNext];
}
} // namespace

void Vand_ClientEntity_Player::UpdateTargetGuid(bool bTargetPressed)
{
	m_fMeleeAngle = m_fOrientY;
	m_fTargetAngle = m_fOrientY;
	m_fTargetPitch = 0.0f;

	const Vand_Move* pxMove = GetCurrentMove();
	if (pxMove && pxMove->HasMoveFlag(Vand_Move::kuPreventTarget))
	{
		m_uMeleeGuid = kuNone;
		m_uTargetGuid = kuNone;
		m_uLockedGuid = kuNone;
		return;
	}

	const f32 fTargetRange = GetTargetRange();
	const f32 fLockRange = fTargetRange + kfLockRangeMargin;
	const f32 fNow = Kelvo_Timers::s_fServerAbsoluteTime;
	const Kelvo_Vector_3& xPosition = GetCurrentPosition();

	const bool bMeleeing = IsMeleeing();
	if (bMeleeing && m_uMeleeGuid != kuNone)
		SetPlayerFlag(kuMeleedCurrent, true);

	bool bCycle = false;
	bool bFlickLeft = false;
	bool bFlickRight = false;

	if (bTargetPressed)
	{
		bool bCloseLock = false;
		// Just pressed: the target is locked at once, or, soon after a release, the lock cycles on
		// from the one released.
		if (m_uLockedGuid == kuNone)
		{
			m_uLockedGuid = m_uTargetGuid;
			if (m_uLockedGuid != kuNone && fNow - m_fLastTargetFlickTime < kfRepeatWindow)
			{
				bCycle = true;
				m_uLockedGuid = m_uLastLockedGuid;
			}
		}

		// A centred look stick lets the next push flick at once; a held push flicks again after the
		// repeat window.
		if (std::fabs(m_fControlLookHorizontal) <= kfFlickPush)
			m_fLastTargetFlickTime = 0.0f;
		else if (fNow - m_fLastTargetFlickTime > kfRepeatWindow)
		{
			if (m_fControlLookHorizontal > 0.0f)
				bFlickRight = true;
			else
				bFlickLeft = true;
			m_fLastTargetFlickTime = fNow;
		}

		if (m_uLockedGuid != kuNone)
		{
			const Candidate* pxLocked = FindListed(m_uLockedGuid);
			Kelvo_Vector_3 xDisplacement(0.0f, 0.0f, 0.0f);
			if (pxLocked)
			{
				xDisplacement = pxLocked->GetCurrentPosition() - xPosition;
				const f32 fDistanceSquared = xDisplacement.MagnitudeSquared();
				if (fDistanceSquared > fLockRange * fLockRange)
					pxLocked = nullptr;
				else if (fDistanceSquared <= kfCloseLockSquared)
					bCloseLock = true;
			}
			if (pxLocked)
			{
				m_uTargetGuid = m_uLockedGuid;
				if (HasHeading(xDisplacement))
				{
					m_fTargetAngle = HeadingOf(xDisplacement);
					m_fMeleeAngle = m_fTargetAngle;
				}
				if (IsNonZero(xDisplacement))
					m_fTargetPitch = PitchOf(xDisplacement);
			}
			else
			{
				// Suspended: the lock stays, to be taken up again when the object comes back in reach.
				m_uTargetGuid = kuNone;
				m_fTargetAngle = m_fControlOrientY;
			}
		}
		m_uLastLockedGuid = m_uLockedGuid;

		if (bCloseLock)
		{
			if (m_uMeleeGuid != m_uLockedGuid)
			{
				m_uMeleeGuid = m_uLockedGuid;
				SetPlayerFlag(kuMeleedCurrent, false);
			}
		}
		else
		{
			m_uMeleeGuid = kuNone;
			SetPlayerFlag(kuMeleedCurrent, false);
		}
	}
	else
	{
		if (m_uLockedGuid != kuNone)
			m_fLastTargetFlickTime = fNow;
		m_uLockedGuid = kuNone;
	}

	// A held lock stands until something flicks or cycles it.
	if (bTargetPressed && !bCycle && !bFlickLeft && !bFlickRight)
		return;

	f32 fBestScore = 0.0f;
	u32 uBestTarget = kuNone;
	f32 fBestMeleeScore = 0.0f;
	u32 uBestMelee = kuNone;
	const bool bFromFacing = (bTargetPressed && !bCycle) || bMeleeing || HasPlayerFlag(kuLockCameraBehind);
	const f32 fReferenceAngle = bFromFacing ? m_fOrientY : m_fControlOrientY;
	const Kelvo_Vector_3 xReference(std::sin(fReferenceAngle), 0.0f, std::cos(fReferenceAngle));
	const f32 fRangeSquared = fTargetRange * fTargetRange;
	const f32 fCone = bTargetPressed ? kfConeWithButton : kfConeWithoutButton;
	const u32 uDamageTypes = GetTargettingDamageTypes();
	const bool bMeleedCurrent = HasPlayerFlag(kuMeleedCurrent);

	CycleEntry axCycleList[kuCycleListSize];
	if (bCycle)
	{
		for (CycleEntry& rxEntry : axCycleList)
			rxEntry = {kuNone, 0.0f, fReferenceAngle, 0.0f};
	}

	// The walk holds the list's guard: an object leaving the list meanwhile is only marked.
	for (Kelvo_Hashed_List_ConstIt<Candidate> xIt(Candidate::s_xTargetList); !xIt.Done(); xIt.Next())
	{
		const Candidate& rxCandidate = *xIt.GetCurrent();
		if (rxCandidate.m_fHealth <= kfDeadHealth)
			continue;
		if ((uDamageTypes & ~rxCandidate.m_uResistance) == 0)
			continue;
		const Kelvo_Vector_3 xDisplacement = rxCandidate.GetCurrentPosition() - xPosition;
		const f32 fDistanceSquared = xDisplacement.MagnitudeSquared();
		if (!(fDistanceSquared < fRangeSquared))
			continue;
		Kelvo_Vector_3 xDirection = xDisplacement;
		const f32 fDistance = xDirection.Normalise();
		const f32 fFacing = xDirection * xReference;
		const u32 uGuid = rxCandidate.GetGuid();

		const bool bInCone = fFacing > fCone;
		const bool bSeen = bInCone && (!IsHiddenFrom(m_pxGameCamera->m_xFinalPosition, SightPoint(rxCandidate)) ||
									   IsTargetableWhenHidden(uGuid));
		if (bSeen)
		{
			f32 fScore = (1.0f + fFacing) / (1.0f + fDistance);
			if (bFlickLeft || bFlickRight)
			{
				// The first candidate met turning from the reference heading in the flick's direction
				// scores highest; the lock and anything straight above or below never win.
				if (uGuid == m_uLockedGuid || !HasHeading(xDisplacement))
					fScore = 0.0f;
				else
				{
					const f32 fTurn = bFlickLeft ? HeadingOf(xDisplacement) - fReferenceAngle
												 : fReferenceAngle - HeadingOf(xDisplacement);
					fScore = Kelvo_Maths::RadiansToZeroMinimumRange(fTurn);
				}
			}
			if (bCycle)
				InsertInCycleList(axCycleList, uGuid, fScore, xDisplacement);
			else if (fScore > fBestScore)
			{
				fBestScore = fScore;
				uBestTarget = uGuid;
				if (HasHeading(xDisplacement))
					m_fTargetAngle = HeadingOf(xDisplacement);
				if (IsNonZero(xDisplacement))
					m_fTargetPitch = PitchOf(xDisplacement);
			}
		}

		// The melee choice, made without the button only. A melee target already attacked in this
		// move is let go, and another is picked next frame among those close in front.
		if (bTargetPressed || !(fDistance < kfMeleeReach) || fFacing <= -1.0f)
			continue;
		if (bMeleedCurrent)
		{
			if (!bMeleeing && uGuid == m_uMeleeGuid)
				uBestMelee = uGuid;
			continue;
		}
		if (bMeleeing && !(m_uMeleeGuid == kuNone && fDistance < kfMeleeReachWhileMeleeing && fFacing > 0.0f))
			continue;
		if (fFacing > fBestMeleeScore)
		{
			fBestMeleeScore = fFacing;
			uBestMelee = uGuid;
			if (HasHeading(xDisplacement))
				m_fMeleeAngle = HeadingOf(xDisplacement);
		}
	}

	if (bCycle)
	{
		const CycleEntry& rxNext = NextInCycleList(axCycleList, m_uTargetGuid);
		uBestTarget = rxNext.m_uGuid;
		m_fTargetAngle = rxNext.m_fAngle;
		m_fTargetPitch = rxNext.m_fPitch;
	}

	if (!bTargetPressed || uBestTarget != kuNone)
	{
		m_uTargetGuid = uBestTarget;
		if (bTargetPressed)
			m_uLockedGuid = uBestTarget;
	}

	if (!bTargetPressed)
	{
		if (uBestMelee != m_uMeleeGuid)
			SetPlayerFlag(kuMeleedCurrent, false);
		m_uMeleeGuid = uBestMelee;
	}
}
