// The NPC's carried items: their kinds and the animation-table entries that fit them, taking them out
// and putting them away as the mob requests change, and the animations the server brain's code
// animation flags ask for with an item in hand.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

#include <algorithm>
#include <iterator>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

namespace
{
typedef Vand_ClientActor_NPC NPC;

struct ItemKind
{
	u32 m_uHash;
	NPC::WeaponType m_eType;
};
// Searched by GetWeaponType. A kind alone does not make an item swappable in a mob: 0x889D1DDB is
// a club but is missing from kauMeleeItems, so it stays in hand when a build is requested. An item
// that should be swapped needs an entry in one of the lists below as well.
constexpr ItemKind kaxItemKinds[] = {
	{0x889D1DDB, NPC::WT_CLUB},		 {0xD51E8E88, NPC::WT_CLUB},	  {0xEC3F81B6, NPC::WT_CLUB},
	{0xE3A99D9F, NPC::WT_CLUB},		 {0x002EA4B6, NPC::WT_CLUB},	  {0x3DE5261C, NPC::WT_CLUB},
	{0x6EBF492E, NPC::WT_CLUB},		 {0x5AB9E8A1, NPC::WT_CLUB},	  {0x4A51A7ED, NPC::WT_CLUB},
	{0x0696D3FC, NPC::WT_CLUB},		 {0x0661321F, NPC::WT_CLUB},	  {0x0033375F, NPC::WT_GUN},
	{0xDF026766, NPC::WT_GUN},		 {0xC0D8483D, NPC::WT_GUN},		  {0xA076BE63, NPC::WT_GUN},
	{0x00019140, NPC::WT_GUN},		 {0xEF746526, NPC::WT_GUN},		  {0x7E8EFD8A, NPC::WT_GUN},
	{0x70F84274, NPC::WT_GUN},		 {0x4E7683AA, NPC::WT_GUN},		  {0x066F2705, NPC::WT_GUN},
	{0x05DE3A12, NPC::WT_GUN},		 {0x37720A91, NPC::WT_GUN},		  {0xCA2B18A3, NPC::WT_PITCHFORK},
	{0x20783002, NPC::WT_PITCHFORK}, {0xC97840A1, NPC::WT_ROCK},	  {0x002E3AA2, NPC::WT_ROCK},
	{0x17862B6D, NPC::WT_ROCK},		 {0xB7021AC6, NPC::WT_HAMMER},	  {0x0001BBE9, NPC::WT_SAW},
};

// The items a mob member swaps as its requests change; any other carried item stays.
constexpr u32 kauMeleeItems[] = {0x20783002, 0x002EA4B6, 0xCA2B18A3, 0x0696D3FC, 0x4A51A7ED, 0x3DE5261C};
constexpr u32 kauRangedItems[] = {0x00019140, 0xC97840A1, 0x70F84274};
constexpr u32 kauTools[] = {0x0001BBE9, 0xB7021AC6};

template <size_t N> bool IsIn(const u32 (&auList)[N], u32 uHash) { return std::find(std::begin(auList), std::end(auList), uHash) != std::end(auList); }

// Entries for the first (0x4) and second (0x8) attack flag by the item's kind; none for WT_UNKNOWN.
constexpr u32 kauFirstAttack[] = {113, 114, 115, 116, 113, 113};
// Both attack tables are indexed by WeaponType and must keep the enum's order: WT_PITCHFORK is 2,
// giving 115 for the first attack and 119 for the second. WT_UNKNOWN is 6, one past the end, so it
// must be ruled out before indexing.
constexpr u32 kauSecondAttack[] = {117, 118, 119, 120, 117, 117};
// Without an attack entry, the first set flag of these plays its entry.
struct CodeFlagEntry
{
	u32 m_uFlag, m_uEntry, m_uAnimFlags;
};
constexpr u32 kuCodeFlagFlags = 0x410000, kuQuietFlags = 0x400000;
// The order is the priority, as the search stops at the first match: flags 0x401 play entry 73 for
// 0x400, not 29 for 0x1.
constexpr CodeFlagEntry kaxCodeFlagEntries[] = {
	{0x200, 74, kuCodeFlagFlags}, {0x400, 73, kuCodeFlagFlags}, {0x1, 29, kuCodeFlagFlags},
	{0x800, 75, kuQuietFlags},	  {0x2, 0, kuCodeFlagFlags},
};
constexpr u32 kuFlagFirstAttack = 0x4, kuFlagSecondAttack = 0x8, kuFlagIdle = 0x10;
} // namespace

// An empty slot holds 0, which is not in the table, so it comes out as WT_UNKNOWN like any
// unlisted item.
NPC::WeaponType Vand_ClientActor_NPC::GetWeaponType(u32 uItemHash) const
{
	for (const ItemKind& rxKind : kaxItemKinds)
		if (rxKind.m_uHash == uItemHash)
			return rxKind.m_eType;
	return WT_UNKNOWN;
}

// Kinds without an entry of their own share the slot's default: an empty hand slot still gives 93
// for the take-out. A non-zero result therefore does not prove there is an item;
// GetSkinIDForWeapon tells that.
u32 Vand_ClientActor_NPC::GetAnimIDForWeapon(u32 eMobAnimType) const
{
	// Divides the draw by 2 to the power 31. With a chance of 0.5, a draw of 0x20000000 gives 0.25
	// and takes the alternative, while 0x60000000 gives 0.75 and does not.
	const auto OnChance = [] { return f32(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0f <= s_fAlternateAnimChance; };
	const WeaponType eHand = GetWeaponType(m_uWeapon), eRanged = GetWeaponType(m_uRangedWeapon), eTool = GetWeaponType(m_uTool);
	switch (eMobAnimType)
	{
	case MAT_WEAPON_TAKE_OUT: return eHand == WT_PITCHFORK ? 96 : 93;
	case MAT_RANGED_TAKE_OUT: return eRanged == WT_ROCK ? 97 : 95;
	case MAT_TOOL_TAKE_OUT: return eTool == WT_SAW ? 88 : 87;
	case MAT_WEAPON_PUT_AWAY: return eHand == WT_PITCHFORK ? 91 : 89;
	case MAT_RANGED_PUT_AWAY: return eRanged == WT_ROCK ? 92 : 90;
	case MAT_TOOL_PUT_AWAY: return eTool == WT_SAW ? 86 : 85;
	// A number is drawn only for a club or a pitchfork; any other kind gets 98 without touching
	// the shared generator.
	case MAT_WEAPON_FIDGET:
		if (eHand == WT_CLUB)
			return OnChance() ? 102 : 98;
		if (eHand == WT_PITCHFORK)
			return OnChance() ? 104 : 100;
		return 98;
	case MAT_RANGED_FIDGET:
		if (eRanged == WT_GUN)
			return OnChance() ? 103 : 99;
		if (eRanged == WT_ROCK)
			return OnChance() ? 105 : 101;
		return 99;
	case MAT_WEAPON_ATTACK:
		if (eHand == WT_CLUB)
			return OnChance() ? 79 : 77;
		if (eHand == WT_PITCHFORK)
			return OnChance() ? 80 : 78;
		return 77;
	case MAT_RANGED_ATTACK: return eRanged == WT_ROCK ? 110 : 111;
	case MAT_TOOL_BUILD: return eTool == WT_SAW ? 82 : 81;
	default: return 0;
	}
}

// The kind has to suit the slot as well as be known: a gun's hash in m_uWeapon gives 0, and
// TakeItemOut then takes nothing out.
u32 Vand_ClientActor_NPC::GetSkinIDForWeapon(u32 eMobAnimType) const
{
	switch (eMobAnimType)
	{
	case MAT_WEAPON_TAKE_OUT:
	case MAT_WEAPON_PUT_AWAY:
	case MAT_WEAPON_FIDGET:
	case MAT_WEAPON_ATTACK:
	{
		const WeaponType eType = GetWeaponType(m_uWeapon);
		return eType == WT_CLUB || eType == WT_PITCHFORK ? m_uWeapon : 0;
	}
	case MAT_RANGED_TAKE_OUT:
	case MAT_RANGED_PUT_AWAY:
	case MAT_RANGED_FIDGET:
	case MAT_RANGED_ATTACK:
	{
		const WeaponType eType = GetWeaponType(m_uRangedWeapon);
		return eType == WT_GUN || eType == WT_ROCK ? m_uRangedWeapon : 0;
	}
	case MAT_TOOL_TAKE_OUT:
	case MAT_TOOL_PUT_AWAY:
	case MAT_TOOL_BUILD:
	{
		const WeaponType eType = GetWeaponType(m_uTool);
		return eType == WT_HAMMER || eType == WT_SAW ? m_uTool : 0;
	}
	default: return 0;
	}
}

// Reads the hash from the model in hand, not from the slots, so it still names the old item after
// an update has changed a slot.
u32 Vand_ClientActor_NPC::GetCarriedItem() const
{
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxWeaponAnimation ? m_pxWeaponAnimation->GetSkin() : nullptr;
	return pxSkin ? pxSkin->m_uNameHashID : 0;
}

void Vand_ClientActor_NPC::Update()
{
	Vand_ClientEntity_Actor::Update();
	// On the frame a use is taken the carried item is left alone, so no take-out or put-away entry
	// is played over the use animation.
	if (UpdateUseRequest())
		return;
	UpdateCarriedItem();
}

bool Vand_ClientActor_NPC::UpdateUseRequest()
{
	if (!HasActorFlag(kuUseRequested))
		return false;
	// Cleared before the lookup, so one grant is handled once even when the usable object is not
	// found or has no entry for this actor. The method returns true in those cases too.
	SetActorFlag(kuUseRequested, false);
	if (const Vand_ClientEntity_UsableObject* pxUsable = Vand_ClientEntity_UsableObject::FindEntity(m_uUseGuid))
		if (const u32 uEntry = pxUsable->GetUseAnimID(this))
			PlayAnim(uEntry, 0, 0.2f, false, 1, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
	m_uUseGuid = NO_GUID;
	return true;
}

// Three cases: a mobable actor in the mob follows the requests, a mobable one outside it empties
// its hand, and any other actor takes out its own weapon once, preferring the ranged one.
void Vand_ClientActor_NPC::UpdateCarriedItem()
{
	const bool bMobable = HasActorFlag(kuIsMobable), bInMob = HasActorFlag(kuIsInMob);
	if (bMobable && bInMob)
	{
		if (!CarriedItemMustChangeInMob())
			return;
		// A build request outranks a ranged one, and the hand weapon is what remains when neither
		// is set.
		const bool bBuild = IsMobRequested(kuMobBuildRequested), bRanged = IsMobRequested(kuMobRangedAttackRequested);
		if (m_pxWeaponAnimation)
			PutItemAway(bBuild ? MAT_TOOL_PUT_AWAY : bRanged ? MAT_RANGED_PUT_AWAY : MAT_WEAPON_PUT_AWAY);
		// TakeItemOut overwrites m_pxWeaponAnimation, so the old model has to be deleted by
		// PutItemAway first.
		TakeItemOut(bBuild ? MAT_TOOL_TAKE_OUT : bRanged ? MAT_RANGED_TAKE_OUT : MAT_WEAPON_TAKE_OUT);
	}
	else if (bMobable)
	{
		// Outside the mob a mob member carries nothing.
		if (m_pxWeaponAnimation)
			PutItemAway(m_uRangedWeapon ? MAT_RANGED_PUT_AWAY : MAT_WEAPON_PUT_AWAY);
	}
	else if (!m_pxWeaponAnimation && (m_uWeapon || m_uRangedWeapon))
		TakeItemOut(m_uRangedWeapon ? MAT_RANGED_TAKE_OUT : MAT_WEAPON_TAKE_OUT);
}

// Compares the list the carried item is in with the requests. With both build and ranged
// requested, a melee or ranged item must go and a tool stays; with neither, a melee item stays and
// the other two must go.
bool Vand_ClientActor_NPC::CarriedItemMustChangeInMob() const
{
	if (!m_pxWeaponAnimation)
		return true;
	const bool bBuild = IsMobRequested(kuMobBuildRequested), bRanged = IsMobRequested(kuMobRangedAttackRequested);
	const u32 uCarried = GetCarriedItem();
	if (IsIn(kauMeleeItems, uCarried))
		return bBuild || bRanged;
	if (IsIn(kauRangedItems, uCarried))
		return bBuild || !bRanged;
	if (IsIn(kauTools, uCarried))
		return !bBuild;
	// An item outside the three lists stays until the actor leaves the mob, when UpdateCarriedItem
	// puts it away.
	return false;
}

// Callers make sure there is a carried model. The link is removed before the delete, so the
// actor's model is not left pointing at a freed animation.
void Vand_ClientActor_NPC::PutItemAway(u32 eMobAnimType)
{
	if (m_pxMovementSystem->GetCurrentMove())
		m_pxMovementSystem->AbortCurrentMove(true);
	PlayEntry(GetAnimIDForWeapon(eMobAnimType), 0);
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->UnlinkAnimation(m_pxWeaponAnimation);
	delete m_pxWeaponAnimation;
	m_pxWeaponAnimation = nullptr;
}

// A slot with no item of a kind that has a model takes nothing out and plays nothing: playing the
// take-out with empty hands would restart it every frame, as the hand stays empty.
void Vand_ClientActor_NPC::TakeItemOut(u32 eMobAnimType)
{
	const u32 uSkin = GetSkinIDForWeapon(eMobAnimType);
	if (!uSkin)
		return;
	auto* pxItem = new Kelvo_Animation(uSkin);
	if (!pxItem->GetSkin())
	{
		delete pxItem; // its skin is not loaded: empty-handed, tried again next frame
		return;
	}
	// Set only once the skin is known to exist: a non-null pointer is what tells UpdateCarriedItem
	// that the hand is full.
	m_pxWeaponAnimation = pxItem;
	PlayEntry(GetAnimIDForWeapon(eMobAnimType), 0);
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->LinkAnimation(pxItem, kuItemMarker, false, kiItemLinkID);
}

// Chooses from the slots, not from the model in hand. In the mob a build request returns m_uTool
// even when it is 0, which makes the kind WT_UNKNOWN and rules out the attack entries.
u32 Vand_ClientActor_NPC::GetCodeFlagItem() const
{
	if (HasActorFlag(kuIsInMob))
	{
		if (IsMobRequested(kuMobBuildRequested))
			return m_uTool;
		return IsMobRequested(kuMobRangedAttackRequested) ? m_uRangedWeapon : m_uWeapon;
	}
	return m_uRangedWeapon ? m_uRangedWeapon : m_uWeapon;
}

void Vand_ClientActor_NPC::UpdateCodeAnimFlagEvents()
{
	if (PlayingGamesceneAnimSequence() || !m_uCodeAnimFlags)
		return;
	if (!m_pxWeaponAnimation)
	{
		Vand_ClientEntity_Actor::UpdateCodeAnimFlagEvents();
		return;
	}
	const u32 uFlags = m_uCodeAnimFlags;
	const bool bMoving = IsMoveRunning();
	const WeaponType eType = GetWeaponType(GetCodeFlagItem());
	// With an item of a known kind, an attack flag ends the call even if a running move keeps its
	// entry from playing, so lower flags are not tried. The first attack wins when both are set:
	// flags 0xC with a gun play 114, not 118.
	if (eType != WT_UNKNOWN && (uFlags & (kuFlagFirstAttack | kuFlagSecondAttack)))
	{
		if (!bMoving)
			PlayEntry((uFlags & kuFlagFirstAttack) ? kauFirstAttack[eType] : kauSecondAttack[eType], kuCodeFlagFlags);
		return;
	}
	if (bMoving)
		return;
	for (const CodeFlagEntry& rxEntry : kaxCodeFlagEntries)
		if (uFlags & rxEntry.m_uFlag)
		{
			PlayEntry(rxEntry.m_uEntry, rxEntry.m_uAnimFlags);
			return;
		}
	// Reached only when no flag of the table matched. After a fidget at 12.0 the next can start at
	// 15.0, as the timer is reset only when one plays.
	if ((uFlags & kuFlagIdle) && Kelvo_Timers::s_fLocalScaledTime - m_fIdleTimer >= kfIdleFidgetInterval)
	{
		// There is no tool fidget, so a mob member with only a build request gets the hand
		// weapon's.
		const bool bRanged = HasActorFlag(kuIsInMob) ? IsMobRequested(kuMobRangedAttackRequested) : m_uRangedWeapon != 0;
		PlayEntry(GetAnimIDForWeapon(bRanged ? MAT_RANGED_FIDGET : MAT_WEAPON_FIDGET), kuQuietFlags);
		m_fIdleTimer = Kelvo_Timers::s_fLocalScaledTime;
	}
}

// Gives the item and code-flag entries the same blending; UpdateUseRequest calls PlayAnim itself
// because it needs other arguments.
void Vand_ClientActor_NPC::PlayEntry(u32 uEntry, u32 uFlags)
{
	PlayAnim(uEntry, uFlags, 0.2f, false, 16, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}

// While this is true UpdateCodeAnimFlagEvents plays nothing for a carried item, which leaves the
// animation to the move.
bool Vand_ClientActor_NPC::IsMoveRunning() const { return m_pxMovementSystem && m_pxMovementSystem->GetCurrentMove(); }
