// Outside input to the triggers: message payloads shorter than their records change nothing (and are
// still handled), and records whose counts run past their data are refused through the factory with
// a line in the load log, in level files and in saves alike.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include <algorithm>
#include <functional>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Entity/EntityTemplate/Kelvo_ServerEntity_Template.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LogicTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ProxyTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_SplitterBlock.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimelineTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
constexpr u32 kuTriggersInputGuid = 330;

class Kelvo_TriggerInput : public Kelvo_TriggerTest
{
protected:
	static W::Bytes Trigger() { return W::Join({W::ActivatableHead(3, true), W::TriggerPart(4, {1, 2, 3, 4, 5})}); }

	// The factory on each class's record, as the level holds it.
	static Kelvo_Entity_Server* Logic()
	{
		W::Logic xLogic;
		xLogic.m_uType = 1;
		xLogic.m_usOn = 6;
		xLogic.m_usOff = 7;
		xLogic.m_axInputs = {{0xA, 0}, {0xB, 0}};
		return Make<Kelvo_ServerEntity_LogicTrigger>(kuTriggersInputGuid, 38, W::LogicRecord(xLogic, true));
	}
	static Kelvo_Entity_Server* Counted()
	{
		W::Counted xCounted;
		xCounted.m_axBlocks = {{0xC, 2, 6, 0x8000}, {0xD, 5, 7, 0}};
		return Make<Kelvo_ServerEntity_CountedTrigger>(kuTriggersInputGuid, 13, W::Join({Trigger(), W::CountedPart(xCounted)}));
	}
	static Kelvo_Entity_Server* Splitter()
	{
		W::Splitter xSplitter;
		xSplitter.m_axOutputs = {{6, 0x8000, 1}, {7, 0, 1}};
		return Make<Kelvo_ServerEntity_SplitterBlock>(kuTriggersInputGuid, 11,
													  W::Join({W::ActivatableHead(3, true), W::SplitterPart(xSplitter)}));
	}
	static Kelvo_Entity_Server* Time()
	{
		W::Time xTime;
		xTime.m_fTime = 4.0f;
		xTime.m_fRemaining = 3.0f;
		return Make<Kelvo_ServerEntity_TimeTrigger>(kuTriggersInputGuid, 1, W::Join({Trigger(), W::TimePart(xTime)}));
	}
	static Kelvo_Entity_Server* Timeline()
	{
		W::Timeline xTimeline;
		xTimeline.m_fTimer = 3.0f;
		xTimeline.m_axEntries = {{0xE, 5.0f, 6, 0x8000}, {0xF, 8.0f, 7, 0}};
		return Make<Kelvo_ServerEntity_TimelineTrigger>(
			kuTriggersInputGuid, 42, W::Join({W::ActivatableHead(3, true), W::TimelinePart(xTimeline)}));
	}
	static Kelvo_Entity_Server* Template()
	{
		W::Template xTemplate;
		xTemplate.m_axInputs = {{0x17, 6}};
		xTemplate.m_axOutputs = {{0x18, 7}};
		return Make<Kelvo_ServerEntity_Template>(kuTriggersInputGuid, 34, W::TemplateRecord(xTemplate));
	}
	static Kelvo_Entity_Server* Proxy()
	{
		new Kelvo_EntityTest_Server(340, 13);
		new Kelvo_EntityTest_Server(341, 13);
		W::Proxy xProxy;
		xProxy.m_iTargetClass = 13;
		xProxy.m_auMembers = {340};
		return Make<Kelvo_ServerEntity_ProxyTrigger>(kuTriggersInputGuid, 52, W::ProxyRecord(xProxy));
	}

	// What an in-game save keeps of the entity: the bytes of its entity chunk.
	static W::Bytes Saved(Kelvo_Entity_Server& rxEntity)
	{
		Kelvo_StaticSaveBlock xBlock(4096);
		Kelvo_Chunk_Entity::Create(&rxEntity, xBlock);
		return W::Bytes(xBlock.GetStart(), xBlock.GetStart() + xBlock.GetSpaceUsed());
	}
	static std::vector<u8> F32(f32 f) { return Words({Bits(f)}); }
	static std::vector<u8> Pair(u32 u, f32 f) { return Words({u, Bits(f)}); }
};
} // namespace

// Every handler that reads a payload, given one byte less than its record: handled, nothing fired,
// nothing kept changed; given the whole record, the same message does its work.
TEST_F(Kelvo_TriggerInput, ShortPayloadsChangeNothing)
{
	const struct
	{
		const char* m_szEntity;
		std::function<Kelvo_Entity_Server*()> m_fnMake;
		u16 m_usID;
		std::vector<u8> m_aucPayload;
	} axCases[] = {
		{"splitter", Splitter, 6, Words({1})},
		{"splitter", Splitter, 7, Words({0})},
		{"logic", Logic, 20, Words({0xB})},
		{"logic", Logic, 21, Words({0xA})}, // after 20 below: see the set-up step
		{"counted", Counted, 48, Words({3})},
		{"counted", Counted, 86, Words({2})},
		{"counted", Counted, 49, Words({0xD})},
		{"counted", Counted, 50, Words({0xC})},
		{"counted", Counted, 51, Words({0xC, 9})},
		{"time", Time, 43, F32(2.0f)},
		{"time", Time, 44, F32(10.0f)},
		{"time", Time, 87, F32(0.5f)},
		{"timeline", Timeline, 24, Words({0xF})},
		{"timeline", Timeline, 25, Words({0xE})},
		{"timeline", Timeline, 43, F32(4.0f)},
		{"timeline", Timeline, 45, Pair(0xE, 1.0f)},
		{"template", Template, 17, Words({0x17})},
		{"template", Template, 18, Words({0x18})},
		{"proxy", Proxy, 54, Words({341})},
		{"proxy", Proxy, 55, Words({340})},
		{"proxy", Proxy, 56, Words({341})},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Entity_Server* pxEntity = rxCase.m_fnMake();
		ASSERT_NE(pxEntity, nullptr) << rxCase.m_szEntity;
		if (rxCase.m_usID == 21)
			Deliver(*pxEntity, 20, Words({0xA})); // an input that is on, to switch off
		Fired();
		const W::Bytes aucBefore = Saved(*pxEntity);
		std::vector<u8> aucShort = rxCase.m_aucPayload;
		aucShort.pop_back();
		EXPECT_TRUE(Deliver(*pxEntity, rxCase.m_usID, aucShort)) << rxCase.m_szEntity << " " << rxCase.m_usID;
		EXPECT_TRUE(Fired().empty()) << rxCase.m_szEntity << " " << rxCase.m_usID;
		EXPECT_EQ(Saved(*pxEntity), aucBefore) << rxCase.m_szEntity << " " << rxCase.m_usID;

		EXPECT_TRUE(Deliver(*pxEntity, rxCase.m_usID, rxCase.m_aucPayload));
		EXPECT_TRUE(Saved(*pxEntity) != aucBefore || !Fired().empty())
			<< rxCase.m_szEntity << " " << rxCase.m_usID << ": the whole record does its work";
		Kelvo_Entity_System::Reset();
		MakeRecorder();
	}
}

// Counts of inputs, count blocks, outputs, entries, signals, members and extra bytes that run past
// the record are refused through the factory, each with its line; a save whose proxy record was
// spoiled the same way loads without it.
TEST_F(Kelvo_TriggerInput, CountsPastTheRecordAreRefused)
{
	// Raises the big-endian word at the offset from its end to a count the record cannot hold.
	auto Spoil = [](W::Bytes aucRecord, size_t uFromEnd) {
		const size_t uAt = aucRecord.size() - uFromEnd;
		aucRecord[uAt] = 0x10;
		return aucRecord;
	};
	W::Logic xLogic;
	xLogic.m_axInputs = {{0xA, 0}};
	W::Counted xCounted;
	xCounted.m_axBlocks = {{0xC, 2, 6, 0x8000}};
	W::Splitter xSplitter;
	xSplitter.m_axOutputs = {{6, 0x8000, 1}};
	W::Timeline xTimeline;
	xTimeline.m_axEntries = {{0xE, 1.0f, 6, 0x8000}};
	W::Template xTemplate;
	xTemplate.m_axInputs = {{0x17, 6}};
	xTemplate.m_axOutputs = {{0x18, 7}};
	W::Proxy xProxy;
	xProxy.m_auMembers = {340};
	const W::Bytes aucActivatable = W::ActivatableHead(3, true);
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		W::Bytes m_aucBuffer;
	} axCases[] = {
		// The logic record ends: input count, blocks, flags, one input (8), extra count (4).
		{"logic inputs", 38, Spoil(W::LogicRecord(xLogic, true), 4 + 8 + 4 + 4 + 4)},
		{"logic extra bytes", 38, Spoil(W::LogicRecord(xLogic, true), 4)},
		// The counted part ends: block count, one block (12), extra count.
		{"count blocks", 13, W::Join({Trigger(), Spoil(W::CountedPart(xCounted), 4 + 12 + 4)})},
		{"counted extra bytes", 13, W::Join({Trigger(), Spoil(W::CountedPart(xCounted), 4)})},
		// The splitter part ends: output count, one output (8), delays (8), next output, extra count.
		{"splitter outputs", 11, W::Join({aucActivatable, Spoil(W::SplitterPart(xSplitter), 4 + 8 + 8 + 4 + 4)})},
		{"splitter extra bytes", 11, W::Join({aucActivatable, Spoil(W::SplitterPart(xSplitter), 4)})},
		// The timeline part ends: entry count, one entry (12), flags, extra count.
		{"timeline entries", 42, W::Join({aucActivatable, Spoil(W::TimelinePart(xTimeline), 4 + 12 + 4 + 4)})},
		{"timeline extra bytes", 42, W::Join({aucActivatable, Spoil(W::TimelinePart(xTimeline), 4)})},
		// The template record ends: input count, input, output count, output, extra count, head (8).
		{"template inputs", 34, Spoil(W::TemplateRecord(xTemplate), 4 + 8 + 4 + 8 + 4 + 8)},
		{"template outputs", 34, Spoil(W::TemplateRecord(xTemplate), 4 + 8 + 4 + 8)},
		{"template extra bytes", 34, Spoil(W::TemplateRecord(xTemplate), 4 + 8)},
		{"proxy members", 52, Spoil(W::ProxyRecord(xProxy), 4 + 4)},
	};
	for (const auto& rxCase : axCases)
	{
		Test_LogCapture xLog;
		EXPECT_EQ(Make<Kelvo_Entity_Server>(kuTriggersInputGuid, rxCase.m_usClassification, rxCase.m_aucBuffer), nullptr)
			<< rxCase.m_szCase;
		EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(kuTriggersInputGuid), nullptr) << rxCase.m_szCase;
		ASSERT_FALSE(xLog.Lines().empty()) << rxCase.m_szCase;
		EXPECT_NE(xLog.Lines().back().find("Entity chunk of GUID 330"), std::string::npos) << xLog.Lines().back();
		EXPECT_NE(xLog.Lines().back().find("refused"), std::string::npos) << xLog.Lines().back();
	}

	// A save holding a proxy whose member count was raised: the load goes on without the proxy.
	new Kelvo_EntityTest_Server(340, 0x8035);
	xProxy.m_iTargetClass = 0x8035;
	ASSERT_NE(Make<Kelvo_ServerEntity_ProxyTrigger>(kuTriggersInputGuid, 52, W::ProxyRecord(xProxy)), nullptr);
	Kelvo_StaticSaveBlock xSave(16384);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	u8* pucStart = reinterpret_cast<u8*>(xSave.GetStart());
	const u8 aucTarget[] = {0, 0, 0x80, 0x35, 0, 0, 0, 1, 0, 0, 0x01, 0x54};
	u8* pucTarget = std::search(pucStart, pucStart + xSave.GetSpaceUsed(), aucTarget, aucTarget + sizeof(aucTarget));
	ASSERT_NE(pucTarget, pucStart + xSave.GetSpaceUsed()) << "the proxy's target class, count and member";
	pucTarget[6] = 0x10;
	Test_LogCapture xLog;
	EXPECT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(kuTriggersInputGuid), nullptr);
	ASSERT_FALSE(xLog.Lines().empty());
	EXPECT_NE(xLog.Lines().back().find("Entity chunk of GUID 330, classification 0x0034 refused"), std::string::npos)
		<< xLog.Lines().back();
}
