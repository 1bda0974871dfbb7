// The server actor's damage, death, downed state and revive, and the dialogue lines it says.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
// The game's data: the skins that cannot drown, the skin that withstands heat, and the police and
// child blueprints whose defeat has lines of its own.
constexpr const char* kaszDrownImmuneSkins[] = {"Tovik_Helium", "Tovik_Gummi", "Dolphin", "Jorv_Wings"};
constexpr const char* kszHeatImmuneSkin = "Tovik_Fireproof";
constexpr const char* kaszPoliceBlueprints[] = {"Cop_Patrol", "Cop_Riot"};
constexpr const char* kaszChildBlueprints[] = {"Kid_Boy", "Kid_Girl"};

// Taking the table by reference lets the compiler deduce N, so a name can be added to a list
// without a count to keep in step. Each name is hashed on every call and compared by hash alone.
template <size_t N> bool HashIsOneOf(u32 uHash, const char* const (&aszNames)[N])
{
	for (const char* szName : aszNames)
		if (Kelvo_GetHashID(szName) == uHash)
			return true;
	return false;
}

u32 MoveID(const char* szClass) { return Kelvo_GetHashID(szClass); }

// Any type other than the two tested gets the general line. The result is a plain u32, which is
// why the callers cast it back to VAND_DIALOGUE_ACTIONNAMES.
u32 KnockdownLine(VAND_CHARACTER_TYPE eType)
{
	if (eType == VAND_CHARACTER_TYPE_TOVIK)
		return VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK;
	if (eType == VAND_CHARACTER_TYPE_JORV)
		return VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_JORV;
	return VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN;
}

// This is a range test on the enum, so it holds only while the playable characters sit together
// between these two values; a character added outside them would not count.
bool IsPlayableCharacter(VAND_CHARACTER_TYPE eType)
{
	return eType >= VAND_CHARACTER_TYPE_TOVIK && eType <= VAND_CHARACTER_TYPE_HALDA;
}
} // namespace

// Both dialogue methods end here. The hash goes to this actor's client entity as a single word,
// and if no message can be created the line is simply dropped.
void Vand_ServerEntity_Actor::SendLine(u32 uEventHash) const
{
	// A hash of 0 means there is no line to say, so the callers can pass a lookup's result
	// straight on without testing it.
	if (uEventHash == 0)
		return;
	Vand_MsgData_Word xData;
	xData.m_uValue = uEventHash;
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DIALOGUE, sizeof(xData), 0, &xData))
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

// The voice is found through m_iCurrentDialogueNameIndex, and the line is looked up for that name
// and action. An inactive actor, or one whose index gives no name, stays silent.
void Vand_ServerEntity_Actor::PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAMES eAction) const
{
	if (!IsActive())
		return;
	const char* szName = Vand_Dialogue_Manager::GetDialogueVoxCharacterName(m_iCurrentDialogueNameIndex);
	if (!szName)
		return;
	SendLine(Vand_Dialogue_Manager::FindDialogueEventHashForCharacterAction(
		szName, Vand_Dialogue_Manager::GetActionString(eAction)));
}

// Unlike PlayDialogueEvent this needs neither an active actor nor a voice name, because the line
// is looked up for the announcer; it still goes out through this actor's client entity.
void Vand_ServerEntity_Actor::PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAMES eAction) const
{
	SendLine(Vand_Dialogue_Manager::FindDialogueEventHashForAnnouncerAction(Vand_Dialogue_Manager::GetActionString(eAction)));
}

// The message is created with room for the record but no contents, and the record is then filled
// in place. The caller supplies the move, so the same path serves flinches and the fall at death.
void Vand_ServerEntity_Actor::SendFlinch(u32 uMoveID, const Kelvo_Vector_3& xDirection) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_MOVE_START, sizeof(Vand_Msg_Move_Start), 0, nullptr);
	if (!pxMsg)
		return;
	if (pxMsg->GetData())
	{
		auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Start>();
		pxStart->m_uMsgFlags = 0u;
		pxStart->m_uID = uMoveID;
		pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		pxStart->m_xDirection.Set(xDirection);
		pxStart->m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	}
	pxMsg->SetToGuid(Kelvo_Network::TO_CLIENT_ENTITY);
	pxMsg->SetFromGuid(GetGuid());
	// The move is announced once and not repeated from here, so the message asks for guaranteed
	// delivery.
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// Blows that must not count are turned away first, and stun is dealt with apart. What remains is
// told to both brains, applied by the base class, and answered with a flinch or, at 0 health, with
// CheerAndSayDefeated.
void Vand_ServerEntity_Actor::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	if (!pxMsg || IsInvulnerable())
		return;
	const u32 uFlags = pxMsg->m_uFlags;
	// Once dazed, an actor ignores every blow without kuKill. The daze set by a heavy flinch or by
	// going down therefore shields it until Respawn or a MSG_DAZED message clears the flag.
	if (IsDazed() && !(uFlags & Vand_Msg_Damage::kuKill))
		return;
	const u32 uType = pxMsg->m_eType;
	const f32 fDamage = pxMsg->m_fDamage;
	// Stun never reaches the base class: it costs no health, causes no flinch and leaves the
	// recharge wait alone.
	if (uType == VAND_DT_SAXSTUN)
	{
		if (IsResisted(uType) || !IsActive() || IsDazed())
			return;
		// Here the damage figure is an amount of time, which UpdateTimers counts down. With 1.5
		// left, a blow of 2 makes 3.5, or kfMaxStun if that is smaller.
		m_fStunTimer = std::fmin(m_fStunTimer + fDamage, kfMaxStun);
		return;
	}
	const Vand_ServerEntity_Actor* pxAttacker = FindEntity(pxMsg->m_uSourceEntity);
	if (pxAttacker && Vand_ClientEntity_Actor::IsPlayerCharacter(pxAttacker->m_eCharacterType) &&
		!(m_uActorFlags & kuReactPCCombatDialoguePlayed))
	{
		// The flag is set even if PlayDialogueEvent finds nothing to say, so the first blow from a
		// player character uses up this reaction.
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT);
		SetActorFlag(kuReactPCCombatDialoguePlayed, true);
	}
	const Kelvo_Vector_3 xDirection = pxMsg->m_xDirection.Get();
	// Both brains are told before the damage is applied, so a final blow is recorded too. The
	// victim gets the point of impact and the blow's direction; the attacker gets the victim's
	// position and the reverse direction.
	if (pxAttacker && m_pxBrain)
		m_pxBrain->CreateTouchKnowledge(pxAttacker->GetGuid(), pxAttacker->GetClassification(), fDamage,
										pxMsg->m_xPosition.Get(), xDirection, uType);
	if (pxAttacker && pxAttacker->m_pxBrain)
		pxAttacker->m_pxBrain->CreateTouchKnowledge(GetGuid(), GetClassification(), fDamage, GetPosition(), -xDirection,
													uType);
	// Health is compared across the base call, so a blow that takes nothing off does not restart
	// the wait in RechargeHealth.
	const f32 fHealthBefore = m_fHealth;
	Vand_ServerEntity_PhysicalObject::TakeDamageByMessage(pxMsg);
	if (m_fHealth < fHealthBefore)
		m_fLastDamageTime = Kelvo_Timers::s_fServerAbsoluteTime;
	if (m_fHealth > 0.0f)
	{
		// A move ID of 0 would mean no flinch. The choice is more than a lookup, since a heavy
		// blow also dazes the actor.
		if (const u32 uMove = ChooseDamageFlinchMove(pxMsg))
			SendFlinch(uMove, xDirection);
		return;
	}
	CheerAndSayDefeated(pxAttacker);
}

// Health at 0 or below, from this blow or before it: the partners cheer a playable character's blow;
// an actor that cannot die goes down; the attacker of one that can says its line unless another
// hostile stands near it.
void Vand_ServerEntity_Actor::CheerAndSayDefeated(const Vand_ServerEntity_Actor* pxAttacker)
{
	if (pxAttacker && IsPlayableCharacter(pxAttacker->m_eCharacterType))
	{
		for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
		{
			const Vand_ServerActor_NPC* pxBuddy = xIt.GetCurrent();
			// Partners of the attacker's own character type are passed over, which also keeps an
			// attacker who is in this list from cheering itself.
			if (pxBuddy->IsActive() && pxBuddy->m_eCharacterType != pxAttacker->m_eCharacterType)
				pxBuddy->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_FROM_BUDDYPC_POSITIVE);
		}
	}
	// CanBeRevived asks for a dazed actor whose health is above 0 and no higher than
	// kfRevivableHealth, so health and flag are set together. The HUD comes after SetHealth
	// because it is given the new m_fHealth.
	if (!CanDie())
	{
		SetHealth(kfDownedHealth);
		SetActorFlag(kuIsDazed, true);
		SetHUDHealth(m_fHealth);
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAMES(KnockdownLine(m_eCharacterType)));
		return;
	}
	if (!pxAttacker)
		return;
	// Squared distances are compared to spare a square root: a range of 10 becomes 100, and an
	// enemy 8 away gives 64 and keeps the attacker silent. The distance is taken from the
	// attacker, not from the fallen actor.
	const f32 fRangeSquared = s_fDialogueEnemyDefeatedRange * s_fDialogueEnemyDefeatedRange;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xNotBuddies); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerActor_NPC* pxOther = xIt.GetCurrent();
		// The fallen actor may still be active and hostile in this list, so it must be skipped or
		// it could silence the line about its own defeat.
		if (pxOther == this || !pxOther->IsActive() || !pxOther->IsHostileTowards(VAND_ALLEGIANCE_PLAYER))
			continue;
		if ((pxOther->GetPosition() - pxAttacker->GetPosition()).MagnitudeSquared() < fRangeSquared)
			return;
	}
	if (HashIsOneOf(m_uActorBlueprintHashID, kaszPoliceBlueprints))
		pxAttacker->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_COP);
	else if (HashIsOneOf(m_uActorBlueprintHashID, kaszChildBlueprints))
		pxAttacker->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_KID);
	else
		pxAttacker->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED);
}

// The strength of the flinch depends on the damage alone; a null message counts as 0 damage.
u32 Vand_ServerEntity_Actor::ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg)
{
	const f32 fDamage = pxMsg ? f32(pxMsg->m_fDamage) : 0.0f;
	// The limits are tested from the highest down, and damage equal to a limit takes the stronger
	// move.
	if (fDamage >= kfHeavyFlinchDamage)
	{
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAMES(KnockdownLine(m_eCharacterType)));
		SetActorFlag(kuIsDazed, true);
		return MoveID("Vand_Move_HeavyFlinch");
	}
	if (fDamage >= kfMediumFlinchDamage)
		return MoveID("Vand_Move_MediumFlinch");
	return MoveID("Vand_Move_LightFlinch");
}

// Killed without a message (MakeDead), the death has no flags and no direction. A quiet death
// switches off only an actor that can die: one that cannot would leave play hidden and never
// revivable, so it falls down as from any other blow.
void Vand_ServerEntity_Actor::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
	const u32 uFlags = pxMsg ? u32(pxMsg->m_uFlags) : 0u;
	if ((uFlags & Vand_Msg_Damage::kuQuietDeath) && CanDie())
	{
		if (Kelvo_Message* pxDeactivate = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, 0, nullptr))
		{
			// The message is handed straight to HandleMessage instead of being sent, so the actor
			// is already inactive when this method returns, with the usual events and forwarding
			// done. As it never enters the network, it has to be destroyed here.
			HandleMessage(pxDeactivate);
			Kelvo_Network::DestroyMessage(pxDeactivate);
		}
		return;
	}
	SendFlinch(MoveID("Vand_Move_HeavyFlinch"), pxMsg ? pxMsg->m_xDirection.Get() : Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN);
}

// The server side keeps no flinch state and asks the client actor with the same GUID. Where there
// is no such actor the answer is false.
bool Vand_ServerEntity_Actor::IsFlinching() const
{
	const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(GetGuid());
	return pxTwin && pxTwin->IsFlinching();
}

// The cheap tests come first and the ray last, so a line of sight is traced only for a saviour who
// is already close and facing the right way.
bool Vand_ServerEntity_Actor::CanBeRevived(const Vand_ServerEntity_Actor* pxSaviour) const
{
	if (!pxSaviour || pxSaviour->GetGuid() == GetGuid())
		return false;
	if (!IsActive())
		return false;
	// Written as a negated comparison, the first test also refuses a health that is not a number.
	if (!(m_fHealth > 0.0f) || !IsDazed() || m_fHealth > kfRevivableHealth)
		return false;
	// The offset runs from the saviour to this actor. Height and flat distance are limited
	// separately: an offset of (3, 1, 4) is checked as height 1 and flat distance squared 25.
	const Kelvo_Vector_3 xOffset = GetPosition() - pxSaviour->GetPosition();
	if (std::fabs(xOffset.y) > kfReviveHeight || xOffset.x * xOffset.x + xOffset.z * xOffset.z > kfReviveRangeSquared)
		return false;
	Kelvo_Vector_3 xFlat(xOffset.x, 0.0f, xOffset.z);
	xFlat.Normalise();
	const Kelvo_Matrix_3x3& rxFacing = pxSaviour->GetOrientation();
	// The third column of the orientation is the forward direction, and the dot product refuses a
	// saviour with this actor behind him. Facing (0, 0, 1), an offset of (1, 0, 1) gives about
	// 0.71 and passes, while (0, 0, -1) gives -1 and fails.
	if (xFlat * Kelvo_Vector_3(rxFacing.e13, rxFacing.e23, rxFacing.e33) < 0.0f)
		return false;
	const f32 fLengthSquared = xOffset.MagnitudeSquared();
	// The limit is a squared length, so within 0.1 of each other no ray is traced; so short an
	// offset gives no useful direction.
	if (fLengthSquared > 0.01f)
	{
		Kelvo_Vector_3 xDirection = xOffset;
		const f32 fLength = xDirection.Normalise();
		Kelvo_Vector_3 xEye = pxSaviour->GetPosition();
		// The y axis points down, so this raises the start by half a unit. The direction is left
		// as it was, and the ray runs parallel to the line between the two actors.
		xEye.y -= 0.5f;
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(xEye, xDirection, Kelvo_LOS_InputData::kuNoEntity, fLength);
		const Kelvo_LOS_OutputData* pxOutput = Vand_LOS::TestAgainstEnvironmentAndStatics(&xInput);
		if (pxOutput && pxOutput->m_fDistanceToIntersection < fLength)
			return false;
	}
	return true;
}

// This changes neither health nor the dazed flag; it only asks the saviour to start the revive
// move. CanBeRevived is not called here, so the caller has to test it first.
void Vand_ServerEntity_Actor::Revive(const Vand_ServerEntity_Actor* pxSaviour) const
{
	if (!pxSaviour)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_MOVE_START, sizeof(Vand_Msg_Move_Usable_Start), 0, nullptr);
	if (!pxMsg)
		return;
	if (pxMsg->GetData())
	{
		auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Usable_Start>();
		pxStart->m_uMsgFlags = 0u;
		pxStart->m_uID = MoveID("Vand_Move_ReviveBuddy");
		pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		pxStart->m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		pxStart->m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		// The fallen actor is named as the object the move is used on, which is how the saviour's
		// move knows whom it concerns.
		pxStart->m_uUsableGuid = GetGuid();
		pxStart->m_bDontMove = 0;
		// The padding is cleared so that no uninitialised bytes go out with the message.
		pxStart->m_aucPadding[0] = pxStart->m_aucPadding[1] = pxStart->m_aucPadding[2] = 0;
	}
	// Unlike a flinch, this goes to the saviour's own GUID; his HandleMessage then forwards the
	// move start to the clients.
	pxMsg->SetToGuid(pxSaviour->GetGuid());
	pxMsg->SetFromGuid(GetGuid());
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// Immunity goes by skin, compared as a name hash. A volume type not tested here harms every actor.
bool Vand_ServerEntity_Actor::IsVulnerableTo(u32 eType) const
{
	if (eType == VAND_DEATHVOLUMETYPE_DROWN)
		return !HashIsOneOf(m_uSkinID, kaszDrownImmuneSkins);
	if (eType == VAND_DEATHVOLUMETYPE_HEAT)
		return m_uSkinID != Kelvo_GetHashID(kszHeatImmuneSkin);
	return true;
}
