#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xList(Vand_ServerActor_NPC::kuHashSize);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xBuddies(Vand_ServerActor_NPC::kuHashSize);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xMob(Vand_ServerActor_NPC::kuHashSize);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xNotBuddies(Vand_ServerActor_NPC::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateNPC(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_NPC::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_NPC::CLASSIFICATION, CreateNPC);

Kelvo_Entity_Server* Vand_ServerActor_NPC::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return CreateFromChunkBuffer(rxData.GetGuid(), rxData.Cursor());
}

Vand_ServerActor_NPC::Vand_ServerActor_NPC(u32 uGuid, int iBBIndex)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(iBBIndex), Vand_ServerEntity_Actor(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	m_pxBrain = new Quor_Project_Brain(this);
	m_pxBrain->Initialise();
}

void Vand_ServerActor_NPC::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	Vand_ServerEntity_Actor::InitialiseFromBlueprint(rxBlueprint);
	static constexpr u32 kauBrainFlags[kuNumWeapons] = {Quor_Project_Brain::kuHasDashAttack, Quor_Project_Brain::kuHasMeleeAttack,
														 Quor_Project_Brain::kuHasRangedAttack, Quor_Project_Brain::kuHasStompAttack,
														 Quor_Project_Brain::kuHasBerserkAttack};
	for (u32 i = 0; i < kuNumWeapons; ++i)
		if (LoadWeaponData(kauWeaponParams[i], i, rxBlueprint) && m_pxBrain)
			m_pxBrain->SetBrainFlag(kauBrainFlags[i], true);
	GetBlueprintHash(rxBlueprint, kuParamWeapon, m_uWeapon);
	GetBlueprintHash(rxBlueprint, kuParamRangedWeapon, m_uRangedWeapon);
}

bool Vand_ServerActor_NPC::LoadWeaponData(u32 uParameterHash, u32 uSlot, const Kelvo_Blueprint& rxBlueprint)
{
	u32 uWeapon = 0;
	Kelvo_Blueprint* pxWeapon = nullptr;
	if (uSlot >= kuNumWeapons || !GetBlueprintHash(rxBlueprint, uParameterHash, uWeapon) ||
		!Kelvo_Blueprint_System::GetBlueprint(kuWeaponBlueprintType, uWeapon, pxWeapon) || !pxWeapon)
		return false;
	Vand_Weapon_Data& rxData = m_axWeaponData[uSlot];
	pxWeapon->GetFloatParameter(kuParamDamageDone, rxData.m_fDamageDone);
	pxWeapon->GetFloatParameter(kuParamFireDelay, rxData.m_fFireDelay);
	pxWeapon->GetFloatParameter(kuParamMaxDistance, rxData.m_fMaxDistance);
	pxWeapon->GetFloatParameter(kuParamMinDistance, rxData.m_fMinDistance);
	return true;
}

// Like a plain actor placed in a level, its body is made before the record places it.
Vand_ServerActor_NPC* Vand_ServerActor_NPC::CreateFromChunkBuffer(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
{
	auto* pxNPC = new Vand_ServerActor_NPC(uGuid, -1);
	pxNPC->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxNPC->InitialiseFromChunkBuffer(rxCursor);
	return pxNPC;
}

void Vand_ServerActor_NPC::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_Actor::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	if (iVersion > 0)
	{
		const u32 uPain = rxCursor.ReadU32();
		if (rxCursor.Failed())
			return;
		m_uSoundEventPainHashID = uPain;
	}
	m_xStartPosition = GetPosition();
	m_xStartOrientation.FromMatrix(GetOrientation());
}

void Vand_ServerActor_NPC::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiChunkVersion;
	Vand_ServerEntity_Actor::WriteToChunkStream(rxStream);
	rxStream << m_uSoundEventPainHashID;
}

Vand_ServerActor_NPC::~Vand_ServerActor_NPC()
{
	s_xList.Remove(this);
	s_xBuddies.Remove(this);
	s_xMob.Remove(this);
	s_xNotBuddies.Remove(this);
}

bool Vand_ServerActor_NPC::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_MOB_FOLLOW)
	{
		if (const Vand_Msg_MobFollow* pxData = pxMsg->GetPayload<Vand_Msg_MobFollow>())
			m_uMobFollowGuid = pxData->m_uFollowGuid;
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == MSG_MOB_JOIN)
	{
		if (IsMobable() && !IsInMob())
		{
			SetIsInMob(true);
			m_uMobFollowGuid = pxMsg->From;
			if (!s_xMob.Find(GetGuid(), [this](const Vand_ServerActor_NPC& rx) { return &rx == this; }))
				s_xMob.Add(this);
		}
		return true;
	}
	return Vand_ServerEntity_Actor::HandleMessage(pxMsg);
}

Vand_ServerActor_NPC* Vand_ServerActor_NPC::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Vand_ServerActor_NPC* Vand_ServerActor_NPC::FindBuddyForMetaGUID(u32 uMetaGuid)
{
	if (uMetaGuid < 2010 || uMetaGuid > 2013)
		return nullptr;
	const VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE(VAND_CHARACTER_TYPE_TOVIK + (uMetaGuid - 2010));
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(s_xBuddies); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->m_eCharacterType == eType)
			return xIt.GetCurrent();
	}
	return nullptr;
}

bool Vand_ServerActor_NPC::HandleMobOrder(u32 uTargetGuid)
{
	if (!(m_fHealth > 0.0f) || IsReadyToBeDestroyed() || !IsInMob())
		return false;
	m_uMobOrderTarget = uTargetGuid;
	return true;
}
