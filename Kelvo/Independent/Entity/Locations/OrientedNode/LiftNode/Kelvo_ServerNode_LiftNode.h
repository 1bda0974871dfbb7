#pragma once
// A node where a lift may stop, and whose arrival messages (event 11) a lift sends when it arrives.
// Lift nodes are also in their own registry, where lifts find them.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"

// Message 72: bit 30 of the word clears the stop, else bit 31 sets it.
struct Kelvo_Message_LiftNode_Stop
{
	Kelvo_BE<u32> m_uStop;
};
static_assert(sizeof(Kelvo_Message_LiftNode_Stop) == 4);

class Kelvo_ServerNode_LiftNode : public Kelvo_ServerNode_OrientedNode
{
public:
	static constexpr u16 CLASSIFICATION = 63;
	static constexpr u32 kuFlagStopHere = 0x80000000u;
	static constexpr u16 MSG_STOP_HERE = 72;
	static constexpr int kiEventArrival = 11;

	explicit Kelvo_ServerNode_LiftNode(u32 uGuid);
	~Kelvo_ServerNode_LiftNode() override;

	static Kelvo_ServerNode_LiftNode* FindLiftNode(u32 uGuid) { return FindLive(s_xNodeList, uGuid); }

	// 72 (a shorter payload counts as none: handled, no change); others go to the node.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Version 0 (or less): the oriented node's data and the flags; a greater version nothing more.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	void SendOnArrivalMessages() { SendMessagesForEvent(kiEventArrival); }
	bool IsStopHere() const { return (m_uLiftNodeFlags & kuFlagStopHere) != 0; }

	u32 m_uLiftNodeFlags = 0;

	static Kelvo_Hashed_List<Kelvo_ServerNode_LiftNode> s_xNodeList;

protected:
	static constexpr s32 kiVersion = 0;
};
