/*
 * Keeps the server's account of the character: his ammunition counts, fall allowance and costume
 * state. Update works out the allowance, plays the low-health line and runs the ring tests before
 * the player's frame. HandleMessage takes what the client half sends: a shot lowers a count, a
 * command sets the costume. MakeClientUpdateMessage sends the counts back, so the client's copy
 * can lag behind. Saving and loading share one fixed field order, and the two chunk methods must
 * change together.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Message_Jorv_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_Jorv> Vand_ServerEntity_Jorv::s_xList(Vand_ServerEntity_Jorv::kuHashSize);

// The entity, physical-object and actor parts are virtual bases, so this constructor, as the most
// derived one, must build them itself; what the player's constructor would pass to them is not
// used.
Vand_ServerEntity_Jorv::Vand_ServerEntity_Jorv(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Jorv::~Vand_ServerEntity_Jorv() { s_xList.Remove(this); }

void Vand_ServerEntity_Jorv::Update()
{
	m_fMaxCapeFallSpeed = -Vand_ServerEntity_Updraft::GetTotalInfluence(GetPosition());

	// The low-health line plays once per fall to the threshold from above it.
	if (!HasPlayerFlag(kuDialogueLowHealthCanPlay) && m_fHealth > s_fLowHealthWarning)
		SetPlayerFlag(kuDialogueLowHealthCanPlay, true);
	// Both tests use the same threshold, one of them strictly, so no health value passes both.
	// With a threshold of 20, health 25 arms the line, 20 plays and disarms it, 15 stays silent,
	// and only health above 20 arms it again.
	if (HasPlayerFlag(kuDialogueLowHealthCanPlay) && m_fHealth <= s_fLowHealthWarning)
	{
		PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_JORV);
		SetPlayerFlag(kuDialogueLowHealthCanPlay, false);
	}

	UpdateForJorvRings();
	Vand_ServerEntity_Player::Update();
}

void Vand_ServerEntity_Jorv::UpdateForJorvRings()
{
	if (Vand_Settings::s_eGameType != VAND_GAMETYPE_WIIMOMENT_JORVWINGS || !IsActive())
		return;
	const Kelvo_Vector_3 xPosition = GetPosition();
	if (m_xPrevPositionForJorvRing == Kelvo_Vector_3(0.0f, 0.0f, 0.0f))
	{
		m_xPrevPositionForJorvRing = xPosition;
		return;
	}
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_JorvRing> xIt(Vand_ServerEntity_JorvRing::s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->TestActor(this);
	// Stored after the loop, because the rings are tested against the way from the old position to
	// the present one; stored before it, that way would have no length.
	m_xPrevPositionForJorvRing = xPosition;
}

// The pickup's kind comes from level data: one past the counts would write outside them. The sum is
// taken in 64 bits so that a huge count saturates instead of wrapping to a small one.
void Vand_ServerEntity_Jorv::AddAmmo(u32 uCount, VAND_PROJECTILE eType)
{
	if (u32(eType) >= kuNumProjectileTypes)
		return;
	// With 250 held, 10 more make 260 and are cut to 255. With 200 held, a count of 4294967295
	// would wrap to 199 in 32 bits.
	const u64 uSum = u64(m_auAmmoCounts[eType]) + uCount;
	m_auAmmoCounts[eType] = uSum > kuMaxAmmo ? kuMaxAmmo : u32(uSum);
}

u32 Vand_ServerEntity_Jorv::GetAmmoCount(u32 uProjectileType) const
{
	if (uProjectileType < kuFirstCountedType || uProjectileType > kuLastCountedType)
		return kuUnlimitedAmmo;
	return m_auAmmoCounts[uProjectileType];
}

// The version word is read and ignored. The counts are taken only when the record reads whole; a
// short one fails the cursor and the factory refuses it with a load-log line.
void Vand_ServerEntity_Jorv::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.ReadU32();
	Vand_ServerEntity_Player::InitialiseFromChunkBuffer(rxCursor);
	u32 auCounts[kuNumProjectileTypes];
	for (u32& ruCount : auCounts)
		ruCount = rxCursor.ReadU32();
	// Tested before the member array is touched, so a short record leaves the old counts whole;
	// the player's part has already been read by then.
	if (rxCursor.Failed())
		return;
	for (u32 i = 0; i < kuNumProjectileTypes; ++i)
		m_auAmmoCounts[i] = auCounts[i];
}

void Vand_ServerEntity_Jorv::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Vand_ServerEntity_Player::WriteToChunkStream(rxStream);
	for (u32 uCount : m_auAmmoCounts)
		rxStream << uCount;
}

void Vand_Message_Jorv_ClientUpdate::FillIn_Jorv(const Vand_ServerEntity_Jorv* pxJorv)
{
	FillIn_Player(pxJorv);
	m_fMaxCapeFallSpeed = pxJorv->m_fMaxCapeFallSpeed;
	// k = 0 carries type 2 and k = 11 type 13, so the unlimited 65535, which a byte would cut to
	// 255, does not come up here.
	for (u32 k = 0; k < kuNumAmmoCounts; ++k)
		m_aucAmmoCounts[k] = u8(pxJorv->GetAmmoCount(k + Vand_ServerEntity_Jorv::kuFirstCountedType));
}

void Vand_ServerEntity_Jorv::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_Jorv_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_Message_Jorv_ClientUpdate>()->FillIn_Jorv(this);
	SendClientUpdate(pxMsg);
}

bool Vand_ServerEntity_Jorv::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case Vand_ClientEntity_Jorv_CommandMessage::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_ClientEntity_Jorv_CommandMessage>())
		{
			m_bIsJorvman = pxData->m_bIsJorvman != 0;
			HandlePlayerCommandMessage(pxData);
		}
		return true;
	case MSG_FLAK_HIT:
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		return true;
	case Vand_Msg_CreateProjectile::MSG_ID:
		SpendAmmo(pxMsg);
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	default:
		return Vand_ServerEntity_Player::HandleMessage(pxMsg);
	}
}

// A shot of a counted type spends one; a stale client count of 0 still shoots and the count stays 0.
void Vand_ServerEntity_Jorv::SpendAmmo(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Msg_CreateProjectile>();
	if (!pxData)
		return;
	const u32 uType = pxData->m_eType;
	// The range test also keeps the type number from the message from indexing outside the array,
	// and the test for 0 keeps the unsigned count from wrapping to 4294967295.
	if (uType >= kuFirstCountedType && uType <= kuLastCountedType && m_auAmmoCounts[uType] != 0)
		--m_auAmmoCounts[uType];
}
