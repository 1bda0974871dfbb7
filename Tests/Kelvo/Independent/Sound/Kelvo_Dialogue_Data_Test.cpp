// Dialogue data: the readers of line templates, lines and events version by version, with bad input
// refused whole; the choice rule of each playback type; the designer messages; the store's reset
// point, reset and shutdown; and the in-game state chunk saved and restored.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"

namespace
{
typedef Tool_DialogueChunkWriter DialogueChunkWriter;
typedef std::function<void(Tool_ChunkWriter&)> Chunks;
constexpr u32 kuNone = Kelvo_Dialogue_Event::kuNoItem;

std::vector<u8> File(const Chunks& fnChunks)
{
	Tool_ChunkWriter x;
	fnChunks(x);
	x.Terminator();
	return x.Data();
}

u32 H(const char* sz) { return Kelvo_GetHashID(sz); }
Kelvo_Dialogue_Handler& Store_DialogueData() { return Kelvo_Dialogue_Storage::s_xHandler; }
Kelvo_Dialogue_Event* FindEvent(const char* sz) { return Store_DialogueData().FindEvent(H(sz)); }
Kelvo_Dialogue_Line* FindLine(const char* sz) { return Store_DialogueData().FindLine(H(sz)); }

DialogueChunkWriter::Line LineOf(const char* szName, const char16_t* wszText = u"", u32 uTemplate = 0)
{
	DialogueChunkWriter::Line x;
	x.m_xName = szName;
	x.m_xText = wszText;
	x.m_uTemplateHash = uTemplate;
	return x;
}

DialogueChunkWriter::Item L(const char* sz, f32 fDelay = 0.0f, u8 ucWeight = 0) { return {H(sz), 0, fDelay, ucWeight, 0, 0, ""}; }
DialogueChunkWriter::Item E(const char* sz) { return {H(sz), 1, 0.0f, 0, 0, 0, ""}; }

DialogueChunkWriter::Event EventOf(const char* szName, s32 iType, std::vector<DialogueChunkWriter::Item> axItems)
{
	DialogueChunkWriter::Event x;
	x.m_xName = szName;
	x.m_iPlaybackType = iType;
	x.m_axItems = std::move(axItems);
	return x;
}

// Lines "a", "b", "c" with no template.
void ThreeLines(Tool_ChunkWriter& w)
{
	for (const char* sz : {"a", "b", "c"})
		DialogueChunkWriter::WriteLine(w, LineOf(sz));
}

class Kelvo_DialogueDataTest : public ::testing::Test
{
protected:
	Kelvo_DialogueDataTest() { Kelvo_Random::s_xSharedGenerator.Seed(5, 0); }
	bool Load(const Chunks& fnChunks) const { return m_xSound.LoadLevelFile(File(fnChunks)); }
	::testing::AssertionResult Refused(const char* szChunk, const char* szWhy) const
	{
		return m_xSound.Disc().LastLogLineHas(std::string("chunk ") + szChunk + " refused", {szWhy});
	}
	// The items an event chooses in n plays.
	static std::vector<s32> Plays(Kelvo_Dialogue_Event& rxEvent, u32 uCount)
	{
		std::vector<s32> ai;
		for (u32 i = 0; i < uCount; ++i)
			ai.push_back(rxEvent.GetPlayableIndex());
		return ai;
	}

	Test_SoundSystem m_xSound;
};
} // namespace

// Version 0 has no subtitle switch; the discarded words of every version still read right.
TEST_F(Kelvo_DialogueDataTest, TemplatesReadTheirFieldsVersionByVersion)
{
	for (s32 iVersion = 0; iVersion <= 2; ++iVersion)
	{
		DialogueChunkWriter::Template x;
		x.m_xName = "t" + std::to_string(iVersion);
		x.m_xChannel = "effects";
		x.m_fGain = 0.5f, x.m_fInnerRange = 2.0f, x.m_fOuterRange = 9.0f, x.m_fMinGain = 0.1f;
		x.m_bVoiceover = true, x.m_bNoWav = true, x.m_bNoSubtitle = true, x.m_iVersion = iVersion;
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
			DialogueChunkWriter::WriteTemplate(w, x);
			DialogueChunkWriter::WriteLine(w, LineOf(("after" + std::to_string(iVersion)).c_str(), u"", H(x.m_xName.c_str())));
		})) << m_xSound.Disc().LoadLog();
		const Kelvo_Dialogue_Line_Template* pxTemplate = Store_DialogueData().FindLineTemplate(H(x.m_xName.c_str()));
		ASSERT_NE(pxTemplate, nullptr);
		EXPECT_EQ(pxTemplate->m_uMixerHash, H("effects"));
		EXPECT_EQ(pxTemplate->m_fGain, 0.5f);
		EXPECT_EQ(pxTemplate->m_fInnerRange, 2.0f);
		EXPECT_EQ(pxTemplate->m_fOuterRange, 9.0f);
		EXPECT_EQ(pxTemplate->m_fMinGain, 0.1f);
		EXPECT_TRUE(pxTemplate->m_bVoiceover);
		EXPECT_TRUE(pxTemplate->m_bNoWavForPSP);
		EXPECT_EQ(pxTemplate->m_bNoSubtitle, iVersion >= 1);
		EXPECT_EQ(FindLine(("after" + std::to_string(iVersion)).c_str())->m_pxTemplate, pxTemplate);
	}
	// A channel the mixer lacks is looked up once and then forgotten.
	Kelvo_Dialogue_Line_Template* pxTemplate = Store_DialogueData().FindLineTemplate(H("t0"));
	EXPECT_EQ(pxTemplate->GetMixerChannel(), nullptr);
	EXPECT_EQ(pxTemplate->m_uMixerHash, 0u);
}

// The animation comes in version 1 and the length in 2; a template not loaded leaves none; a made line
// has the sample of its name until its chunk gives one.
TEST_F(Kelvo_DialogueDataTest, LinesReadTheirFieldsVersionByVersion)
{
	for (s32 iVersion = 0; iVersion <= 2; ++iVersion)
	{
		DialogueChunkWriter::Line x = LineOf(("l" + std::to_string(iVersion)).c_str(), u"Hi\nthere", 0x999);
		x.m_uCharacter = 0x11, x.m_uSoundHash = 0x22, x.m_uAnimation = 0x33, x.m_fLength = 2.5f, x.m_iVersion = iVersion;
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, x); })) << m_xSound.Disc().LoadLog();
		const Kelvo_Dialogue_Line* pxLine = FindLine(x.m_xName.c_str());
		ASSERT_NE(pxLine, nullptr);
		EXPECT_EQ(pxLine->m_xCharacterID, 0x11u);
		EXPECT_EQ(pxLine->m_uSoundHash, 0x22u);
		EXPECT_EQ(pxLine->m_uAnimation, iVersion >= 1 ? 0x33u : 0u);
		EXPECT_EQ(pxLine->m_fSoundLength, iVersion >= 2 ? 2.5f : 0.0f);
		EXPECT_EQ(pxLine->m_pxTemplate, nullptr);
		ASSERT_NE(pxLine->m_wszText, nullptr);
		EXPECT_EQ(std::u16string(pxLine->m_wszText), u"Hi\nthere");
	}
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, LineOf("silent")); }));
	EXPECT_EQ(FindLine("silent")->m_wszText, nullptr);
	Kelvo_Dialogue_Line* pxMade = new Kelvo_Dialogue_Line("made");
	EXPECT_EQ(pxMade->m_uSoundHash, H("sounds/dialogue/english/made.wav"));
	EXPECT_EQ(FindLine("made"), pxMade);
	delete pxMade;
	EXPECT_EQ(FindLine("made"), nullptr);
}

// Version 0 has no messages and no start, end or final messages; 3 has no final message. Items are
// looked up as lines (type 0) or events (any other type); missing ones drop out and the rest move up.
TEST_F(Kelvo_DialogueDataTest, EventsReadTheirFieldsVersionByVersionAndDropMissingItems)
{
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		ThreeLines(w);
		DialogueChunkWriter::WriteEvent(w, EventOf("sub", 0, {L("a")}));
	}));
	for (s32 iVersion = 0; iVersion <= 4; ++iVersion)
	{
		DialogueChunkWriter::Event x = EventOf(("e" + std::to_string(iVersion)).c_str(), 2, {L("a", 0.5f, 3), L("missing"), {H("sub"), 7, 1.0f, 4, 5, 6, "sub"}, E("a")});
		x.m_fReplayDelay = 4.0f, x.m_ucProbability = 60, x.m_cPriority = -5, x.m_bGlobal = true;
		x.m_axMessages = {{9, "hello", 6, {{77, 12, {}}}}};
		x.m_uInitialMessage = 9, x.m_uFinalMessage = 10, x.m_iVersion = iVersion;
		x.m_axItems[0].m_uStartMessage = 1, x.m_axItems[0].m_uEndMessage = 2;
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteEvent(w, x); })) << iVersion << m_xSound.Disc().LoadLog();
		const Kelvo_Dialogue_Event* pxEvent = FindEvent(x.m_xName.c_str());
		ASSERT_NE(pxEvent, nullptr);
		EXPECT_EQ(pxEvent->m_ePlaybackType, KELVO_DPT_RANDOM);
		EXPECT_EQ(pxEvent->m_fReplayDelayTime, 4.0f);
		EXPECT_EQ(pxEvent->m_ucPlayProbability, 60u);
		EXPECT_EQ(pxEvent->m_cPriority, -5);
		EXPECT_TRUE(pxEvent->m_bGlobalEvent);
		ASSERT_EQ(pxEvent->GetNumItems(), 2u) << "the missing line and the event named like a line drop out";
		EXPECT_EQ(pxEvent->GetPlayable(0), FindLine("a"));
		EXPECT_EQ(pxEvent->GetPlayable(1), FindEvent("sub"));
		EXPECT_EQ(pxEvent->GetPlayable(2), nullptr);
		EXPECT_EQ(pxEvent->m_xDelayList[1], 1.0f);
		EXPECT_EQ(pxEvent->m_xWeightsList[1], 4u);
		EXPECT_EQ(pxEvent->m_xStartMessageList[0], iVersion >= 1 ? 1u : 0u);
		EXPECT_EQ(pxEvent->m_xEndMessageList[0], iVersion >= 2 ? 2u : 0u);
		EXPECT_EQ(pxEvent->m_xStartMessageList[1], iVersion >= 1 ? 5u : 0u);
		EXPECT_EQ(pxEvent->m_xMessageStore.Size(), iVersion >= 1 ? 1u : 0u);
		EXPECT_EQ(pxEvent->m_uInitialMessage, iVersion >= 1 ? 9u : 0u);
		EXPECT_EQ(pxEvent->m_uFinalMessage, iVersion >= 4 ? 10u : 0u);
		if (iVersion >= 1)
		{
			EXPECT_EQ(pxEvent->m_xMessageStore[0]->m_uHashID, 9u);
			ASSERT_EQ(pxEvent->m_xMessageStore[0]->m_xMessageBlock.m_uNumMessages, 1u);
			EXPECT_EQ(pxEvent->m_xMessageStore[0]->m_xMessageBlock.m_pxMessages[0].m_usMsgID, 77u);
		}
		EXPECT_EQ(pxEvent->m_pxPrimeSearch, nullptr);
	}
	// A shuffled event gets its order over the kept items; one without items gets none and chooses -1.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		DialogueChunkWriter::WriteEvent(w, EventOf("shuffled", 3, {L("a"), L("gone"), L("b")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("empty", 3, {L("gone")}));
	}));
	ASSERT_NE(FindEvent("shuffled")->m_pxPrimeSearch, nullptr);
	EXPECT_EQ(FindEvent("shuffled")->m_pxPrimeSearch->GetMaxElements(), 2);
	EXPECT_EQ(FindEvent("empty")->m_pxPrimeSearch, nullptr);
	EXPECT_EQ(FindEvent("empty")->GetPlayableIndex(), -1);
	EXPECT_EQ(FindEvent("empty")->m_uLastPlayedItem, kuNone);
	// A name longer than 127 characters is kept to its first 127.
	const std::string xLong(140, 'n');
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteEvent(w, EventOf(xLong.c_str(), 0, {L("a")})); }));
	EXPECT_NE(FindEvent(xLong.substr(0, 127).c_str()), nullptr);
}

// A duplicate name or a later version is refused and the first record stays as it was; each fault in
// counts and texts refuses the chunk with a line in the load log and builds nothing.
TEST_F(Kelvo_DialogueDataTest, BadChunksAreRefusedWholeWithALogLine)
{
	DialogueChunkWriter::Template xTemplate;
	xTemplate.m_xName = "voice";
	DialogueChunkWriter::Line xLine = LineOf("said", u"First");
	DialogueChunkWriter::Event xEvent = EventOf("ev", 1, {L("said")});
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		DialogueChunkWriter::WriteTemplate(w, xTemplate);
		DialogueChunkWriter::WriteLine(w, xLine);
		DialogueChunkWriter::WriteEvent(w, xEvent);
	}));
	Kelvo_Dialogue_Line_Template* pxTemplate = Store_DialogueData().FindLineTemplate(H("voice"));
	Kelvo_Dialogue_Line* pxLine = FindLine("said");
	Kelvo_Dialogue_Event* pxEvent = FindEvent("ev");
	xTemplate.m_fGain = 0.1f, xLine.m_xText = u"Second", xEvent.m_iPlaybackType = 2;
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteTemplate(w, xTemplate); }));
	EXPECT_TRUE(Refused("DLLT", "loaded already"));
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, xLine); }));
	EXPECT_TRUE(Refused("DLLN", "loaded already"));
	EXPECT_FALSE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteEvent(w, xEvent); }));
	EXPECT_TRUE(Refused("DLEV", "loaded already"));
	EXPECT_EQ(Store_DialogueData().FindLineTemplate(H("voice")), pxTemplate);
	EXPECT_EQ(pxTemplate->m_fGain, 1.0f);
	EXPECT_EQ(FindLine("said"), pxLine);
	EXPECT_EQ(std::u16string(pxLine->m_wszText), u"First");
	EXPECT_EQ(FindEvent("ev"), pxEvent);
	EXPECT_EQ(pxEvent->m_ePlaybackType, KELVO_DPT_ONEBYONE);

	struct Case
	{
		const char* m_szWhat;
		const char* m_szChunk;
		const char* m_szWhy;
		Chunks m_fnWrite;
	};
	// The byte offset of a line's text count: 16 header, 4 name "bad", 3 words, animation, length.
	const u32 kuTextCount = 8 + 16 + 4 + 12 + 4 + 4;
	const auto Patched = [](const Chunks& fn, u32 uAt, u32 uValue) {
		return [fn, uAt, uValue](Tool_ChunkWriter& w) {
			const u32 uStart = w.Position();
			fn(w);
			w.PatchU32(uStart + uAt - 8, uValue);
		};
	};
	const Chunks BadLine = [](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, LineOf("bad", u"ab")); };
	const std::vector<Case> axCases = {
		{"a later template version", "DLLT", "version 3",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Template x;
			 x.m_xName = "bad", x.m_iVersion = 3;
			 DialogueChunkWriter::WriteTemplate(w, x);
		 }},
		{"a later line version", "DLLN", "version 3",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Line x = LineOf("bad");
			 x.m_iVersion = 3;
			 DialogueChunkWriter::WriteLine(w, x);
		 }},
		{"a later event version", "DLEV", "version 5",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Event x = EventOf("bad", 0, {});
			 x.m_iVersion = 5;
			 DialogueChunkWriter::WriteEvent(w, x);
		 }},
		{"a negative text count", "DLLN", "count -1", Patched(BadLine, kuTextCount, 0xFFFFFFFF)},
		{"a text count past the chunk", "DLLN", "count 4", Patched(BadLine, kuTextCount, 4)},
		{"a text without its closing zero", "DLLN", "zero character", Patched(BadLine, kuTextCount, 2)},
		{"an item count past the chunk", "DLEV", "items run past",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Event x = EventOf("bad", 1, {L("said")});
			 x.m_iVersion = 0;
			 const u32 uStart = w.Position();
			 DialogueChunkWriter::WriteEvent(w, x);
			 w.PatchU32(uStart + 16 + 4 + 4 + 4 + 3, 1000);
		 }},
		{"a message count past the chunk", "DLEV", "messages run past",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Event x = EventOf("bad", 1, {L("said")});
			 x.m_axMessages = {{9, "m", 6, {}}};
			 const u32 uStart = w.Position();
			 DialogueChunkWriter::WriteEvent(w, x);
			 w.PatchU32(uStart + 16 + 4 + 4 + 4 + 3, 0x10000000);
		 }},
		{"a message block cut short", "DLEV", "message 0",
		 [](Tool_ChunkWriter& w) {
			 DialogueChunkWriter::Event x = EventOf("bad", 1, {L("said")});
			 x.m_axMessages = {{9, "m", 6, {{77, 12, {}}}}};
			 const u32 uStart = w.Position();
			 DialogueChunkWriter::WriteEvent(w, x);
			 w.PatchU32(uStart + 16 + 4 + 4 + 4 + 3 + 4 + 4 + 4 + 12, 500);
		 }},
		{"a name without its end", "DLLT", "cut short",
		 [](Tool_ChunkWriter& w) { w.Begin("DLLT", 2).Bytes("abcdefgh", 8).End(); }},
	};
	for (const Case& rxCase : axCases)
	{
		EXPECT_FALSE(Load(rxCase.m_fnWrite)) << rxCase.m_szWhat;
		EXPECT_TRUE(Refused(rxCase.m_szChunk, rxCase.m_szWhy)) << rxCase.m_szWhat;
		EXPECT_EQ(FindEvent("bad"), nullptr) << rxCase.m_szWhat;
		EXPECT_EQ(FindLine("bad"), nullptr) << rxCase.m_szWhat;
		EXPECT_EQ(Store_DialogueData().FindLineTemplate(H("bad")), nullptr) << rxCase.m_szWhat;
	}
}

// One-by-one steps round from before the first item; weights choose by share, all zero uniformly;
// a shuffled event never repeats an item; sequential and unknown types start at item 0.
TEST_F(Kelvo_DialogueDataTest, EventsChooseTheirNextItemByTheirPlaybackType)
{
	const auto Weighted = [](const char* szName, std::vector<u8> aucWeights) {
		DialogueChunkWriter::Event x = EventOf(szName, 2, {});
		const char* aszLines[] = {"a", "b", "c"};
		for (u32 i = 0; i < aucWeights.size(); ++i)
			x.m_axItems.push_back(L(aszLines[i], 0.0f, aucWeights[i]));
		return x;
	};
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		ThreeLines(w);
		DialogueChunkWriter::WriteEvent(w, EventOf("onebyone", 1, {L("a"), L("b"), L("c")}));
		DialogueChunkWriter::WriteEvent(w, Weighted("zeros", {0, 0, 0}));
		DialogueChunkWriter::WriteEvent(w, Weighted("third", {0, 0, 5}));
		DialogueChunkWriter::WriteEvent(w, EventOf("single", 3, {L("a")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("pair", 3, {L("a"), L("b")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("trio", 3, {L("a"), L("b"), L("c")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("sequential", 0, {L("a"), L("b"), L("c")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("strange", 9, {L("a"), L("b")}));
	}));
	EXPECT_EQ(Plays(*FindEvent("onebyone"), 4), (std::vector<s32>{0, 1, 2, 0}));
	EXPECT_EQ(FindEvent("onebyone")->m_uLastPlayedItem, 0u);
	const std::vector<s32> aiZeros = Plays(*FindEvent("zeros"), 60);
	EXPECT_EQ(std::set<s32>(aiZeros.begin(), aiZeros.end()), (std::set<s32>{0, 1, 2}));
	EXPECT_EQ(Plays(*FindEvent("third"), 10), std::vector<s32>(10, 2));
	EXPECT_EQ(Plays(*FindEvent("single"), 5), std::vector<s32>(5, 0));
	for (const char* sz : {"pair", "trio"})
	{
		const std::vector<s32> ai = Plays(*FindEvent(sz), 40);
		for (u32 i = 1; i < ai.size(); ++i)
			EXPECT_NE(ai[i], ai[i - 1]) << sz << " play " << i;
		EXPECT_EQ(std::set<s32>(ai.begin(), ai.end()).size(), sz[0] == 'p' ? 2u : 3u) << sz;
	}
	EXPECT_EQ(Plays(*FindEvent("sequential"), 2), (std::vector<s32>{0, 0}));
	EXPECT_EQ(Plays(*FindEvent("strange"), 2), (std::vector<s32>{0, 0}));
}

// The reset point makes everything loaded so far permanent; a level reset deletes the rest (events
// first, so no event is left pointing at a deleted line) and keeps the one-by-one progress of the
// permanent events; deleting the current subtitle line clears the subtitle.
TEST_F(Kelvo_DialogueDataTest, LevelResetKeepsTheRecordsFromBeforeTheResetPoint)
{
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		ThreeLines(w);
		DialogueChunkWriter::WriteEvent(w, EventOf("kept", 1, {L("a"), L("b")}));
	}));
	Store_DialogueData().SetResetPoint();
	FindEvent("kept")->GetPlayableIndex();
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		DialogueChunkWriter::Template x;
		x.m_xName = "level_voice";
		DialogueChunkWriter::WriteTemplate(w, x);
		DialogueChunkWriter::WriteLine(w, LineOf("level_line", u"Level", H("level_voice")));
		DialogueChunkWriter::WriteEvent(w, EventOf("level_event", 1, {L("level_line"), L("a")}));
	}));
	Kelvo_Dialogue_System::SetCurrentDialogueLine(FindLine("level_line"), 999, 1.0f);
	Kelvo_Dialogue_Storage::Reset();
	EXPECT_EQ(FindEvent("level_event"), nullptr);
	EXPECT_EQ(FindLine("level_line"), nullptr);
	EXPECT_EQ(Store_DialogueData().FindLineTemplate(H("level_voice")), nullptr);
	EXPECT_EQ(Kelvo_Dialogue_System::GetCurrentDialogueLine(), nullptr);
	ASSERT_NE(FindEvent("kept"), nullptr);
	EXPECT_EQ(FindEvent("kept")->m_uLastPlayedItem, 0u);
	for (const char* sz : {"a", "b", "c"})
		EXPECT_NE(FindLine(sz), nullptr) << sz;
	// Made again after the reset, the level's records load as new.
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) { DialogueChunkWriter::WriteLine(w, LineOf("level_line")); }));
	EXPECT_NE(FindLine("level_line"), nullptr);
}

// Only one-by-one events are saved, in the tree's order; none writes no chunk. Restoring resets every
// event first (the loader's step), sets the saved items and ignores unknown events; a bad count or a
// later version changes nothing; an empty body, as older saves have, reads as no entries.
TEST_F(Kelvo_DialogueDataTest, InGameStateCarriesOneByOneProgressThroughASave)
{
	Kelvo_StaticSaveBlock xNone(256);
	xNone.Clear(false);
	Kelvo_Chunk_Dialogue_InGame::Create(&xNone);
	EXPECT_EQ(xNone.GetSpaceUsed(), 0u) << "no one-by-one event, no chunk";
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& w) {
		ThreeLines(w);
		DialogueChunkWriter::WriteEvent(w, EventOf("first", 1, {L("a"), L("b"), L("c")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("second", 1, {L("a"), L("b")}));
		DialogueChunkWriter::WriteEvent(w, EventOf("random", 2, {L("a"), L("b")}));
	}));
	Kelvo_Dialogue_Event& rxFirst = *FindEvent("first");
	EXPECT_EQ(Plays(rxFirst, 2), (std::vector<s32>{0, 1}));
	FindEvent("random")->GetPlayableIndex();

	Kelvo_StaticSaveBlock xBlock(256);
	xBlock.Clear(false);
	Kelvo_Chunk_Dialogue_InGame::Create(&xBlock);
	const std::vector<u8> aucSaved(xBlock.GetStart(), xBlock.GetStart() + xBlock.GetSpaceUsed());
	const u32 uStart = 0;
	ASSERT_EQ(aucSaved.size(), uStart + 16 + 4 + 2 * 8);
	// The entries follow the event tree's walk: lower subtree, higher subtree, node.
	std::vector<u32> auOrder;
	Store_DialogueData().m_xEventTree.Traverse([&auOrder](u32 uHash, Kelvo_Dialogue_Event** ppx) {
		if ((*ppx)->m_ePlaybackType == KELVO_DPT_ONEBYONE)
			auOrder.push_back(uHash);
	});
	Kelvo_BE_Cursor xSaved(aucSaved.data() + uStart + 16, aucSaved.size() - uStart - 16);
	EXPECT_EQ(xSaved.ReadU32(), 2u);
	for (u32 uHash : auOrder)
	{
		EXPECT_EQ(xSaved.ReadU32(), uHash);
		EXPECT_EQ(xSaved.ReadU32(), uHash == H("first") ? 1u : kuNone);
	}

	const auto Apply = [](const std::vector<u8>& aucChunk) {
		Kelvo_Chunk_Dialogue_InGame xChunk;
		std::memcpy(static_cast<void*>(&xChunk), aucChunk.data(), sizeof(xChunk));
		Kelvo_BE_Cursor xBody(aucChunk.data() + sizeof(xChunk), aucChunk.size() - sizeof(xChunk));
		Store_DialogueData().ResetInGameState();
		return xChunk.Process(xBody);
	};
	rxFirst.GetPlayableIndex();
	ASSERT_TRUE(Apply(std::vector<u8>(aucSaved.begin() + uStart, aucSaved.end())));
	EXPECT_EQ(rxFirst.GetPlayableIndex(), 2) << "saved behind the second play, restored, the third item is next";
	EXPECT_EQ(FindEvent("random")->m_uLastPlayedItem, kuNone);

	Tool_ChunkWriter xUnknown;
	DialogueChunkWriter::WriteInGame(xUnknown, {{0x1234, 7}, {H("second"), 1}});
	ASSERT_TRUE(Apply(xUnknown.Body()));
	EXPECT_EQ(FindEvent("second")->m_uLastPlayedItem, 1u);
	EXPECT_EQ(rxFirst.m_uLastPlayedItem, kuNone);
	Tool_ChunkWriter xEmpty;
	xEmpty.Begin("DLIG").End();
	EXPECT_TRUE(Apply(xEmpty.Body()));

	Tool_ChunkWriter xPast;
	DialogueChunkWriter::WriteInGame(xPast, {{H("second"), 0}});
	std::vector<u8> aucPast = xPast.Body();
	aucPast[16 + 3] = 2;
	EXPECT_FALSE(Apply(aucPast));
	EXPECT_EQ(FindEvent("second")->m_uLastPlayedItem, kuNone);
	Tool_ChunkWriter xLater;
	xLater.Begin("DLIG", 1).U32(1).U32(H("second")).U32(0).End();
	EXPECT_FALSE(Apply(xLater.Body()));
	EXPECT_EQ(FindEvent("second")->m_uLastPlayedItem, kuNone);
}
