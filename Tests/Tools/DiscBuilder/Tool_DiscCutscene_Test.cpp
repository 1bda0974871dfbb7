// The disc builder's cutscene kinds: a cutscene with its actors, tracks, attachments and events written
// as the cutscene fixture writer writes them (names resolved to list indices and hashes), a cutscene
// controller and a text page as their writers write them, and bad fields refused naming the field.
#include <gtest/gtest.h>

#include <filesystem>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_Paths.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

namespace
{
// Checks that the disc builder turns JSON chunk descriptions into the same bytes that the chunk
// writers produce when called directly. The fixture writes a one-file manifest and its source into
// scratch directories, runs the builder and reads the built file back. The positive tests assemble
// the expected stream by hand, in source order and closed by the terminator, and compare it whole.
// The refusal test reuses the cutscene source, breaks one field at a time and looks at the error
// text and the disc directory.
typedef Tool_CutsceneChunkWriter CutsceneChunkWriter;
typedef CutsceneChunkWriter::Field F;

// Both directories take the current test's name, so tests do not see each other's sources or
// output.
class Tool_DiscCutsceneTest : public ::testing::Test
{
protected:
	Tool_DiscCutsceneTest()
		: m_xSources(Test_ScratchDir(Test_CurrentTestName() + "-sources")), m_xDisc(Test_ScratchDir(Test_CurrentTestName() + "-disc"))
	{
	}
	// Wraps the given chunk objects in a "chunks" array, so several can be passed separated by
	// commas. The manifest maps A.json to Out/a.bin, the file Output() reads.
	bool Build(const std::string& xChunks)
	{
		const std::string xManifest = R"({"files": [{"path": "Out/a.bin", "chunk file": "A.json"}]})";
		const std::string xSource = R"({"chunks": [)" + xChunks + "]}";
		Tool_WriteFile(m_xSources + "/disc.json", std::vector<u8>(xManifest.begin(), xManifest.end()));
		Tool_WriteFile(m_xSources + "/A.json", std::vector<u8>(xSource.begin(), xSource.end()));
		// The refusal test calls this repeatedly on one fixture, so an earlier message must not
		// satisfy a later check.
		m_xError.clear();
		return Tool_DiscBuilder::Build(m_xSources, m_xDisc, m_xError);
	}
	std::vector<u8> Output() const
	{
		const std::string x = Test_ReadFile(m_xDisc + "/Out/a.bin");
		return std::vector<u8>(x.begin(), x.end());
	}
	std::string m_xSources, m_xDisc, m_xError;
};

// Shared by the full comparison and the refusal cases. The latter replace the first match of a
// snippet, so adding a similar field earlier in this text can move the fault to another path.
const std::string s_xScene = R"({"kind": "cutscene", "name": "Intro", "flags": ["bars", "skippable", "end at last track point"],
	"position": [1, 2, 3], "end block": 6, "skins": ["demo_walker"], "animations": ["demo_walker_idle", "demo_walker_wave"],
	"actors": [
		{"type": "camera", "name": "cam", "target": "aim", "field of view": 60, "handheld": {"pitch": 0.3},
		 "tracks": [{"points": [[0, -1, 0], [4, -1, 0]], "times": [0, 3], "flags": ["constant speed", "follow pitch"], "holds": [0.5]}]},
		{"type": "camera target", "name": "aim", "guid": 1000},
		{"type": "hierarchy", "name": "walker", "skin": "demo_walker", "animation": "demo_walker_idle", "animation flags": 1,
		 "attachments": [{"kind": "shape", "marker": "hand", "name": "box", "id": 4, "shape": "demo_crate"},
						 {"kind": "particle effect", "marker": "head", "effect": "demo_spark", "active at start": false}]},
		{"type": "shape", "name": "crate", "shape": "demo_crate", "shape flags": 0}],
	"events": [
		{"kind": "animation change", "at": 2, "target": "walker", "animation": "demo_walker_wave", "tween": 0.25},
		{"kind": "subtitle", "at": 0.5, "text": "intro_1", "duration": 2},
		{"kind": "message", "at": 2.5, "block": 5},
		{"kind": "change camera", "at": 3, "target": "cam", "enable id": 2},
		{"kind": "field of view", "at": 4, "target": "cam", "duration": 1.5, "to": 50},
		{"kind": "attachment control", "at": 1, "target": "walker", "entries": [{"id": 4, "type": 1}]}]})";

TEST_F(Tool_DiscCutsceneTest, ACutsceneAsTheFixtureWriterWritesItWithItsNamesResolved)
{
	ASSERT_TRUE(Build(s_xScene)) << m_xError;
	Tool_ChunkWriter xExpected;
	CutsceneChunkWriter::Cutscene xScene;
	xScene.m_xName = std::string("Intro");
	// The three named flags are combined into one word, 0x205.
	xScene.m_iFlags = 0x4 | 0x200 | 0x1;
	xScene.m_afPosition[0] = 1;
	xScene.m_afPosition[1] = 2;
	xScene.m_afPosition[2] = 3;
	xScene.m_uEndMessageBlock = 6;
	// Both counts are written ahead of the records, so they must equal the WriteActor and Event
	// calls below: four and six.
	xScene.m_iNumberOfActors = 4;
	xScene.m_iNumberOfEvents = 6;
	// Each pair is a list index and a name. Later records refer to these by index, so the walker's
	// skin and idle animation both become 0.
	xScene.m_axLists[0].m_axPairs = {{0, "demo_walker"}};
	xScene.m_axLists[2].m_axPairs = {{0, "demo_walker_idle"}, {1, "demo_walker_wave"}};
	CutsceneChunkWriter::WriteCutscene(xExpected, xScene);
	CutsceneChunkWriter::Actor xCamera;
	xCamera.m_iType = 0;
	xCamera.m_xName = std::string("cam");
	xCamera.m_iNumberOfTracks = 1;
	xCamera.m_xTarget = std::string("aim");
	// The source gives degrees and the actor record holds radians: 60 becomes about 1.047.
	xCamera.m_fFOV = 60.0f * 0.017453292f;
	xCamera.m_uHandheld = 1;
	xCamera.m_afHandheld[1] = 0.3f;
	CutsceneChunkWriter::WriteActor(xExpected, xCamera);
	CutsceneChunkWriter::Track xTrack;
	// The source gives this track no name, so the builder has to supply "track".
	xTrack.m_xName = std::string("track");
	xTrack.m_axPoints = {{0, -1, 0}, {4, -1, 0}};
	xTrack.m_afTimes = {0, 3};
	xTrack.m_aiPointFlags = {};
	xTrack.m_afDurations = {0.5f};
	xTrack.m_uTrackFlags = 0x40 | 0x8;
	CutsceneChunkWriter::WriteTrack(xExpected, xTrack);
	// The type is left at the writer's default, which therefore has to match "camera target" in
	// the source.
	CutsceneChunkWriter::Actor xAim;
	xAim.m_xName = std::string("aim");
	xAim.m_uGuid = 1000;
	CutsceneChunkWriter::WriteActor(xExpected, xAim);
	CutsceneChunkWriter::Actor xWalker;
	xWalker.m_iType = 2;
	xWalker.m_xName = std::string("walker");
	xWalker.m_iSkin = 0;
	xWalker.m_iAnimation = 0;
	xWalker.m_iAnimationFlags = 1;
	// The two attachments must follow directly after this actor, before the next one, just as the
	// camera's track follows the camera.
	xWalker.m_iAttachments = 2;
	CutsceneChunkWriter::WriteActor(xExpected, xWalker);
	CutsceneChunkWriter::Attachment xBox;
	xBox.m_iType = 1;
	xBox.m_xMarker = std::string("hand");
	xBox.m_xName = std::string("box");
	xBox.m_uID = 4;
	xBox.m_uWord = Kelvo_GetHashID("demo_crate");
	CutsceneChunkWriter::WriteAttachment(xExpected, xBox);
	CutsceneChunkWriter::Attachment xSpark;
	xSpark.m_iType = 5;
	xSpark.m_xMarker = std::string("head");
	xSpark.m_uFlags = 0;
	xSpark.m_uWord = Kelvo_GetHashID("demo_spark");
	CutsceneChunkWriter::WriteAttachment(xExpected, xSpark);
	CutsceneChunkWriter::Actor xCrate;
	xCrate.m_iType = 3;
	xCrate.m_xName = std::string("crate");
	xCrate.m_uShape = Kelvo_GetHashID("demo_crate");
	xCrate.m_uShapeFlags = 0;
	CutsceneChunkWriter::WriteActor(xExpected, xCrate);
	// Appends to the expected stream at once, so call order is byte order. The source times run 2,
	// 0.5, 2.5, 3, 4, 1, which means the builder must keep source order and not sort by time.
	const auto Event = [&](s32 iType, f32 fAt, const char* szTarget, std::vector<F> axPayload, s32 iEnable = 0) {
		CutsceneChunkWriter::Event x;
		x.m_iType = iType;
		x.m_fTriggerTime = fAt;
		x.m_xTarget = std::string(szTarget);
		x.m_iEnableID = iEnable;
		x.m_axPayload = std::move(axPayload);
		CutsceneChunkWriter::WriteEvent(xExpected, x);
	};
	// The animation name is resolved to its place in the animation list, where demo_walker_wave is
	// 1.
	Event(0, 2.0f, "walker", CutsceneChunkWriter::AnimationChange(11, 1, 0.25f, 1, 0.0f, 0.0f));
	Event(15, 0.5f, "", {F::U32(Kelvo_GetHashID("intro_1")), F::F32(2.0f)});
	// The block is a 16-bit field, which is why the refusal test can use 70000, above the limit of
	// 65535.
	Event(4, 2.5f, "", {F::U16(5), F::U16(0)});
	Event(17, 3.0f, "cam", {}, 2);
	// Unlike the camera actor's field of view, the 50 here goes out unconverted.
	Event(2, 4.0f, "cam", {F::F32(1.5f), F::F32(50.0f)});
	// The entry count comes first, then the id and type of the entry. Id 4 is the one given to the
	// box attachment.
	Event(19, 1.0f, "walker", {F::U32(1), F::U32(4), F::U32(1)});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

TEST_F(Tool_DiscCutsceneTest, AControllerAndATextPageAsTheirWritersWriteThem)
{
	ASSERT_TRUE(Build(R"({"kind": "cutscene controller", "guid": 3110, "cutscene": "Intro"},
		{"kind": "cutscene controller", "guid": 3111, "cutscene": "Other", "auto start": true},
		{"kind": "text page", "page": "cutscene", "strings": [{"name": "intro_1", "text": "Hello"}, {"name": "intro_2", "text": "Bye"}]})"))
		<< m_xError;
	Tool_ChunkWriter xExpected;
	Tool_CutsceneEntityWriter::Controller xIntro;
	xIntro.m_szName = "Intro";
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3110, 3, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_CutsceneEntityWriter::ControllerRecord(xIntro));
	Tool_CutsceneEntityWriter::Controller xOther;
	xOther.m_szName = "Other";
	// "auto start" is expected as the top bit of the state flags; the first controller omits it
	// and keeps the default.
	xOther.m_uStateFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3111, 3, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_CutsceneEntityWriter::ControllerRecord(xOther));
	// Each string is keyed by the hash of its name and its text is given as UTF-16.
	Tool_TextChunkWriter::WriteHashedText(xExpected, 1, 0x25C2AF8Au,
										  {{Kelvo_GetHashID("intro_1"), u"Hello"}, {Kelvo_GetHashID("intro_2"), u"Bye"}});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

TEST_F(Tool_DiscCutsceneTest, BadFieldsAreRefusedNamingTheField)
{
	// Each case holds a snippet of the scene, its replacement and part of the expected message.
	// Indices in the paths count from zero, so the crate is actors[3]. With times [3, 0] the fault
	// lands on times[1], the first value lower than its predecessor; with [0] the count no longer
	// matches the two points.
	const struct
	{
		const char* m_szFrom;
		const char* m_szTo;
		const char* m_szFault;
	} axCases[] = {
		{R"("skin": "demo_walker")", R"("skin": "nobody")", "chunks[0].actors[2].skin: \"nobody\" is not in the cutscene's list"},
		{R"("animation": "demo_walker_wave")", R"("animation": "dance")", "chunks[0].events[0].animation: \"dance\" is not in"},
		{R"("target": "walker", "animation")", R"("target": "runner", "animation")", "chunks[0].events[0].target: no actor"},
		{R"("flags": ["bars")", R"("flags": ["stripes")", "chunks[0].flags[0]: unknown flag \"stripes\""},
		{R"("type": "shape")", R"("type": "ghost")", "chunks[0].actors[3].type: unknown kind \"ghost\""},
		{R"("kind": "message")", R"("kind": "shout")", "chunks[0].events[2].kind: unknown event kind \"shout\""},
		{R"("times": [0, 3])", R"("times": [3, 0])", "chunks[0].actors[0].tracks[0].times[1]: expected times that do not go back"},
		{R"("times": [0, 3])", R"("times": [0])", "chunks[0].actors[0].tracks[0].times: expected 2 elements"},
		{R"("block": 5)", R"("block": 70000)", "chunks[0].events[2].block"},
		{R"("name": "cam")", R"("name": "cam era")", "chunks[0].actors[0].name: expected a plain name"},
	};
	for (const auto& rxCase : axCases)
	{
		std::string xBad = s_xScene;
		// Stops if the scene text has drifted from the case; otherwise replace() would throw on a
		// position of npos.
		ASSERT_NE(xBad.find(rxCase.m_szFrom), std::string::npos) << rxCase.m_szFrom;
		xBad.replace(xBad.find(rxCase.m_szFrom), std::string(rxCase.m_szFrom).size(), rxCase.m_szTo);
		EXPECT_FALSE(Build(xBad)) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		// A refused build must leave nothing behind. The cases share one disc directory, so
		// leftovers from one would also fail those after it.
		EXPECT_TRUE(std::filesystem::is_empty(m_xDisc));
	}
}
} // namespace
