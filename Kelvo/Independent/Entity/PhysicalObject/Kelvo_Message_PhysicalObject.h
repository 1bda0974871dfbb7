#pragma once
// The payloads of the messages that physical objects take and send, as big-endian records. The
// client update (message 90) is shared: classes with more to tell their twins derive their payload
// from it and append their own fields.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

struct Kelvo_Message_PhysicalObject_ClientUpdate
{
	Kelvo_BE_Quat m_xOrientation; // as computed from the matrix, not normalised
	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE<f32> m_fHealth;
	Kelvo_BE<u32> m_uShapeFileID; // the skin when there is one, else the shape file
	Kelvo_BE<u32> m_uAnimID;
	Kelvo_BE<s32> m_iAnimFlags; // 0 without an animation
	Kelvo_BE<f32> m_fAnimTimer;
	Kelvo_BE<f32> m_fAnimEndTime;
	Kelvo_BE<u32> m_uPhysicalObjectFlags;
	Kelvo_BE<u32> m_uParentGuid; // 999 when unlinked
	Kelvo_BE<u32> m_uParentMarkerHashID;
	Kelvo_BE<s16> m_sTextureAnimSpeed; // hundredths
	u8 m_ucTextureAnimSequence;
	u8 m_ucPadding;
};
static_assert(sizeof(Kelvo_Message_PhysicalObject_ClientUpdate) == 68);

// Message 8.
struct Kelvo_Message_PhysicalObject_ChangeAnimation
{
	Kelvo_BE<u32> m_uAnimID;
	Kelvo_BE<u32> m_uAnimFileID;
	Kelvo_BE<s32> m_iFlags;
	Kelvo_BE<f32> m_fTweenDuration;
	Kelvo_BE<f32> m_fStartTime;
	Kelvo_BE<f32> m_fEndTime;
};
static_assert(sizeof(Kelvo_Message_PhysicalObject_ChangeAnimation) == 24);

// Message 26: the sequence and the speed (in units, not hundredths), each applied when its mask bit
// is set.
struct Kelvo_MsgData_PhysicalObject_TextureAnimation
{
	static constexpr u32 kuSequenceGiven = 0x80000000u;
	static constexpr u32 kuSpeedGiven = 0x40000000u;

	Kelvo_BE<u32> m_uMask;
	Kelvo_BE<u32> m_uSequence;
	Kelvo_BE<f32> m_fSpeed;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_TextureAnimation) == 12);

// Messages 38 (bit 0: destructible) and 102 (non-zero: hide).
struct Kelvo_MsgData_PhysicalObject_Switch
{
	u8 m_ucValue;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_Switch) == 1);

// Messages 129 and 130.
struct Kelvo_MsgData_PhysicalObject_LinkToMarker
{
	Kelvo_BE<u32> m_uParentGuid;
	Kelvo_BE<u32> m_uMarkerHashID;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_LinkToMarker) == 8);

// Message 131.
struct Kelvo_MsgData_PhysicalObject_LinkToBone
{
	Kelvo_BE<u32> m_uParentGuid;
	Kelvo_BE<u32> m_uBoneID;
	Kelvo_BE_Vector_3 m_xOffset;
	Kelvo_BE_Quat m_xRotation;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_LinkToBone) == 36);

// Message 132.
struct Kelvo_MsgData_PhysicalObject_LinkSticky
{
	Kelvo_BE<u32> m_uParentGuid;
	Kelvo_BE<u32> m_uMarkerHashID;
	Kelvo_BE<u32> m_uBoneID;
	Kelvo_BE_Vector_3 m_xOffset;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_LinkSticky) == 24);

// Message 135.
struct Kelvo_MsgData_PhysicalObject_Teleport
{
	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE_Quat m_xOrientation;
};
static_assert(sizeof(Kelvo_MsgData_PhysicalObject_Teleport) == 28);

// The physics object's client update: the physical object's, with nothing added.
struct Kelvo_MsgData_PhysicsObject_ClientUpdate : Kelvo_Message_PhysicalObject_ClientUpdate
{
};
static_assert(sizeof(Kelvo_MsgData_PhysicsObject_ClientUpdate) == 68);
