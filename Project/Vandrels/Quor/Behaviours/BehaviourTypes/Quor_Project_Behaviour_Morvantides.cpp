/*
 * Steps one shooting episode through a small state machine, once per frame. HandleMessage stores
 * the target and the stay time; the unset state calls ChooseTarget when no target was given, and
 * draw, fire and wait follow until the last state finishes the behaviour. SetState clears the
 * timer and sub-state, so that draw and fire each request their animation once, and RequestAnim
 * arms the countdown that AnimationTestPasses runs down.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Morvantides.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Morvantides.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

Quor_Project_Behaviour_Morvantides::~Quor_Project_Behaviour_Morvantides() = default;

bool Quor_Project_Behaviour_Morvantides::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (!pxMessage || pxMessage->GetMsgID() != Quor_Project_Brain::MSG_CREATE_BEHAVIOUR)
		return false;
	// A message without a payload is still accepted: 999 leaves the choice to ChooseTarget, and a
	// time of 0 ends the wait on its first frame of any length.
	const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>();
	m_uCurrentTargetGuid = pxData ? u32(pxData->m_uGuid) : kuNoGuid;
	m_fStayInBehaviourTime = pxData ? f32(pxData->m_fTime) : 0.0f;
	return true;
}

void Quor_Project_Behaviour_Morvantides::Deactivate() { DestroyChildren(); }

const char* Quor_Project_Behaviour_Morvantides::GetDebugState() const
{
	switch (m_eState)
	{
	case MVS_UNSET:
		return "Unset";
	case MVS_DRAW_WEAPON:
		return "Draw Weapon";
	case MVS_FIRE_WEAPON:
		return "Fire Weapon";
	case MVS_WAIT_FOR_A_BIT:
		return "Wait for a bit";
	case MVS_BACK_TO_GAMESCENE:
		return "Back to gamescene";
	default:
		return "UNSET";
	}
}

void Quor_Project_Behaviour_Morvantides::SetState(u32 eState)
{
	m_eState = eState;
	m_fInStateTimer = 0.0f;
	m_uSubState = 0;
}

void Quor_Project_Behaviour_Morvantides::RequestAnim(u32 uAnim)
{
	if (Vand_ServerActor_NPC* pxNPC = GetNPC())
		pxNPC->m_uAnimToPlay = uAnim;
	m_pxBrain->StandStill();
	// Idle flags go in whatever the animation is; PerFrameUpdate writes the state's own flags over
	// them in the same frame if the actor has a use GUID.
	m_pxBrain->m_uCodeAnimFlags = kuCodeAnimIdle;
	m_iAnimStartTimeout = kiAnimStartTimeout;
}

// A controller that is found decides alone and the countdown stands still. Without one each call
// takes one off the 10 set by RequestAnim, so the tenth call in a row is the first to pass.
bool Quor_Project_Behaviour_Morvantides::AnimationTestPasses()
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(m_pxBrain->GetOwnerGuid());
	const Kelvo_Animation* pxModel = pxTwin ? pxTwin->GetModelAnimation() : nullptr;
	if (pxModel && pxActor)
		if (Kelvo_AnimationController_Animation* const* ppxController =
				pxModel->m_xControllerAnimationContainer.GetDataByHash(pxActor->m_uUseGuid, true))
			if (*ppxController)
				return (*ppxController)->IsFinished();
	--m_iAnimStartTimeout;
	return m_iAnimStartTimeout <= 0;
}

u32 Quor_Project_Behaviour_Morvantides::ChooseTarget() const
{
	Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	Quor_Project_Sense_Vision* pxVision = pxKnowledge ? pxKnowledge->m_pxProjectVision : nullptr;
	if (!pxVision)
		return kuNoGuid;
	f32 fBest = kfChoiceRange;
	u32 uBest = kuNoGuid;
	for (u32 uMeta : kauCandidates)
	{
		const Quor_Knowledge* pxRecord = pxVision->GetThreatKnowledgeOnGuid(ConvertMetaGuid(uMeta));
		if (!pxRecord)
			continue;
		const Vand_ServerEntity_Actor* pxSource = Vand_ServerEntity_Actor::FindEntity(pxRecord->m_uSourceGuid);
		// fBest starts at the range limit and shrinks with each choice, so one strict comparison
		// serves both range and nearness: of candidates at 12, 8 and 8 m the second is kept, and
		// one at exactly 20 m is not taken.
		if (pxSource && pxRecord->m_fDistance < fBest && pxSource->m_fHealth > kfMinTargetHealth)
		{
			fBest = pxRecord->m_fDistance;
			uBest = uMeta;
		}
	}
	return uBest;
}

void Quor_Project_Behaviour_Morvantides::PerFrameUpdate(float fTimeslice)
{
	// The last state leaves m_eState at unset, so without this test a finished episode would start
	// again on the next frame.
	if (IsFinished())
		return;
	m_fInStateTimer += fTimeslice;
	u32 uFlags = 0;
	switch (m_eState)
	{
	case MVS_UNSET:
		RequestAnim(kuAnimIdle);
		uFlags = kuCodeAnimIdle;
		if (m_uCurrentTargetGuid == kuNoGuid)
			m_uCurrentTargetGuid = ChooseTarget();
		SetState(m_uCurrentTargetGuid != kuNoGuid ? MVS_DRAW_WEAPON : MVS_BACK_TO_GAMESCENE);
		break;
	case MVS_DRAW_WEAPON:
		uFlags = kuCodeAnimAttack;
		if (m_uSubState == 0)
		{
			RequestAnim(kuAnimDraw);
			m_uSubState = 1;
		}
		else if (AnimationTestPasses())
			SetState(MVS_FIRE_WEAPON);
		break;
	case MVS_FIRE_WEAPON:
		uFlags = kuCodeAnimAttack;
		if (m_uSubState == 0)
		{
			RequestAnim(kuAnimFire);
			m_uSubState = 1;
		}
		else if (m_uSubState == 1)
		{
			// The timer has run since this state was entered. The animation test is not called
			// before sub-state 2, so its countdown starts after the moment of the shot.
			if (m_fInStateTimer > kfShotTime)
			{
				// A target that cannot be found is not shot at; the episode goes on as usual.
				if (const Kelvo_ClientEntity_PhysicalObject* pxTarget =
						Kelvo_ClientEntity_PhysicalObject::FindEntity(ConvertMetaGuid(m_uCurrentTargetGuid)))
					if (auto* pxBoss = dynamic_cast<Vand_ServerActor_Morvantides*>(m_pxBrain->m_pxMyServerActor))
						pxBoss->Fire(pxTarget->GetCurrentPosition(), kuMarkerShot);
				m_uSubState = 2;
			}
		}
		else if (m_uSubState == 2 && AnimationTestPasses())
			SetState(MVS_WAIT_FOR_A_BIT);
		break;
	case MVS_WAIT_FOR_A_BIT:
		RequestAnim(kuAnimIdle);
		uFlags = kuCodeAnimIdle;
		m_fStayInBehaviourTime -= fTimeslice;
		// The test is strict: a stay of 1 s in steps of 0.25 s stands at 0 after four frames and
		// ends on the fifth.
		if (m_fStayInBehaviourTime < 0.0f)
		{
			m_fStayInBehaviourTime = 0.0f;
			SetState(MVS_BACK_TO_GAMESCENE);
		}
		break;
	case MVS_BACK_TO_GAMESCENE:
		SetState(MVS_UNSET);
		RequestAnim(0);
		// RequestAnim has just set the idle flags, so the clearing has to come after it; the write
		// at the end of this method skips an actor whose use GUID is 0.
		m_pxBrain->m_uCodeAnimFlags = 0;
		SetFinished(true);
		break;
	default:
		SetState(MVS_UNSET);
		SetFinished(true);
		break;
	}
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	if (pxActor && pxActor->m_uUseGuid != 0)
		m_pxBrain->m_uCodeAnimFlags = uFlags;
}
