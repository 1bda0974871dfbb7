/*
 * Makes client NPCs from network updates and keeps them findable by GUID. Create picks the class
 * by character type, while CreateTwin serves the NPC classes that register a classification of
 * their own; both check the payload before building anything and then initialise the actor from
 * the same message. The constructor builds the movement system and its moves and enters the actor
 * in s_xList, and the destructor takes it out again. Later updates arrive through HandleMessage.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackCharge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackHit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackMiss.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackRun.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobBuild.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Play_Anim.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Stunned.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyHalda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyJorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyTovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyWenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateNPCFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_NPC::Create(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_NPC::CLASSIFICATION,
							  CreateNPCFromUpdate);

Kelvo_Hashed_List<Vand_ClientActor_NPC> Vand_ClientActor_NPC::s_xList(Vand_ClientActor_NPC::kuHashSize);
// Upper bound for the random draw in GetAnimIDForWeapon: a higher value makes the alternative
// fidgets and attacks more frequent.
f32 Vand_ClientActor_NPC::s_fAlternateAnimChance = 0.5f;

Vand_ClientActor_NPC::Vand_ClientActor_NPC(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	Classification = CLASSIFICATION;
	m_uCurrentAnimTablePage = 0;
	m_bClientControlsShapeSkinAndAnim = true;
	// Must come before SetupDefaultMoves, which hands this system to each move it creates.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	s_xList.Add(this);
	AddToUpdateableList();
}

Vand_ClientActor_NPC::~Vand_ClientActor_NPC()
{
	// Leaves the list first, so FindNPC cannot return an actor that is being torn down.
	s_xList.Remove(this);
	delete m_pxWeaponAnimation; // unlinks itself from the actor's model
	m_pxWeaponAnimation = nullptr;
}

// Needs a non-null pxMsg, whereas CreateTwin accepts null and returns null.
Kelvo_Entity_Client* Vand_ClientActor_NPC::Create(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Message_NPC_ClientUpdate>();
	if (!pxData)
		return nullptr; // logged; the next whole update makes the twin
	const u32 uGuid = pxMsg->GetFromGuid();
	Vand_ClientEntity_Actor* pxActor = nullptr;
	// Switches on the plain number, so a type from the network that has no case of its own falls
	// to the ordinary NPC.
	switch (u32(pxData->m_eCharacterType))
	{
	case VAND_CHARACTER_TYPE_TOVIK:
		pxActor = new Vand_ClientActor_BuddyTovik(uGuid);
		break;
	case VAND_CHARACTER_TYPE_JORV:
		pxActor = new Vand_ClientActor_BuddyJorv(uGuid);
		break;
	case VAND_CHARACTER_TYPE_WENN:
		pxActor = new Vand_ClientActor_BuddyWenn(uGuid);
		break;
	case VAND_CHARACTER_TYPE_HALDA:
		pxActor = new Vand_ClientActor_BuddyHalda(uGuid);
		break;
	default:
		pxActor = new Vand_ClientActor_NPC(uGuid);
		break;
	}
	// The constructors take only the GUID; the rest of the starting state comes from this message,
	// whichever class was chosen.
	pxActor->InitialiseFromUpdateMsg(pxMsg);
	return pxActor;
}

Kelvo_Entity_Client* Vand_ClientActor_NPC::CreateTwin(const Kelvo_Message* pxMsg, Vand_ClientActor_NPC* (*pfnMake)(u32 uGuid))
{
	// Checked before pfnMake runs, because constructing an NPC already enters it in s_xList and
	// the updateable list.
	if (!pxMsg || !pxMsg->GetPayload<Vand_Message_NPC_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	Vand_ClientActor_NPC* pxTwin = pfnMake(pxMsg->GetFromGuid());
	pxTwin->InitialiseFromUpdateMsg(pxMsg);
	return pxTwin;
}

// Runs inside the NPC constructor, so the moves of a derived class, such as Dorvenna's four, are
// added after these.
void Vand_ClientActor_NPC::SetupDefaultMoves()
{
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	// Each move files itself with the system, which owns it from here on.
	auto* pxPunch = new Vand_NPC_Move_Punch(pxSystem);
	AddFlinchAndKnockdownMoves();
	auto* pxStunned = new Vand_NPC_Move_Stunned(pxSystem);
	auto* pxPlayAnim = new Vand_NPC_Move_Play_Anim(pxSystem);
	auto* pxMobAttack = new Vand_NPC_Move_MobAttack(pxSystem);
	auto* pxMobBuild = new Vand_NPC_Move_MobBuild(pxSystem);
	// The dash attack is started only by the AI's dash behaviour, move by move.
	new Vand_NPC_Move_DashAttackCharge(pxSystem);
	new Vand_NPC_Move_DashAttackRun(pxSystem);
	new Vand_NPC_Move_DashAttackHit(pxSystem);
	new Vand_NPC_Move_DashAttackMiss(pxSystem);

	// Filing a move with the system does not let it start from idle; only the five passed to
	// AddInitialMove here get that from this method.
	pxSystem->AddInitialMove(pxPunch);
	pxSystem->AddInitialMove(pxStunned);
	pxSystem->AddInitialMove(pxPlayAnim);
	pxSystem->AddInitialMove(pxMobAttack);
	pxSystem->AddInitialMove(pxMobBuild);

}

// An actor stays in s_xList until its destructor runs, so the predicate skips one that is already
// marked for destruction.
Vand_ClientActor_NPC* Vand_ClientActor_NPC::FindNPC(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientActor_NPC::HandleMessage(const Kelvo_Message* pxMsg)
{
	// The NPC fields are extracted before the actor base handles the same message, so the base
	// works with the new values. A null message, another message or an update without an NPC
	// payload goes straight to the base.
	if (pxMsg && pxMsg->GetMsgID() == MSG_CLIENT_UPDATE)
		if (const auto* pxData = Vand_Message_NPC_ClientUpdate::GetNPCPayload(pxMsg))
			pxData->Extract_NPC(this, pxMsg->SentTime);
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

