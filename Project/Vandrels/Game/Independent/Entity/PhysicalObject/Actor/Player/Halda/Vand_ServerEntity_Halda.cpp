#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ServerEntity_Tillow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_Halda> Vand_ServerEntity_Halda::s_xList(Vand_ServerEntity_Halda::kuHashSize);
f32 Vand_ServerEntity_Halda::s_fMobRecruitRadius = 10.0f;
f32 Vand_ServerEntity_Halda::s_fMobRecruitAngleInDegrees = 135.0f;
bool Vand_ServerEntity_Halda::s_bActivateTransitionalMobMembers = false;

Vand_ServerEntity_Halda::Vand_ServerEntity_Halda(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
}

Vand_ServerEntity_Halda::~Vand_ServerEntity_Halda() { s_xList.Remove(this); }

void Vand_ServerEntity_Halda::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	Console::AddVar(u"Halda.ActivateTransitionalMobMembers", &s_bActivateTransitionalMobMembers, Console::REMOVE_AT_RESET, 0);
}

void Vand_ServerEntity_Halda::Update()
{
	Vand_ServerEntity_Player::Update();

	// The low-health line plays once per fall to the threshold from above it.
	if (!HasPlayerFlag(kuDialogueLowHealthCanPlay) && m_fHealth > s_fLowHealthWarning)
		SetPlayerFlag(kuDialogueLowHealthCanPlay, true);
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
	auto* pxTillow = new Vand_ServerEntity_Tillow(Vand_ServerEntity_Tillow::kuGuid);
	pxTillow->m_uActorBlueprintHashID = kuTillowBlueprint;
	Kelvo_Blueprint* pxBlueprint = nullptr;
	if (Kelvo_Blueprint_System::GetBlueprint(kuBlueprintType, kuTillowBlueprint, pxBlueprint) && pxBlueprint)
		pxTillow->InitialiseFromBlueprint(*pxBlueprint);
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, CLASSIFICATION, nullptr))
		Send(pxMsg, pxTillow->GetGuid());
}

void Vand_ServerEntity_Halda::HandleTransitionSave(u32*, u32) {}

void Vand_ServerEntity_Halda::HandleTransitionLoad(const u32*, u32) {}

void Vand_ServerEntity_Halda::ActivateTransitionalMobMembers() {}
