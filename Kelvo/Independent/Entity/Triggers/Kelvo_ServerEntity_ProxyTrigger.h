#pragma once
// The proxy trigger (classification 52): stands for a set of live server entities of one
// classification. Messages 54 to 56 add, remove and replace members; 52 and 53 switch forwarding on
// and off; every other message, while forwarding is on, goes to each member in turn as a forwarded
// copy from the proxy (2 to 5 and 10 included: the proxy itself obeys none of them).
//
// Its record is its stream form, in level data and saves alike: a version (0 or 1; 1 written), from
// version 1 the common head's stream form, the flags (0x1 forwarding), the target classification, the
// member count and the members' GUIDs front to back.
#include "Kelvo/Independent/Core/Kelvo_LinkList.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_Entity_ChunkData;

class Kelvo_ServerEntity_ProxyTrigger : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 52;
	static constexpr s32 kiVersion = 1;
	static constexpr u32 kuFlagForwarding = 0x1;
	static constexpr u16 MSG_FORWARDING_ON = 52;
	static constexpr u16 MSG_FORWARDING_OFF = 53;
	static constexpr u16 MSG_ADD_MEMBER = 54;
	static constexpr u16 MSG_REMOVE_MEMBER = 55;
	static constexpr u16 MSG_REPLACE_MEMBERS = 56;

	// An empty set of classification 0, forwarding on, no client updates.
	explicit Kelvo_ServerEntity_ProxyTrigger(u32 uGuid);
	// Made, then its record read from the chunk buffer (bounded at its end); the cursor stays.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// Members are appended; a count the stream does not hold marks it failed.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	s32 m_iTargetClass = 0;
	Kelvo_LinkList<u32> m_xTargetList;
	u32 m_uProxyFlags = kuFlagForwarding;

private:
	// A live server entity of the target class not yet in the set, and not the proxy itself.
	void AddMember(u32 uGuid);
};
