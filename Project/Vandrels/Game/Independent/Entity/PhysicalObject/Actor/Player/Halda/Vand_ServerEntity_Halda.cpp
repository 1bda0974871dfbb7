/*
 * Runs the server side of the player around two inputs, the frame update and the incoming
 * messages. The update sees to the low-health line, makes the missing companion and acts on the
 * console's request. Messages either change state here, are forwarded to the client half, or both;
 * the companion's state itself changes only through the client's commands. A set-down message
 * therefore has to store its respawn point before the command reporting the finished set-down
 * arrives, because that command triggers the teleport and the change of owner.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_Msg_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ServerEntity_Tillow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

namespace
{
// Read afresh for each mob message, so a change of the upgrade flags counts from the next message
// on.
bool MobPermitted() { return (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuHaldaMobPermitted) != 0; }
} // namespace

Kelvo_Hashed_List<Vand_ServerEntity_Halda> Vand_ServerEntity_Halda::s_xList(Vand_ServerEntity_Halda::kuHashSize);
f32 Vand_ServerEntity_Halda::s_fMobRecruitRadius = 10.0f;
// This is the full width of the arc: 135 allows 67.5 degrees to either side of her facing.
f32 Vand_ServerEntity_Halda::s_fMobRecruitAngleInDegrees = 135.0f;
bool Vand_ServerEntity_Halda::s_bActivateTransitionalMobMembers = false;

Vand_ServerEntity_Halda::Vand_ServerEntity_Halda(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	// The radius is static, so it is shared by every entity of this class; IssueMobRecruit works
	// it out again before using it.
	s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
}

Vand_ServerEntity_Halda::~Vand_ServerEntity_Halda() { s_xList.Remove(this); }

void Vand_ServerEntity_Halda::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	// The console writes the flag through this address; the recruiting itself waits for the next
	// Update.
	Console::AddVar(u"Halda.ActivateTransitionalMobMembers", &s_bActivateTransitionalMobMembers, Console::REMOVE_AT_RESET, 0);
}

void Vand_ServerEntity_Halda::Update()
{
	Vand_ServerEntity_Player::Update();

	// The low-health line plays once per fall to the threshold from above it.
	if (!HasPlayerFlag(kuDialogueLowHealthCanPlay) && m_fHealth > s_fLowHealthWarning)
		SetPlayerFlag(kuDialogueLowHealthCanPlay, true);
	// The flag is a latch. With a threshold of 25, health 30 arms it, 25 plays the line and
	// disarms it, 20 stays silent, and only a rise above 25 arms it again.
	if (HasPlayerFlag(kuDialogueLowHealthCanPlay) && m_fHealth <= s_fLowHealthWarning)
	{
		PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_HALDA);
		SetPlayerFlag(kuDialogueLowHealthCanPlay, false);
	}

	if (!Vand_ServerEntity_Tillow::Find())
		MakeTillow();

	if (s_bActivateTransitionalMobMembers)
	{
		ActivateTransitionalMobMembers();
		s_bActivateTransitionalMobMembers = false;
	}
}

// The fifth character's server half, from his blueprint when the level has it, told at once to be
// inactive: he is active only while set down.
void Vand_ServerEntity_Halda::MakeTillow() const
{
	// The pointer is not kept; later code reaches him through Vand_ServerEntity_Tillow::Find or
	// his fixed GUID.
	auto* pxTillow = new Vand_ServerEntity_Tillow(Vand_ServerEntity_Tillow::kuGuid);
	pxTillow->m_uActorBlueprintHashID = kuTillowBlueprint;
	Kelvo_Blueprint* pxBlueprint = nullptr;
	if (Kelvo_Blueprint_System::GetBlueprint(kuBlueprintType, kuTillowBlueprint, pxBlueprint) && pxBlueprint)
		pxTillow->InitialiseFromBlueprint(*pxBlueprint);
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, CLASSIFICATION, nullptr))
		Send(pxMsg, pxTillow->GetGuid());
}

bool Vand_ServerEntity_Halda::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	// Her command arrives under the player's message ID but is read as her longer record. The
	// player's part is handled first, then the companion's state.
	case Vand_ClientEntity_Player_CommandMessage::MSG_ID:
		if (const auto* pxCommand = pxMsg->GetPayload<Vand_ClientEntity_Halda_CommandMessage>())
		{
			HandlePlayerCommandMessage(pxCommand);
			TakeTillowState(VAND_HALDA_TILLOW_STATE(u32(pxCommand->m_eTillowState)));
		}
		return true;
	case MSG_TILLOW_SET_DOWN:
		if (const auto* pxPoint = pxMsg->GetPayload<Kelvo_BE<u32>>())
		{
			// Kept until TakeTillowState sees the set-down completed. A message without a payload
			// leaves the old point in place but is still forwarded.
			m_uTillowStart = *pxPoint;
			PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_TILLOW_ACTIVATED);
		}
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		return true;
	case MSG_TILLOW_PICK_UP:
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		return true;
	case MSG_MOB_RECRUIT:
		// A request made while the mob is not permitted is dropped but still answered true, so it
		// does not fall through to the player's handler.
		if (MobPermitted())
		{
			IssueMobRecruit();
			Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		}
		return true;
	case MSG_MOB_ORDER:
		if (MobPermitted())
			if (const auto* pxOrder = pxMsg->GetPayload<Vand_Msg_HaldaMobOrder>())
			{
				// An order naming no target is not issued, yet it still goes back to the client
				// half.
				if (pxOrder->m_uTargetGuid != NO_GUID)
					IssueMobOrder(pxOrder->m_uTargetGuid);
				Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
			}
		return true;
	default:
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	}
}

// Only the client's state counts: he is handed over on each entry into set down and taken back on
// each leaving of it, whatever the states in between.
void Vand_ServerEntity_Halda::TakeTillowState(VAND_HALDA_TILLOW_STATE eState)
{
	// The state comes with each command, so repeats must stop here; otherwise every command sent
	// while he is set down would teleport him again.
	if (eState == m_eTillowState)
		return;
	if (eState == VAND_HALDA_TILLOW_DEPLOYED)
	{
		m_eAllegiance = VAND_ALLEGIANCE_CIVILIAN;
		Vand_ServerEntity_Tillow* pxTillow = Vand_ServerEntity_Tillow::Find();
		const Vand_ServerEntity_Respawn* pxPoint =
			m_uTillowStart != NO_GUID ? Vand_ServerEntity_Respawn::FindRespawnPoint(m_uTillowStart) : nullptr;
		// Without a point or a server half there is no teleport, but the owner message is still
		// sent.
		if (pxTillow && pxPoint)
			pxTillow->TeleportTo(pxPoint->m_xPosition, pxPoint->m_xOrientation, true);
		SendTillowOwner(m_uOwnerGUID);
	}
	else if (m_eTillowState == VAND_HALDA_TILLOW_DEPLOYED)
	{
		m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
		SendTillowOwner(NO_GUID);
	}
	// Stored last, because the branches above compare the new state with the old one. Going from
	// carried through deploying to deployed and then retrieving, only the last two steps do
	// anything.
	m_eTillowState = eState;
}

void Vand_ServerEntity_Halda::SendTillowOwner(u32 uOwner) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Owner::MSG_ID, sizeof(Vand_Msg_Owner), 0, nullptr);
	if (!pxMsg)
		return;
	// A message without a data block cannot be filled, and as it is not sent it has to be
	// destroyed here.
	if (!pxMsg->GetData())
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	pxMsg->GetPayloadToFill<Vand_Msg_Owner>()->m_uOwnerGuid = uOwner;
	pxMsg->SetToGuid(Vand_ServerEntity_Tillow::kuGuid);
	pxMsg->SetFromGuid(GetGuid());
	Kelvo_Network::Send(pxMsg, true, true);
}
