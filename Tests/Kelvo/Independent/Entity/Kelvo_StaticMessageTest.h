#pragma once
// The static-message system over the entity fixture: SMSG chunks written with the fixture writer and
// read through the loader from a scratch disc, receivers that are recording server entities, and the
// handler emptied around each test.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

class Kelvo_StaticMessageTest : public Kelvo_EntityTest
{
public:
	typedef Tool_StaticMessageChunkWriter::Message Message;
	typedef Tool_StaticMessageChunkWriter::Block Block;

protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
		Kelvo_Timers::s_fGameTime = 0.25f;
	}
	void TearDown() override
	{
		Kelvo_StaticMessage_System::Reset();
		Kelvo_EntityTest::TearDown();
	}
	static Kelvo_StaticMessage_Handler& Handler() { return Kelvo_StaticMessage_System::s_xHandler; }

	// Loads one SMSG chunk of format 6 (the entity set unless given); true when the load took it.
	bool LoadBlocks(const std::vector<Block>& axBlocks, s32 iSet = 0)
	{
		Tool_ChunkWriter xFile;
		Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, iSet, axBlocks);
		return LoadFile(xFile.EndID().Data());
	}
	bool LoadFile(const std::vector<u8>& aucFile) { return m_xDisc.LoadChunkFile("envs/smsg.wii", aucFile); }
	// A message of ID usID to a receiver.
	static Message To(u32 uGuid, u16 usID, f32 fDelay = 0.0f)
	{
		Message x;
		x.m_usMsgID = usID;
		x.m_uSendTo = uGuid;
		x.m_fDelay = fDelay;
		return x;
	}
	// The message IDs the receivers have seen, as "300#5", in order.
	static std::vector<std::string> Received()
	{
		std::vector<std::string> axSeen;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M')
				axSeen.push_back(std::to_string(rxEvent.m_uGuid) + "#" + std::to_string(rxEvent.m_usMsgID));
		return axSeen;
	}

	Test_Disc m_xDisc;
};
