#pragma once
// A stop of scripted movement: the AI walks actors along gamescene splines from one gamescene node to
// the next, and lets them wait, crouch or take cover there as the node's data say. An actor arriving
// (EnterNode) and leaving (ExitNode) fires the node's arrival and departure blocks; message 76 goes
// on to the actor at the node. Every gamescene node, attractors included, is in s_xGamesceneNodeList.
//
// Its record: a version word, the oriented node's record, the gamescene data, then (version 0) the
// node's flags, cover angles, shove, current actor and its two blocks.
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Node_Base.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"

class Kelvo_ServerNode_GamesceneNode : public Kelvo_ServerNode_OrientedNode, public Kelvo_Gamescene_Node_Base
{
public:
	static constexpr u16 CLASSIFICATION = 55;

	// m_uGamesceneNodeFlags, from the most significant bit.
	static constexpr u32 kuFlagCanCrouchEmergeLeft = 0x80000000u;
	static constexpr u32 kuFlagCanCrouchEmergeRight = 0x40000000u;
	static constexpr u32 kuFlagCanCrouchEmergeUp = 0x20000000u;
	static constexpr u32 kuFlagCanStandEmergeLeft = 0x10000000u;
	static constexpr u32 kuFlagCanStandEmergeRight = 0x08000000u;
	static constexpr u32 kuFlagLockedDueToShare = 0x04000000u;
	static constexpr u32 kuFlagNeverStopHere = 0x02000000u;
	static constexpr u32 kuFlagStopHere = 0x01000000u;

	static constexpr u16 MSG_NEVER_STOP_HERE = 59;
	static constexpr u16 MSG_TO_CURRENT_ACTOR = 76;
	static constexpr u16 MSG_STOP_HERE = 81;

	// The float nearest to pi/8.
	static constexpr f32 kfDefaultCoverAngle = 0.39269909f;

	explicit Kelvo_ServerNode_GamesceneNode(u32 uGuid);
	~Kelvo_ServerNode_GamesceneNode() override;

	static Kelvo_ServerNode_GamesceneNode* FindGamesceneNode(u32 uGuid) { return FindLive(s_xGamesceneNodeList, uGuid); }

	// 59, 76 and 81 are handled; others go to the node.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The AI's calls as an actor arrives and leaves.
	void EnterNode(u32 uActorGuid);
	void ExitNode();
	// The unit vector of the shove's pitch and yaw.
	void GetShoveDirection(Kelvo_Vector_3& rxDirection) const;

	u32 m_uGamesceneNodeFlags = 0;
	f32 m_fMaxCoverAngleClockwise = kfDefaultCoverAngle;
	f32 m_fMaxCoverAngleAnticlockwise = kfDefaultCoverAngle;
	f32 m_fShoveOrientX = 0.0f;
	f32 m_fShoveOrientY = 0.0f;
	u32 m_uShoveType = 0;
	u32 m_uCurrentActorGuid = NO_GUID;
	u16 m_usNodeArrivalMessageBlock = NO_MESSAGE_BLOCK;
	u16 m_usNodeDepartureMessageBlock = NO_MESSAGE_BLOCK;

	static Kelvo_Hashed_List<Kelvo_ServerNode_GamesceneNode> s_xGamesceneNodeList;

protected:
	static constexpr s32 kiVersion = 0;

private:
	void SendBlock(u16 usBlock) const;
};
