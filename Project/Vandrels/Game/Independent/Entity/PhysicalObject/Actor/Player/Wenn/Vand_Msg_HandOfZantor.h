#pragma once
// The messages of the third character's giant hand: the client hand's state for its server twin
// (0x8044), the server hand's update for its client twins (90), the start (0x8008) and whether the hand
// may let go (0x800b). Unassigned bytes and flag bits are neither written nor read; a new message is
// zeroed before it is filled.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

class Kelvo_Matrix_3x3;
class Vand_ClientEntity_HandOfZantor;
class Vand_ServerEntity_HandOfZantor;

// 0x8044, 40 bytes, sent each frame from the client hand to its own GUID (so to its server twin).
struct Vand_HandOfZantor_ClientToServer_Message
{
	static constexpr u16 MSG_ID = 0x8044;

	// The heading of an orientation about the vertical axis, radians: the y of its Euler angles.
	static f32 YawOf(const Kelvo_Matrix_3x3& xOrientation);

	// From the client hand; applied to the server hand in the order hand direction, yaw, active flag,
	// held object, last animation, position. The time is not used.
	void FillIn_Zantor(const Vand_ClientEntity_HandOfZantor* pxHand);
	void Extract_Zantor(Vand_ServerEntity_HandOfZantor* pxHand, f32 fSentTime) const;

	Kelvo_BE<u32> m_uLastAnimToFinish;
	Kelvo_BE_Vector_3 m_xHandDirection; // x and z steer the display hand; y is unused
	Kelvo_BE_Vector_3 m_xCamTargetPosition;
	Kelvo_BE<u32> m_uObjectHolding; // 999 none
	Kelvo_BE<f32> m_fYRotation;
	u8 m_bActive; // lowest bit
	u8 m_aucPad[3];
};
static_assert(sizeof(Vand_HandOfZantor_ClientToServer_Message) == 40);

// 90, 16 bytes, from the server hand to its client twins.
struct Vand_HandOfZantor_ServerToClient_Message
{
	static constexpr u16 MSG_ID = 90;
	// Set: the power ends on the client and nothing else is applied.
	static constexpr u32 kuDeactivating = 0x80000000u;
	static constexpr u32 kuCameraRotationEnabled = 0x40000000u;

	// From the server hand; applied to the client hand unless deactivating, which makes it leave the
	// power instead. The time is not used.
	void FillIn_Zantor(const Vand_ServerEntity_HandOfZantor* pxHand);
	void Extract_Zantor(Vand_ClientEntity_HandOfZantor* pxHand, f32 fSentTime) const;

	Kelvo_BE<u32> m_uDisplayHandGuid;	 // 999 none
	Kelvo_BE<u32> m_uCurrentAnim;
	Kelvo_BE<u32> m_uObjectToPickupGuid; // 999 none
	Kelvo_BE<u32> m_uZantorMessageFlags;
};
static_assert(sizeof(Vand_HandOfZantor_ServerToClient_Message) == 16);

// 0x8008, 8 bytes: the character that takes the power and the camera volume its client hand claims.
struct Vand_Msg_Hand_Of_Zantor
{
	static constexpr u16 MSG_ID = 0x8008;

	Kelvo_BE<u32> m_uTriggeredPlayer;
	Kelvo_BE<u32> m_uCameraVolumeGuid;
};
static_assert(sizeof(Vand_Msg_Hand_Of_Zantor) == 8);

// 0x800b, 1 byte: lowest bit set lets the hand let go of what it holds, clear forbids it.
struct Vand_Msg_HandOfZantor_AllowDrop
{
	static constexpr u16 MSG_ID = 0x800b;

	u8 m_bAllowDrop;
};
static_assert(sizeof(Vand_Msg_HandOfZantor_AllowDrop) == 1);
