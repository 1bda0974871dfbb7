#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

namespace
{
// The sound events of the shared moves, by move ID and event hash.
constexpr Vand_ClientEntity_Player::MoveSound kaxMoveSounds[] = {
	{"Vand_Move_StartJump", 0x9208D163},   {"Vand_Move_InAirJump", 0x9C3B5D08},	 {"Vand_Move_LightFlinch", 0x920B400B},
	{"Vand_Move_MediumFlinch", 0x920B400B}, {"Vand_Move_HeavyFlinch", 0x920B400B},
};

Kelvo_Entity_Client* CreateHaldaFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Halda::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_HALDA,
							  CreateHaldaFromUpdate);

Kelvo_Hashed_List<Vand_ClientEntity_Halda> Vand_ClientEntity_Halda::s_xList(Vand_ClientEntity_Halda::kuHashSize);
f32 Vand_ClientEntity_Halda::s_fMobRecruitAngleInDegrees = 135.0f;
f32 Vand_ClientEntity_Halda::s_fMobRecruitRadius = 10.0f;
u32 Vand_ClientEntity_Halda::s_uMobRecruitNumberOfSegments = 10;
f32 Vand_ClientEntity_Halda::s_fMobRecruitRangeHeight = 1.0f;
f32 Vand_ClientEntity_Halda::s_fTargetRange = 25.0f;
bool Vand_ClientEntity_Halda::s_bMobRecruitShowRange = false;
bool Vand_ClientEntity_Halda::s_bShowHornInfo = false;

Vand_ClientEntity_Halda::Vand_ClientEntity_Halda(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_HALDA)
{
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_HALDA;
	// The playable characters' shared move graph, its jump and flinch moves with Halda's sounds.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	SetMoveSounds(kaxMoveSounds);
	s_xList.Add(this);
	SetRecruitRadiusFromMobLevel();
	m_pxHUD = Vand_HUD_System::RegisterHUD(this);
}

Vand_ClientEntity_Halda::~Vand_ClientEntity_Halda()
{
	s_xList.Remove(this);
	// Unlinked first: the character's model, which goes after this, would otherwise unlink it again.
	if (m_pxHornAnimation)
		if (Kelvo_Animation* pxModel = GetModelAnimation())
			pxModel->UnlinkAnimation(m_pxHornAnimation);
	delete m_pxHornAnimation;
	m_pxHornAnimation = nullptr;
	Vand_HUD_System::UnregisterHUD(m_pxHUD);
	m_pxHUD = nullptr;
}

Kelvo_Entity_Client* Vand_ClientEntity_Halda::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClientEntity_Halda(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

void Vand_ClientEntity_Halda::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	constexpr Console::REMOVE R = Console::REMOVE_AT_RESET;
	Console::AddVar(u"Halda.MobRecruitArc.Show", &s_bMobRecruitShowRange, R, 0);
	Console::AddVar(u"Halda.MobRecruitArc.Height", &s_fMobRecruitRangeHeight, 0.0f, 2.0f, R, 0);
	Console::AddVar(u"Halda.TargetRange", &s_fTargetRange, 5.0f, 35.0f, R, 0);
	Console::AddVar(u"Halda.Bullhorn.ShowInfo", &s_bShowHornInfo, R, 0);
}

void Vand_ClientEntity_Halda::SetRecruitRadiusFromMobLevel()
{
	s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
}

bool Vand_ClientEntity_Halda::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && (pxMsg->GetMsgID() == MSG_MOB_RECRUIT || pxMsg->GetMsgID() == MSG_MOB_ORDER))
	{
		OnMobRequestAccepted();
		return true;
	}
	return Vand_ClientEntity_Player::HandleMessage(pxMsg);
}

bool Vand_ClientEntity_Halda::CanCurrentlyUseMoves() const
{
	return m_eTillowState == VAND_HALDA_TILLOW_CARRIED && Vand_ClientEntity_Player::CanCurrentlyUseMoves();
}

u32 Vand_ClientEntity_Halda::GetTargettingDamageTypes() const
{
	const u32 uTypes = (1u << VAND_DT_NORMAL) | (1u << VAND_DT_MOB);
	return Vand_PlayerUpgrades::m_uHaldaMobLevel == 2 ? uTypes | (1u << VAND_DT_PROJECTILE) : uTypes;
}

void Vand_ClientEntity_Halda::UpdateCamera()
{
	if (m_eTillowState != VAND_HALDA_TILLOW_DEPLOYED)
		Vand_ClientEntity_Player::UpdateCamera();
}

void Vand_ClientEntity_Halda::UpdateCommandData()
{
	if (!GetControlData())
		return;
	UpdatePlayerCommandData(false);
	if (HasActorFlag(kuPlayerSwitchRequested) && m_pxHornAnimation)
		DetachHorn(true);
}

void Vand_ClientEntity_Halda::GetLedgeHandOffset(Kelvo_Vector_3& rxPosition, bool bLeft) const
{
	const Kelvo_Vector_3 xOffset(bLeft ? -0.15f : 0.15f, -0.633f, 0.292f);
	rxPosition = xOffset * GetCurrentOrientation();
}

void Vand_ClientEntity_Halda::AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bAttachmentOnly)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bAttachmentOnly ? "AttachHorn(true)" : "AttachHorn(false)");
	if (auto* pxHalda = dynamic_cast<Vand_ClientEntity_Halda*>(pxCharacter))
		pxHalda->AttachHorn(bAttachmentOnly);
}

void Vand_ClientEntity_Halda::DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bInstant)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bInstant ? "DetachHorn(true)" : "DetachHorn(false)");
	if (auto* pxHalda = dynamic_cast<Vand_ClientEntity_Halda*>(pxCharacter))
		pxHalda->DetachHorn(bInstant);
}
