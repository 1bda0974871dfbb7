/*
 * Applies messages addressed to the server to the game's global state. The handler switches on the
 * message ID; simple requests are carried out in the switch itself, and the rest go to a helper
 * that fetches its typed payload and then changes the player entities, the upgrades, the first
 * profile or the score. Helpers that walk a list act on every entity in it, so one message can
 * change several characters. Nothing is stored here: all lasting effects live in the classes that
 * are called.
 */
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"

namespace
{
typedef Kelvo_Hashed_List_It<Vand_ServerEntity_Tovik> TovikIt;

// A player connected: during the level start or a checkpoint load it takes back the character it had
// (which keeps what the load gave it), during play the first free one.
void PlayerConnected(const Kelvo_Message* pxMsg)
{
	const Kelvo_MsgData_PlayerConnected* pxData = pxMsg->GetPayload<Kelvo_MsgData_PlayerConnected>();
	if (!pxData)
		return;
	// Both cases count as loading, and the flag is used twice: as it is to choose which character
	// is found, and inverted when control is handed over.
	const bool bLoading = Vand_Game_Core::IsInitialising() || Vand_Game_Core::IsLoadingCheckpointData();
	const u32 uGuid = pxData->PlayerGuid;
	if (Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayerForNewNetworkPlayerGUID(uGuid, bLoading))
		pxPlayer->SetUnderHumanControl(uGuid, nullptr, !bLoading);
}

// The character of a player who left goes back to the AI.
void PlayerDisconnected(const Kelvo_Message* pxMsg)
{
	const Kelvo_MsgData_PlayerDisconnected* pxData = pxMsg->GetPayload<Kelvo_MsgData_PlayerDisconnected>();
	if (!pxData)
		return;
	// The search goes by the GUID of the controlling player, not of the character, so a player who
	// held no character changes nothing. NO_GUID then marks the character as having no human
	// controller.
	if (Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayerControlledBy(pxData->PlayerGuid))
		pxPlayer->SetUnderHumanControl(Kelvo_Network::NO_GUID, nullptr, false);
}

// A character that is not found is skipped, so a checkpoint message works when only one of the two
// exists.
void SetRespawnPoint(u32 uCharacterGuid, u32 uRespawnGuid)
{
	if (Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayer(uCharacterGuid))
		pxPlayer->m_uRespawnGuid = uRespawnGuid;
}

// A respawn point was taken: each player character returns there, and the checkpoint is saved (a
// mini-game saves none).
void CheckpointReached(const Kelvo_Message* pxMsg)
{
	const Vand_MsgData_Checkpoint* pxData = pxMsg->GetPayload<Vand_MsgData_Checkpoint>();
	if (!pxData)
		return;
	SetRespawnPoint(Vand_ServerEntity_Player::kuFirstPlayerGuid, pxData->m_uFirstRespawnGuid);
	SetRespawnPoint(Vand_ServerEntity_Player::kuFirstPlayerGuid + 1, pxData->m_uSecondRespawnGuid);
	// The save comes after both respawn points are set; saved earlier, the checkpoint could still
	// hold the old ones.
	Vand_LoadAndSave::DoSave(true, true);
}

void SetTovikballControls(const Kelvo_Message* pxMsg)
{
	const Vand_MsgData_TovikballControls* pxData = pxMsg->GetPayload<Vand_MsgData_TovikballControls>();
	if (!pxData)
		return;
	Vand_ServerEntity_Tovik::SetTovikballToggleControlForAllToviks(pxData->m_iToggleControl);
	Vand_ServerEntity_Tovik::SetTovikballSpeedControlForAllToviks(pxData->m_iSpeedControl);
	Vand_ServerEntity_Tovik::SetTovikballCalorieControlForAllToviks(pxData->m_iCalorieControl);
}

void FillWithHelium()
{
	// Needs no payload. The helium is written after the state change so that 1.0, which is 100
	// percent on the scale AddHelium uses, is the value that remains.
	for (TovikIt xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
	{
		xIt.GetCurrent()->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		xIt.GetCurrent()->m_fHelium = 1.0f;
	}
}

// A level of 1 or 2 is taken; any other leaves the level as it was.
void TakeLevel(u32& ruLevel, u32 uLevel)
{
	// For example, a stored level of 2 stays 2 when the message carries 0 or 3, and becomes 1 when
	// it carries 1.
	if (uLevel == 1 || uLevel == 2)
		ruLevel = uLevel;
}

void SetUpgrades(const Kelvo_Message* pxMsg)
{
	const Vand_MsgData_Upgrades* pxData = pxMsg->GetPayload<Vand_MsgData_Upgrades>();
	if (!pxData)
		return;
	// The flags are replaced as a whole, unlike the levels below: a flag missing from the message
	// is cleared, so a sender must give the full set.
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = pxData->m_uFlags;
	TakeLevel(Vand_PlayerUpgrades::m_uHaldaMobLevel, pxData->m_uHaldaMobLevel);
	TakeLevel(Vand_PlayerUpgrades::m_uJorvSlingshotLevel, pxData->m_uJorvSlingshotLevel);
	TakeLevel(Vand_PlayerUpgrades::m_uJorvGlideLevel, pxData->m_uJorvGlideLevel);
	TakeLevel(Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel, pxData->m_uWennSaxaphoneStunLevel);
	const bool bBallPermitted = (pxData->m_uFlags & PlayerUpgradeFlagsUnion::kuTovikballPermitted) != 0;
	// Passes 1 or 3 and never 0, because 0 would leave the toggle mode unchanged and a withdrawn
	// permission would have no effect.
	Vand_ServerEntity_Tovik::SetTovikballToggleControlForAllToviks(bBallPermitted ? 1 : 3);
	// Uses the stored level, not the message's. If the message carries 0 while the stored level is
	// 2, the radius is still 16.
	Vand_ServerEntity_Halda::s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
	// Runs last, so that each player refreshes from the new flags and levels rather than from a
	// mixture of old and new.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->RefreshFromUpgrades();
}

// The first profile keeps 40 cliché bits; an index beyond them names no cliché, and is refused rather
// than shown again at every such message.
void ClicheSeen(const Kelvo_Message* pxMsg)
{
	const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>();
	if (!pxData)
		return;
	const u32 uCliche = pxData->m_uValue;
	// Index 39 is the last one accepted; it is bit 7 of byte 4, the end of the five-byte array.
	if (uCliche >= Vand_PlayerProfile::kuNumClicheBits)
	{
		__Kelvo_OutputToDebugger("Message 0x8019 refused: cliche %u is beyond the profile's %u\n", uCliche,
								 Vand_PlayerProfile::kuNumClicheBits);
		return;
	}
	Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	// Must be read before SetBit, or every cliche would count as seen and the interrupt would
	// never show.
	const bool bWasSeen = Vand_PlayerProfile::IsBitSet(pxProfile->m_aucCliche, uCliche, Vand_PlayerProfile::kuNumClicheBits);
	Vand_PlayerProfile::SetBit(pxProfile->m_aucCliche, uCliche, Vand_PlayerProfile::kuNumClicheBits);
	// SetBit works on the bare array and cannot mark the profile, so the change is noted here,
	// even when the bit was already set.
	pxProfile->m_bIsChanged = true;
	if (!bWasSeen)
		Vand_Player_HUD::DisplayClicheInterrupt(uCliche);
}

void RecallMob(const Kelvo_Message* pxMsg)
{
	const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>();
	if (!pxData)
		return;
	// The word is the object's GUID; when no object is found for it, nothing is recalled.
	if (Vand_ServerEntity_DestructibleObject* pxObject = Vand_ServerEntity_DestructibleObject::FindObject(pxData->m_uValue))
		pxObject->RecallMobMembers();
}

// Every Tovik floats; helium below the maximum rises towards it, never above it, and helium already
// at or over the maximum is left alone. Without a payload nothing happens.
void AddHelium(const Kelvo_Message* pxMsg)
{
	// An empty message is dropped here, before GetPayload can treat it as a payload that is too
	// short.
	if (pxMsg->GetDataSize() == 0)
		return;
	const Vand_MsgData_Helium* pxData = pxMsg->GetPayload<Vand_MsgData_Helium>();
	if (!pxData)
		return;
	// The message counts in percent and the entity in fractions, so 25 becomes 0.25.
	const f32 fAdd = pxData->m_fAdd / 100.0f;
	const f32 fMaximum = pxData->m_fMaximum / 100.0f;
	for (TovikIt xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ServerEntity_Tovik* pxTovik = xIt.GetCurrent();
		pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		// With 30 to add and a maximum of 70, helium of 0.5 would reach 0.8 and is held at 0.7,
		// while helium of 0.9 stays at 0.9.
		if (pxTovik->m_fHelium < fMaximum)
			pxTovik->m_fHelium = std::min(pxTovik->m_fHelium + fAdd, fMaximum);
	}
}

void AddScore(const Kelvo_Message* pxMsg)
{
	if (const Vand_MsgData_Score* pxData = pxMsg->GetPayload<Vand_MsgData_Score>())
		Vand_Score_System::AddScoreToActivePlayer(pxData->m_iScore);
}

void CompleteLevel(const Kelvo_Message* pxMsg)
{
	// The level index is not checked here; the profile itself ignores 32 and above.
	if (const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>())
		Vand_Settings::GetPlayerProfile(0)->CompleteLevel(pxData->m_uValue);
}

void CompleteTutorial(const Kelvo_Message* pxMsg)
{
	if (const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>())
		Vand_Settings::GetPlayerProfile(0)->CompleteTutorial(pxData->m_uValue);
}

void Interaction(const Kelvo_Message* pxMsg)
{
	// The big-endian field is first converted to a plain u32, which can then be cast to the
	// enumeration.
	if (const Vand_MsgData_Word* pxData = pxMsg->GetPayload<Vand_MsgData_Word>())
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION(u32(pxData->m_uValue)));
}
} // namespace

void Vand_Server::MessageHandler(const Kelvo_Message* pxMsg)
{
	switch (pxMsg->GetMsgID())
	{
	// These two IDs use the engine's own payload records; the game's messages below have IDs from
	// 0x8000 up.
	case 95:
		PlayerConnected(pxMsg);
		break;
	case 96:
		PlayerDisconnected(pxMsg);
		break;
	case 0x8003:
		// Winning and failing are only requested here by setting a flag, so the handler returns
		// without ending the level itself.
		Vand_Game_Core::s_bRequestWin = true;
		break;
	case 0x8004:
		Vand_Game_Core::s_bRequestFail = true;
		break;
	case 0x8007:
		CheckpointReached(pxMsg);
		break;
	case 0x800D:
		SetTovikballControls(pxMsg);
		break;
	case 0x800F:
		FillWithHelium();
		break;
	case 0x8015:
		SetUpgrades(pxMsg);
		break;
	case 0x8019:
		ClicheSeen(pxMsg);
		break;
	case 0x801D:
		RecallMob(pxMsg);
		break;
	case 0x801F:
		AddHelium(pxMsg);
		break;
	case 0x8026:
		AddScore(pxMsg);
		break;
	case 0x8027:
		Vand_Score_System::ProcessMessage(pxMsg->GetPayload<Vand_Msg_Add_Score>());
		break;
	case 0x802C:
		CompleteLevel(pxMsg);
		break;
	case 0x802D:
		CompleteTutorial(pxMsg);
		break;
	case 0x8030:
		Kelvo_GUIMenu_System::OpenMenuPage(kuTrophyRoomPageID, true, true);
		break;
	// The ID comes from the trigger class, so changing it there changes this case too; a value
	// already used above would not compile.
	case Vand_ServerEntity_InteractionTrigger::kusMsgID:
		Interaction(pxMsg);
		break;
	default:
		break;
	}
}
