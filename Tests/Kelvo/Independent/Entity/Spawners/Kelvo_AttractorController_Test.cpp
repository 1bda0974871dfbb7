// Attractor controllers and the compiled attractors' flags: messages 3 and 4 through message 140 to
// the clients' attractor system, records of any version, the save, refusals, and message 140's short
// payloads.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Attractors/Kelvo_ServerEntity_AttractorController.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

namespace
{
typedef Tool_SpawnerWriter SpawnerWriter;
typedef Kelvo_ServerEntity_AttractorController Controller;
typedef Kelvo_Attractor_Compiled Attractor_AttractorController;

class Kelvo_AttractorController : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_Attractor_System::Initialise();
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors, 4);
	}
	void TearDown() override
	{
		Kelvo_Attractor_System::Shutdown();
		Kelvo_EntityTest::TearDown();
	}
	static Controller* MakeController(u32 uGuid, std::vector<u32> auIDs, s32 iVersion = 0)
	{
		SpawnerWriter::AttractorController x;
		x.m_iVersion = iVersion;
		x.m_uToolsID = 77;
		x.m_uCount = u32(auIDs.size());
		x.m_auIDs = auIDs;
		return Kelvo_EntityChunkTest_Make<Controller>(uGuid, Controller::CLASSIFICATION, SpawnerWriter::AttractorControllerRecord(x));
	}
	// Message 140 with the payload's bytes to the clients' handler.
	static void SendFlags(const std::vector<u8>& aucPayload)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(140, u32(aucPayload.size()), 0, aucPayload.data());
		pxMsg->To = Kelvo_Network::TO_ALL_CLIENTS;
		pxMsg->From = 999;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	std::vector<u32> Flags() const
	{
		std::vector<u32> auFlags;
		for (const Attractor_AttractorController& rx : m_axAttractors)
			auFlags.push_back(rx.m_uFlags);
		return auFlags;
	}

	Attractor_AttractorController m_axAttractors[4] = {Tool_AttractorBuilder::Flagged(5, 0xF0u), Tool_AttractorBuilder::Flagged(7, 0xF0u),
								   Tool_AttractorBuilder::Flagged(9, 0xF1u), Tool_AttractorBuilder::Flagged(999, 0xF0u)};
};
} // namespace

// 3 sets bit 0 of attractors 5 and 9 and 4 clears it, through one message 140 each; other attractors
// keep their flags; a controller listing none handles both and sends nothing; 10 is not handled.
TEST_F(Kelvo_AttractorController, MessagesSwitchTheListedAttractors)
{
	Controller* pxController = MakeController(400, {5, 9});
	ASSERT_NE(pxController, nullptr);
	EXPECT_EQ(pxController->GetClassification(), 73);
	EXPECT_EQ(pxController->GetClientUpdateMode(), -1);
	EXPECT_EQ(pxController->m_uToolsAttractorID, 77u);
	const int iLive = LiveMessages();
	EXPECT_TRUE(Deliver(*pxController, 3));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF1u, 0xF0u, 0xF1u, 0xF0u}));
	EXPECT_TRUE(Deliver(*pxController, 4));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF0u, 0xF0u, 0xF0u, 0xF0u}));
	EXPECT_EQ(LiveMessages(), iLive);
	EXPECT_FALSE(Deliver(*pxController, 10));
	EXPECT_FALSE(Deliver(*pxController, 2)) << "the server entity's handler is not asked";
	EXPECT_FALSE(pxController->IsReadyToBeDestroyed());

	Controller* pxEmpty = MakeController(401, {});
	ASSERT_NE(pxEmpty, nullptr);
	EXPECT_EQ(pxEmpty->m_puCompiledAttractorIDs, nullptr);
	EXPECT_TRUE(Deliver(*pxEmpty, 3));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF0u, 0xF0u, 0xF0u, 0xF0u}));

	pxController->SetAsDestroyed();
	EXPECT_TRUE(Deliver(*pxController, 3)) << "swallowed";
	EXPECT_TRUE(Deliver(*pxController, 10)) << "swallowed";
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF0u, 0xF0u, 0xF0u, 0xF0u}));
}

// The attractor system applies the mask to the listed attractors, passing over 999 and unknown
// identifiers; a payload shorter than its head, or than the identifiers it counts, changes nothing.
TEST_F(Kelvo_AttractorController, TheAttractorSystemAppliesMessage140)
{
	SendFlags(Words({0x0Fu, 0x05u, 4, 5, 999, 1234, 7}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u}));
	SendFlags(Words({0xFFu, 0x00u, 2, 5}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u})) << "two counted, one given";
	SendFlags(Words({0xFFu, 0x00u, 0x40000001u, 5}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u})) << "a count whose bytes overflow";
	SendFlags(Words({0xFFu, 0x00u}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u})) << "no count";
	SendFlags(Words({0xFFu, 0x00u, 0}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u}));
	Kelvo_Attractor_System::Reset();
	SendFlags(Words({0xFFu, 0x00u, 1, 5}));
	EXPECT_EQ(Flags(), (std::vector<u32>{0xF5u, 0xF5u, 0xF1u, 0xF0u})) << "a reset empties the table";
}

// Any version is read; the save is version 0 with the head, the tools' identifier and the list, and
// reads back; counts running past the body are refused with a load-log line.
TEST_F(Kelvo_AttractorController, RecordsSaveAndRefusals)
{
	Controller* pxOdd = MakeController(400, {5, 9}, 17);
	ASSERT_NE(pxOdd, nullptr);
	ASSERT_EQ(pxOdd->m_uNumCompiledAttractorIDs, 2u);
	EXPECT_EQ(pxOdd->m_puCompiledAttractorIDs[1], 9u);

	Kelvo_Chunk_Memory_Stream xSave(64);
	pxOdd->WriteToChunkStream(xSave);
	const std::vector<u8> aucSaved(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	EXPECT_EQ(aucSaved, Words({0, 0, 0, 77, 2, 5, 9}));
	Controller* pxLoaded = Kelvo_EntityChunkTest_Make<Controller>(401, Controller::CLASSIFICATION, aucSaved);
	ASSERT_NE(pxLoaded, nullptr);
	EXPECT_EQ(pxLoaded->m_uNumCompiledAttractorIDs, 2u);

	for (u32 uCount : {3u, 0x40000001u, 0xFFFFFFFFu})
	{
		const Test_LogCapture xLog;
		SpawnerWriter::AttractorController x;
		x.m_uCount = uCount;
		x.m_auIDs = {5, 9};
		EXPECT_EQ(Kelvo_EntityChunkTest_Make<Controller>(402, Controller::CLASSIFICATION, SpawnerWriter::AttractorControllerRecord(x)),
				  nullptr)
			<< uCount;
		EXPECT_EQ(xLog.Lines().size(), 1u) << uCount;
	}
}
