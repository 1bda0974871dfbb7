// Interaction triggers over the real loader and the game's factory row for 0x801A: the record and
// its refusals, and reports arming only active triggers of their kind, each firing once at the
// engine trigger's next poll.
#include <algorithm>
#include <tuple>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_InteractionTrigger InteractionEntity;
typedef Tool_GameObjectWriter ObjectWriter;
typedef std::vector<u8> Bytes;

constexpr u32 kuTriggerGuid = 700;

// A trigger of the interaction firing the block on trigger and, on activation, the block + 1.
Bytes InteractionRecord(u32 uInteraction, u16 usBlock, bool bActive = true, u32 uVersion = 0)
{
	ObjectWriter::InteractionTrigger xTrigger;
	xTrigger.m_uVersion = uVersion;
	xTrigger.m_bActive = bActive;
	xTrigger.m_ausBlocks[0] = u16(usBlock + 1);
	xTrigger.m_ausBlocks[2] = usBlock;
	xTrigger.m_uInteraction = uInteraction;
	return ObjectWriter::WriteInteractionTrigger(xTrigger);
}

InteractionEntity* Find(u32 uGuid)
{
	return InteractionEntity::s_xList.Find(uGuid, [](const InteractionEntity&) { return true; });
}

class Vand_InteractionTrigger : public Vand_GameObjectLevelTest
{
};
} // namespace

// Any version word is read past; interaction 78 is the last there is. A record cut anywhere, or
// naming interaction 79, is refused with a load-log line and leaves no trigger behind.
TEST_F(Vand_InteractionTrigger, RecordThroughTheFactoryAndItsRefusals)
{
	const Bytes aucWhole = InteractionRecord(VAND_INTERACTION_PLAYER_JUMP, 0);
	std::vector<Entity> axEntities = {
		{kuTriggerGuid, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_INTERACTION_SCORE_BECOMES_DRAWN, 0, false, 0x12345678)},
		{kuTriggerGuid + 1, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_NUM_INTERACTIONS, 0)},
	};
	const size_t auCuts[] = {0, 2, 4, aucWhole.size() / 2, aucWhole.size() - 4, aucWhole.size() - 1};
	for (size_t i = 0; i < std::size(auCuts); ++i)
		axEntities.push_back({kuTriggerGuid + 10 + u32(i), InteractionEntity::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.begin() + auCuts[i])});
	ASSERT_TRUE(Load(axEntities));

	const InteractionEntity* pxTrigger = Find(kuTriggerGuid);
	ASSERT_NE(pxTrigger, nullptr);
	EXPECT_EQ(pxTrigger->m_eInteraction, VAND_INTERACTION_SCORE_BECOMES_DRAWN);
	EXPECT_FALSE(pxTrigger->IsActive());
	EXPECT_EQ(pxTrigger->GetClassification(), InteractionEntity::CLASSIFICATION);
	EXPECT_FALSE(pxTrigger->m_bTriggered);
	const std::string xLog = m_xWorld.LoadLog();
	EXPECT_NE(xLog.find("GUID 701, classification 0x801a refused"), std::string::npos) << xLog;
	EXPECT_EQ(Find(kuTriggerGuid + 1), nullptr);
	for (size_t i = 0; i < std::size(auCuts); ++i)
	{
		SCOPED_TRACE(auCuts[i]);
		EXPECT_EQ(Find(kuTriggerGuid + 10 + u32(i)), nullptr);
		EXPECT_NE(xLog.find("GUID " + std::to_string(kuTriggerGuid + 10 + i) + ", classification 0x801a refused"), std::string::npos);
	}
}

// Two triggers wait for the jump, one of them inactive, and one waits for the double jump. The jump
// reported twice before the poll fires the active trigger once, and no other; the next frame fires
// nothing. Activated, the second one fires at its next report too.
TEST_F(Vand_InteractionTrigger, ReportsArmActiveTriggersOfTheirKindOncePerPoll)
{
	ASSERT_TRUE(Load({{kuTriggerGuid, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_INTERACTION_PLAYER_JUMP, 0)},
					  {kuTriggerGuid + 1, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_INTERACTION_PLAYER_JUMP, 2, false)},
					  {kuTriggerGuid + 2, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_INTERACTION_PLAYER_DOUBLEJUMP, 2)}}));
	Frame();
	g_axEntityTestLog.clear();

	InteractionEntity::Trigger(VAND_INTERACTION_PLAYER_JUMP);
	InteractionEntity::Trigger(VAND_INTERACTION_PLAYER_JUMP);
	EXPECT_TRUE(Find(kuTriggerGuid)->m_bTriggered);
	EXPECT_FALSE(Find(kuTriggerGuid + 1)->m_bTriggered) << "an inactive trigger is never armed";
	Frame();
	EXPECT_EQ(Fired(), (std::vector<u16>{0}));
	g_axEntityTestLog.clear();
	Frame();
	EXPECT_EQ(Fired(), std::vector<u16>{});

	SendTo(kuTriggerGuid + 1, 3);
	EXPECT_EQ(Fired(), (std::vector<u16>{3})) << "its activation block";
	g_axEntityTestLog.clear();
	InteractionEntity::Trigger(VAND_INTERACTION_PLAYER_JUMP);
	Frame();
	std::vector<u16> ausFired = Fired();
	std::sort(ausFired.begin(), ausFired.end());
	EXPECT_EQ(ausFired, (std::vector<u16>{0, 2})) << "both, in the entity update's order";
}

// The client side's report reaches the server's handler as message 0x8048: 4 bytes, To 0, From 999.
TEST_F(Vand_InteractionTrigger, ClientReportIsMessage8048ToTheServer)
{
	typedef std::tuple<u16, u32, u32, u32, u32> Seen; // ID, To, From, size, value
	std::vector<Seen> axSeen;
	static std::vector<Seen>* s_paxSeen;
	s_paxSeen = &axSeen;
	const Kelvo_Network::MessageHandler pfnSaved = Kelvo_Network::s_pfnProject_ServerMessageHandler;
	Kelvo_Network::s_pfnProject_ServerMessageHandler = [](const Kelvo_Message* pxMsg) {
		const u32 uValue = pxMsg->GetDataSize() >= 4 ? Kelvo_BE_Cursor(pxMsg->GetData(), 4).ReadU32() : ~0u;
		s_paxSeen->emplace_back(pxMsg->GetMsgID(), pxMsg->To, pxMsg->From, pxMsg->GetDataSize(), uValue);
	};
	InteractionEntity::ClientTrigger(VAND_INTERACTION_TOVIK_EAT);
	Kelvo_Network::EndOfFrameUpdate();
	Kelvo_Network::s_pfnProject_ServerMessageHandler = pfnSaved;
	EXPECT_EQ(axSeen, (std::vector<Seen>{{0x8048, 0, 999, 4, 9}}));
}

// A save holds the stream form, which the factory reads back as level data: the interaction, the
// active state and the blocks come back.
TEST_F(Vand_InteractionTrigger, SavedStreamReadsBackThroughTheFactory)
{
	ASSERT_TRUE(Load({{kuTriggerGuid, InteractionEntity::CLASSIFICATION, InteractionRecord(VAND_INTERACTION_SCORE_PLAYER_2_TAKES_LEAD, 1, false)}}));
	Kelvo_Chunk_Memory_Stream xSave(256);
	Find(kuTriggerGuid)->WriteToChunkStream(xSave);
	const Bytes aucSaved(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	EXPECT_EQ(Bytes(aucSaved.begin(), aucSaved.begin() + 4), (Bytes{0, 0, 0, 0})) << "version 0";
	Kelvo_Entity_System::Reset();
	ASSERT_TRUE(Load({{kuTriggerGuid, InteractionEntity::CLASSIFICATION, aucSaved}}));
	const InteractionEntity* pxTrigger = Find(kuTriggerGuid);
	ASSERT_NE(pxTrigger, nullptr) << m_xWorld.LoadLog();
	EXPECT_EQ(pxTrigger->m_eInteraction, VAND_INTERACTION_SCORE_PLAYER_2_TAKES_LEAD);
	EXPECT_FALSE(pxTrigger->IsActive());
	EXPECT_EQ(pxTrigger->MessageBlock[InteractionEntity::BLOCK_TRIGGER], 1);
	EXPECT_EQ(pxTrigger->MessageBlock[InteractionEntity::BLOCK_ACTIVATION], 2);
}
