#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Bunny.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_BunnyAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateBunnyFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_Bunny::Create(pxMsg); }

// The code-flag animations' play: an actual hash, flags 0x410000, tween 0.2 s, priority 16.
constexpr u32 kuCodeFlagAnimFlags = 0x410000;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_Bunny::CLASSIFICATION,
							  CreateBunnyFromUpdate);

Kelvo_Hashed_List<Vand_ClientActor_Bunny> Vand_ClientActor_Bunny::s_xList(Vand_ClientActor_Bunny::kuHashSize);

Vand_ClientActor_Bunny::Vand_ClientActor_Bunny(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	Classification = CLASSIFICATION;
	m_uCurrentAnimTablePage = 0;
	m_bClientControlsShapeSkinAndAnim = true;
	s_xList.Add(this);
	AddToUpdateableList();
}

Vand_ClientActor_Bunny::~Vand_ClientActor_Bunny()
{
	s_xList.Remove(this);
	delete m_pxAnimForBunnyShatter;
	m_pxAnimForBunnyShatter = nullptr;
	m_pxBunnyShatterAnimController = nullptr;
}

Kelvo_Entity_Client* Vand_ClientActor_Bunny::Create(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || !pxMsg->GetPayload<Vand_Message_Actor_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxBunny = new Vand_ClientActor_Bunny(pxMsg->GetFromGuid());
	pxBunny->InitialiseFromUpdateMsg(pxMsg);
	pxBunny->m_pxAnimForBunnyShatter = new Kelvo_Animation(kauShatterModel[pxBunny->IsWhiteRabbit() ? 1 : 0]);
	pxBunny->m_pxAnimForBunnyShatter->ParentEntityGuid = pxBunny->GetGuid();
	// The move finds its bunny (and so its animation) through the list the bunny is already in.
	if (!pxBunny->m_pxMovementSystem)
		pxBunny->m_pxMovementSystem = new Vand_Movement_System(pxBunny);
	auto* pxAttack = new Vand_NPC_Move_BunnyAttack(pxBunny->m_pxMovementSystem);
	pxBunny->m_pxMovementSystem->AddInitialMove(pxAttack);
	return pxBunny;
}

Vand_ClientActor_Bunny* Vand_ClientActor_Bunny::FindBunny(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientActor_Bunny& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientActor_Bunny::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_SHATTER)
	{
		EnterShatterState(kuPlayingBunnyShatterAnim, 0);
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == MSG_DEACTIVATE)
	{
		if (m_pxMovementSystem)
			m_pxMovementSystem->AbortCurrentMove(true);
		SetBunnyFlag(kuPlayingAny, false);
	}
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

Kelvo_AnimationController_Animation* Vand_ClientActor_Bunny::PlayBunnyAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime,
																			u32 uPriority, f32 fTweenOutTime,
																			bool bAnimatedTween, f32 fStartTime, f32 fEndTime)
{
	if (!m_pxAnimForBunnyShatter || uAnimID == kuNoAnim || !Kelvo_Animation_System::s_xHandler.GetAnimationByHash(uAnimID))
		return nullptr;
	// Not a primary animation, and each start a controller of its own (the reform plays the shatter's
	// clip again while the shatter's finished controller may still be there).
	u32 uNoPrimary = 0;
	Kelvo_AnimationController_Animation* pxController =
		PlayClipOnModel(m_pxAnimForBunnyShatter, uNoPrimary, uAnimID, uFlags, fTweenTime, uPriority, false, false, fTweenOutTime,
						bAnimatedTween, fStartTime, fEndTime, -1.0f, true);
	if (!pxController)
		return nullptr;
	m_pxBunnyShatterAnimController = pxController;
	m_uBunnyShatterControllerHash = pxController->m_uControllerHash;
	return pxController;
}

void Vand_ClientActor_Bunny::EnterShatterState(u32 uPlayingFlag, u32 uAnimFlags)
{
	SetBunnyFlag(kuPlayingAny, false);
	SetBunnyFlag(uPlayingFlag, true);
	m_pxBunnyShatterAnimController = nullptr;
	m_uBunnyShatterControllerHash = 0;
	// The shatter and the reform play the same clip, the reform with its flags.
	const u32 uAnim = uPlayingFlag == kuPlayingBunnyShatterIdleAnim ? kuAnimShatterIdle : kuAnimShatter;
	PlayBunnyAnim(uAnim, uAnimFlags, kfShatterTween, kuShatterPriority, 0.0f, true, -1.0f, -1.0f);
}

bool Vand_ClientActor_Bunny::IsShatterStateOver() const
{
	if (HasBunnyFlag(kuPlayingBunnyShatterIdleAnim) && m_fBunnyShatterIdleTimer >= kfShatterIdleTime)
		return true;
	// The controller is looked up by its hash: one the model has since dropped counts as finished, as
	// does a state whose animation could not be started.
	Kelvo_AnimationController_Animation* const* ppxController =
		m_pxAnimForBunnyShatter && m_uBunnyShatterControllerHash
			? m_pxAnimForBunnyShatter->m_xControllerAnimationContainer.GetDataByHash(m_uBunnyShatterControllerHash, true)
			: nullptr;
	const Kelvo_AnimationController_Animation* pxController = ppxController ? *ppxController : nullptr;
	return !pxController || pxController != m_pxBunnyShatterAnimController || pxController->IsFinished();
}

void Vand_ClientActor_Bunny::Render()
{
	if (!HasBunnyFlag(kuPlayingAny))
	{
		Vand_ClientEntity_Actor::Render();
		return;
	}
	if (m_pxAnimForBunnyShatter)
		m_pxAnimForBunnyShatter->Update(GetCurrentPosition(), GetCurrentOrientation(), -1.0f, 0);
	m_fBunnyShatterIdleTimer += Kelvo_Timers::s_fGameTime;
	// A state whose animation could not be started is over at once, so the states run on in the same
	// frame: a bunny without them reforms straight away.
	while (IsShatterStateOver())
	{
		if (HasBunnyFlag(kuPlayingBunnyShatterAnim))
		{
			EnterShatterState(kuPlayingBunnyShatterIdleAnim, kuIdleFlags);
			m_fBunnyShatterIdleTimer = 0.0f;
			continue;
		}
		if (HasBunnyFlag(kuPlayingBunnyShatterIdleAnim))
		{
			EnterShatterState(kuPlayingBunnyReformAnim, kuReformFlags);
			continue;
		}
		SetBunnyFlag(kuPlayingAny, false);
		m_pxBunnyShatterAnimController = nullptr;
		m_uBunnyShatterControllerHash = 0;
		SendToServerTwin(MSG_RESTORE_HEALTH, 0, nullptr);
		SendToServerTwin(MSG_REFORMED, 0, nullptr);
		Vand_ClientEntity_Actor::Render();
		return;
	}
}

void Vand_ClientActor_Bunny::UpdateCodeAnimFlagEvents()
{
	if (HasActorFlag(kuIsDazed) || (m_pxMovementSystem && m_pxMovementSystem->GetCurrentMove()))
		return;
	const u32 uKind = IsWhiteRabbit() ? 1 : 0;
	u32 uAnim = 0;
	if (m_uCodeAnimFlags & (0x4 | 0x8))
		uAnim = kauCodeFlagAnimAlert[uKind];
	else if (m_uCodeAnimFlags & (0x1 | 0x2))
		uAnim = kauCodeFlagAnimReady[uKind];
	if (uAnim)
		PlayAnim(uAnim, kuCodeFlagAnimFlags, kfShatterTween, true, kuShatterPriority, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f,
				 false);
}
