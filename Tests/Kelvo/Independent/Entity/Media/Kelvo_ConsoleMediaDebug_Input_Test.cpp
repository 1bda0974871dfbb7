// Outside input to the console-variable entity, the damage volume, the debug triggers, the media
// triggers and the sound controller: records cut short, a name length or mapping count past the data
// and strings without their end are refused through the factory, on each side that reads them, with a
// line in the load log naming the entity's GUID and classification.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include <cstdio>
#include <cstring>

#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_DamageVolume.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"

namespace
{
typedef Kelvo_TriggerTest::W ConsoleMediaDebugInputW;
typedef Tool_DebugEntityWriter D;
typedef Tool_MediaEntityWriter M;

constexpr u32 kuConsoleMediaDebugInputGuid = 640;

// The record comes in by value, so the caller's copy stays whole for other cases. uBytes must not
// exceed the record's size: the subtraction is unsigned and would wrap to a huge resize.
ConsoleMediaDebugInputW::Bytes Cut(ConsoleMediaDebugInputW::Bytes aucData, size_t uBytes)
{
	aucData.resize(aucData.size() - uBytes);
	return aucData;
}

// The record with its last string's end (the zero and its padding) cut away: bytes that are not zero
// to the end of the data.
ConsoleMediaDebugInputW::Bytes WithoutItsEnd(const ConsoleMediaDebugInputW::Bytes& aucBefore, const char* szText)
{
	// strlen leaves out the closing zero, so the last byte of the data is the last letter of the
	// text.
	ConsoleMediaDebugInputW::Bytes aucOut = aucBefore;
	aucOut.insert(aucOut.end(), szText, szText + std::strlen(szText));
	return aucOut;
}

class TestVolume : public Kelvo_ServerEntity_DamageVolume
{
public:
	using Kelvo_ServerEntity_DamageVolume::Kelvo_ServerEntity_DamageVolume;
	// Reports no failure itself: the volume is returned even after a short read, and the cut-short
	// case expects the factory to refuse it and leave nothing in the lists.
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxVolume = new TestVolume(rxData.GetGuid());
		pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxVolume;
	}
	void Update() override {}
};

class Kelvo_ConsoleMediaDebugInput : public Kelvo_TriggerTest
{
protected:
	void SetUp() override
	{
		Kelvo_TriggerTest::SetUp();
		Kelvo_CommandConsole::EarlyInitialise();
	}
	void TearDown() override
	{
		// The base goes down first, while the console is still up, so whatever it tears down can
		// still reach the console.
		Kelvo_TriggerTest::TearDown();
		Kelvo_CommandConsole::Shutdown();
	}
	// As a member this is built before SetUp and destroyed after TearDown, so classification 22 is
	// created through TestVolume for the whole test body.
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xVolumeRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 22, &TestVolume::Create};
};
} // namespace

TEST_F(Kelvo_ConsoleMediaDebugInput, BadRecordsAreRefusedOnEachSide)
{
	D::ConsoleVar xVar;
	xVar.m_xName = "Test.Bad";
	const ConsoleMediaDebugInputW::Bytes aucVar = D::ConsoleVarRecord(xVar);
	// The name has 8 characters but claims 40, more than the record holds.
	D::ConsoleVar xLong = xVar;
	xLong.m_iLength = 40;
	D::ConsoleVar xHuge = xVar;
	// The largest 32-bit length: a reader adding just 1 to it in 32 bits would get 0 and pass its
	// bounds check.
	xHuge.m_iLength = 0xFFFFFFFFll;
	const ConsoleMediaDebugInputW::Bytes aucTrigger = ConsoleMediaDebugInputW::Join({ConsoleMediaDebugInputW::ActivatableHead(3, true), ConsoleMediaDebugInputW::TriggerPart(4, {})});
	const ConsoleMediaDebugInputW::Bytes aucActivatable = ConsoleMediaDebugInputW::ActivatableHead(3, true);
	D::DebugMessage xMessage;
	xMessage.m_iVersion = 1;
	// Built by hand up to where the text begins: a big-endian 1, matching m_iVersion above, then
	// one more word. The text can then be appended as the very last bytes.
	const ConsoleMediaDebugInputW::Bytes aucMessageUntilText = ConsoleMediaDebugInputW::Join({aucTrigger, ConsoleMediaDebugInputW::Bytes{0, 0, 0, 1, 0x41, 0x20, 0, 0}});
	M::Dialogue xDialogue;
	xDialogue.m_axMappings = {{1, 2}};
	M::Dialogue xTooMany = xDialogue;
	// Claims three mappings where one is written.
	xTooMany.m_iCount = 3;
	M::Dialogue xHugeCount = xDialogue;
	// At 8 bytes an entry this count comes to 0x100000000, which is 0 in 32 bits, so a size check
	// done in 32 bits would let it through.
	xHugeCount.m_iCount = 0x20000000;
	// With this flag only the server side is expected to read the record, hence one refusal; rows
	// with flags 0 expect one from each side, so two.
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	// In the waypoint title row, the 52 bytes cut are 4 for the title, 8 + 28 for the lines and 12
	// for the last three words.
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		ConsoleMediaDebugInputW::Bytes m_aucBuffer;
		u32 m_uFlags;
		int m_iRefusals; // one a side
	} axCases[] = {
		{"console variable cut short", 74, Cut(aucVar, 2), 0, 2},
		{"console variable, name length past the record", 74, D::ConsoleVarRecord(xLong), 0, 2},
		{"console variable, huge name length", 74, D::ConsoleVarRecord(xHuge), 0, 2},
		{"damage volume cut short", 22, Cut(D::DamageVolumeRecord(D::DamageVolume()), 1), uNoClient, 1},
		{"debug message cut short", 47, Cut(ConsoleMediaDebugInputW::Join({aucTrigger, D::DebugMessagePart(xMessage)}), 1), uNoClient, 1},
		{"debug message, text without its end", 47, WithoutItsEnd(aucMessageUntilText, "Texts"), uNoClient, 1},
		{"waypoint cut short", 70, Cut(ConsoleMediaDebugInputW::Join({aucTrigger, D::WaypointPart(D::Waypoint())}), 4), uNoClient, 1},
		// The waypoint ends with its title (4 bytes), lines (8, then 7 x 4), shape, radius and sight word.
		{"waypoint, title without its end", 70,
		 WithoutItsEnd(Cut(ConsoleMediaDebugInputW::Join({aucTrigger, D::WaypointPart(D::Waypoint())}), 52), "WPTitle"), uNoClient, 1},
		{"dialogue cut short", 62, Cut(ConsoleMediaDebugInputW::Join({aucActivatable, M::DialoguePart(xDialogue)}), 2), uNoClient, 1},
		{"dialogue, mapping count past the record", 62, ConsoleMediaDebugInputW::Join({aucActivatable, M::DialoguePart(xTooMany)}), uNoClient, 1},
		{"dialogue, huge mapping count", 62, ConsoleMediaDebugInputW::Join({aucActivatable, M::DialoguePart(xHugeCount)}), uNoClient, 1},
		{"video cut short", 28, Cut(ConsoleMediaDebugInputW::Join({aucTrigger, M::VideoPart(0, "intro")}), 9), uNoClient, 1},
		{"video, name without its end", 28, WithoutItsEnd(ConsoleMediaDebugInputW::Join({aucTrigger, ConsoleMediaDebugInputW::Bytes(8, 0)}), "intro"), uNoClient, 1},
		{"music cut short", 24, Cut(ConsoleMediaDebugInputW::Join({aucActivatable, M::MusicPart(M::Music())}), 1), uNoClient, 1},
		{"meta-music cut short", 31, Cut(ConsoleMediaDebugInputW::Join({aucActivatable, M::MetaMusicPart(1, 0x10)}), 1), uNoClient, 1},
		{"sound controller cut short", 14, Cut(ConsoleMediaDebugInputW::Join({aucActivatable, M::SoundControllerPart(1)}), 1), 0, 2},
	};
	for (const auto& rxCase : axCases)
	{
		// A fresh capture for each case keeps the refusals of earlier rows out of the count; the
		// GUID is the same in every row.
		Test_LogCapture xLog;
		Kelvo_EntityChunkTest_Process(kuConsoleMediaDebugInputGuid, rxCase.m_usClassification, rxCase.m_uFlags, rxCase.m_aucBuffer);
		EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(kuConsoleMediaDebugInputGuid), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(kuConsoleMediaDebugInputGuid), nullptr) << rxCase.m_szCase;
		// A client entity left listed under 999 instead of its own GUID would be caught here.
		EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(999), nullptr) << rxCase.m_szCase;
		char acLine[96];
		// Classification 74 gives 0x004a; the whole line is about 55 characters, well within the
		// buffer.
		std::snprintf(acLine, sizeof(acLine), "Entity chunk of GUID %u, classification 0x%04x refused", kuConsoleMediaDebugInputGuid,
					  u32(rxCase.m_usClassification));
		// Each matching line adds 1, and the exact total matters: a side that stays silent fails
		// the case, and so does one that refuses when it should not have read.
		int iRefusals = 0;
		for (const std::string& rxLine : xLog.Lines())
			iRefusals += rxLine.find(acLine) != std::string::npos;
		EXPECT_EQ(iRefusals, rxCase.m_iRefusals) << rxCase.m_szCase;
	}
	// Looked up after the loop, so it covers all three console-variable rows, which share this
	// name.
	EXPECT_EQ(Kelvo_CommandConsole_VarRepository::Find("Test.Bad"), nullptr) << "a refused twin registers nothing";
	EXPECT_EQ(LiveMessages(), 0);
}
