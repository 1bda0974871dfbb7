#pragma once
// A gamescene node that calls actors to it. While active it sends attraction pulses (message 63) every
// 0.225 to 0.275 s of game time: type 0 to its one target (which the game's hook may resolve as a meta
// GUID), type 1 to a quarter of the physical objects at a time, by the low two bits of their GUIDs.
// An actor that accepts is locked to it by the AI (m_uLockedByGuid), and is then pulsed every frame
// until it stands within about 0.32 m of the node; its arrival (message 65) unlocks the attractor and
// switches it off unless it is to remain active. Switching it off (message 4) cancels the lock with
// message 64 to the locked object.
//
// Its record: a version word, then (versions 0 to 2) the gamescene node's record, the target type,
// GUID, condition and range; version 2 the speed and the flags, version 1 the flags only.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"

class Kelvo_ServerEntity_PhysicalObject;

// The payload of message 63, the attraction pulse; the first word carries nothing and is written 0.
struct Kelvo_MsgData_AttractionPulse
{
	Kelvo_BE<u32> m_uReserved;
	Kelvo_BE<u32> m_uAttractorGuid;
	Kelvo_BE<f32> m_afPosition[3];
	Kelvo_BE<u32> m_uTargetCondition;
	Kelvo_BE<f32> m_fAttractionSpeed;
};
static_assert(sizeof(Kelvo_MsgData_AttractionPulse) == 28);

// The payload of message 64, the attraction cancelled; the first word carries nothing and is written 0.
struct Kelvo_MsgData_AttractionCancelled
{
	Kelvo_BE<u32> m_uReserved;
	Kelvo_BE<u32> m_uAttractorGuid;
};
static_assert(sizeof(Kelvo_MsgData_AttractionCancelled) == 8);

class Kelvo_ServerNode_GamesceneAttractor : public Kelvo_ServerNode_GamesceneNode
{
public:
	static constexpr u16 CLASSIFICATION = 58;
	static constexpr u16 MSG_ATTRACTION_PULSE = 63;
	static constexpr u16 MSG_ATTRACTION_CANCELLED = 64;
	static constexpr u16 MSG_ARRIVED = 65;

	static constexpr u32 kuTargetOne = 0;
	static constexpr u32 kuTargetQuarters = 1;
	static constexpr u32 kuFlagRemainActiveAfterArrival = 0x80000000u;
	// A locked object nearer than this (squared, metres) is pulsed no more.
	static constexpr f32 kfArrivedDistanceSquared = 0.1f;
	static constexpr f32 kfMinPulseInterval = 0.225f;
	static constexpr f32 kfMaxPulseInterval = 0.275f;
	static constexpr f32 kfFirstPulseWindow = 0.25f;

	// The game's hook for a target GUID: true when it has pulsed the entities behind the GUID.
	typedef bool (*AttractHook)(u32 uGuid, const Kelvo_ServerNode_GamesceneAttractor* pxAttractor);

	// A gamescene node with the attractor's defaults (its first timer drawn from the shared generator),
	// updated every frame.
	explicit Kelvo_ServerNode_GamesceneAttractor(u32 uGuid);

	// 65 is handled; others go to the gamescene node.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	void OnActivation() override { SendAttractionPulse(); }
	void OnDeactivation() override { CancelAttraction(); }
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	virtual void SendAttractionPulse();
	// Keeps the lock when no message record can be had for message 64.
	virtual void CancelAttraction();
	// Message 63 to a living object within range (any range unless the target condition is 0).
	virtual void SendAttractionPulseToEntity(const Kelvo_ServerEntity_PhysicalObject& rxObject) const;

	bool IsLocked() const { return m_uLockedByGuid != NO_GUID; }

	u32 m_uTargetType = kuTargetOne;
	u32 m_uTargetGuid = NO_GUID;
	u32 m_uTargetCondition = 0; // 0: only objects within m_fTargetRange; otherwise any distance
	f32 m_fTargetRange = 0.0f;	// metres
	f32 m_fAttractionSpeed = 1.0f;
	u32 m_uAttractorFlags = 0;
	f32 m_fCheckTimer = 0.0f;
	u32 m_uEntityMaskingCount = 0;
	u32 m_uLockedByGuid = NO_GUID;

	static AttractHook s_pfnProjectAttractServerEntity;

protected:
	static constexpr s32 kiVersion = 2;

private:
	void PulseQuarter();
};
