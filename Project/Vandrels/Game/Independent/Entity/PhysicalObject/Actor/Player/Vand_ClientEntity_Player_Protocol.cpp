// The client half's side of the messages between the two halves of a character: the command it sends
// every frame, and the server half's messages it takes.
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Collectible.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_Pickup_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
// Carries the traffic between the client half of a character and its server half. Outgoing, a
// command is created, filled from the character and sent. Incoming, HandleMessage sorts messages
// by ID, deals with the player's own kinds here and leaves the rest to the actor class. Some kinds
// are handled here and then passed on as well, and there the order matters. The first client
// update is special: it alone places the physics body, and a player flag remembers that it has
// been done.
typedef Vand_ServerEntity_Player ServerPlayer;

// Played when a character loses its owner or changes hands.
constexpr u32 kuOwnerChangedSound = 0xF371CCD7;
// An impulse is held to this length.
constexpr f32 kfImpulseLimit = 100.0f;

// The heading (rotation about the vertical axis) of an orientation quaternion.
f32 HeadingOf(const Kelvo_BE_Quat& rxOrientation)
{
	const Kelvo_Quat q = rxOrientation.Get();
	// The identity gives atan2(0, 1) = 0. A quarter turn about the vertical axis, with y and w
	// both about 0.707, gives atan2(1, 0), a heading of half pi.
	return std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}
} // namespace

Kelvo_Message* Vand_ClientEntity_Player::CreateCommandMessage(u16 usMsgID, u32 uSize)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
	// A message without a data buffer is destroyed here, so the caller gets either one it can fill
	// or null.
	if (pxMsg && !pxMsg->GetData())
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return nullptr;
	}
	return pxMsg;
}

void Vand_ClientEntity_Player::MakeCommandMessageForServer()
{
	typedef Vand_ClientEntity_Player_CommandMessage Command;
	Kelvo_Message* pxMsg = CreateCommandMessage(Command::MSG_ID, sizeof(Command));
	if (!pxMsg)
		return;
	// The payload is reset to its defaults before it is filled, so a field that FillIn_Command
	// leaves alone does not go out with leftover memory in it.
	Command* pxCommand = pxMsg->GetPayloadToFill<Command>();
	*pxCommand = Command{};
	pxCommand->FillIn_Command(this);
	Send(pxMsg, GetGuid());
}

void Vand_ClientEntity_Player::InitialiseFromUpdateMsg(const Kelvo_Message* pxMsg)
{
	// A null message or a missing payload leaves everything as it was, the base class included.
	const auto* pxData = pxMsg ? pxMsg->GetPayload<Vand_Message_Player_ClientUpdate>() : nullptr;
	if (!pxData)
		return;
	UseExternalControlObject(false);
	Vand_ClientEntity_Actor::InitialiseFromUpdateMsg(pxMsg);
	const f32 fHeading = HeadingOf(pxData->m_xOrientation);
	// The facing and the control heading start out equal, and the camera with them. The targeting
	// code measures from one or the other depending on the situation, so both must agree at the
	// start.
	m_fOrientY = fHeading;
	m_fControlOrientY = fHeading;
	m_pxGameCamera->SetDefaultCameraOrient(0.0f, fHeading);
}

bool Vand_ClientEntity_Player::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case Vand_ServerEntity_PhysicalObject::MSG_IMPULSE:
		return HandleImpulse(pxMsg);
	case MSG_ACTIVATE:
	case MSG_DEACTIVATE:
		return HandleActivation(pxMsg);
	// Handled here completely; the actor's HandleMessage does not see this message.
	case MSG_CLIENT_UPDATE:
		HandleClientUpdate(pxMsg);
		return true;
	case Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT:
		// The actor carries out the teleport first; then the camera's default is turned to the
		// heading of arrival. The actor's own result is not used.
		Vand_ClientEntity_Actor::HandleMessage(pxMsg);
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_Teleport>())
			m_pxGameCamera->SetDefaultCameraOrient(0.0f, HeadingOf(pxData->m_xOrientation));
		return true;
	case ServerPlayer::MSG_CAMERA_DETACH:
		DetachCamera(true);
		return true;
	case Vand_Msg_Owner::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Owner>())
			TakeOwner(pxData->m_uOwnerGuid);
		return true;
	case Vand_Msg_Collectible::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Collectible>())
			RecordCollectible(pxData->m_ePickupKind, pxData->m_uCollectibleIndex);
		return true;
	case ServerPlayer::MSG_DANCE_MODE:
		SetPlayerFlag(kuIsInDanceMode, true);
		return true;
	case Vand_Msg_ThoughtBubble::MSG_ID:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_ThoughtBubble>())
		{
			SetPlayerFlag(kuUsingThoughtBubble, pxData->m_bUsingThoughtBubble != 0);
			// The texture is set only when the bubble is being switched on and exists. The update
			// comes after the flag and the texture, so it works with both new values.
			if (pxData->m_bUsingThoughtBubble && m_pxThoughtBubble)
				m_pxThoughtBubble->SetBubbleTextureIndex(s32(u32(pxData->m_uTextureIndex)), this);
			UpdateThoughtBubble();
		}
		return true;
	default:
		return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
	}
}

// Every impulse is held to the limit's length.
bool Vand_ClientEntity_Player::HandleImpulse(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Msg_Impulse>();
	if (!pxData)
		return false;
	Kelvo_Vector_3 xImpulse;
	// With no impulse to apply to this body the message still counts as handled, whereas a missing
	// payload returns false.
	if (!pxData->ImpulseFor(m_pxDynamicObject, xImpulse))
		return true;
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	const u32 uFlags = pxData->m_uImpulseFlags;
	// Momentum is cleared before the impulse is applied; the other way round, the new impulse
	// would be wiped out too.
	if (uFlags & Vand_Msg_Impulse::kuKillMomentum)
		pxBody->ZeroMomentum();
	const f32 fLengthSquared = xImpulse.MagnitudeSquared();
	// Comparing squares saves the root for impulses within the limit. For (0, 300, 400) the square
	// is 250000, above 10000, so the length of 500 is scaled to 100 and (0, 60, 80) is applied.
	// The direction is kept.
	if (fLengthSquared > kfImpulseLimit * kfImpulseLimit)
		xImpulse = xImpulse / std::sqrt(fLengthSquared) * kfImpulseLimit;
	pxBody->ApplyImpulse(xImpulse, true);
	return true;
}

// A dead character changes nothing. Otherwise the body takes part in the world while the character is
// active, and a deactivated one gives up its owner's console variables.
bool Vand_ClientEntity_Player::HandleActivation(const Kelvo_Message* pxMsg)
{
	// Returns before the actor class sees the message, so its activation handling is skipped as
	// well.
	if (m_fHealth <= 0.0f)
		return true;
	const bool bActivate = pxMsg->GetMsgID() == MSG_ACTIVATE;
	// The ignore state is the opposite of active, so equality means that it has to change.
	// Activating a body that is already taking part makes no call.
	if (m_pxDynamicObject && m_pxDynamicObject->IsIgnore() == bActivate)
		m_pxDynamicObject->SetIgnore(!bActivate);
	// Activation does not bring the variables back; they are registered when an owner message
	// arrives.
	if (!bActivate)
		RemoveActivePlayerCommands();
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

// The client drives its body and reports its place in every command, so only the first update places
// the body.
void Vand_ClientEntity_Player::HandleClientUpdate(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Message_Player_ClientUpdate>();
	if (!pxData)
		return;
	// Read before the update is applied, because ApplyClientUpdate sets this flag at its end.
	const bool bFirst = !HasPlayerFlag(kuDoneInitialUpdate);
	pxData->Extract_Player(this, pxMsg->SentTime);
	ApplyClientUpdate(pxData, pxMsg->SentTime, bFirst);
}

void Vand_ClientEntity_Player::ApplyClientUpdate(const Kelvo_Message_PhysicalObject_ClientUpdate* pxData,
												 f32 fServerTime, bool bFirst)
{
	// Runs for every update and before the body is placed, since the placing below reads the
	// character's current position and orientation.
	ProcessClientUpdate(pxData, fServerTime, bFirst);
	if (!bFirst)
		return;
	if (m_pxDynamicObject)
	{
		m_pxDynamicObject->TeleportTo(GetCurrentPosition());
		m_pxDynamicObject->SetOrientation(GetCurrentOrientation());
	}
	SetPlayerFlag(kuDoneInitialUpdate, true);
}

// The same owner again changes no state but registers the owner's console variables afresh.
void Vand_ClientEntity_Player::TakeOwner(u32 uOwnerGuid)
{
	if (uOwnerGuid != m_uOwnerGUID)
	{
		// The sound needs a previous owner: going from NO_GUID to 1000 is silent, while 1000 to
		// 1001 and 1000 to NO_GUID both play it.
		if (m_uOwnerGUID != NO_GUID)
		{
			if (const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(kuOwnerChangedSound, false))
				Kelvo_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f);
		}
		m_uOwnerGUID = uOwnerGuid;
		m_bNeedToSetCamIdx = true;
	}
	if (uOwnerGuid == NO_GUID)
		RemoveActivePlayerCommands();
	else
		AddActivePlayerCommands(uOwnerGuid);
}

// Collectibles always go to profile 0; an index beyond a character's bits sets none.
void Vand_ClientEntity_Player::RecordCollectible(u32 ePickupKind, u32 uIndex)
{
	typedef Vand_PlayerProfile Profile;
	Profile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	// The steps shared by all kinds. The profile is marked as changed and the display is shown on
	// every call, even if the bit was already set.
	const auto Record = [pxProfile, uIndex](u8* pucBits, u32 uCount, void (*pfnShow)()) {
		Profile::SetBit(pucBits, uIndex, uCount);
		pxProfile->m_bIsChanged = true;
		pfnShow();
	};
	// Each kind has its own bit array, bit count and display, which must be kept together. An
	// unknown kind records nothing and shows nothing.
	switch (ePickupKind)
	{
	case VAND_PU_JORVCOUPON:
		Record(pxProfile->m_aucJorv, Profile::kuNumJorvBits, &Vand_Player_HUD::DisplayJorvCollectibleInterrupt);
		break;
	case VAND_PU_TOVIKBEER:
		Record(pxProfile->m_aucTovik, Profile::kuNumTovikBits, &Vand_Player_HUD::DisplayTovikCollectibleInterrupt);
		break;
	case VAND_PU_WENNDOLL:
		Record(pxProfile->m_aucWenn, Profile::kuNumWennBits, &Vand_Player_HUD::DisplayWennCollectibleInterrupt);
		break;
	case VAND_PU_HALDAHAIR:
		Record(pxProfile->m_aucHalda, Profile::kuNumHaldaBits, &Vand_Player_HUD::DisplayHaldaCollectibleInterrupt);
		break;
	default:
		break;
	}
}
