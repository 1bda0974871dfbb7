/*
 * Plays a companion's body animations and runs the slingshot beside them as a small state machine.
 * A first shot goes from away through draw and to-idle to idle; a shot from idle passes through
 * fire back to to-idle, and a long idle leads through conceal to away. Update takes at most one
 * pass through the machine per frame, and none while a move runs. The slingshot model exists from
 * the draw until the conceal ends, and its presence also keeps the ready and idle code flags from
 * replacing the slingshot's body entries.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyJorv.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
// The slingshot model's animations: started at once, stoppable, tweened in over 0.2 s.
constexpr u32 kuSlingshotAnimFlags = 9;
constexpr u32 kuSlingshotAnimPriority = 16;
constexpr f32 kfSlingshotAnimTween = 0.2f;
// The body's entries: tweened over 0.2 s at priority 16; the code flags' with velocity and looping.
constexpr f32 kfEntryTween = 0.2f;
constexpr u32 kuEntryPriority = 16;
constexpr u32 kuCodeFlagEntryFlags = 0x410000;
// The code animation flags the companion's brain sets.
constexpr u32 kuCodeFlagReady = 0x1;
constexpr u32 kuCodeFlagIdle = 0x2;
constexpr u32 kuCodeFlagRun = 0x4;
constexpr u32 kuCodeFlagWalk = 0x8;
} // namespace

Kelvo_Hashed_List<Vand_ClientActor_BuddyJorv> Vand_ClientActor_BuddyJorv::s_xList(Vand_ClientActor_BuddyJorv::kuHashSize);

Vand_ClientActor_BuddyJorv::Vand_ClientActor_BuddyJorv(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	SetupBuddy(Vand_ClientActor_NPC::CLASSIFICATION, kuFlinchSound, kuJumpSound);
	s_xList.Add(this);
}

Vand_ClientActor_BuddyJorv::~Vand_ClientActor_BuddyJorv()
{
	s_xList.Remove(this);
	// Called directly rather than through DetachSlingshot, so the model goes whatever the state.
	// The base destructors have not run yet, so the body can still be asked for its model.
	DeleteSlingshotModel();
}

void Vand_ClientActor_BuddyJorv::Update()
{
	Vand_ClientEntity_Actor::Update();
	if (!IsMoveRunning())
		UpdateSlingshotState();
}

void Vand_ClientActor_BuddyJorv::UpdateCodeAnimFlagEvents()
{
	if (IsMoveRunning())
		return;
	const bool bSlingshotOut = m_pxSlingshotAnimation != nullptr;
	// The order is the priority: flags 0x5 play the run entry, not the ready one. With the
	// slingshot out, flags 0x3 stop in the ready branch and play nothing.
	if (m_uCodeAnimFlags & kuCodeFlagRun)
		PlayEntry(kuCodeFlagEntryRun, kuCodeFlagEntryFlags);
	else if (m_uCodeAnimFlags & kuCodeFlagWalk)
		PlayEntry(kuCodeFlagEntryWalk, kuCodeFlagEntryFlags);
	else if (m_uCodeAnimFlags & kuCodeFlagReady)
	{
		// Ready with the slingshot out: the slingshot's own entries hold the body.
		if (!bSlingshotOut)
			PlayEntry(kuCodeFlagEntryReady, kuCodeFlagEntryFlags);
	}
	else if ((m_uCodeAnimFlags & kuCodeFlagIdle) && !bSlingshotOut)
		PlayEntry(kuCodeFlagEntryIdle, kuCodeFlagEntryFlags);
}

void Vand_ClientActor_BuddyJorv::UpdateSlingshotState()
{
	// The model's animation plays out before the state moves on.
	if (m_pxSlingshotAnimation)
	{
		// The lookup gives a pointer to a slot, so both the slot and the controller in it are
		// tested. An animation that is no longer there counts as finished, which keeps the state
		// from waiting for ever.
		Kelvo_AnimationController_Animation* const* ppxController =
			m_pxSlingshotAnimation->m_xControllerAnimationContainer.GetDataByHash(m_uSlingshotAnimHash, true);
		if (ppxController && *ppxController && !(*ppxController)->IsFinished())
			return;
	}
	const bool bFireRequested = HasActorFlag(kuRangedFireRequested);
	// Changing the state before the switch lets the fire case run in this same call: the body's
	// shot entry and the slingshot's fire animation start together, and the state ends as to-idle.
	if (m_eSlingshotState == SLINGSHOT_IDLE && bFireRequested)
	{
		m_eSlingshotState = SLINGSHOT_FIRE;
		PlayEntry(kuSlingshotShotEntry, 0);
	}
	switch (m_eSlingshotState)
	{
	case SLINGSHOT_AWAY:
		if (!bFireRequested)
			return;
		PlayEntry(kuSlingshotDrawEntry, 0);
		if (!m_pxSlingshotAnimation)
		{
			// Levels 0 and 1 get the basic model, 2 and up the upgraded one. The level is read
			// only here, so an upgrade gained while the slingshot is out shows at the next draw.
			m_pxSlingshotAnimation =
				new Kelvo_Animation(Vand_PlayerUpgrades::m_uJorvSlingshotLevel <= 1 ? Jorv::kuSlingshotModel : Jorv::kuSlingshotModelUpgraded);
			if (Kelvo_Animation* pxBody = GetModelAnimation())
				pxBody->LinkAnimation(m_pxSlingshotAnimation, Jorv::kuSlingshotMarker, false, Jorv::kiSlingshotAttachID);
		}
		PlaySlingshotAnim(Jorv::kuSlingshotDrawAnim, false);
		m_eSlingshotState = SLINGSHOT_DRAW;
		return;
	case SLINGSHOT_DRAW:
	case SLINGSHOT_FIRE:
		// Reached from a draw once its animation has ended, or straight from the idle state's
		// shot. Clearing the timer here gives each shot a full idle period.
		m_eSlingshotState = SLINGSHOT_TOIDLE;
		m_fSlingshotIdleTimer = 0.0f;
		PlaySlingshotAnim(Jorv::kuSlingshotFireAnim, true);
		return;
	case SLINGSHOT_TOIDLE:
		PlayEntry(kuSlingshotIdleEntry, 0);
		m_eSlingshotState = SLINGSHOT_IDLE;
		return;
	case SLINGSHOT_IDLE:
		// Time counts only on calls that get this far, so a running move or an unfinished model
		// animation holds the timer.
		m_fSlingshotIdleTimer += Kelvo_Timers::s_fGameTime;
		if (m_fSlingshotIdleTimer > kfSlingshotIdleTime)
		{
			DetachSlingshot(false);
			PlayEntry(kuSlingshotConcealEntry, 0);
		}
		else
			PlaySlingshotAnim(Jorv::kuSlingshotAimIdleAnim, true);
		return;
	case SLINGSHOT_CONCEAL:
		// The wait at the top has already let the conceal animation finish, so the model can go
		// now.
		DetachSlingshot(true);
		return;
	default:
		return;
	}
}

void Vand_ClientActor_BuddyJorv::DetachSlingshot(bool bImmediate)
{
	if (!bImmediate)
	{
		// A second request while concealing is ignored, since it would start the conceal animation
		// over.
		if (!m_pxSlingshotAnimation || m_eSlingshotState == SLINGSHOT_CONCEAL)
			return;
		m_eSlingshotState = SLINGSHOT_CONCEAL;
		PlaySlingshotAnim(Jorv::kuSlingshotConcealAnim, false);
		return;
	}
	if (m_eSlingshotState == SLINGSHOT_AWAY)
		return;
	m_eSlingshotState = SLINGSHOT_AWAY;
	DeleteSlingshotModel();
}

void Vand_ClientActor_BuddyJorv::DeleteSlingshotModel()
{
	if (!m_pxSlingshotAnimation)
		return;
	// The body must let go of the model before it is deleted, or it would keep a link to freed
	// memory.
	if (Kelvo_Animation* pxBody = GetModelAnimation())
		pxBody->UnlinkAnimation(m_pxSlingshotAnimation);
	delete m_pxSlingshotAnimation;
	m_pxSlingshotAnimation = nullptr;
}

void Vand_ClientActor_BuddyJorv::PlayEntry(u32 uEntry, u32 uFlags)
{
	PlayAnim(uEntry, uFlags, kfEntryTween, false, kuEntryPriority, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}

bool Vand_ClientActor_BuddyJorv::SlingshotHas(u32 uHash) const
{
	// An entry whose animation has finished still counts, as only its presence is tested.
	return m_pxSlingshotAnimation && m_pxSlingshotAnimation->m_xControllerAnimationContainer.GetDataByHash(uHash, true);
}

void Vand_ClientActor_BuddyJorv::PlaySlingshotAnim(u32 uHash, bool bUnlessThere)
{
	if (!m_pxSlingshotAnimation || (bUnlessThere && SlingshotHas(uHash)))
		return;
	Kelvo_AnimationController_Animation* pxController = m_pxSlingshotAnimation->CreateControllerAnimation(
		uHash, kuSlingshotAnimFlags, kuSlingshotAnimPriority, uHash,
		new Kelvo_AnimationBlend_AnimatedTween(kfSlingshotAnimTween, false), nullptr);
	if (pxController)
		pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	// Kept even when no controller was made: the wait in UpdateSlingshotState then finds none
	// under this hash and moves on.
	m_uSlingshotAnimHash = uHash;
}
