#pragma once
// Activatables and triggers over the static-message fixture: blocks 0 to 15 each send a log message
// (ID 200, the block's number as its payload) to a recorder entity, which notes the block and the
// sender; entities are made through the real factory from chunk buffers written by the fixture
// writer; game time is 0.25 s a frame.
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

class Kelvo_TriggerTest : public Kelvo_StaticMessageTest
{
public:
	typedef Tool_TriggerWriter W;
	typedef std::vector<std::string> Seen_t;

	static constexpr u32 kuRecorder = 900;
	static constexpr u16 kusLogMessage = 200;
	static constexpr u32 kuBlocks = 16;

protected:
	void SetUp() override
	{
		Kelvo_StaticMessageTest::SetUp();
		std::vector<Block> axBlocks;
		for (u32 b = 0; b < kuBlocks; ++b)
			axBlocks.push_back({LogMessage(b)});
		ASSERT_TRUE(LoadBlocks(axBlocks));
		MakeRecorder();
	}

	// The log message of block b to the recorder.
	static Message LogMessage(u32 b)
	{
		Message x = To(kuRecorder, kusLogMessage);
		x.m_aucData = {u8(b >> 24), u8(b >> 16), u8(b >> 8), u8(b)};
		return x;
	}
	void MakeRecorder()
	{
		auto* pxRecorder = new Kelvo_EntityTest_Server(kuRecorder, 0x8036);
		pxRecorder->m_fnOnMessage = [this](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
			if (pxMsg->GetMsgID() == kusLogMessage && pxMsg->GetDataSize() == 4)
				m_axFired.push_back(std::to_string(Kelvo_Endian::Load<u32>(pxMsg->GetData())) + "<" +
									std::to_string(pxMsg->From));
		};
	}
	// "block<guid" for each block, in order: what Fired answers for blocks the entity fired.
	static Seen_t From(u32 uGuid, const std::vector<u32>& auBlocks)
	{
		Seen_t axOut;
		for (u32 b : auBlocks)
			axOut.push_back(std::to_string(b) + "<" + std::to_string(uGuid));
		return axOut;
	}
	// The blocks fired since the last call, as "block<sender".
	Seen_t Fired()
	{
		Seen_t axFired;
		axFired.swap(m_axFired);
		return axFired;
	}

	// The factory on an ENTI chunk of the buffer (server side only); the entity made, or null.
	template <class T> static T* Make(u32 uGuid, u16 usClassification, const W::Bytes& aucBuffer)
	{
		return Kelvo_EntityChunkTest_Make<T>(uGuid, usClassification, aucBuffer);
	}
	static u32 Bits(f32 f)
	{
		u32 u;
		std::memcpy(&u, &f, 4);
		return u;
	}
	static bool Updates(const Kelvo_Entity_Server& rxEntity)
	{
		return Kelvo_Entity_Server::s_xUpdateableList.FindIf(
				   [&](const Kelvo_Entity_Server& rx) { return &rx == &rxEntity; }) != nullptr;
	}
	// Frames of the entity update at 0.25 s of game time each.
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			Kelvo_Entity_System::Update();
	}
	// The chunk buffer an entity writes for a save.
	static W::Bytes Filled(Kelvo_Entity_Server& rxEntity)
	{
		W::Bytes aucBuffer(rxEntity.GetChunkBufferSize() + 16, 0xEE);
		char* pcCursor = reinterpret_cast<char*>(aucBuffer.data());
		rxEntity.FillInChunkBuffer(pcCursor);
		aucBuffer.resize(size_t(pcCursor - reinterpret_cast<char*>(aucBuffer.data())));
		return aucBuffer;
	}

	Seen_t m_axFired;
};
