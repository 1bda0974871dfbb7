/*
 * Runs the pickups on the server: loading and saving them, deciding who may collect one, paying
 * out its effect, and bringing it back. CanUse checks state, reach and kind; Use pays out by kind
 * and restarts the respawn timer. While the pickup is inactive, Update counts that timer and then
 * sends the pickup its own activation message; OnActivation starts the flight, if there is one,
 * and UpdateFlight carries it from the spawn point to the end point. Use and UpdateFlight raise
 * the sound flags, and MakeClientUpdateMessage lowers them once they have been copied into an
 * update.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_PeriodicClientUpdateList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Collectible.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_MsgData_PickupObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_PickupObject> Vand_ServerEntity_PickupObject::s_xList(Vand_ServerEntity_PickupObject::kuHashSize);
f32 Vand_ServerEntity_PickupObject::s_fDialogueFoodPickupRange = 5.0f;
f32 Vand_ServerEntity_PickupObject::s_fSmallPowerPickup = 25.0f;
f32 Vand_ServerEntity_PickupObject::s_fLargePowerPickup = 200.0f;

namespace
{
typedef Vand_ServerEntity_PickupObject SP;
typedef Vand_ServerEntity_Player Player;

constexpr u16 kusNPC = 0x8003;
// The range of the console variables: the smallest normal and the largest finite single.
constexpr f32 kfConsoleMin = 1.17549435e-38f;
constexpr f32 kfConsoleMax = 3.40282347e+38f;

Kelvo_Entity_Server* CreateGamePickup(Kelvo_Entity_ChunkData& rxData) { return SP::CreateFromChunkBuffer(rxData); }

bool IsPlayableCharacter(u16 usClassification)
{
	// A range test with both ends included: a player classification placed outside Jorv to Halda
	// would get nothing from the power kinds in Use.
	return usClassification >= Player::CLASSIFICATION_JORV && usClassification <= Player::CLASSIFICATION_HALDA;
}

// Whether the classification may collect the kind, and the character a refused one is told to fetch
// (0 for none). The power refills' full-power rule is the caller's.
bool MayCollect(u32 eType, u16 usClassification, u32& ruHint)
{
	// The four collectible kinds set the hint even when the collector is the right one, so it has
	// a meaning only when the answer is false.
	ruHint = 0;
	switch (eType)
	{
	case VAND_PU_FOOD:
		return usClassification == Player::CLASSIFICATION_TOVIK || usClassification == kusNPC;
	case VAND_PU_FOOD_GUMMI:
	case VAND_PU_FOOD_HELIUM:
		return usClassification == Player::CLASSIFICATION_TOVIK;
	case VAND_PU_JORVCOUPON:
		ruHint = 1;
		return usClassification == Player::CLASSIFICATION_JORV;
	case VAND_PU_TOVIKBEER:
		ruHint = 2;
		return usClassification == Player::CLASSIFICATION_TOVIK;
	case VAND_PU_WENNDOLL:
		ruHint = 3;
		return usClassification == Player::CLASSIFICATION_WENN;
	case VAND_PU_HALDAHAIR:
		ruHint = 5;
		return usClassification == Player::CLASSIFICATION_HALDA || usClassification == Player::CLASSIFICATION_TILLOW;
	case VAND_PU_POWERUP:
	case VAND_PU_POWER_SMALL:
	case VAND_PU_POWER_LARGE:
		return usClassification != kusNPC;
	default:
		if (eType >= VAND_PU_AMMO_EGG && eType <= VAND_PU_AMMO_HALO)
			return usClassification == Player::CLASSIFICATION_JORV;
		// 15 to 18 and anything past the table: nobody.
		return false;
	}
}

struct FoodLine
{
	u32 m_uSkinID;
	VAND_DIALOGUE_ACTIONNAMES m_eLine;
};
// Tovik's comment on a food, by the pickup's skin.
constexpr FoodLine kaxFoodLines[] = {
	{0xADE10C75u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_BURGER},
	{0x281F6D78u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOCHUNK},
	{0x9DF9F579u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOCHUNK},
	{0x116D0297u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOLATE},
	{0x116D0298u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOLATE},
	{0x7DADF553u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CROCTAIL},
	{0xA0EE2588u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CROCTAIL},
	{0x81E00F0Au, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CUPCAKE},
	{0xC15F308Du, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CUPCAKE},
	{0x1F2840B0u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_DONUT},
	{0xBF01DCD8u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_DONUT},
	{0xD4612D5Fu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_DONUT},
	{0x539085E3u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_ESCARGOT},
	{0xC258A00Eu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_ESCARGOT},
	{0x517795E5u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_FORTUNECOOKIE},
	{0x79463ED0u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_FORTUNECOOKIE},
	{0x69AFEF9Eu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_FRENCHBREAD},
	{0xB6FF4A83u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_HAGGIS},
	{0xB7CA71CFu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_HOTDOG},
	{0xC5CC3C4Au, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_MEATBALL},
	{0xE90C6C7Fu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_MEATBALL},
	{0x5CDB1524u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_NACHOHAT},
	{0x63C34AB1u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_NACHOHAT},
	{0xC13A913Cu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_NACHOHAT},
	{0x065BDC88u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PIZZA},
	{0xD1CBA073u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PIZZA},
	{0x9B96AFFBu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PRETZEL},
	{0xED083AD0u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PRETZEL},
	{0x7318CB50u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_RICEBOX},
	{0xB466ADE6u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_SHRIMPSKEWER},
	{0xE1854895u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_SHRIMPSKEWER},
	{0xCE2A5269u, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_SPAGHETTI},
	{0x5118C64Eu, VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_TACO},
};

VAND_DIALOGUE_ACTIONNAMES FoodLineForSkin(u32 uSkinID)
{
	// The first match wins, and a skin that is not in the table gets the general eating line.
	for (const FoodLine& rxLine : kaxFoodLines)
		if (rxLine.m_uSkinID == uSkinID)
			return rxLine.m_eLine;
	return VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD;
}

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// Separate declarators are evaluated from left to right. Reading inside the constructor's
	// argument list would leave the order to the compiler and could swap the components.
	const f32 fX = rxCursor.ReadF32(), fY = rxCursor.ReadF32(), fZ = rxCursor.ReadF32();
	return Kelvo_Vector_3(fX, fY, fZ);
}

// At least the shortest flight, a length that is not a number included.
f32 AtLeastMinFlight(f32 fLength) { return fLength >= SP::kfMinFlightLength ? fLength : SP::kfMinFlightLength; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_PickupObject::CLASSIFICATION,
							  CreateGamePickup);

Vand_ServerEntity_PickupObject::Vand_ServerEntity_PickupObject(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	m_uUsableFlags |= kuAutoUse;
	s_xList.Add(this);
}

Vand_ServerEntity_PickupObject::~Vand_ServerEntity_PickupObject() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_PickupObject::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxPickup = new Vand_ServerEntity_PickupObject(rxData.GetGuid());
	pxPickup->InitialiseFromChunkBuffer(rxData.Cursor());
	// Updates are then sent on request, as Use and OnActivation do; a flight switches constant
	// updating on, because its position changes every frame.
	pxPickup->SetAlwaysUpdateClient(false);
	const u32 uFlags = pxPickup->m_uPhysicalObjectFlags;
	// Makes the hidden flag agree with the active state just loaded, whichever way the record had
	// it.
	pxPickup->SetPhysicalObjectFlags(pxPickup->IsActive() ? uFlags & ~kuFlagHidden : uFlags | kuFlagHidden);
	return pxPickup;
}

Vand_ServerEntity_PickupObject* Vand_ServerEntity_PickupObject::Create()
{
	auto* pxPickup = new Vand_ServerEntity_PickupObject(NO_GUID);
	pxPickup->SetAlwaysUpdateClient(false);
	pxPickup->SetUpdateWhileInactive(pxPickup->HasPickupFlag(kuAutoRespawn));
	return pxPickup;
}

void Vand_ServerEntity_PickupObject::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddVar(u"Dialogue.FoodPickupRange", &s_fDialogueFoodPickupRange, kfConsoleMin, kfConsoleMax,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Player.SmallPowerGain", &s_fSmallPowerPickup, kfConsoleMin, kfConsoleMax,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Player.LargePowerGain", &s_fLargePowerPickup, kfConsoleMin, kfConsoleMax,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

Vand_ServerEntity_PickupObject* Vand_ServerEntity_PickupObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_PickupObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// The pickup's own fields are read into locals and applied whole once the record proved complete.
void Vand_ServerEntity_PickupObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_UsableObject::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	// Set again, since the usable object's record has just been read and may have replaced the
	// flags the constructor set.
	m_uUsableFlags |= kuAutoUse;
	// A pickup has no body: the engine record's place is already in m_xPos and m_xOri.
	if (m_pxDynamicObject)
	{
		Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
		m_pxDynamicObject = nullptr;
	}
	// For a record below version 5 no pickup fields are read: they keep their present values, and
	// only the flight length is brought into range below.
	if (uVersion >= 5)
	{
		const u32 uSoundUse = rxCursor.ReadU32(), uSoundBounce = rxCursor.ReadU32(), uFlags = rxCursor.ReadU32();
		const f32 fRadius = rxCursor.ReadF32();
		const Kelvo_Vector_3 xSpawn = ReadVector(rxCursor);
		const Kelvo_Vector_3 xEnd = ReadVector(rxCursor);
		// In the order of the record: height, speed, progress, length, respawn delay, respawn
		// timer.
		f32 afFlight[6];
		for (f32& rf : afFlight)
			rf = rxCursor.ReadF32();
		const u32 uType = rxCursor.ReadU32();
		const s32 iValue = rxCursor.ReadS32();
		// Version 5 has no place of its own, so the one from the engine's record stands; later
		// versions replace it.
		Kelvo_Vector_3 xPos = m_xPos;
		Kelvo_Matrix_3x3 xOri = m_xOri;
		if (uVersion >= 6)
		{
			xPos = ReadVector(rxCursor);
			f32 af[9];
			for (f32& rf : af)
				rf = rxCursor.ReadF32();
			xOri = Kelvo_Matrix_3x3(af[0], af[1], af[2], af[3], af[4], af[5], af[6], af[7], af[8]);
		}
		if (rxCursor.Failed())
			return;
		// Version 6 records were placed at their flight's end.
		if (uVersion == 6)
			xPos = xEnd;
		m_uSoundUseHash = uSoundUse;
		m_uSoundBounceHash = uSoundBounce;
		m_uPickupFlags = uFlags;
		m_fPickupRadius = fRadius;
		m_xSpawnPoint = xSpawn;
		m_xEndPoint = xEnd;
		m_fFlightHeight = afFlight[0];
		m_fFlightSpeed = afFlight[1];
		m_fFlight = afFlight[2];
		m_fFlightLength = afFlight[3];
		m_fRespawnDelay = afFlight[4];
		m_fRespawnTimer = afFlight[5];
		m_eType = uType;
		m_iValue = iValue;
		m_xPos = xPos;
		m_xOri = xOri;
	}
	// UpdateFlight divides by this length, so a zero or a value that is not a number must not get
	// through, whatever the record's version.
	m_fFlightLength = AtLeastMinFlight(m_fFlightLength);
	SetUpdateWhileInactive(HasPickupFlag(kuAutoRespawn));
}

// Writes the fields in the order InitialiseFromChunkBuffer reads them. A new field has to go into
// both at the same place, behind a higher version, or every value after it is misread.
void Vand_ServerEntity_PickupObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Vand_ServerEntity_UsableObject::WriteToChunkStream(rxStream);
	rxStream << m_uSoundUseHash << m_uSoundBounceHash << m_uPickupFlags << m_fPickupRadius;
	rxStream << m_xSpawnPoint.x << m_xSpawnPoint.y << m_xSpawnPoint.z << m_xEndPoint.x << m_xEndPoint.y << m_xEndPoint.z;
	rxStream << m_fFlightHeight << m_fFlightSpeed << m_fFlight << m_fFlightLength << m_fRespawnDelay << m_fRespawnTimer;
	rxStream << m_eType << m_iValue << m_xPos.x << m_xPos.y << m_xPos.z;
	rxStream << m_xOri.e11 << m_xOri.e12 << m_xOri.e13 << m_xOri.e21 << m_xOri.e22 << m_xOri.e23 << m_xOri.e31
			 << m_xOri.e32 << m_xOri.e33;
}

void Vand_ServerEntity_PickupObject::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
											   bool bInformClients)
{
	// Stored here as well because the reach and crowding tests read m_xPos directly.
	m_xPos = xPosition;
	m_xOri = xOrientation;
	Vand_ServerEntity_UsableObject::TeleportTo(xPosition, xOrientation, bInformClients);
}

// The flags are cleared only after FillPickup has read them, so each sound goes out with one
// update. When no message can be had, they stay set and the sounds wait for the next update.
void Vand_ServerEntity_PickupObject::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_PickupObject_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_MsgData_PickupObject_ClientUpdate>()->FillPickup(this);
	SetPickupFlag(kuUseSoundShouldPlay | kuBounceSoundShouldPlay, false);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

// Compares squared distances, with the limit itself outside: a radius of 1.5 gives 2.25, and an
// actor exactly 1.5 away is refused. For plain and gummi food, a Tovik in one of three ball forms
// is measured against a fixed reach and the pickup's radius is ignored.
bool Vand_ServerEntity_PickupObject::IsInUseArea(const Vand_ServerEntity_Actor* pxActor) const
{
	if (!pxActor)
		return false;
	const Kelvo_Vector_3 xDelta = m_xPos - pxActor->GetPosition();
	const f32 fDistanceSquared = xDelta.MagnitudeSquared();
	if (m_eType == VAND_PU_FOOD || m_eType == VAND_PU_FOOD_GUMMI)
	{
		if (const auto* pxTovik = dynamic_cast<const Vand_ServerEntity_Tovik*>(pxActor))
		{
			const u32 eForm = pxTovik->m_eBallState;
			if (eForm == VAND_TOVIK_FAT_BALL || eForm == VAND_TOVIK_GUMMI || eForm == VAND_TOVIK_FIRE_BALL)
				return fDistanceSquared < kfBallFormReachSquared;
		}
	}
	return fDistanceSquared < m_fPickupRadius * m_fPickupRadius;
}

// The hint is written only when the actor is near enough but of the wrong kind; in every other
// case *puVandrelNeeded is left as it was, so the caller should set it beforehand.
bool Vand_ServerEntity_PickupObject::CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded)
{
	if (!IsActive() || IsFlying() || !pxActor || pxActor->IsDazed() || !IsInUseArea(pxActor))
		return false;
	u32 uHint = 0;
	const bool bMay = MayCollect(m_eType, pxActor->GetClassification(), uHint);
	if (!bMay)
	{
		if (uHint != 0 && puVandrelNeeded)
			*puVandrelNeeded = uHint;
		return false;
	}
	if (m_eType == VAND_PU_POWER_SMALL || m_eType == VAND_PU_POWER_LARGE)
	{
		const auto* pxPlayer = dynamic_cast<const Player*>(pxActor);
		// The actor's initial health serves as the ceiling for power: if it is 100, a player with
		// 99 may collect and one with 100 may not. An actor that is not a player counts as having
		// 0.
		const f32 fPower = pxPlayer ? pxPlayer->m_fPower : 0.0f;
		return fPower < pxActor->m_fInitialHealth;
	}
	return true;
}

// Looks for an active pickup of any kind, not just food, nearer than the dialogue range. With a
// range of 5 the limit is 25, so one offset by (3, 0, 4) is exactly on it and does not count.
bool Vand_ServerEntity_PickupObject::IsCrowded(const Kelvo_Vector_3& xPosition)
{
	const f32 fRangeSquared = s_fDialogueFoodPickupRange * s_fDialogueFoodPickupRange;
	for (Kelvo_Hashed_List_It<SP> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		const SP* pxOther = xIt.GetCurrent();
		if (pxOther->IsActive() && (pxOther->m_xPos - xPosition).MagnitudeSquared() < fRangeSquared)
			return true;
	}
	return false;
}

// The comment is spoken only when no other active pickup is near, so a row of food gets one at its
// end and not one for each piece. Tovik's calories and the eating interaction do not depend on
// that.
void Vand_ServerEntity_PickupObject::CollectFood(Vand_ServerEntity_Actor& rxActor) const
{
	const bool bCrowded = IsCrowded(rxActor.GetPosition());
	if (auto* pxTovik = dynamic_cast<Vand_ServerEntity_Tovik*>(&rxActor))
	{
		if (m_iValue > 0)
			pxTovik->AddCalories(f32(m_iValue), m_eType);
		Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION_TOVIK_EAT);
		if (!bCrowded)
			rxActor.PlayDialogueEvent(FoodLineForSkin(m_uSkinID));
	}
	else if (!bCrowded)
		rxActor.PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD);
}

// Sent once for each collection, hence the guaranteed delivery; the message goes out in the
// collector's name, not the pickup's. The index is the value cast to unsigned, so -1 would arrive
// as 0xFFFFFFFF.
void Vand_ServerEntity_PickupObject::SendCollectible(const Vand_ServerEntity_Actor& rxActor) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Collectible::MSG_ID, sizeof(Vand_Msg_Collectible), 0, nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_Collectible>();
	pxData->m_ePickupKind = m_eType;
	pxData->m_uCollectibleIndex = u32(m_iValue);
	pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
	pxMsg->From = rxActor.GetGuid();
	pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

void Vand_ServerEntity_PickupObject::Use(Vand_ServerEntity_Actor* pxActor)
{
	// The trigger switches the pickup off at once, so that the crowding test below passes it over.
	Vand_ServerEntity_UsableObject::Use(pxActor);
	// Without an actor nothing is paid out and the sound position keeps its last value, but the
	// sound flag, the timer and the update still follow.
	if (pxActor)
	{
		const bool bPlayable = IsPlayableCharacter(pxActor->GetClassification());
		if (IsEdible(m_eType))
			CollectFood(*pxActor);
		else if (m_eType >= VAND_PU_AMMO_EGG && m_eType <= VAND_PU_AMMO_HALO)
		{
			// An ammo kind is numbered one above its projectile, so the two enumerations must keep
			// the same order. A value of 0 or less adds nothing, which also keeps a negative one
			// from becoming a huge unsigned count.
			auto* pxJorv = dynamic_cast<Vand_ServerEntity_Jorv*>(pxActor);
			if (pxJorv && m_iValue > 0)
				pxJorv->AddAmmo(u32(m_iValue), VAND_PROJECTILE(m_eType - 1));
		}
		else if (m_eType >= VAND_PU_JORVCOUPON && m_eType <= VAND_PU_HALDAHAIR)
			SendCollectible(*pxActor);
		else if (auto* pxPlayer = bPlayable ? dynamic_cast<Player*>(pxActor) : nullptr)
		{
			if (m_eType == VAND_PU_POWERUP)
				pxPlayer->TriggerPowerUp();
			else if (m_eType == VAND_PU_POWER_SMALL)
				pxPlayer->AddPower(s_fSmallPowerPickup);
			else if (m_eType == VAND_PU_POWER_LARGE)
				pxPlayer->AddPower(s_fLargePowerPickup);
		}
		m_xSoundUsePosition = pxActor->GetPosition();
	}
	// Raised even if the pickup has no sound of its own: the flag also lets the collector's
	// position through FillPickup, and the client needs a position other than zero to play its
	// default sound.
	SetPickupFlag(kuUseSoundShouldPlay, true);
	m_fRespawnTimer = 0.0f;
	RequestClientUpdate();
}

// Takes the path as two straight legs, up to the flight height at the middle and down again. A
// span of 3 and a height of 2 give sqrt(9 + 16) = 5, raised to the minimum length if it is below
// that.
void Vand_ServerEntity_PickupObject::StartFlight()
{
	m_fFlight = 0.0f;
	const Kelvo_Vector_3 xSpan = m_xEndPoint - m_xSpawnPoint;
	m_fFlightLength = AtLeastMinFlight(std::sqrt(xSpan.MagnitudeSquared() + 4.0f * m_fFlightHeight * m_fFlightHeight));
}

void Vand_ServerEntity_PickupObject::OnActivation()
{
	SendMessagesForEvent(kusEventActivated);
	Vand_ServerEntity_UsableObject::OnActivation();
	// Without a flight the pickup stays where it is, so a single update is enough to show it.
	if (!HasPickupFlag(kuFlight))
	{
		RequestClientUpdate();
		return;
	}
	StartFlight();
	SetPosition(m_xSpawnPoint);
	if (GetClientUpdateMode() != ClientUpdateList_UpdateMode_Always)
		SetAlwaysUpdateClient(true);
}

// Does nothing to a pickup that is already active; otherwise it activates in this call and does
// not wait for the timer or a message.
void Vand_ServerEntity_PickupObject::InstantRespawn()
{
	if (IsActive())
		return;
	OnActivation();
	SetActive(true);
	if (HasPickupFlag(kuFlight))
	{
		// Has to follow OnActivation, which starts the flight at 0 and would wipe out the advanced
		// progress set here.
		StartFlight();
		m_fFlight = kfInstantRespawnFlight;
	}
}

void Vand_ServerEntity_PickupObject::UpdateFlight()
{
	// Progress runs from 0 to 1, and dividing by the length makes the speed a distance per second:
	// speed 10, length 5 and a frame of 0.05 s add 0.1, so the flight takes half a second.
	m_fFlight += m_fFlightSpeed * Kelvo_Timers::s_fGameTime / m_fFlightLength;
	if (m_fFlight >= 1.0f)
	{
		// Cut to exactly 1 so that a long frame cannot carry the pickup past its end point.
		m_fFlight = 1.0f;
		SetPickupFlag(kuBounceSoundShouldPlay, true);
	}
	// A parabola over the straight line, highest at mid-flight (up is a smaller Y).
	Kelvo_Vector_3 xPosition = m_xEndPoint * m_fFlight + m_xSpawnPoint * (1.0f - m_fFlight);
	// k goes from -1 to 1 over the flight, so the lift is nothing at both ends. At a quarter of
	// the way k is -0.5 and the lift is 0.75 of the height.
	const f32 k = 2.0f * (m_fFlight - 0.5f);
	xPosition.y -= (1.0f - k * k) * m_fFlightHeight;
	SetPosition(xPosition);
}

// An inactive pickup skips the usable object's update. One with a flight waits at its spawn point,
// and the timer grows until it reaches the delay, when the activation is requested by message and
// not done here. Inactive pickups get here only if updating while inactive is on, which loading
// ties to the auto-respawn flag.
void Vand_ServerEntity_PickupObject::Update()
{
	if (!IsActive())
	{
		if (HasPickupFlag(kuFlight))
			SetPosition(m_xSpawnPoint);
		m_fRespawnTimer += Kelvo_Timers::s_fGameTime;
		if (m_fRespawnTimer >= m_fRespawnDelay)
			SendToSelf(MSG_ACTIVATE);
		return;
	}
	// Moved first, so that the usable object's update works with this frame's position.
	if (IsFlying())
		UpdateFlight();
	Vand_ServerEntity_UsableObject::Update();
}
