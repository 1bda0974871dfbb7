/*
 * Supplies the occupancy test for the engine's box trigger and keeps the flags word that steers
 * it. IsVolumeOccupied tries the list-flag bits from 0 upwards; the Contains methods walk the
 * character registries through AnyInside and pass positions to Holds, which shifts them and asks
 * the boxes. The human and computer flags decide whether player characters, partner NPCs or both
 * may count. That flags word travels in the chunk buffer and in the save stream, behind the
 * engine's part in both, so readers and writers must change together.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_AdvancedVolumeTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

namespace
{
Kelvo_Entity_Server* CreateVolumeTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_AdvancedVolumeTrigger::CreateFromChunkBuffer(rxData);
}

// The game's part: its version and the flags word.
constexpr s32 kiGameVersion = 1;
// Two 32-bit words, version and flags. GetChunkBufferSize adds this and FillInChunkBuffer advances
// by it, so a new field must raise it too.
constexpr u32 kuGamePartSize = 8;

enum : s32
{
	kiAnyPlayer = 1 << 0,
	kiNPCs = 1 << 1,
	kiSpecificEntity = 1 << 2,
	kiBothPlayers = 1 << 3,
	kiTovik = 1 << 4,
	kiJorv = 1 << 5,
	kiHalda = 1 << 6,
	kiWenn = 1 << 7,
};

// True when any actor of the list that fnCounts(actor) accepts is active and held by the trigger.
template <class Actor, class Counts, class Holds>
bool AnyInside(const Kelvo_Hashed_List<Actor>& rxList, Counts&& fnCounts, Holds&& fnHolds)
{
	for (Kelvo_Hashed_List_ConstIt<Actor> xIt(rxList); !xIt.Done(); xIt.Next())
	{
		const Actor* pxActor = xIt.GetCurrent();
		// The activity check comes first, so neither callback runs for an inactive actor, and the
		// box test is left until the cheaper filter has passed.
		if (pxActor->IsActive() && fnCounts(*pxActor) && fnHolds(pxActor->GetVTPosition()))
			return true;
	}
	return false;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_AdvancedVolumeTrigger::CLASSIFICATION,
							  CreateVolumeTrigger);

const Kelvo_Vector_3 Vand_ServerEntity_AdvancedVolumeTrigger::xENTITY_OFFSET(0.0f, -0.1f, 0.0f);

Vand_ServerEntity_AdvancedVolumeTrigger::Vand_ServerEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_AdvancedVolumeTrigger(uGuid, rxCursor)
{
	// The base constructor has already moved the cursor past the engine's record, so the next word
	// is the game's version. Below 1 no flags word is read and the member's initialiser keeps both
	// control flags set.
	if (rxCursor.ReadS32() >= 1)
		m_uAllVandAVTFlags = rxCursor.ReadU32();
}

u32 Vand_ServerEntity_AdvancedVolumeTrigger::GetChunkBufferSize()
{
	return Kelvo_ServerEntity_AdvancedVolumeTrigger::GetChunkBufferSize() + kuGamePartSize;
}

void Vand_ServerEntity_AdvancedVolumeTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_AdvancedVolumeTrigger::FillInChunkBuffer(rpcCursor);
	// Store takes the address without moving it, so the second word goes at +4 and the cursor is
	// moved once at the end, leaving it just past this part for whoever writes next.
	Kelvo_Endian::Store<u32>(rpcCursor, u32(kiGameVersion));
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_uAllVandAVTFlags);
	rpcCursor += kuGamePartSize;
}

void Vand_ServerEntity_AdvancedVolumeTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_AdvancedVolumeTrigger::WriteToChunkStream(rxStream);
	rxStream << kiGameVersion << m_uAllVandAVTFlags;
}

void Vand_ServerEntity_AdvancedVolumeTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_AdvancedVolumeTrigger::ReadFromChunkStream(rxStream);
	s32 iVersion = 0;
	rxStream >> iVersion;
	// Set before the version check because the object may already hold other flags: a stream of
	// version 0 must end with both flags set, not with the earlier value.
	m_uAllVandAVTFlags = kuHumanControlled | kuComputerControlled;
	if (iVersion >= 1)
		rxStream >> m_uAllVandAVTFlags;
}

Kelvo_Entity_Server* Vand_ServerEntity_AdvancedVolumeTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return new Vand_ServerEntity_AdvancedVolumeTrigger(rxData.GetGuid(), rxData.Cursor());
}

bool Vand_ServerEntity_AdvancedVolumeTrigger::ContainsPlayer() const
{
	return AnyInside(Vand_ServerEntity_Player::s_xList, [](const auto&) { return true; }, [this](const Kelvo_Vector_3& x) { return Holds(x); });
}

bool Vand_ServerEntity_AdvancedVolumeTrigger::ContainsNPC() const
{
	return AnyInside(Vand_ServerActor_NPC::s_xNotBuddies, [](const auto&) { return true; }, [this](const Kelvo_Vector_3& x) { return Holds(x); });
}

bool Vand_ServerEntity_AdvancedVolumeTrigger::ContainsBuddy() const
{
	return AnyInside(Vand_ServerActor_NPC::s_xBuddies, [](const auto&) { return true; }, [this](const Kelvo_Vector_3& x) { return Holds(x); });
}

bool Vand_ServerEntity_AdvancedVolumeTrigger::ContainsSpecificBuddy(VAND_CHARACTER_TYPE eType) const
{
	return AnyInside(
		Vand_ServerActor_NPC::s_xBuddies, [eType](const Vand_ServerActor_NPC& rx) { return rx.m_eCharacterType == eType; },
		[this](const Kelvo_Vector_3& x) { return Holds(x); });
}

template <class Character> bool Vand_ServerEntity_AdvancedVolumeTrigger::ContainsCharacter(VAND_CHARACTER_TYPE eType) const
{
	// Needs two separate sources: the character class's own registry for the player's side, and
	// the partner list filtered by eType for the computer's side. Template argument and eType must
	// name the same character. With neither control flag set the answer is false.
	if (IsHumanControlled() &&
		AnyInside(Character::s_xList, [](const auto&) { return true; }, [this](const Kelvo_Vector_3& x) { return Holds(x); }))
		return true;
	return IsComputerControlled() && ContainsSpecificBuddy(eType);
}

Vand_ServerEntity_AdvancedVolumeTrigger::Specific Vand_ServerEntity_AdvancedVolumeTrigger::TestSpecificEntity() const
{
	// Turns a found entity's test into a final answer. kNone is kept for a GUID found in none of
	// the three registries, so that the caller can tell "outside" from "no such entity".
	const auto Answer = [](bool bInside) { return bInside ? Specific::kInside : Specific::kOutside; };
	if (const Vand_ServerEntity_PhysicalObject* pxGame = Vand_ServerEntity_PhysicalObject::s_xList.Find(m_uSpecificGuid))
		return Answer(Holds(pxGame->GetVTPosition()));
	if (const Kelvo_ServerEntity_PhysicalObject* pxEngine = Kelvo_ServerEntity_PhysicalObject::s_xList.Find(m_uSpecificGuid))
		return Answer(Holds(pxEngine->GetPosition()));
	// The hand must also be active. An inactive one answers kOutside, not kNone, and so still ends
	// the caller's search.
	if (const Vand_ServerEntity_HandOfZantor* pxHand = Vand_ServerEntity_HandOfZantor::s_xList.Find(m_uSpecificGuid))
		return Answer(pxHand->IsActive() && Holds(pxHand->m_xPosition));
	return Specific::kNone;
}

bool Vand_ServerEntity_AdvancedVolumeTrigger::IsVolumeOccupied()
{
	const s32 iFlags = m_iListFlags;
	if ((iFlags & kiAnyPlayer) && ((IsHumanControlled() && ContainsPlayer()) || (IsComputerControlled() && ContainsBuddy())))
		return true;
	if ((iFlags & kiNPCs) && ContainsNPC())
		return true;
	if (iFlags & kiSpecificEntity)
	{
		// Unlike the other bits, this one can return false early. With flags 0x14 (bits 2 and 4)
		// and the entity found outside, Tovik standing inside is not looked at; if the GUID finds
		// nothing, the later bits are still tried.
		const Specific eAnswer = TestSpecificEntity();
		if (eAnswer != Specific::kNone)
			return eAnswer == Specific::kInside;
	}
	if (iFlags & kiBothPlayers)
	{
		// Partners add at most one, however many are inside. One player and a partner with both
		// control flags give 2 and pass; two players and a partner give 3 and do not, and the test
		// goes on to the named characters.
		u32 uCount = 0;
		if (IsHumanControlled())
			for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
				if (xIt.GetCurrent()->IsActive() && Holds(xIt.GetCurrent()->GetVTPosition()))
					++uCount;
		if (IsComputerControlled() && ContainsBuddy())
			++uCount;
		if (uCount == 2)
			return true;
	}
	if ((iFlags & kiTovik) && ContainsCharacter<Vand_ServerEntity_Tovik>(VAND_CHARACTER_TYPE_TOVIK))
		return true;
	if ((iFlags & kiJorv) && ContainsCharacter<Vand_ServerEntity_Jorv>(VAND_CHARACTER_TYPE_JORV))
		return true;
	if ((iFlags & kiHalda) && ContainsCharacter<Vand_ServerEntity_Halda>(VAND_CHARACTER_TYPE_HALDA))
		return true;
	return (iFlags & kiWenn) && ContainsCharacter<Vand_ServerEntity_Wenn>(VAND_CHARACTER_TYPE_WENN);
}
