#pragma once
// The look-at trigger (classification 35): fires its trigger block once enough viewers have looked at
// a point for long enough, and its untrigger block as soon as too few do. A viewer looks when it stands
// between the distance limits, the point lies within its angle limits (the cosines of the angle
// between its forward axis and the direction to the point), it stands within the inward cone about
// the cone's axis (a cosine of 1 or more switches the cone off) and, where asked, it sees the point
// past the static world; the trigger may count the viewers that do not look instead.
//
// The local players' cameras are tested by the client twin (Kelvo_ClientEntity_LookAtTrigger), which
// reports its count's changes with message 122; actors above GUID 99999 with health are tested here,
// every 0.2 s. The count of each test is the clients' reported total plus the actors counted; while it
// meets the requirement the remaining time runs down, and the trigger fires when it reaches 0.
//
// Messages: 93 asks for the settings, which go to the client twin in 121; 3 and 4 switch it (and its
// twin, through the client update 90, sent regularly when the players count); 122 adds a client's
// change to the clients' total.
//
// Its part of the chunk data follows the trigger part: a version (0) and, for version 0 only, a 72-byte
// record (the distances, the cosines, the dead zones, the time, the cone's cosine, the triggering
// types, the specified player, the number required, the point, the cone's axis, a flag word). Written
// with the distances and the cosines in order and the triggered bit clear.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ServerEntity_LookAtTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 35;
	static constexpr u16 MSG_CLIENT_UPDATE = 90;
	static constexpr u16 MSG_REQUEST_CREATE = 93;
	static constexpr u16 MSG_CREATE = 121;
	static constexpr u16 MSG_COUNT_CHANGED = 122;
	// m_uTriggeringTypes: bit 0 the local players' cameras, bit 1 the actors; 4 alone: the specified
	// player.
	static constexpr u32 kuTypePlayers = 1;
	static constexpr u32 kuTypeActors = 2;
	static constexpr u32 kuTypeSpecifiedPlayer = 4;
	// The record's flag word.
	static constexpr u32 kuFlagUseScreenArea = 0x80000000u;
	static constexpr u32 kuFlagUseLOS = 0x40000000u;
	static constexpr u32 kuFlagResetTimeOnEarlyLookAway = 0x20000000u;
	static constexpr u32 kuFlagAdjustForFOV = 0x10000000u;
	static constexpr u32 kuFlagTriggered = 0x08000000u;
	static constexpr u32 kuFlagTriggerOnNotLooking = 0x04000000u;
	static constexpr s32 kiVersion = 0;
	// The part: the version and the record.
	static constexpr u32 kuPartSize = 76;
	static constexpr f32 kfTestInterval = 0.2f;
	// Only actors of a GUID above this are viewers.
	static constexpr u32 kuLastNonActorGuid = 99999;

	// The trigger's data, then this part. A record of another version leaves every setting 0 but the
	// number required, 1. The first actor test falls within 0.2 s, drawn from the seeded generator.
	Kelvo_ServerEntity_LookAtTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsTriggered() override;
	bool IsUnTriggered() override;
	// Message 90 with the active flag, when the players count (types 4 or bit 0).
	void MakeClientUpdateMessage() override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

	// The distance to the point and, in rxDirection, the unit direction (zero for a viewer at the
	// point).
	static f32 DirectionTo(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo, Kelvo_Vector_3& rxDirection);
	// Whether a viewer at xFrom, looking along xDirection (from DirectionTo), passes the inward cone
	// about xConeAxis and, with bUseLOS, sees the point fDistance away past the static world.
	static bool PassesConeAndSight(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xDirection, f32 fDistance,
								   const Kelvo_Vector_3& xConeAxis, f32 fConeCos, bool bUseLOS);

	f32 m_fMaxDistance = 0.0f, m_fMinDistance = 0.0f;
	bool m_bUseScreenArea = false;
	f32 m_fCosMaxAngle = 0.0f, m_fCosMinAngle = 0.0f;
	f32 m_fScreenEdgeDeadzone = 0.0f, m_fScreenCentreDeadzone = 0.0f;
	bool m_bUseLOS = false;
	bool m_bTriggerOnNotLooking = false;
	f32 m_fTime = 0.0f;
	bool m_bResetTimeOnEarlyLookAway = false;
	f32 m_fInwardConeCosMaxAngle = 0.0f;
	bool m_bAdjustForFOV = false;
	u32 m_uTriggeringTypes = 0;
	s32 m_iSpecifiedPlayer = 0;
	s32 m_iNumberRequired = 1;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);

	f32 m_fTimeRemaining = 0.0f;
	s32 m_iNumberCurrentlyTriggering = 0;
	f32 m_fUpdateTimer = 0.0f;
	bool m_bTriggered = false;
	s32 m_iClientNumberCurrentlyTriggering = 0;

private:
	void ReadPart(Kelvo_BE_Cursor& rxCursor);
	// Step of the actor test and the remaining time.
	void StepCount();
	void CountActors();
	bool IsLooking(const Kelvo_Vector_3& xViewer, const Kelvo_Vector_3& xForward) const;
	void SendCreationData() const;
};
