// The fifth character on the fourth's back: the level's set-down and pick-up, which she plays with the
// figure she carries, the end of each deciding where he is (her command tells the server), the
// command message that carries it, and the figure's own animations following her movement.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda_CommandMessage.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;

// Her set-down and pick-up entries: the primary animation, forced, with an animated tween.
constexpr u32 kuTillowEntryFlags = 2;
constexpr f32 kfTillowTween = 0.2f;
constexpr u32 kuTillowEntryPriority = 1;
// The carried figure's animations: flags 9, priority 16, an animated tween in.
constexpr u32 kuCarriedFlags = 9;
constexpr u32 kuCarriedLoopFlag = 0x10000;
constexpr u32 kuCarriedPriority = 16;
// Above this push she runs and the figure holds on as when she stands.
constexpr f32 kfCarriedWalkMaxSpeed = 0.9f;
// Past this long in the base loop, each frame starts a fidget with the chance 1 - time / timer.
constexpr f32 kfCarriedFidgetTime = 10.0f;
} // namespace

void Vand_ClientEntity_Halda_CommandMessage::FillIn_HaldaCommand(const Vand_ClientEntity_Halda* pxHalda)
{
	FillIn_Command(pxHalda);
	m_eTillowState = u32(pxHalda->m_eTillowState);
}

void Vand_ClientEntity_Halda::MakeCommandMessageForServer()
{
	typedef Vand_ClientEntity_Halda_CommandMessage Command;
	Kelvo_Message* pxMsg = CreateCommandMessage(Command::MSG_ID, sizeof(Command));
	if (!pxMsg)
		return;
	Command* pxCommand = pxMsg->GetPayloadToFill<Command>();
	*pxCommand = Command{};
	pxCommand->FillIn_HaldaCommand(this);
	Send(pxMsg, GetGuid());
}

void Vand_ClientEntity_Halda::PlayTillowEntry(u32 uEntry)
{
	PlayAnim(uEntry, kuTillowEntryFlags, kfTillowTween, false, kuTillowEntryPriority, true, true, -1.0f, true, -1.0f, -1.0f, -1.0f,
			 false);
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Halda::FindTillowController(u32 uHash) const
{
	if (!m_pxTillowAnimation || uHash == 0)
		return nullptr;
	Controller* const* ppxController = m_pxTillowAnimation->m_xControllerAnimationContainer.GetDataByHash(uHash, true);
	return ppxController ? *ppxController : nullptr;
}

void Vand_ClientEntity_Halda::StartTillowAction(u32 uAnimHash) { StartCarriedAnim(uAnimHash, false); }

void Vand_ClientEntity_Halda::StartCarriedAnim(u32 uAnimHash, bool bLoop)
{
	if (Controller* pxCurrent = FindTillowController(m_uTillowAnimHash))
		pxCurrent->ChangeState(Controller::FINISHED);
	m_pxTillowAnimation->DestroyController(uAnimHash);
	Controller* pxController = m_pxTillowAnimation->CreateControllerAnimation(
		uAnimHash, kuCarriedFlags | (bLoop ? kuCarriedLoopFlag : 0u), kuCarriedPriority, uAnimHash,
		new Kelvo_AnimationBlend_AnimatedTween(kfTillowTween, 0.0f, false), nullptr);
	if (pxController && pxController->ChangeState(Controller::PLAYING))
		m_uTillowAnimHash = uAnimHash;
}

// Her movement picks the figure's animation: the base loop standing or running, the walk loop walking,
// the take-off once on leaving the ground and the air loop after it, the landing once, and now and
// then a fidget from the base loop.
u32 Vand_ClientEntity_Halda::ChooseCarriedAnim(bool bWasAirborne, bool& rbLoop)
{
	u32 uAnim = kuCarriedBaseAnim;
	rbLoop = true;
	if (m_fControlSpeed > 0.0f && m_fControlSpeed <= kfCarriedWalkMaxSpeed)
		uAnim = kuCarriedWalkAnim;
	const Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (pxBody && pxBody->m_eType == KELVO_PHYSICS_OBJECT_ACTOR && !pxBody->IsInContactWithFloor() && pxBody->FeelsGravity())
	{
		// Y points down: a rising jump is below 0.
		if (pxBody->GetActorJumpVelocity().y < 0.0f && !bWasAirborne)
		{
			uAnim = kuCarriedTakeOffAnim;
			rbLoop = false;
		}
		else
			uAnim = kuCarriedAirAnim;
	}
	else if (m_uTillowAnimHash == kuCarriedAirAnim)
	{
		uAnim = kuCarriedLandAnim;
		rbLoop = false;
	}
	if (uAnim != kuCarriedBaseAnim)
	{
		m_fTillowFidgetTimer = 0.0f;
		return uAnim;
	}
	m_fTillowFidgetTimer += Kelvo_Timers::s_fGameTime;
	if (m_fTillowFidgetTimer > kfCarriedFidgetTime &&
		Kelvo_Random::s_xSharedGenerator.NextUnit() > kfCarriedFidgetTime / m_fTillowFidgetTimer)
	{
		uAnim = kuCarriedFidgetAnim - (Kelvo_Random::s_xSharedGenerator.Next() & 1u);
		rbLoop = false;
		m_fTillowFidgetTimer = 0.0f;
	}
	return uAnim;
}

void Vand_ClientEntity_Halda::RemoveCarriedTillow()
{
	if (!m_pxTillowAnimation)
		return;
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->UnlinkAnimation(m_pxTillowAnimation);
	delete m_pxTillowAnimation;
	m_pxTillowAnimation = nullptr;
}

void Vand_ClientEntity_Halda::SetTillowDown()
{
	m_eTillowState = VAND_HALDA_TILLOW_DEPLOYING;
	PlayTillowEntry(kuSetDownEntry);
	if (m_pxTillowAnimation)
		StartTillowAction(kuTillowSetDownAnim);
}

// With the figure still on her back (its set-down running) only the state changes: the set-down plays
// on and, when it ends, he is set down after all.
void Vand_ClientEntity_Halda::PickTillowUp()
{
	m_eTillowState = VAND_HALDA_TILLOW_RETRIEVING;
	if (m_pxTillowAnimation)
		return;
	m_pxTillowAnimation = HaldaAttachTillow();
	PlayTillowEntry(kuPickUpEntry);
	if (m_pxTillowAnimation)
		StartTillowAction(kuTillowPickUpAnim);
}

void Vand_ClientEntity_Halda::UpdateCarriedTillow()
{
	// He is on her back from the first update of a level.
	if (!m_pxTillowAnimation)
	{
		if (m_eTillowState == VAND_HALDA_TILLOW_CARRIED)
			m_pxTillowAnimation = HaldaAttachTillow();
		return;
	}
	const bool bWasAirborne = m_uTillowAnimHash == kuCarriedAirAnim || m_uTillowAnimHash == kuCarriedTakeOffAnim;
	const Controller* pxCurrent = FindTillowController(m_uTillowAnimHash);
	if (!pxCurrent || pxCurrent->IsFinished())
	{
		if (m_uTillowAnimHash == kuTillowSetDownAnim)
		{
			m_eTillowState = VAND_HALDA_TILLOW_DEPLOYED;
			RemoveCarriedTillow();
		}
		else if (m_uTillowAnimHash == kuTillowPickUpAnim)
		{
			m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
			if (!m_pxTillowAnimation)
				m_pxTillowAnimation = HaldaAttachTillow();
		}
		m_uTillowAnimHash = 0;
	}
	if (!m_pxTillowAnimation || m_eTillowState != VAND_HALDA_TILLOW_CARRIED)
		return;
	bool bLoop = true;
	const u32 uAnim = ChooseCarriedAnim(bWasAirborne, bLoop);
	if (uAnim == m_uTillowAnimHash)
		return;
	// A loop waits for a one-shot to play out; a one-shot replaces anything at once.
	if (m_uTillowAnimHash != 0 && bLoop)
	{
		const Controller* pxPlaying = FindTillowController(m_uTillowAnimHash);
		if (!pxPlaying || !(pxPlaying->m_uFlags & kuCarriedLoopFlag))
			return;
	}
	StartCarriedAnim(uAnim, bLoop);
}
