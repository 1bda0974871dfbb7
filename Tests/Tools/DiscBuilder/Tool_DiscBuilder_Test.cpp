// The demo-disc builder: a small source of each kind pinned to bytes checked by hand against the
// layouts, and bad sources refused with the source file and field named and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <cstdlib>
#include <sys/wait.h>

#include "Tests/Support/Test_RunProgram.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_AttractorChunkWriter.h"
#include "Tools/Lib/Tool_BeamWriter.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_GuardZoneWriter.h"
#include "Tools/Lib/Tool_NameForHash.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_CameraVolumeWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CoronaChunkWriter.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_FragmentChunkWriter.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_LightWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
namespace fs_DiscBuilder = std::filesystem;

// A scratch source folder and disc folder for one test.
class Tool_DiscBuilderTest : public ::testing::Test
{
protected:
	// Both folders take their names from the running test, with different suffixes, so sources and
	// output stay apart. DiscIsEmpty needs the disc folder to exist and to start out empty,
	// because std::filesystem::is_empty throws on a path that is not there; the refusal tests
	// count on that before any build has succeeded.
	Tool_DiscBuilderTest()
		: m_xSources(Test_ScratchDir(Test_CurrentTestName() + "-sources")),
		  m_xDisc(Test_ScratchDir(Test_CurrentTestName() + "-disc"))
	{
	}

	// Writes one source below the source folder. The name may hold a subfolder, as
	// "Scripts/run.txt" does, and writing the same name again replaces the text. The tests that
	// try several sources in a loop depend on that: they rewrite A.json between builds while the
	// other sources stay as they were.
	void Source(const std::string& xName, const std::string& xText) const
	{
		// The text is copied character by character, with no terminator and no newline added, so a
		// source holds exactly what the literal shows. The test that copies a text file onto the
		// disc compares both ends byte for byte.
		Tool_WriteFile(m_xSources + "/" + xName, std::vector<u8>(xText.begin(), xText.end()));
	}
	// A manifest of one file, made from the source "A.json" as the kind given.
	void OneFile(const std::string& xKind, const std::string& xSource) const
	{
		// The raw literal is closed and reopened around the kind, so "image" gives {"files":
		// [{"path": "Out/a.bin", "image": "A.json"}]}. The kind is pasted in unescaped and has to
		// be a key the manifest knows. The path here is also Output's default argument, so a
		// change to one needs the same change to the other.
		Source("disc.json", R"({"files": [{"path": "Out/a.bin", ")" + xKind + R"(": "A.json"}]})");
		Source("A.json", xSource);
	}
	// Runs the builder inside the test's own process over the two scratch folders. The result says
	// whether the build succeeded, and after a refusal m_xError holds the message. A test may call
	// it again and again, rewriting a source in between.
	bool Build()
	{
		// A message left over from an earlier build in the same test could otherwise satisfy the
		// search made after a later refusal, and so hide that the later message was wrong or
		// missing.
		m_xError.clear();
		return Tool_DiscBuilder::Build(m_xSources, m_xDisc, m_xError);
	}
	// Reads a disc file back as unsigned bytes: std::string holds char, which may be signed, and
	// the conversion to u8 makes 0xFF compare as 255. It returns whatever stands at the path, so
	// the tests assert a successful Build first; without that the comparison would say nothing
	// about the source just written.
	std::vector<u8> Output(const std::string& xName = "Out/a.bin") const
	{
		const std::string x = Test_ReadFile(m_xDisc + "/" + xName);
		return std::vector<u8>(x.begin(), x.end());
	}
	// is_empty counts folders as well as files, so even an "Out" folder made before the refusal
	// would fail the check. It can hold only while nothing has been built into the disc folder, so
	// a test that uses it and also builds a good source does the good build last, or empties the
	// folder in between.
	bool DiscIsEmpty() const { return fs_DiscBuilder::is_empty(m_xDisc); }

	std::string m_xSources, m_xDisc, m_xError;
};

// Takes ints so that character literals, values above 127 and named constants can stand in one
// braced list without narrowing errors. Each is cut to its low eight bits on the way into the
// vector, so a value such as 256 would silently become 0.
std::vector<u8> Bytes(std::initializer_list<int> aiBytes) { return std::vector<u8>(aiBytes.begin(), aiBytes.end()); }

// Pins the frame that the other chunk tests rely on: eight bytes of file header, then chunks of a
// 16-byte header (tag, size, version, flags) and a body, then 16 zero bytes. The size counts the
// header, so "stat" is 16 + 4 + 4 = 24 and "ignr" is 16 + 3 = 19; the next chunk follows the odd
// size directly, with no padding.
TEST_F(Tool_DiscBuilderTest, GameStatsAndIgnoredChunksByTheirLayouts)
{
	OneFile("chunk file", R"({"chunks": [
		{"kind": "stat", "level timer": 1.5, "deaths": 3},
		{"kind": "ignr", "version": 2, "flags": 1, "body": [7, 8, 9]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	// Tags lie in the file with their letters reversed, "stat" as "tats", while numbers are
	// big-endian: 1.5f is 0x3FC00000 and comes out as 3F C0 00 00. The same reversal explains the
	// tags that later tests search for.
	EXPECT_EQ(Output(), Bytes({
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// "stat": size 24, version 1, flags 0, the timer 1.5, 3 deaths
		't', 'a', 't', 's', 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0, 0, 0, 3,
		// "ignr": size 19, version 2, flags 1, the body
		'r', 'n', 'g', 'i', 0, 0, 0, 19, 0, 0, 0, 2, 0, 0, 0, 1, 7, 8, 9,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // the terminator
}

// A turned version-3 position with its index and team, and a version-1 position (entry 0, unturned by
// default), which writes neither.
TEST_F(Tool_DiscBuilderTest, StartPositionsByTheLayout)
{
	// The first entry names no version and still comes out as version 3, which is therefore the
	// builder's default. Index and team belong to that version: the table of bad sources has the
	// builder refuse a default-version entry without a team, and a version-1 entry that gives an
	// index.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "start position", "position": [1.5, -1, 2], "orientation": [0, 0, 1, 0, 1, 0, -1, 0, 0],
		 "index": 7, "team": -2},
		{"kind": "start position", "version": 1, "position": [0, -2, 0]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	const int P = 0x3F, M = 0xBF, H = 0x80; // the high bytes of 1.0 (P H) and -1.0 (M H)
	// A negative team is written as a 32-bit two's complement word, so -2 becomes FF FF FF FE. The
	// orientation's nine numbers are written in the order of the source, followed by the position,
	// and this makes the first 64 bytes alike in form for both versions.
	EXPECT_EQ(Output(), Bytes({
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// version 3: size 16 + 48 + 8, the matrix row by row, the position, index 7, team -2
		'S', 'P', 'T', 'S', 0, 0, 0, 72, 0, 0, 0, 3, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, P, H, 0, 0,
		0, 0, 0, 0, P, H, 0, 0, 0, 0, 0, 0,
		M, H, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		0x3F, 0xC0, 0, 0, M, H, 0, 0, 0x40, 0, 0, 0,
		0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFE,
		// version 1: the 64-byte header alone, the identity and (0, -2, 0)
		'S', 'P', 'T', 'S', 0, 0, 0, 64, 0, 0, 0, 1, 0, 0, 0, 0,
		P, H, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, P, H, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, P, H, 0, 0,
		0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // the terminator
}

// A shape and the lights come out as their writers write them.
TEST_F(Tool_DiscBuilderTest, ShapesAndLightsAsTheirWritersWriteThem)
{
	// One "shape" entry becomes three writer calls and one "lights" entry a single call. Since the
	// comparison covers the whole file, the expected chunks have to be written in the order of the
	// source and, within the shape, in the order the builder uses.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "shape", "name": "crate", "min": [-1, -2, -1], "max": [1, 0, 1], "material": 0, "flags": 1},
		{"kind": "lights", "entity ambient": [0.5, 0.5, 0.5],
		 "lights": [{"position": [1, 2, 3], "colour": [1, 0, 0], "range": 4}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_ShapeChunkWriter S;
	const u32 uHash = Kelvo_GetHashID("crate");
	// The box constructor takes its bounds axis by axis, minimum before maximum, whereas the
	// source gives two corners. Min [-1, -2, -1] and max [1, 0, 1] therefore turn into (-1, 1, -2,
	// 0, -1, 1). The other tests that build boxes reorder their numbers in the same way.
	const Kelvo_Bounding_Box xBox(-1, 1, -2, 0, -1, 1);
	Tool_ChunkWriter xExpected;
	// The three chunks belong to one shape through its name: the first two calls carry the hash of
	// "crate", and the mesh is written under the name with the same hash inside it. Leaving one
	// out or swapping two would change the bytes after that point.
	S::WriteShape(xExpected, S::Shape{uHash, Tool_ModuleListChunkWriter::BoxMesh(xBox)});
	S::WriteShapeData(xExpected, uHash, 1, &xBox);
	S::WriteMesh(xExpected, "crate", S::BoxMesh(uHash, 0, xBox));
	Tool_LightingChunkWriter::Lights xLights;
	xLights.m_afEntityAmbient[0] = xLights.m_afEntityAmbient[1] = xLights.m_afEntityAmbient[2] = 0.5f;
	Tool_LightingChunkWriter::Light xLight;
	xLight.m_xPosition = Kelvo_Vector_3(1, 2, 3);
	// Only green and blue are set, because the source's red of 1 is what the writer's Light
	// already starts with. Expected values here and in the tests below are often written this way,
	// as differences from the writer's own defaults.
	xLight.m_afColour[1] = xLight.m_afColour[2] = 0.0f;
	xLight.m_fRange = 4.0f;
	// The source gives this light no flags, so this is the value the builder fills in itself.
	xLight.m_uFlags = 0x30000000;
	xLights.m_axLights = {xLight};
	Tool_LightingChunkWriter::WriteLights(xExpected, xLights);
	// Terminator appends the closing zeros to the expected file and Data yields it with its
	// header, so the two files are compared from first byte to last. A test that looks for one
	// chunk inside a larger file uses Body instead, since the header and terminator do not
	// surround the chunk there.
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A chunk file takes chunks from another source by name and by hash: those alone, in that source's
// order, as the builder writes them there (the same bytes as a file listing them itself); a name or a
// hash that the source lacks is refused naming it.
TEST_F(Tool_DiscBuilderTest, ChunksFromAnotherSourceAreWrittenAsThere)
{
	const std::string xCrate = R"({"kind": "shape", "name": "crate", "min": [-1, -2, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	const std::string xPost = R"({"kind": "shape", "name": "post", "min": [-1, -3, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	const std::string xHashed = R"({"kind": "effect template", "hash": 1234, "lifetime": 2})";
	const std::string xDrum = R"({"kind": "shape", "name": "drum", "min": [-1, -1, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	Source("disc.json", R"({"files": [{"path": "Out/a.bin", "chunk file": "A.json"}, {"path": "Out/b.bin", "chunk file": "B.json"},
							{"path": "Out/c.bin", "chunk file": "C.json"}]})");
	// B.json lists crate, post, 1234 and drum. A.json asks for drum, crate and the hash 1234 and
	// then gives a post of its own, so the expected order is crate, 1234, drum, post: the
	// request's order has no effect, and B's own post is left out because it was not asked for.
	Source("B.json", R"({"chunks": [)" + xCrate + ", " + xPost + ", " + xHashed + ", " + xDrum + "]}");
	Source("A.json", R"({"chunks": [{"kind": "chunks from", "file": "B.json", "names": ["drum", "crate"], "hashes": [1234]},
									)" + xPost + "]}");
	// C.json writes the expected result out in full, with no borrowing. Comparing two outputs of
	// the same builder keeps the test free of the chunks' layouts, which other tests pin.
	Source("C.json", R"({"chunks": [)" + xCrate + ", " + xHashed + ", " + xDrum + ", " + xPost + "]}");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output("Out/a.bin"), Output("Out/c.bin"));

	// In both cases the request also holds an entry that does exist, crate or 1234, so finding a
	// part of what was asked must not be enough. The message names B.json, the source that lacks
	// the entry, and not A.json, which asked for it.
	const std::pair<const char*, const char*> axMissing[] = {
		{R"("names": ["crate", "barrel"])", "B.json: no entry named \"barrel\""},
		{R"("hashes": [1234, 99])", "B.json: no entry with the hash 99"}};
	// Only A.json is rewritten. B.json and C.json stay valid, so the refusal can come from nothing
	// but the borrowed name or hash.
	for (const auto& [szPick, szError] : axMissing)
	{
		Source("A.json", std::string(R"({"chunks": [{"kind": "chunks from", "file": "B.json", )") + szPick + "}]}");
		EXPECT_FALSE(Build()) << szPick;
		EXPECT_NE(m_xError.find(szError), std::string::npos) << m_xError;
	}
}

// A level made by the fixture writers borrows named entries of a source: only those, in the source's
// order, as the builder writes them; a name the source lacks is refused naming it.
TEST_F(Tool_DiscBuilderTest, NamedEntriesOfASourceAreWrittenAsTheBuilderWritesThem)
{
	const std::string xCrate = R"({"kind": "shape", "name": "crate", "min": [-1, -2, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	const std::string xPost = R"({"kind": "shape", "name": "post", "min": [-1, -3, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	const std::string xDrum = R"({"kind": "shape", "name": "drum", "min": [-1, -1, -1], "max": [1, 0, 1], "material": 0, "flags": 1})";
	// The source holds crate, drum, post and the call asks for post and crate. The result should
	// be crate, then post: the list selects entries and does not order them.
	OneFile("chunk file", R"({"chunks": [)" + xCrate + ", " + xDrum + ", " + xPost + "]}");
	Tool_ChunkWriter xBorrowed;
	// WriteEntries adds to a writer that the caller owns and does not end the file, which is why
	// Terminator is called only when the bytes are compared. A caller can thus put its own chunks
	// before or after the borrowed ones.
	ASSERT_TRUE(Tool_DiscBuilder::WriteEntries(m_xSources, "A.json", {"post", "crate"}, xBorrowed, m_xError)) << m_xError;
	// The same two entries are now built as a file of their own, so that the builder's normal path
	// supplies the expected bytes. This replaces A.json, and the missing-name case below therefore
	// looks in a source with crate and post alone.
	OneFile("chunk file", R"({"chunks": [)" + xCrate + ", " + xPost + "]}");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output(), xBorrowed.Terminator().Data());

	Tool_ChunkWriter xMissing;
	// Crate is present and barrel is not, so one match does not make the call succeed. The check
	// is for the whole message, unlike the searches used elsewhere: it has to begin with the
	// source's name and end with the missing one.
	EXPECT_FALSE(Tool_DiscBuilder::WriteEntries(m_xSources, "A.json", {"crate", "barrel"}, xMissing, m_xError));
	EXPECT_EQ(m_xError, "A.json: no entry named \"barrel\"");
}

// Static messages, a time trigger and a debug message trigger come out as their writers write them,
// the defaults filled in where the source leaves a field out.
TEST_F(Tool_DiscBuilderTest, StaticMessagesAndTriggersAsTheirWritersWriteThem)
{
	// The triggers refer to message blocks by number: the time trigger fires block 0 when
	// triggered and block 1 when untriggered, which are the two lists in the first chunk, in their
	// order. The first message of block 0 goes to 3101, the debug message trigger at the end.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "static messages", "blocks": [[{"message": 5, "to": 3101}],
			[{"message": 86, "to": 7, "delay": 0.5, "probability": 0.25, "data": [0, 0, 0, 2]}, {"message": 3, "to": 8}]]},
		{"kind": "time trigger", "guid": 3100, "time": 1.5, "repeat": true, "blocks": {"trigger": 0, "untrigger": 1}},
		{"kind": "debug message trigger", "guid": 3101, "text": "Demo level", "display time": 5, "pre-display time": 0.5,
		 "colour": [255, 128, 0], "active": false}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_TriggerWriter T;
	typedef Tool_StaticMessageChunkWriter S;
	S::Message xFirst, xSecond, xThird;
	xFirst.m_usMsgID = 5;
	xFirst.m_uSendTo = 3101;
	xSecond.m_usMsgID = 86;
	xSecond.m_uSendTo = 7;
	xSecond.m_fDelay = 0.5f;
	xSecond.m_fProbability = 0.25f;
	xSecond.m_aucData = {0, 0, 0, 2};
	xThird.m_usMsgID = 3;
	xThird.m_uSendTo = 8;
	Tool_ChunkWriter xExpected;
	// The blocks are nested lists, a block being a list of messages, and the braces have to keep
	// {xFirst} apart from {xSecond, xThird}. Flattened, the block numbers used by the triggers
	// would mean something else.
	S::Write(xExpected, 6, true, false, 0, {{xFirst}, {xSecond, xThird}});
	T::Time xTime;
	// The source gives one time, and the record holds two: the full time and what remains of it.
	// Both start at 1.5, so the trigger begins with its whole wait ahead of it.
	xTime.m_fTime = xTime.m_fRemaining = 1.5f;
	xTime.m_uFlags = 1;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	// The five numbers are block slots, with 0xFFFF for no block. "trigger" goes to the third slot
	// and "untrigger" to the fifth, giving {0xFFFF, 0xFFFF, 0, 0xFFFF, 1}. As 0xFFFF means none,
	// 65535 cannot be given as a block number, and the table of bad sources checks that it is
	// refused.
	Tool_EntityChunkWriter::WriteEntity(
		xExpected, 3100, 1, uNoClient,
		T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {0xFFFF, 0xFFFF, 0, 0xFFFF, 1}), T::TimePart(xTime)}));
	Tool_DebugEntityWriter::DebugMessage xText;
	xText.m_szText = "Demo level";
	xText.m_fTimeToDisplay = 5.0f;
	xText.m_fPreDisplayTime = 0.5f;
	xText.m_afColour[1] = 128.0f;
	xText.m_afColour[2] = 0.0f;
	// The entity's record is its parts joined end to end: the head with the active flag, the
	// trigger's slots, then the part of its own kind. This trigger names no blocks, so all five
	// slots are 0xFFFF, and its "active": false reaches the second argument of the head.
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3101, 47, uNoClient,
										T::Join({T::ActivatableHead(3, false), T::TriggerPart(4, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
												 Tool_DebugEntityWriter::DebugMessagePart(xText)}));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A volume trigger comes out as the trigger and volume writers write it: the head, the boxes (a turn
// made unit length), the kinds of character it counts as list bits in order, the specific entity, the
// once and when-empty flags, and the game's part; left out, it counts the players, human- and
// computer-controlled, every time they enter.
TEST_F(Tool_DiscBuilderTest, VolumeTriggersAsTheirWritersWriteThem)
{
	// The first trigger gives only what it must and shows the defaults; the second sets the
	// optional fields. Keeping both in one file also checks that nothing set for one entry leaks
	// into the next.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "trigger", "guid": 3300, "boxes": [{"min": [1, -2, 3], "max": [2, 0, 5]}], "blocks": {"trigger": 4}},
		{"kind": "trigger", "guid": 3301, "active": false, "blocks": {"trigger": 1, "untrigger": 2},
		 "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}, {"min": [-1, -1, -1], "max": [0, 0, 0], "turn": [0, 2, 0, 0]}],
		 "counts": ["Wenn", "specific entity", "non-player characters"], "specific guid": 4100,
		 "once": true, "when empty": true, "human controlled": false}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_TriggerWriter T;
	typedef Tool_VolumeWriter V;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	Tool_ChunkWriter xExpected;
	V::VolumeTrigger xPlain;
	xPlain.m_iListFlags = 1;
	xPlain.m_axVolumes = {V::Box(Kelvo_Bounding_Box(1, 2, -2, 0, 3, 5))};
	// The last word tells which players count, by who controls them: by default both of its top
	// bits are set. The second trigger says "human controlled": false and gets 0x40000000, so the
	// top bit stands for the human-controlled players and the one below it for the others.
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3300, 20, uNoClient,
										T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {0xFFFF, 0xFFFF, 4, 0xFFFF, 0xFFFF}),
												 V::VolumeTriggerPart(xPlain), V::GameVolumeTriggerPart(1, 0xC0000000u)}));
	V::VolumeTrigger xFull;
	// The three kinds named in "counts" are combined by OR, so their order in the source does not
	// matter to the result. Naming the specific entity makes "specific guid" necessary, and giving
	// that field without the kind is refused as well, as the table of bad sources shows.
	xFull.m_iListFlags = 0x80 | 0x04 | 0x02;
	xFull.m_uSpecificGuid = 4100;
	xFull.m_uFlags = 0x40000000u | 0x20000000u;
	xFull.m_axVolumes = {V::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)), V::Box(Kelvo_Bounding_Box(-1, 0, -1, 0, -1, 0))};
	// The source's turn [0, 2, 0, 0] has length 2 and is divided by it. A turn of length 0 could
	// not be scaled this way, and the builder refuses it. The first box has no turn and keeps the
	// orientation that V::Box gives it.
	xFull.m_axVolumes[1].m_xOrient = Kelvo_Quat(0, 1, 0, 0);
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3301, 20, uNoClient,
										T::Join({T::ActivatableHead(3, false), T::TriggerPart(4, {0xFFFF, 0xFFFF, 1, 0xFFFF, 2}),
												 V::VolumeTriggerPart(xFull), V::GameVolumeTriggerPart(1, 0x40000000u)}));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A table the game knows only by hash gives "hash" in place of its name, and a later table may start
// from it by that hash.
TEST_F(Tool_DiscBuilderTest, TablesByHash)
{
	// 3431568798 is 0xCC89959E and 3158291279 is 0xBC3FB34F, the forms used in the loop below. The
	// second table has three rows of one column: it takes "float" and "puff" from the first and
	// sets row 2 to "shoot", so it should hold all three.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "character", "name": "ball", "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "table": {"hash": 3431568798, "primary states": 2, "secondary states": 1, "animations": ["float", "puff"]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}},
		{"kind": "character", "name": "gum", "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "table": {"hash": 3158291279, "primary states": 3, "secondary states": 1, "base": 3431568798,
				   "rows": [{"row": 2, "animations": ["shoot"]}]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	const std::vector<u8> aucFile = Output();
	const auto Hash = [](const char* sz) { return Kelvo_GetHashID(sz); };
	// The file also holds both characters' skeletons and meshes, so each table is written alone
	// and searched for among the file's bytes. The number of entries serves as the number of
	// primary states because both tables have one secondary state.
	for (const auto& [uTable, auEntries] :
		 {std::pair<u32, std::vector<u32>>{0xCC89959Eu, {Hash("float"), Hash("puff")}},
		  std::pair<u32, std::vector<u32>>{0xBC3FB34Fu, {Hash("float"), Hash("puff"), Hash("shoot")}}})
	{
		Tool_ChunkWriter xTable;
		Tool_AnimTableWriter::WriteATEX(xTable, 1, uTable, s32(auEntries.size()), 1, {{s32(auEntries.size()), 1, auEntries, {}}});
		const std::vector<u8> aucTable = xTable.Body();
		EXPECT_NE(std::search(aucFile.begin(), aucFile.end(), aucTable.begin(), aucTable.end()), aucFile.end()) << std::hex << uTable;
	}
}

// The level's music, its ambience and a meta-music trigger come out as their writers write them, the
// defaults filled in where the source leaves a field out.
TEST_F(Tool_DiscBuilderTest, MusicAmbienceAndAMetaMusicTriggerAsTheirWritersWriteThem)
{
	// The first zone gives a stream and a volume and the second neither, which the expected side
	// mirrors by clearing the file name and putting the volume back to 1. A zone without a stream
	// is accepted and written with an empty name.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "music", "tracks": [{"name": "demo_music", "duration": 20, "ambient tempo": {"bpm": 120, "beats": 8},
		 "files": [{"stream": "Music/intro"}, {"stream": "Music/loop", "volume": 0.5}],
		 "states": [{"state": "intro", "first": 0, "fade out": 0.5}, {"state": "ambient", "first": 1, "fade in": 1}]}]},
		{"kind": "ambience", "default": "Ambience/hall", "stop for music": true, "zones": [
		 {"stream": "Ambience/ramp", "volume": 0.5, "inner": {"min": [0, 0, 0], "max": [1, 1, 1]},
		  "outer": {"min": [-1, -1, -1], "max": [2, 2, 2]}},
		 {"inner": {"min": [5, 0, 0], "max": [6, 1, 1]}, "outer": {"min": [4, -1, -1], "max": [7, 2, 2]}}]},
		{"kind": "meta music trigger", "guid": 3300, "play": "demo_music", "state": "tension", "high priority": true}]})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_MetaMusicChunkWriter::Track t;
	t.m_xName = "demo_music";
	t.m_uNameHash = Kelvo_GetHashID("demo_music");
	t.m_fDuration = 20.0f;
	t.m_afTempo[0] = 120.0f;
	t.m_afTempo[1] = 8.0f;
	// Stream names are written with forward slashes in the source and with backslashes in the
	// chunk. The first file names no volume and gets 1.
	t.m_axFiles = {{"Music\\intro", 1.0f}, {"Music\\loop", 0.5f}};
	// States are stored by position and not by name: "intro" at 0 and "ambient" at 4. The first
	// number is the state's first file, the next is filled in by the builder, and the last two are
	// the fades in and out, so "intro" gets 0.0 and 0.5 and "ambient" 1.0 and 0.0. States that the
	// source leaves out keep the writer's default.
	t.m_axStates[0] = {0, 1, 0.0f, 0.5f};
	t.m_axStates[4] = {1, 1, 1.0f, 0.0f};
	Tool_AmbienceChunkWriter::Ambience a;
	a.m_xDefaultFile = "Ambience\\hall";
	a.m_uFlags = 1;
	Tool_AmbienceChunkWriter::Zone z;
	z.m_xFile = "Ambience\\ramp";
	z.m_fVolume = 0.5f;
	z.m_xInner = Kelvo_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
	z.m_xOuter = Kelvo_Bounding_Box(-1.0f, 2.0f, -1.0f, 2.0f, -1.0f, 2.0f);
	a.m_axZones.push_back(z);
	// push_back stored a copy of the first zone, so the same variable can be changed into the
	// second. Each field that the second zone leaves out has to be reset here, or the first zone's
	// value would be carried over into the expected bytes.
	z.m_xFile.clear();
	z.m_fVolume = 1.0f;
	z.m_xInner = Kelvo_Bounding_Box(5.0f, 6.0f, 0.0f, 1.0f, 0.0f, 1.0f);
	z.m_xOuter = Kelvo_Bounding_Box(4.0f, 7.0f, -1.0f, 2.0f, -1.0f, 2.0f);
	a.m_axZones.push_back(z);
	Tool_ChunkWriter xExpected;
	Tool_MetaMusicChunkWriter::Write(xExpected, {t});
	Tool_AmbienceChunkWriter::Write(xExpected, a);
	// The track to play is written as the hash of its name, and what the trigger does is one word
	// of combined bits that covers the play request, the state and the priority. The track itself
	// is the one in the music chunk above, though the two are tied by the hash alone.
	Tool_EntityChunkWriter::WriteEntity(
		xExpected, 3300, 31, Tool_EntityChunkWriter::kuFlagNoClient,
		Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
								  Tool_MediaEntityWriter::MetaMusicPart(Kelvo_GetHashID("demo_music"), 0x01 | 0x10 | 0x04)}));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A dialogue template, line and event with designer messages, and a dialogue trigger with a speaker,
// as the dialogue and entity writers write them.
TEST_F(Tool_DiscBuilderTest, DialogueAsItsWritersWriteIt)
{
	// The "\n" in the line's text stands inside a raw literal, so C++ leaves it alone and the JSON
	// parser turns it into a newline. The expected text is the ordinary literal u"Hi\nthere",
	// where the compiler does the same, and it is held in 16-bit characters.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "dialogue template", "name": "voice", "channel": "effects", "gain": 0.5, "inner range": 2, "outer range": 9},
		{"kind": "dialogue line", "name": "hello", "sound": "tone", "template": "voice", "character": "demo_character",
		 "length": 3, "text": "Hi\nthere"},
		{"kind": "dialogue event", "name": "greet", "playback": "one by one", "priority": 50,
		 "messages": [{"id": 1, "send": [{"message": 5, "to": 3101}]}], "initial message": 1,
		 "items": [{"line": "hello", "delay": 0.5, "end message": 1}, {"event": "other"}]},
		{"kind": "dialogue trigger", "guid": 3103, "event": "greet", "speakers": [{"character": "demo_character", "guid": 3001}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_DialogueChunkWriter D;
	Tool_ChunkWriter xExpected;
	D::Template xTemplate;
	xTemplate.m_xName = "voice", xTemplate.m_xChannel = "effects", xTemplate.m_fGain = 0.5f;
	xTemplate.m_fInnerRange = 2.0f, xTemplate.m_fOuterRange = 9.0f;
	D::WriteTemplate(xExpected, xTemplate);
	D::Line xLine;
	// A line refers to its sound, its template and its speaker by the hashes of their names, while
	// its own name is kept as text. Within this file "voice" is the template written just before
	// it; "tone" is named nowhere else, and the file builds all the same.
	xLine.m_xName = "hello", xLine.m_uSoundHash = Kelvo_GetHashID("tone"), xLine.m_uTemplateHash = Kelvo_GetHashID("voice");
	xLine.m_uCharacter = Kelvo_GetHashID("demo_character"), xLine.m_fLength = 3.0f, xLine.m_xText = u"Hi\nthere";
	D::WriteLine(xExpected, xLine);
	D::Event xEvent;
	xEvent.m_xName = "greet", xEvent.m_iPlaybackType = 1, xEvent.m_cPriority = 50;
	Tool_StaticMessageChunkWriter::Message xMessage;
	xMessage.m_usMsgID = 5, xMessage.m_uSendTo = 3101;
	// A designer message carries a name the source does not give: the builder makes "message1" out
	// of the id 1. Its content has the same form as a static message, so the same Message type is
	// used for it.
	xEvent.m_axMessages = {{1, "message1", 6, {xMessage}}};
	xEvent.m_uInitialMessage = 1;
	// The second number of an item tells a line (0) from another event (1). The delay and the end
	// message come from the source, 0.5 and 1 for "hello" and zeros where they are left out.
	// "other" is defined nowhere in this file, so an item's target is not looked up while
	// building.
	xEvent.m_axItems = {{Kelvo_GetHashID("hello"), 0, 0.5f, 0, 0, 1, "hello"}, {Kelvo_GetHashID("other"), 1, 0.0f, 0, 0, 0, "other"}};
	D::WriteEvent(xExpected, xEvent);
	Tool_MediaEntityWriter::Dialogue xTrigger;
	xTrigger.m_uEventHash = Kelvo_GetHashID("greet");
	xTrigger.m_axMappings = {{Kelvo_GetHashID("demo_character"), 3001}};
	// The trigger names its event by hash and pairs a character's hash with the GUID of the entity
	// that speaks for it. Neither the event nor the speaker is stored with the trigger.
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3103, 62, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
																  Tool_MediaEntityWriter::DialoguePart(xTrigger)}));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The actor's record the builder writes for an actor or a non-player character: version 7 around the
// game's 17 and the engine's 16, destructible, a body at the place.
std::vector<u8> DiscActorRecord(const Kelvo_Vector_3& xAt, f32 fHealth, u32 uBlueprint, u32 uFlags, f32 fStun,
								std::vector<u8> aucBrain = {}, std::vector<Tool_EntityChunkWriter::Event> axEvents = {})
{
	// Builds three records that nest: the engine's physical object, the game's addition to it, and
	// the actor around both. The tests for actors and for non-player characters share this, so a
	// change here shifts the expected bytes of all of them.
	typedef Tool_PhysicalObjectWriter W;
	W::Record xRecord;
	xRecord.m_afPosition[0] = xAt.x;
	xRecord.m_afPosition[1] = xAt.y;
	xRecord.m_afPosition[2] = xAt.z;
	xRecord.m_fHealth = fHealth;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	// The brain and the events are taken by value and moved into the records. A plain actor passes
	// neither and gets both empty; the character tests pass a brain's bytes, and one of them an
	// event table.
	xRecord.m_axEvents = std::move(axEvents);
	W::GameRecord xGame;
	// Health is stored twice, as the current value in the engine's record and as the initial value
	// in the game's. The builder sets both from the one "health" field, and the tests for
	// destructible objects expect the same pair.
	xGame.m_fInitialHealth = fHealth;
	W::ActorRecord xActor;
	xActor.m_aucBrain = std::move(aucBrain);
	xActor.m_uBlueprintHash = uBlueprint;
	xActor.m_uChunkedFlags = uFlags;
	xActor.m_fStunTimer = fStun;
	return W::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord);
}

// A blueprint and an actor naming it, as the blueprint writer and the actor record's writers write
// them; an actor without its optional fields is active, cannot die and has 100 health. A later
// blueprint's group repeats the earlier one, as the game searches only the last group of a type.
TEST_F(Tool_DiscBuilderTest, ABlueprintAndAnActorAsTheirWritersWriteThem)
{
	// The order of the entries matters: a blueprint, two actors, then a second blueprint. The
	// blueprint groups are written where the source has them, so the walker's group comes before
	// the actors that name it and the runner's comes after them.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "blueprint", "name": "walker", "health": 80, "allegiance": 3, "reactions": [2, 1, 0, 0, 0],
		 "behaviour manager": 4, "character type": 1, "can die": true, "bounding box type": 2,
		 "anim table": "walker_anims", "skin": "demo_walker", "guard zone distance": 6, "accessory skin": "hat",
		 "left eyelid skin": "lid_l", "right eyelid skin": "lid_r", "texture": "pale"},
		{"kind": "actor", "guid": 4000, "position": [1, 0, 2], "blueprint": "walker", "active": false,
		 "can die": true, "health": 80, "stun": 1.5},
		{"kind": "actor", "guid": 4001, "position": [0, 0, 0]},
		{"kind": "blueprint", "name": "runner"}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_BlueprintChunkWriter B;
	B::ActorSettings xSettings;
	xSettings.m_xName = "walker";
	xSettings.m_fHealth = 80.0f;
	xSettings.m_iAllegiance = 3;
	// The source gives reactions [2, 1, 0, 0, 0]; the three zeros equal the defaults and are not
	// set here. The table of bad sources shows the limits: five elements, each from 0 to 2.
	xSettings.m_aiReactions[0] = 2;
	xSettings.m_aiReactions[1] = 1;
	xSettings.m_iBehaviourManager = 4;
	xSettings.m_iCharacterType = 1;
	xSettings.m_bCanDie = true;
	xSettings.m_iBBType = 2;
	xSettings.m_xAnimTable = "walker_anims";
	xSettings.m_xSkin = "demo_walker";
	xSettings.m_xAccessorySkin = "hat";
	xSettings.m_xLeftEyelidSkin = "lid_l";
	xSettings.m_xRightEyelidSkin = "lid_r";
	xSettings.m_xTexture = "pale";
	xSettings.m_fGuardZoneDistance = 6.0f;
	Tool_ChunkWriter xExpected;
	B::Write(xExpected, {{B::kuActorType, "actors", {B::ActorBlueprint(xSettings)}}});
	// The helper writes one actor entity from the few values that differ between the two, leaving
	// y at 0. A missing blueprint is written as hash 0, which is what the second actor passes.
	const auto Actor = [&](u32 uGuid, f32 fX, f32 fZ, f32 fHealth, u32 uBlueprint, u32 uFlags, f32 fStun) {
		Tool_EntityChunkWriter::WriteEntity(xExpected, uGuid, 0x8001, 0,
											DiscActorRecord(Kelvo_Vector_3(fX, 0, fZ), fHealth, uBlueprint, uFlags, fStun));
	};
	// The flags follow the source: the first actor is inactive but can die, which gives
	// 0x10000000, and the second has the defaults, active and unable to die, which gives
	// 0x80000000. The two bits are independent of each other.
	Actor(4000, 1, 2, 80, Kelvo_GetHashID("walker"), 0x10000000u, 1.5f);
	Actor(4001, 0, 0, 100, 0, 0x80000000u, 0.0f);
	B::ActorSettings xRunner;
	xRunner.m_xName = "runner";
	// The runner's group holds two blueprints, the walker once more and then the runner. With the
	// runner alone, the walker could not be found in the last group. The settings object is reused
	// unchanged, so the repeated blueprint has the same content as the first.
	B::Write(xExpected, {{B::kuActorType, "actors", {B::ActorBlueprint(xSettings), B::ActorBlueprint(xRunner)}}});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// Non-player characters: the actor's record (with the brain's, guarding the zone and starting at the
// gamescene node given) inside the
// character's record of version 1, the mob flags and the pain sound (by name or hash) when given. A respawn point: game version 0 around the engine
// start point, turned as given, no client entity.
TEST_F(Tool_DiscBuilderTest, NonPlayerCharactersAroundTheActorsRecordAndARespawnPoint)
{
	// The pain sound is given once as a name and once as a number: "ouch" is hashed, while
	// 305419896 is 0x12345678 and is taken as the hash itself. The second character leaves out the
	// blueprint and the health, and so gets hash 0 and 100.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "npc", "guid": 4200, "position": [1, -1, 2], "blueprint": "walker", "mobable": true, "transitional": true,
		 "pain sound": "ouch", "health": 50},
		{"kind": "npc", "guid": 4201, "position": [0, 0, 0], "pain sound": 305419896, "guard zone": 4500,
		 "start node": 4701},
		{"kind": "respawn point", "guid": 4300, "position": [2, -1, 3], "orientation": [-1, 0, 0, 0, 1, 0, 0, 0, -1],
		 "active": false}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_PhysicalObjectWriter W;
	Tool_ChunkWriter xExpected;
	// The records nest from the inside out: the brain's bytes go into the actor's record, and that
	// goes into the character's. A change in the brain's record therefore changes the length of
	// the whole entity.
	const auto NPC = [&](u32 uGuid, const Kelvo_Vector_3& xAt, f32 fHealth, u32 uBlueprint, u32 uFlags, u32 uPain, u32 uZone,
						 u32 uStartNode) {
		Tool_BrainWriter::GameBrain xBrain;
		xBrain.m_uGuardZone = uZone;
		xBrain.m_uStartGamesceneNode = uStartNode;
		Tool_EntityChunkWriter::WriteEntity(xExpected, uGuid, 0x8003, 0,
											W::WriteNPCRecord(1, uPain, DiscActorRecord(xAt, fHealth, uBlueprint, uFlags, 0.0f,
																						Tool_BrainWriter::GameBrainRecord(xBrain))));
	};
	// 999 stands for no entity, and it is what the brain gets for a guard zone and a start node
	// that the source leaves out. This is why an entity may not carry 999 as its own GUID. The
	// flags here are the active bit with two more, for "mobable" and "transitional".
	NPC(4200, Kelvo_Vector_3(1, -1, 2), 50, Kelvo_GetHashID("walker"), 0xC4000000u, Kelvo_GetHashID("ouch"), 999, 999);
	NPC(4201, Kelvo_Vector_3(0, 0, 0), 100, 0, 0x80000000u, 0x12345678u, 4500, 4701);
	Tool_SpawnerWriter::StartPoint xPoint;
	xPoint.m_afPosition[0] = 2.0f;
	xPoint.m_afPosition[1] = -1.0f;
	xPoint.m_afPosition[2] = 3.0f;
	// The orientation turns the point half round about y: [-1, 0, 0, 0, 1, 0, 0, 0, -1]. Only the
	// elements at 0 and 8 differ from the identity that a start point begins with, so only those
	// two are set.
	xPoint.m_afOrientation[0] = xPoint.m_afOrientation[8] = -1.0f;
	xPoint.m_uFlags = 0;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4300, 0x8015, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_PlayerWriter::RespawnRecord(0, xPoint));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// The entries are refused for different reasons: the reserved GUID 999, a number where a
	// boolean is expected, an unknown field, a GUID below 0, an unknown class, a class that is not
	// text, and an orientation of three numbers instead of nine. The check asks only that the
	// message names the entry, chunks[0].
	for (const char* szBad : {R"({"kind": "npc", "guid": 999, "position": [0, 0, 0]})",
							  R"({"kind": "npc", "guid": 5, "position": [0, 0, 0], "mobable": 1})",
							  R"({"kind": "npc", "guid": 5, "position": [0, 0, 0], "in mob": true})",
							  R"({"kind": "npc", "guid": 5, "position": [0, 0, 0], "start node": -1})",
							  R"({"kind": "npc", "guid": 5, "position": [0, 0, 0], "class": "boss"})",
							  R"({"kind": "npc", "guid": 5, "position": [0, 0, 0], "class": 3})",
							  R"({"kind": "respawn point", "guid": 999, "position": [0, 0, 0]})",
							  R"({"kind": "respawn point", "guid": 5, "position": [0, 0, 0], "orientation": [1, 0, 0]})"})
	{
		OneFile("chunk file", R"({"chunks": [)" + std::string(szBad) + "]}");
		EXPECT_FALSE(Build()) << szBad;
		EXPECT_NE(m_xError.find("chunks[0]"), std::string::npos) << m_xError;
	}
}

// A non-player character's class: a bunny is written as the plain character's record under 0x8011, the
// Grumbol boss (guarding its zone) under 0x8021, the ape boss under 0x8020, Dorvenna under 0x8023, a
// parachutist as that record after a version word 0 under 0x802A, and "npc" is the plain character;
// the static message blocks a character's events fire go into its record's event table.
TEST_F(Tool_DiscBuilderTest, ABunnyTheBossesAndAParachutistAsNonPlayerCharacters)
{
	// The GUIDs are not in rising order, 4214 coming before 4213. The expected file keeps the
	// order of the source, so entities are not sorted as they are written.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "npc", "guid": 4210, "position": [1, 0, 2], "class": "bunny", "health": 20},
		{"kind": "npc", "guid": 4211, "position": [3, 0, 4], "class": "parachute", "start node": 4701,
		 "events": [{"event": 10134, "block": 2}]},
		{"kind": "npc", "guid": 4212, "position": [0, 0, 0], "class": "npc"},
		{"kind": "npc", "guid": 4214, "position": [5, 0, 7], "class": "ape", "health": 10000},
		{"kind": "npc", "guid": 4213, "position": [0, 0, 6], "class": "grumbol", "guard zone": 100232},
		{"kind": "npc", "guid": 4215, "position": [0, -3, 5], "class": "dorvenna", "health": 300, "start node": 4801}]})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_ChunkWriter xExpected;
	const auto NPC = [&](u32 uGuid, u16 usClassification, const Kelvo_Vector_3& xAt, f32 fHealth, u32 uStartNode, bool bVersionWord,
						 std::vector<Tool_EntityChunkWriter::Event> axEvents) {
		Tool_BrainWriter::GameBrain xBrain;
		xBrain.m_uStartGamesceneNode = uStartNode;
		// The vector starts with four zero bytes when the version word is wanted and with nothing
		// otherwise, and the character's record is appended to it. The parachutist's entity is
		// thus four bytes longer than a plain character's with the same fields.
		std::vector<u8> aucRecord(bVersionWord ? 4 : 0, 0);
		const std::vector<u8> aucNPC = Tool_PhysicalObjectWriter::WriteNPCRecord(
			1, 0, DiscActorRecord(xAt, fHealth, 0, 0x80000000u, 0.0f, Tool_BrainWriter::GameBrainRecord(xBrain), axEvents));
		aucRecord.insert(aucRecord.end(), aucNPC.begin(), aucNPC.end());
		Tool_EntityChunkWriter::WriteEntity(xExpected, uGuid, usClassification, 0, aucRecord);
	};
	NPC(4210, 0x8011, Kelvo_Vector_3(1, 0, 2), 20, 999, false, {});
	// The event table pairs an event's number with the static message block that it fires, here
	// event 10134 with block 2. The other characters pass an empty list.
	NPC(4211, 0x802A, Kelvo_Vector_3(3, 0, 4), 100, 4701, true, {{10134, 2}});
	NPC(4212, 0x8003, Kelvo_Vector_3(0, 0, 0), 100, 999, false, {});
	NPC(4214, 0x8020, Kelvo_Vector_3(5, 0, 7), 10000, 999, false, {});
	// This character is the only one here with a guard zone, which the helper above has no
	// parameter for, so its brain and its entity are written out by hand. Its start node stays at
	// the brain's default, as the source names none.
	Tool_BrainWriter::GameBrain xGuard;
	xGuard.m_uGuardZone = 100232;
	Tool_EntityChunkWriter::WriteEntity(
		xExpected, 4213, 0x8021, 0,
		Tool_PhysicalObjectWriter::WriteNPCRecord(1, 0, DiscActorRecord(Kelvo_Vector_3(0, 0, 6), 100, 0, 0x80000000u, 0.0f,
																	  Tool_BrainWriter::GameBrainRecord(xGuard))));
	NPC(4215, 0x8023, Kelvo_Vector_3(0, -3, 5), 300, 4801, false, {});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A game lift's class: "grumbol flap" writes the same lift record (its spline and nodes first) under the
// Grumbol boss's flap (0x8028), "lift" the plain game lift (21); any other class is refused.
TEST_F(Tool_DiscBuilderTest, AGrumbolFlapIsALiftsRecordUnderTheFlapsClassification)
{
	// Builds one lift with the given text pasted in after the spline's number, and returns the
	// file, or an empty vector if the build was refused. An empty class string gives a source
	// without the field.
	const auto Lift = [&](const std::string& xClass) {
		OneFile("chunk file", R"({"chunks": [{"kind": "game lift", "guid": 3401, "shape": "flap", "position": [4, 0, 0],
			"travel": [0, -1, 0], "nodes": [3402, 3403], "spline": 3404)" + xClass + "}]}");
		return Build() ? Output() : std::vector<u8>();
	};
	// The three builds run from left to right, so after this line m_xError belongs to the last of
	// them. Each build replaces the file at the same path, which is why the bytes are copied out
	// before the next one begins.
	const std::vector<u8> aucPlain = Lift(""), aucLift = Lift(R"(, "class": "lift")"), aucFlap = Lift(R"(, "class": "grumbol flap")");
	ASSERT_FALSE(aucPlain.empty()) << m_xError;
	EXPECT_EQ(aucLift, aucPlain);
	ASSERT_EQ(aucFlap.size(), aucPlain.size()) << m_xError;
	// The files part only in the last entity's classification word (the lift follows its track).
	std::vector<size_t> axDiffer;
	// Gathers the offsets at which the two files differ. The index is valid for both because their
	// sizes were asserted equal just above.
	for (size_t i = 0; i < aucFlap.size(); ++i)
		if (aucFlap[i] != aucPlain[i])
			axDiffer.push_back(i);
	ASSERT_FALSE(axDiffer.empty());
	// The classification is a 16-bit word, big-endian. The plain lift's 21 is 00 15 and the flap's
	// 0x8028 is 80 28, so both bytes differ and the first and last differing offsets are one
	// apart. The last of them holds the low byte: 21 in one file and 0x28 in the other.
	EXPECT_LE(axDiffer.back() - axDiffer.front(), 1u);
	EXPECT_EQ(aucPlain[axDiffer.back()], 21);
	EXPECT_EQ(aucFlap[axDiffer.back()], 0x28);
	// "grumbol" is a class a non-player character may have, but not one for a lift, so the names
	// are checked against the kind of entry. The helper returns an empty vector for it, and the
	// message names the class field.
	EXPECT_TRUE(Lift(R"(, "class": "grumbol")").empty());
	EXPECT_NE(m_xError.find("chunks[0].class"), std::string::npos) << m_xError;
}

// A non-player character's blueprint with its block chances, senses, weapons, carried items and power
// drops: each weapon a blueprint "<name>_<attack>" in a weapons group after the actors', named by the
// actor's blueprint; an item may be known only by its hash.
TEST_F(Tool_DiscBuilderTest, ABlueprintWithWeaponsAndBlockChances)
{
	// 98449938 is 0x05DE3A12, the hash of the ranged weapon, whose name the source does not know.
	// The melee weapon is given by name, so one blueprint shows both ways of naming an item.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "blueprint", "name": "guard", "melee block chance": 0.25, "ranged block chance": 0.5,
		 "vision range": 20, "hearing sensitivity": 0,
		 "weapons": {"melee": {"damage": 12, "fire delay": 1.5, "max distance": 2, "min distance": 0.5},
					 "stomp": {"damage": 30}},
		 "weapon": "club", "ranged weapon": 98449938, "tool": "hammer",
		 "power drops": {"type": 1, "min": 2, "max": 3}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_BlueprintChunkWriter B;
	B::ActorSettings xGuard;
	xGuard.m_xName = "guard";
	xGuard.m_fMeleeBlockChance = 0.25f;
	xGuard.m_fRangedBlockChance = 0.5f;
	xGuard.m_ofVisionRange = 20.0f;
	xGuard.m_ofHearingSensitivity = 0.0f; // deaf, and written
	// Weapons are stored by the kind of attack: "melee" at index 1 and "stomp" at index 3. The
	// slots of the attacks that are not given stay empty. The names are formed from the
	// blueprint's name and the attack, and the weapons group below has to use the same ones.
	xGuard.m_axWeapons[1] = "guard_melee";
	xGuard.m_axWeapons[3] = "guard_stomp";
	xGuard.m_xWeapon = "club";
	// Where a field must hold text but the source has only a number, NameWithHash makes up a name
	// with the given prefix that hashes to that number. A reader that hashes the name gets
	// 0x05DE3A12 back.
	xGuard.m_xRangedWeapon = Tool_HierarchyWriter::NameWithHash("w_", 0x05DE3A12u);
	xGuard.m_xTool = "hammer";
	xGuard.m_oiPowerDropType = 1;
	xGuard.m_oiMinPowerDrops = 2;
	xGuard.m_oiMaxPowerDrops = 3;
	// The values after the name are the damage, the fire delay and the greatest and least
	// distance. The stomp gives only its damage, and the rest are written as zeros.
	B::WeaponSettings xMelee{"guard_melee", 12.0f, 1.5f, 2.0f, 0.5f};
	B::WeaponSettings xStomp{"guard_stomp", 30.0f, 0.0f, 0.0f, 0.0f};
	Tool_ChunkWriter xExpected;
	B::Write(xExpected, {{B::kuActorType, "actors", {B::ActorBlueprint(xGuard)}},
						 {B::kuWeaponType, "weapons", {B::WeaponBlueprint(xMelee), B::WeaponBlueprint(xStomp)}}});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// An attack that the builder does not know is refused even when its settings are empty, and
	// the message has to name it.
	OneFile("chunk file", R"({"chunks": [{"kind": "blueprint", "name": "guard", "weapons": {"bite": {}}}]})");
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find("bite"), std::string::npos) << m_xError;
	// The three numbers of the power drops belong together. With a type and a minimum but no
	// maximum the entry is refused, and the missing "max" is named.
	OneFile("chunk file", R"({"chunks": [{"kind": "blueprint", "name": "guard", "power drops": {"type": 1, "min": 2}}]})");
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find("max"), std::string::npos) << m_xError;
}

// A guard zone and its guard points as their writers write them: the zone's centre, radius, points,
// walking and waits (defaults 8 m, walking, 3 and 6 s), each point's place, angles and links; a
// point GUID of 999 is refused.
TEST_F(Tool_DiscBuilderTest, AGuardZoneAndItsGuardPoints)
{
	// The first zone lists 4501 and 4502 before those points appear in the file, so references may
	// run forward and are not resolved while building. The second zone gives only a GUID and a
	// position, and shows the defaults.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "guard zone", "guid": 4500, "position": [1, 0, 2], "points": [4501, 4502], "walk": false,
		 "min wait": 1, "max wait": 2, "radius": 5},
		{"kind": "guard zone", "guid": 4510, "position": [0, 0, 0]},
		{"kind": "guard point", "guid": 4501, "position": [3, 0, 2], "angles": [0, 1.5, 0], "links": [4502]},
		{"kind": "guard point", "guid": 4502, "position": [-1, 0, 2]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GuardZoneWriter G;
	Tool_ChunkWriter xExpected;
	G::GuardZone xZone;
	xZone.m_xZone.m_xNode.m_afPosition[0] = 1.0f;
	xZone.m_xZone.m_xNode.m_afPosition[2] = 2.0f;
	// The record stores the number of points beside the list, and the two must agree. The links of
	// a guard point further down follow the same pattern, with a count of 1 and one GUID.
	xZone.m_xZone.m_iGuardPoints = 2;
	xZone.m_xZone.m_auGuardPoints = {4501, 4502};
	xZone.m_xZone.m_fRadius = 5.0f;
	// "walk": false clears the flags. The second zone leaves the field out and keeps the writer's
	// default, which is to walk.
	xZone.m_uFlags = 0;
	xZone.m_fMinWaitTime = 1.0f;
	xZone.m_fMaxWaitTime = 2.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4500, 0x801E, Tool_EntityChunkWriter::kuFlagNoClient, G::GuardZoneRecord(xZone));
	G::GuardZone xPlain;
	// The radius is the one field of the plain zone that has to be set by hand here; its waits and
	// flags already match what the builder writes for a bare zone.
	xPlain.m_xZone.m_fRadius = 8.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4510, 0x801E, Tool_EntityChunkWriter::kuFlagNoClient, G::GuardZoneRecord(xPlain));
	G::GuardPoint xFirst;
	xFirst.m_xNode.m_afPosition[0] = 3.0f;
	xFirst.m_xNode.m_afPosition[2] = 2.0f;
	xFirst.m_afAngles[1] = 1.5f;
	xFirst.m_iLinks = 1;
	xFirst.m_auLinks = {4502};
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4501, 0x801D, Tool_EntityChunkWriter::kuFlagNoClient, G::GuardPointRecord(xFirst));
	G::GuardPoint xSecond;
	xSecond.m_xNode.m_afPosition[0] = -1.0f;
	xSecond.m_xNode.m_afPosition[2] = 2.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4502, 0x801D, Tool_EntityChunkWriter::kuFlagNoClient, G::GuardPointRecord(xSecond));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// A zone's list of points is checked as well as its own GUID. The zone's GUID here is
	// acceptable, so the 999 in the message can only come from the list.
	OneFile("chunk file", R"({"chunks": [{"kind": "guard zone", "guid": 4500, "position": [0, 0, 0], "points": [999]}]})");
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find("999"), std::string::npos) << m_xError;
}

// A gamescene of a stop node, an inactive attractor and the link between them, as their writers
// write them: the node's stop flag, links, blocks and gamescene data (flags, waits, sequence, exit
// condition), the attractor's target and speed, and the link's curve: its path (0, 0, 0) to (3, 0, 4)
// continued one step at either end, its distances 0, 5 and 10, its even pace of 2.5 m/s over 2 s.
TEST_F(Tool_DiscBuilderTest, AGamesceneOfANodeAnAttractorAndALink)
{
	// The spline joins the node 4600 to the attractor 4601, and the node in turn lists the spline
	// 4602 among its links. Each of the three is an entity of its own, written in the order of the
	// source.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "gamescene node", "guid": 4600, "position": [0, 0, 0], "angles": [0, 1, 0], "links": [4602],
		 "stop": true, "arrival block": 3, "follow ground": false, "complete on departure": true,
		 "min wait": 2, "max wait": 3, "sequence": 7, "exit condition": 4},
		{"kind": "gamescene attractor", "guid": 4601, "position": [3, 0, 4], "active": false, "target type": 1,
		 "target range": 6, "speed": 1.5, "stay active": true},
		{"kind": "gamescene spline", "guid": 4602, "from": 4600, "to": 4601, "path": [[0, 0, 0], [3, 0, 4]],
		 "time": 2, "convoy": true, "backwards": true, "pause condition": 3, "pause actor": 4700, "pause range": 2}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GamesceneWriter G;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	Tool_ChunkWriter xExpected;
	G::GamesceneNode xNode;
	xNode.m_afAngles[1] = 1.0f;
	xNode.m_xNode.m_auSplines = {4602};
	xNode.m_uFlags = 0x01000000u; // stop here
	xNode.m_usArrivalBlock = 3;
	xNode.m_xBase.m_uFlags = 0xE0000000u; // crouch, stand, complete on departure; no ground following
	xNode.m_xBase.m_fMinExitWait = 2.0f;
	xNode.m_xBase.m_fMaxExitWait = 3.0f;
	xNode.m_xBase.m_uAnimationSequenceID = 7;
	xNode.m_xBase.m_uExitConditions = 4;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4600, 55, uNoClient, G::GamesceneNodeRecord(xNode));
	G::Attractor xAttractor;
	xAttractor.m_xNode.m_xNode.m_uFlags = 0x00040000u; // valid, not active
	xAttractor.m_xNode.m_xNode.m_afPosition[0] = 3.0f;
	xAttractor.m_xNode.m_xNode.m_afPosition[2] = 4.0f;
	xAttractor.m_uTargetType = 1;
	xAttractor.m_fTargetRange = 6.0f;
	xAttractor.m_fAttractionSpeed = 1.5f;
	xAttractor.m_uAttractorFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4601, 58, uNoClient, G::AttractorRecord(xAttractor));
	G::GamesceneSpline xSpline;
	xSpline.m_xSpline.m_uSourceNode = 4600;
	xSpline.m_xSpline.m_uTargetNode = 4601;
	// Two path points give four control points. The step from the first to the last is (3, 0, 4),
	// so the extra ones are (0, 0, 0) less the step, which is (-3, 0, -4), and (3, 0, 4) plus the
	// step, which is (6, 0, 8).
	xSpline.m_xSpline.m_iCount = 4;
	xSpline.m_xSpline.m_afPoints = {-3, 0, -4, 0, 0, 0, 3, 0, 4, 6, 0, 8};
	// One identity quaternion for each of the two points of the path itself; the continued points
	// at either end get none.
	xSpline.m_xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	xSpline.m_xSpline.m_afDistances = {0, 5, 10};
	// The length counted is that of the path alone: the square root of 9 + 16 is 5, and 1 / 5 is
	// 0.2. The distance of 10 in the line above includes one of the continued steps and does not
	// enter into this.
	xSpline.m_xSpline.m_fInverseTotalDistance = 0.2f;
	xSpline.m_uFlags = 0xA0000000u; // convoy, backwards
	xSpline.m_uPauseCondition = 3;
	xSpline.m_uPauseActor = 4700;
	xSpline.m_fPauseRange = 2.0f;
	// The pace is the length over the time, 5 / 2 = 2.5. It is a single value because the link is
	// travelled evenly. A path of no length or a time of 0 would leave no pace to write, and both
	// are refused below.
	xSpline.m_aucGraph = Tool_NodeWriter::GraphBlock(10003, {2.5f});
	xSpline.m_fTotalTime = 2.0f;
	xSpline.m_iCount = 2;
	// The table holds two pairs, (0, 0) and (1, 2), the second ending at the 2 s that the whole
	// link takes. The count is that of the pairs, not of the four numbers.
	xSpline.m_afTable = {0, 0, 1, 2};
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4602, 60, uNoClient, G::GamesceneSplineRecord(xSpline));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// The text beside each entry is a word that the message has to contain, either the field at
	// fault or a part of the explanation. The entries cover a link from a node to itself, a path
	// of one point, a path of no length, no time, a pause condition out of range, waits in the
	// wrong order, the GUID 999 and a speed of 0.
	const struct
	{
		const char* m_szEntry;
		const char* m_szProblem;
	} axBad[] = {
		{R"({"kind": "gamescene spline", "guid": 1, "from": 2, "to": 2, "path": [[0, 0, 0], [1, 0, 0]], "time": 1})", "other than"},
		{R"({"kind": "gamescene spline", "guid": 1, "from": 2, "to": 3, "path": [[0, 0, 0]], "time": 1})", "path"},
		{R"({"kind": "gamescene spline", "guid": 1, "from": 2, "to": 3, "path": [[1, 0, 0], [1, 0, 0]], "time": 1})", "length"},
		{R"({"kind": "gamescene spline", "guid": 1, "from": 2, "to": 3, "path": [[0, 0, 0], [1, 0, 0]], "time": 0})", "time"},
		{R"({"kind": "gamescene spline", "guid": 1, "from": 2, "to": 3, "path": [[0, 0, 0], [1, 0, 0]], "time": 1,
		    "pause condition": 4})", "pause condition"},
		{R"({"kind": "gamescene node", "guid": 1, "position": [0, 0, 0], "min wait": 3, "max wait": 2})", "max wait"},
		{R"({"kind": "gamescene node", "guid": 1, "position": [0, 0, 0], "links": [999]})", "999"},
		{R"({"kind": "gamescene attractor", "guid": 1, "position": [0, 0, 0], "speed": 0})", "speed"},
	};
	for (const auto& rxBad : axBad)
	{
		OneFile("chunk file", std::string(R"({"chunks": [)") + rxBad.m_szEntry + "]}");
		EXPECT_FALSE(Build()) << rxBad.m_szEntry;
		EXPECT_NE(m_xError.find(rxBad.m_szProblem), std::string::npos) << m_xError;
	}
}

// A blueprint the game knows only by hash gives "hash" in place of its name, and its table and skin may
// be hashes: each is written under a name of that hash, which an actor and a start point may name by the
// hash too. Both a name and a hash, or a hash that is no u32, is refused.
TEST_F(Tool_DiscBuilderTest, BlueprintsAndTheirNamesByHash)
{
	// The hash 2536997807 is 0x973783AF, and it appears three times: as the blueprint's own and as
	// the reference in the actor and in the start point. The table and the skin are 0xBC3FB34F and
	// 0x7BD141D9.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "blueprint", "hash": 2536997807, "anim table": 3158291279, "skin": 2077311449},
		{"kind": "actor", "guid": 4000, "position": [0, 0, 0], "blueprint": 2536997807},
		{"kind": "game start point", "guid": 4100, "position": [0, 0, 0], "index": 1, "character": "Halda",
		 "blueprint": 2536997807}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_BlueprintChunkWriter B;
	typedef Tool_HierarchyWriter H;
	B::ActorSettings xSettings;
	// These are the made-up names that the builder has to arrive at by itself. The prefixes "b_",
	// "t_" and "s_" are part of them, so a different prefix in the builder would give other bytes
	// even with the right hash.
	xSettings.m_xName = H::NameWithHash("b_", 0x973783AFu);
	xSettings.m_xAnimTable = H::NameWithHash("t_", 0xBC3FB34Fu);
	xSettings.m_xSkin = H::NameWithHash("s_", 0x7BD141D9u);
	// Checks the made-up names before using them: if one did not hash to its number, a match with
	// the builder's output below would only show that both sides make the same mistake.
	EXPECT_EQ(Kelvo_GetHashID(xSettings.m_xName.c_str()), 0x973783AFu);
	EXPECT_EQ(Kelvo_GetHashID(xSettings.m_xAnimTable.c_str()), 0xBC3FB34Fu);
	EXPECT_EQ(Kelvo_GetHashID(xSettings.m_xSkin.c_str()), 0x7BD141D9u);
	Tool_ChunkWriter xExpected;
	B::Write(xExpected, {{B::kuActorType, "actors", {B::ActorBlueprint(xSettings)}}});
	const std::vector<u8> aucFile = Output();
	const std::vector<u8> aucBlueprint = xExpected.Body();
	EXPECT_NE(std::search(aucFile.begin(), aucFile.end(), aucBlueprint.begin(), aucBlueprint.end()), aucFile.end());
	const u8 aucHash[4] = {0x97, 0x37, 0x83, 0xAF};
	// Slides a window of four bytes over the file. Stopping three bytes before the end keeps the
	// last window inside it: in a file of 100 bytes the final start is 96, which reads 96 to 99.
	// Taking the address of the element works because a vector's elements lie next to each other.
	EXPECT_EQ(std::count_if(aucFile.begin(), aucFile.end() - 3,
							[&](const u8& rx) { return std::equal(aucHash, aucHash + 4, &rx); }),
			  3)
		<< "the blueprint's name hash, the actor's and the start point's";

	// The last entry's skin is 4294967296, which is 2 to the power 32 and so one more than a u32
	// can hold. The one before it is below 0, and the first gives both a name and a hash.
	for (const char* szBad : {R"({"kind": "blueprint", "name": "a", "hash": 1})", R"({"kind": "blueprint", "hash": -1})",
							  R"({"kind": "blueprint", "name": "a", "skin": 4294967296})"})
	{
		OneFile("chunk file", R"({"chunks": [)" + std::string(szBad) + "]}");
		EXPECT_FALSE(Build()) << szBad;
		EXPECT_NE(m_xError.find("chunks[0]"), std::string::npos) << m_xError;
	}
}

// Game start points: the record of version 7 around the engine's version 1 (an empty head), the
// character by name, the blueprint by hash, unturned and active unless given.
TEST_F(Tool_DiscBuilderTest, GameStartPointsAsTheirWriterWritesThem)
{
	// The first start point leaves out the orientation and the active flag, and the second gives
	// both. Its orientation is a half turn about y.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "game start point", "guid": 4100, "position": [-5, 0, 1], "index": 0, "character": "Tovik",
		 "blueprint": "player_tovik"},
		{"kind": "game start point", "guid": 4101, "position": [5, 0, 0], "orientation": [-1, 0, 0, 0, 1, 0, 0, 0, -1],
		 "index": 3, "character": "Halda", "blueprint": "player_halda", "active": false}]})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_ChunkWriter xExpected;
	Tool_PlayerWriter::StartPoint xFirst;
	xFirst.m_xEngine.m_afPosition[0] = -5.0f;
	xFirst.m_xEngine.m_afPosition[2] = 1.0f;
	// The character's name is turned into a classification number: Tovik is 0x800A and, in the
	// second record, Halda is 0x800D. The table of bad sources shows that any name besides the
	// four characters' is refused.
	xFirst.m_usCharacterClassification = 0x800A;
	xFirst.m_uBlueprintHash = Kelvo_GetHashID("player_tovik");
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4100, 0x8007, 0, Tool_PlayerWriter::StartPointRecord(xFirst));
	Tool_PlayerWriter::StartPoint xSecond;
	xSecond.m_xEngine.m_afPosition[0] = 5.0f;
	xSecond.m_xEngine.m_afOrientation[0] = -1.0f;
	xSecond.m_xEngine.m_afOrientation[8] = -1.0f;
	// An inactive start point has no flags set. The first point does not touch the field, so the
	// writer's default stands for an active one, and its index of 0 is the default too.
	xSecond.m_xEngine.m_uFlags = 0;
	xSecond.m_usPlayerIndex = 3;
	xSecond.m_usCharacterClassification = 0x800D;
	xSecond.m_uBlueprintHash = Kelvo_GetHashID("player_halda");
	Tool_EntityChunkWriter::WriteEntity(xExpected, 4101, 0x8007, 0, Tool_PlayerWriter::StartPointRecord(xSecond));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The hand power's entities as their writer writes them: the hand (version 3, server only) with its
// defaults and with every field; a snap point taking any object by its distance, and one taking two
// objects for good by a box; the pickable crate, its shape by hash, the game flag that lets a hand
// take it, and a client twin; the port, an active interactive object used from anywhere around its
// use origin, with its defaults and with every field (the use firing its block as event 2).
TEST_F(Tool_DiscBuilderTest, TheHandPowersEntitiesAsTheirWriterWritesThem)
{
	// The entries come in pairs where a kind has optional fields: one with the least it needs,
	// then one with the rest. The pickable crate has nothing to leave out and appears once.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "hand of zantor", "guid": 6000, "position": [0, -3, 4]},
		{"kind": "hand of zantor", "guid": 6001, "position": [1, 0, 0], "orientation": [-1, 0, 0, 0, 1, 0, 0, 0, -1],
		 "active": false, "hover height": 2.5, "fixed camera rotation": true, "no object rotation": true},
		{"kind": "snap point", "guid": 6010, "position": [2, -0.5, 1]},
		{"kind": "snap point", "guid": 6011, "position": [3, 0, 0], "objects": [6020, 6021], "snap distance": 0.5,
		 "permanent": true, "active": false,
		 "volumes": [{"min": [2, -1, -1], "max": [4, 0, 1], "turn": [0, 0.6, 0, 0.8]}]},
		{"kind": "pickable crate", "guid": 6020, "position": [-2, 0, 3], "shape": "demo_crate"},
		{"kind": "hand port", "guid": 6040, "position": [1, 0, 2], "shape": "demo_pad"},
		{"kind": "hand port", "guid": 6041, "position": [0, 0, 0], "shape": "demo_pad", "characters": 4,
		 "use radius": 2, "use from": [0, -1, 0.5], "used": 3}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_HandOfZantorWriter W;
	Tool_ChunkWriter xExpected;
	W::Hand xFirst;
	xFirst.m_afPosition[1] = -3.0f;
	xFirst.m_afPosition[2] = 4.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6000, 0x8014, 2, W::HandRecord(xFirst));
	W::Hand xSecond;
	xSecond.m_afPosition[0] = 1.0f;
	xSecond.m_afOrientation[0] = -1.0f;
	xSecond.m_afOrientation[8] = -1.0f;
	// The hand keeps its active state as a boolean and the two "fixed" options in a separate word.
	// With both options given, the top two bits of that word are set.
	xSecond.m_bActive = false;
	xSecond.m_fHoverHeight = 2.5f;
	xSecond.m_uSaveFlags = 0xC0000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6001, 0x8014, 2, W::HandRecord(xSecond));
	// A snap point with an empty list of objects accepts any object, so leaving "objects" out
	// widens what it takes. The second point names 6020 and 6021; only the first of those is an
	// entity in this file.
	W::SnapPoint xAny;
	xAny.m_afPosition[0] = 2.0f;
	xAny.m_afPosition[1] = -0.5f;
	xAny.m_afPosition[2] = 1.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6010, 0x8019, 2, W::SnapPointRecord(xAny));
	W::SnapPoint xListed;
	xListed.m_afPosition[0] = 3.0f;
	xListed.m_auGuids = {6020, 6021};
	xListed.m_fSnapDistance = 0.5f;
	xListed.m_uFlags = 0xE0000000u;
	W::Volume xBox;
	xBox.m_afMin[0] = 2.0f, xBox.m_afMin[1] = -1.0f, xBox.m_afMin[2] = -1.0f;
	xBox.m_afMax[0] = 4.0f, xBox.m_afMax[1] = 0.0f, xBox.m_afMax[2] = 1.0f;
	// The turn [0, 0.6, 0, 0.8] is already of unit length, since 0.36 + 0.64 = 1, so it can be
	// compared as it stands.
	xBox.m_afTurn[1] = 0.6f, xBox.m_afTurn[3] = 0.8f;
	xListed.m_axVolumes = {xBox};
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6011, 0x8019, 2, W::SnapPointRecord(xListed));
	// The crate's record refers to its shape by the hash of "demo_crate". No shape of that name is
	// in this file, so the builder does not ask for it.
	W::LooseObject xCrate;
	xCrate.m_xRecord.m_afPosition[0] = -2.0f;
	xCrate.m_xRecord.m_afPosition[2] = 3.0f;
	xCrate.m_xRecord.m_uFileID = Kelvo_GetHashID("demo_crate");
	xCrate.m_xRecord.m_uPhysicalObjectFlags = 1;
	xCrate.m_xGame.m_uFlags = 0x40000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6020, 7, 0, W::LooseObjectRecord(xCrate));
	typedef Tool_GameObjectWriter G;
	G::Bases xPortBases;
	xPortBases.m_xBlock.m_uType = 3;
	xPortBases.m_xRecord.m_afPosition[0] = 1.0f;
	xPortBases.m_xRecord.m_afPosition[2] = 2.0f;
	xPortBases.m_xRecord.m_uFileID = Kelvo_GetHashID("demo_pad");
	xPortBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	G::Interactive xPort;
	xPort.m_fUseRadius = 1.5f;
	// The tolerance is half a turn to either side, which accepts any heading. The radius of 1.5
	// set above it is the builder's default for a port.
	xPort.m_fUseAngleTolerance = 3.1415927f;
	xPort.m_xUsable.m_uFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6040, 0x8018, 0, G::WriteInteractive(2, xPort, xPortBases));
	// The same bases and port are changed into the second entity, so the position has to be put
	// back to 0 first. The angle tolerance and the usable flag carry over on purpose, because the
	// second port leaves them at their defaults too.
	xPortBases.m_xRecord.m_afPosition[0] = 0.0f;
	xPortBases.m_xRecord.m_afPosition[2] = 0.0f;
	// "used": 3 becomes an entry in the object's event table: event 2 fires block 3. The first
	// port gives no such field, and its table stays empty.
	xPortBases.m_xRecord.m_axEvents = {{2, 3}};
	xPort.m_uVandrels = 4;
	xPort.m_fUseRadius = 2.0f;
	xPort.m_afOriginOffset[1] = -1.0f;
	xPort.m_afOriginOffset[2] = 0.5f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 6041, 0x8018, 0, G::WriteInteractive(2, xPort, xPortBases));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The game's objects as their writers write them: a lever (an interactive object showing a skin at rest
// in a clip, for Tovik alone, its use origin 1 m in front, the pull and reset clips in their rows, its
// event 10004 firing a block), an interaction trigger waiting, inactive, for the jump; a door on a
// lift whose straight spline runs 2.5 m up from its rest between two lift nodes (the far one a stop),
// its control points one step before and after; an advanced light, off, steady in its colour; and one
// with a corona, whose texture is known by its name's hash without the extension.
TEST_F(Tool_DiscBuilderTest, TheGameObjectsAsTheirWritersWriteThem)
{
	// The entries differ greatly in how much they expand into: the lift alone becomes four
	// entities, a spline, two nodes and the lift. The GUIDs for those are given by the source, so
	// the builder does not invent any.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "interactive object", "guid": 3400, "position": [1, 0, 2], "skin": "lever", "animation": "lever_rest",
		 "characters": 2, "use from": [0, 0, -1], "use heading": 3, "heading tolerance": 0.5,
		 "object animations": {"Tovik": "lever_pull"}, "player animations": {"Halda": "halda_pull"},
		 "reset animation": "lever_reset", "use sound": "clunk", "events": [{"event": 10004, "block": 8}]},
		{"kind": "interaction trigger", "guid": 3407, "interaction": 3, "active": false, "blocks": {"trigger": 9}},
		{"kind": "game lift", "guid": 3401, "shape": "door", "position": [4, 0, 0], "travel": [0, -2.5, 0], "time": 2,
		 "nodes": [3402, 3403], "spline": 3404},
		{"kind": "advanced light", "guid": 3405, "position": [4, -2.8, 1], "colour": [255, 210, 120], "range": 6,
		 "active": false},
		{"kind": "advanced light", "guid": 3406, "position": [0, -2, 0], "corona": {"radius": 0.5, "texture": "halo.tga"}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GameObjectWriter G;
	typedef Tool_NodeWriter N;
	Tool_ChunkWriter xExpected;
	G::Bases xLeverBases;
	xLeverBases.m_xBlock.m_uType = 3;
	xLeverBases.m_xRecord.m_afPosition[0] = 1.0f;
	xLeverBases.m_xRecord.m_afPosition[2] = 2.0f;
	xLeverBases.m_xRecord.m_uSkinID = Kelvo_GetHashID("lever");
	xLeverBases.m_xRecord.m_uAnimID = Kelvo_GetHashID("lever_rest");
	xLeverBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	xLeverBases.m_xRecord.m_axEvents = {{10004, 8}};
	G::Interactive xLever;
	// The characters are a mask: 2 is 1 shifted left by one, and Tovik also has row 1 in the
	// animation tables below. The table of bad sources gives 31 as the largest value, which makes
	// five bits.
	xLever.m_uVandrels = 2;
	xLever.m_afOriginOffset[2] = -1.0f;
	xLever.m_fOriginAngle = 3.0f;
	xLever.m_fUseRadius = 1.5f;
	xLever.m_fUseAngleTolerance = 0.5f;
	// The two tables hold one clip for each character, by row: the object's clip for Tovik is in
	// row 1, and the player's clip for Halda is in row 4. Rows that the source leaves out stay at
	// 0.
	xLever.m_auObjectAnimHashes[1] = Kelvo_GetHashID("lever_pull");
	xLever.m_auPlayerAnimHashes[4] = Kelvo_GetHashID("halda_pull");
	xLever.m_uResetAnimHash = Kelvo_GetHashID("lever_reset");
	xLever.m_uSoundUseHash = Kelvo_GetHashID("clunk");
	xLever.m_xUsable.m_uFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3400, 0x8013, 0, G::WriteInteractive(2, xLever, xLeverBases));
	G::InteractionTrigger xTrigger;
	xTrigger.m_bActive = false;
	// The same five block slots as for the other triggers, with "trigger" in the third. Here they
	// are set by index and the rest keep the writer's default.
	xTrigger.m_ausBlocks[2] = 9;
	xTrigger.m_uInteraction = 3;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3407, 0x801A, 2, G::WriteInteractionTrigger(xTrigger));
	N::LiftSpline xSpline;
	xSpline.m_xSpline.m_uSourceNode = 3402;
	xSpline.m_xSpline.m_uTargetNode = 3403;
	xSpline.m_xSpline.m_iCount = 4;
	xSpline.m_xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	// The lift rests at (4, 0, 0) and travels by (0, -2.5, 0); up is the negative y direction. Its
	// path is therefore (4, 0, 0) to (4, -2.5, 0), and one more step at each end gives (4, 2.5, 0)
	// and (4, -5, 0).
	xSpline.m_xSpline.m_afPoints = {4, 2.5f, 0, 4, 0, 0, 4, -2.5f, 0, 4, -5, 0};
	xSpline.m_xSpline.m_afDistances = {0, 2.5f, 5};
	xSpline.m_aucGraph = N::GraphBlock(10003, {1.0f});
	xSpline.m_fTotalTime = 2.0f;
	// The spline is written first, then the nodes, then the lift, although the lift has the lowest
	// GUID. The test of the flap's classification depends on the lift being the last entity.
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3404, 64, 2, N::LiftSplineRecord(xSpline));
	const f32 afAngles[3] = {0, 0, 0};
	N::Node xLow, xHigh;
	xLow.m_afPosition[0] = xHigh.m_afPosition[0] = 4.0f;
	xHigh.m_afPosition[1] = -2.5f;
	// Both nodes list the same spline, the low one as its start and the high one as its end. What
	// tells them apart is the position and the last argument of their records, which is 0 for the
	// rest position and 0x80000000 for the far one.
	xLow.m_auSplines = xHigh.m_auSplines = {3404};
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3402, 63, 2, N::LiftNodeRecord(0, xLow, afAngles, 0));
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3403, 63, 2, N::LiftNodeRecord(0, xHigh, afAngles, 0x80000000u));
	N::LiftBlock xLift;
	xLift.m_uSpline = 3404;
	G::Bases xDoorBases;
	xDoorBases.m_xRecord.m_afPosition[0] = 4.0f;
	xDoorBases.m_xRecord.m_uFileID = Kelvo_GetHashID("door");
	xDoorBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3401, 21, 0, G::WriteLift(0, xLift, xDoorBases));
	Tool_LightWriter::Advanced xLight;
	const f32 afColour[3] = {255, 210, 120};
	for (int i = 0; i < 3; ++i)
	{
		// The light has settings for a start and an end, and the builder gives both the same
		// colour and the same radius, so nothing changes between them. The base light repeats the
		// colour and the range, and all of these have to agree with the one "colour" and "range"
		// in the source.
		xLight.m_xLight.m_afColour[i] = afColour[i];
		xLight.m_afSettings[Tool_LightWriter::START_R + i] = xLight.m_afSettings[Tool_LightWriter::END_R + i] = afColour[i];
	}
	xLight.m_xLight.m_fRange = 6.0f;
	xLight.m_afSettings[Tool_LightWriter::START_RADIUS] = xLight.m_afSettings[Tool_LightWriter::END_RADIUS] = 6.0f;
	// Only the active bit is removed, so any other flags the writer sets by default are kept.
	xLight.m_uFlags &= ~Tool_LightWriter::kuActive;
	G::Bases xLightBases;
	xLightBases.m_xBlock.m_uType = 0;
	xLightBases.m_xRecord.m_afPosition[0] = 4.0f;
	xLightBases.m_xRecord.m_afPosition[1] = -2.8f;
	xLightBases.m_xRecord.m_afPosition[2] = 1.0f;
	xLightBases.m_xRecord.m_uPhysicalObjectFlags = 7;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3405, 17, 0, G::WriteAdvancedLight(0, xLight, 3, G::PhysicsObject{}, xLightBases));
	// This light gives neither a colour nor a range, so the values 255 and 8 below are the
	// builder's defaults. They have to be set here because the records are compared whole.
	Tool_LightWriter::Advanced xHalo;
	for (int i = 0; i < 3; ++i)
	{
		xHalo.m_xLight.m_afColour[i] = 255.0f;
		xHalo.m_afSettings[Tool_LightWriter::START_R + i] = xHalo.m_afSettings[Tool_LightWriter::END_R + i] = 255.0f;
	}
	xHalo.m_afSettings[Tool_LightWriter::START_RADIUS] = xHalo.m_afSettings[Tool_LightWriter::END_RADIUS] = 8.0f;
	xHalo.m_xLight.m_fRange = 8.0f;
	xHalo.m_xLight.m_fCoronaRadius = 0.5f;
	// "halo.tga" is hashed as "halo". With the extension left in, the hash would be that of a
	// different name and the bytes would not match.
	xHalo.m_xLight.m_uCoronaTexture = Kelvo_GetHashID("halo");
	xHalo.m_xLight.m_uFlags = Tool_LightWriter::kuHasCorona;
	// Starts from the first light's bases, which share the body type and the flags, and then sets
	// all three coordinates so that nothing of the first light's place remains.
	G::Bases xHaloBases = xLightBases;
	xHaloBases.m_xRecord.m_afPosition[0] = 0.0f;
	xHaloBases.m_xRecord.m_afPosition[1] = -2.0f;
	xHaloBases.m_xRecord.m_afPosition[2] = 0.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3406, 17, 0, G::WriteAdvancedLight(0, xHalo, 3, G::PhysicsObject{}, xHaloBases));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The progress triggers and a camera volume as their writers write them: a state trigger looking for
// level 1 complete, a transition to "Demo" fired by block 2, an inactive objective with its number and
// text, a turned flight ring of score 20 whose miss fires block 1, and a hand camera volume over a turned box at priority 60 with its angle, distance and own
// target (flag 4).
TEST_F(Tool_DiscBuilderTest, TheProgressTriggersAndACameraVolumeAsTheirWritersWriteThem)
{
	// The triggers here take their blocks under different names, "trigger", "activation" and
	// "untrigger". The expected side shows where they go in the five slots: index 2, index 0 and
	// index 4.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "state trigger", "guid": 3500, "levels complete": 1, "blocks": {"trigger": 4}},
		{"kind": "transition trigger", "guid": 3501, "level": "Demo", "blocks": {"activation": 2}},
		{"kind": "objective", "guid": 3502, "number": 3, "text": 4660, "active": false},
		{"kind": "flight ring", "guid": 3504, "position": [-15, -4.5, 2], "orientation": [0, 0, 1, 0, 1, 0, -1, 0, 0],
		 "score": 20, "blocks": {"untrigger": 1}},
		{"kind": "camera volume", "guid": 3503, "type": "hand", "priority": 60, "rotation": 1.5, "elevation": 0.25,
		 "distance": 8, "target": 6000, "boxes": [{"min": [-2, -3, -2], "max": [2, 1, 2], "turn": [0, 0, 0, 2]}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GameTriggerWriter GT;
	Tool_ChunkWriter xExpected;
	GT::StateTrigger xState;
	xState.m_uLevelsComplete = 1;
	xState.m_xHead.m_ausBlocks[2] = 4;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3500, 0x8029, 2, GT::StateTriggerRecord(xState));
	GT::TransitionTrigger xTransition;
	xTransition.m_xLevelName = "Demo";
	xTransition.m_xHead.m_ausBlocks[0] = 2;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3501, 0x8024, 2, GT::TransitionTriggerRecord(xTransition));
	GT::Objective xObjective;
	xObjective.m_iNumber = 3;
	// The text is a number here and not a string: the objective stores the id as given. The number
	// 3 beside it is a field of its own.
	xObjective.m_uTextID = 4660;
	xObjective.m_xHead.m_bActive = false;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3502, 0x8022, 0, GT::ObjectiveRecord(xObjective));
	GT::JorvRing xRing;
	// The position and the rotation are copied as plain arrays. The rotation is a quarter turn
	// about y, given in the same row order as the start positions use.
	const f32 afRingPosition[3] = {-15.0f, -4.5f, 2.0f}, afRingOrientation[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
	std::copy(afRingPosition, afRingPosition + 3, xRing.m_afPosition);
	std::copy(afRingOrientation, afRingOrientation + 9, xRing.m_afOrientation);
	xRing.m_iScore = 20;
	xRing.m_xHead.m_ausBlocks[4] = 1;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3504, 0x8027, 0, GT::JorvRingRecord(xRing));
	Tool_CameraVolumeWriter::Data xCamera;
	// The type "hand" is stored as 6. The source writes the type as one of five names, and the
	// table of bad sources checks that any other name is refused with the list of them.
	xCamera.m_iType = 6;
	xCamera.m_uFlags = 4;
	// Naming a target does two things: it stores the GUID and sets the flag that says the volume
	// has one. A target of 999 is refused rather than treated as none.
	xCamera.m_uTarget = 6000;
	xCamera.m_afBlock = Tool_CameraVolumeWriter::FixedAngleBlock(1.5f, 0.25f, 8.0f);
	Tool_EntityChunkWriter::WriteEntity(
		xExpected, 3503, 51, 0,
		Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
								  Tool_VolumeWriter::MultiVolumeBlock(2, {Tool_VolumeWriter::Box(Kelvo_Bounding_Box(-2, 2, -3, 1, -2, 2))}, 60),
								  Tool_CameraVolumeWriter::Record(xCamera)}));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The objects a character plays on as their writers write them: a turret told by a static message to
// launch a stone (the 0x8043 payload, its direction made
// unit length), a trampoline with a target, a see-saw turned a quarter round its pivot 1 m up, a
// shover pushing at an angle by adding to the actors' momentum, and an inactive updraft. Left out,
// the see-saw, shover and updraft take their classes' defaults.
TEST_F(Tool_DiscBuilderTest, ThePlayObjectsAsTheirWritersWriteThem)
{
	// 32835 is 0x8043, the message number that goes with a launch. A message may carry raw "data"
	// or a "launch" but not both, as the table of bad sources checks, because both would fill the
	// same bytes.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "static messages", "blocks": [[{"message": 32835, "to": 3501, "launch": {"type": 0, "target": 2000,
			"position": [1, -2, 3], "direction": [0, 0, -2], "speed": 12, "power": 0.5}}]]},
		{"kind": "game physics object", "guid": 3501, "position": [1, 0, 3], "shape": "post"},
		{"kind": "trampoline", "guid": 3502, "position": [2, 0, 0], "shape": "pad", "bounce": [1, 3, 0],
		 "target": [2, 0, 6], "sound": "boing"},
		{"kind": "see-saw", "guid": 3503, "position": [0, -1, 5], "heading": 1.5707964, "shape": "plank", "pivot": [0, 0, 1],
		 "centre of mass": [0, 0, -0.5], "mass": 20, "limit": 0.25, "springs": [1, 2], "drags": [3, 4], "tilt": [0.1, 0]},
		{"kind": "see-saw", "guid": 3504, "position": [0, 0, 0], "shape": "plank"},
		{"kind": "shover", "guid": 3505, "position": [4, 0, 4], "heading": 3.1415927, "min": [-1, -2, -3], "max": [1, 0, 3],
		 "lateral": 6, "vertical": 0, "angle": 0.5, "adds impulse": true},
		{"kind": "shover", "guid": 3506, "position": [0, 0, 0], "min": [-1, -1, -1], "max": [1, 1, 1]},
		{"kind": "updraft", "guid": 3507, "position": [5, 0, 5], "height": 8, "radius": 1.5, "speed": 7, "active": false}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GameObjectWriter G;
	Tool_ChunkWriter xExpected;
	Tool_StaticMessageChunkWriter::Message xLaunch;
	xLaunch.m_usMsgID = 0x8043;
	xLaunch.m_uSendTo = 3501;
	G::Launch xStoneLaunch;
	xStoneLaunch.m_uTarget = 2000;
	xStoneLaunch.m_afPosition[0] = 1.0f;
	xStoneLaunch.m_afPosition[1] = -2.0f;
	xStoneLaunch.m_afPosition[2] = 3.0f;
	// The direction [0, 0, -2] is divided by its length of 2. The speed is a field of its own, so
	// the length of the direction carries no meaning; a direction of length 0 is refused.
	xStoneLaunch.m_afDirection[2] = -1.0f;
	xStoneLaunch.m_fSpeed = 12.0f;
	xStoneLaunch.m_fPower = 0.5f;
	// The launch is turned into bytes first and put in as the message's data, so the message
	// writer does not need to know about launches.
	xLaunch.m_aucData = G::WriteLaunch(xStoneLaunch);
	Tool_StaticMessageChunkWriter::Write(xExpected, 6, true, false, 0, {{xLaunch}});

	// Makes the base records for an object that shows a shape. The body type decides the object's
	// flags: type 0 gets 0x3, and the others used here, type 3, get 0x1.
	const auto Shown = [](f32 x, f32 y, f32 z, const char* szShape, u32 uBody) {
		G::Bases xBases;
		xBases.m_xRecord.m_afPosition[0] = x;
		xBases.m_xRecord.m_afPosition[1] = y;
		xBases.m_xRecord.m_afPosition[2] = z;
		xBases.m_xBlock.m_uType = uBody;
		xBases.m_xRecord.m_uFileID = Kelvo_GetHashID(szShape);
		xBases.m_xRecord.m_uPhysicalObjectFlags = uBody == 0 ? 0x3u : 0x1u;
		return xBases;
	};
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3501, 7, 0, G::WritePhysicsObject(3, {}, Shown(1, 0, 3, "post", 0)));
	// The target and the flag belong together: giving "target" sets the flag 0x80000000, and its
	// coordinates are stored as the source gives them, here the point 6 m along z from the pad.
	G::Trampoline xPad;
	xPad.m_afBounce[0] = 1.0f;
	xPad.m_afBounce[1] = 3.0f;
	xPad.m_afTarget[0] = 2.0f;
	xPad.m_afTarget[2] = 6.0f;
	xPad.m_uFlags = 0x80000000u;
	xPad.m_uSoundHash = Kelvo_GetHashID("boing");
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3502, 0x8012, 0, G::WriteTrampoline(3, xPad, Shown(2, 0, 0, "pad", 3)));
	G::Bases xTurned = Shown(0, -1, 5, "plank", 3);
	// A heading h about y becomes the quaternion (0, sin(h/2), 0, cos(h/2)). The halving is done
	// in f32 with the same numbers as in the source, because the result is compared bit for bit
	// and a different order of operations could change the last bit.
	const f32 afTurn[4] = {0, std::sin(0.5f * 1.5707964f), 0, std::cos(0.5f * 1.5707964f)};
	std::copy(afTurn, afTurn + 4, xTurned.m_xRecord.m_afOrientation);
	G::SeeSaw xSeeSaw;
	xSeeSaw.m_afPivot[2] = 1.0f;
	// The pivot in the world is the position plus the pivot as given: (0, -1, 5) + (0, 0, 1) = (0,
	// -1, 6). The heading is stored separately, as an angle about y.
	xSeeSaw.m_afPivotWorld[1] = -1.0f;
	xSeeSaw.m_afPivotWorld[2] = 6.0f;
	xSeeSaw.m_afOrient[1] = 1.5707964f;
	xSeeSaw.m_afCentreOfMass[2] = -0.5f;
	// The eleven settings in order: the mass of 20, the limit of 0.25 as a lower and an upper
	// bound for two axes, two zeros the source does not name, the two springs and the two drags.
	// One "limit" thus fills four places.
	const f32 afSettings[11] = {20.0f, -0.25f, 0.25f, -0.25f, 0.25f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
	std::copy(afSettings, afSettings + 11, xSeeSaw.m_afSettings);
	xSeeSaw.m_afRelativeOrient[0] = 0.1f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3503, 0x801B, 0, G::WriteSeeSaw(4, xSeeSaw, xTurned));
	// The second see-saw gives only its shape and is compared with a SeeSaw as its type creates
	// it, so the builder's defaults have to equal the writer's.
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3504, 0x801B, 0, G::WriteSeeSaw(4, G::SeeSaw{}, Shown(0, 0, 0, "plank", 3)));

	// Makes the base records for an object without a shape, such as a shover or an updraft. The
	// file ID is left at its default and the object's flags are 0x7.
	const auto Unseen = [](f32 x, f32 z) {
		G::Bases xBases;
		xBases.m_xRecord.m_afPosition[0] = x;
		xBases.m_xRecord.m_afPosition[2] = z;
		xBases.m_xBlock.m_uType = 0;
		xBases.m_xRecord.m_uPhysicalObjectFlags = 0x7u;
		return xBases;
	};
	G::Bases xBackwards = Unseen(4, 4);
	const f32 afHalf[4] = {0, std::sin(0.5f * 3.1415927f), 0, std::cos(0.5f * 3.1415927f)};
	std::copy(afHalf, afHalf + 4, xBackwards.m_xRecord.m_afOrientation);
	G::Shover xShover;
	// The two corners from the source are stored axis by axis, so min [-1, -2, -3] and max [1, 0,
	// 3] become -1, 1, -2, 0, -3, 3. A box without height is refused, since each maximum has to
	// lie above its minimum.
	const f32 afBox[6] = {-1, 1, -2, 0, -3, 3};
	std::copy(afBox, afBox + 6, xShover.m_afBox);
	xShover.m_fLateral = 6.0f;
	xShover.m_fVertical = 0.0f;
	xShover.m_fAngle = 0.5f;
	xShover.m_uFlags = 0xC0000000u;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3505, 0x800E, uNoClient, G::WriteShover(0, xShover, xBackwards));
	// The second shover gives only a position and a box. The forces, the angle and the flags are
	// those of a new Shover, which shows that the builder leaves them alone when the source is
	// silent.
	G::Shover xCube;
	const f32 afCube[6] = {-1, 1, -1, 1, -1, 1};
	std::copy(afCube, afCube + 6, xCube.m_afBox);
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3506, 0x800E, uNoClient, G::WriteShover(0, xCube, Unseen(0, 0)));
	G::Updraft xColumn;
	xColumn.m_fHeight = 8.0f;
	xColumn.m_fRadius = 1.5f;
	xColumn.m_fSpeed = 7.0f;
	xColumn.m_uFlags = 0;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3507, 0x8010, uNoClient, G::WriteUpdraft(0, xColumn, Unseen(5, 5)));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The pickups and hazards as their writers write them: food that respawns after 3 s (not marked static,
// so that its twin follows it), an inactive refill that flies in from 2 m away, a crate of 30 health
// with its bar that releases the refill (an externally controlled body, which blows find), a damager
// post, a damage volume, and a drowning death volume sending players to a respawn point.
TEST_F(Tool_DiscBuilderTest, ThePickupsAndHazardsAsTheirWritersWriteThem)
{
	// The entries refer to each other by GUID: the crate releases the refill 3701, the damager
	// names the death volume 3705, and the death volume names the respawn point 3706. Some of
	// these come later in the file than the entry that names them.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "pickup", "guid": 3700, "position": [1, 0, 2], "shape": "food", "type": "food", "value": 20, "respawn": 3},
		{"kind": "pickup", "guid": 3701, "position": [3, 0, 2], "type": "small power", "radius": 0.5, "active": false,
		 "flight": {"from": [1, -0.5, 2], "height": 1, "speed": 4}, "landing sound": "thud"},
		{"kind": "destructible", "guid": 3702, "position": [1, 0, 4], "shape": "crate", "health": 30, "health bar": true,
		 "pickups": [3701], "hit sound": "knock"},
		{"kind": "damager", "guid": 3703, "position": [5, 0, 0], "shape": "post", "power": 25, "knock-back": true,
		 "death volume": 3705},
		{"kind": "damage volume", "guid": 3704, "min": [-2, -2, 5], "max": [2, 0.5, 9], "damage": 10, "damage types": [0, 4]},
		{"kind": "death volume", "guid": 3705, "position": [0, 0, 12], "type": "drown", "respawn points": [3706],
		 "boxes": [{"min": [-3, -0.5, -2], "max": [3, 1.5, 2]}]},
		{"kind": "respawn point", "guid": 3706, "position": [-4, 0, 1]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GameObjectWriter G;
	Tool_ChunkWriter xExpected;
	G::Bases xFoodBases;
	xFoodBases.m_xBlock.m_uType = 0;
	xFoodBases.m_xRecord.m_afPosition[0] = 1.0f;
	xFoodBases.m_xRecord.m_afPosition[2] = 2.0f;
	xFoodBases.m_xRecord.m_uPhysicalObjectFlags = 5;
	xFoodBases.m_xRecord.m_uFileID = Kelvo_GetHashID("food");
	G::Pickup xFood;
	// A pickup that does not fly has one place, and the record holds it three times: as its
	// position, its spawn point and its end point. Setting all three alike keeps it still.
	xFood.m_afPosition[0] = xFood.m_afSpawnPoint[0] = xFood.m_afEndPoint[0] = 1.0f;
	xFood.m_afPosition[2] = xFood.m_afSpawnPoint[2] = xFood.m_afEndPoint[2] = 2.0f;
	xFood.m_uType = 0;
	xFood.m_iValue = 20;
	xFood.m_uFlags = 0x40000000u;
	xFood.m_fRespawnDelay = 3.0f;
	xFood.m_xUsable.m_uFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3700, 0x8005, 0, G::WritePickup(7, xFood, xFoodBases));
	// The copy keeps the food's body type, its flags and its z of 2. The refill has no shape, so
	// the file ID taken over from the food has to be cleared.
	G::Bases xRefillBases = xFoodBases;
	xRefillBases.m_xRecord.m_afPosition[0] = 3.0f;
	xRefillBases.m_xRecord.m_uFileID = 0;
	G::Pickup xRefill;
	// With a flight the places part: the pickup starts at "from", (1, -0.5, 2), and ends at its
	// own position, (3, 0, 2). The position and the end point still agree.
	xRefill.m_afPosition[0] = xRefill.m_afEndPoint[0] = 3.0f;
	xRefill.m_afPosition[2] = xRefill.m_afEndPoint[2] = 2.0f;
	xRefill.m_afSpawnPoint[0] = 1.0f;
	xRefill.m_afSpawnPoint[1] = -0.5f;
	xRefill.m_afSpawnPoint[2] = 2.0f;
	xRefill.m_fFlightHeight = 1.0f;
	xRefill.m_fFlightSpeed = 4.0f;
	xRefill.m_uFlags = 0x80000000u;
	// The types are names in the source and numbers in the record, 0 for "food" and 24 for "small
	// power".
	xRefill.m_uType = 24;
	xRefill.m_fRadius = 0.5f;
	xRefill.m_uSoundBounceHash = Kelvo_GetHashID("thud");
	// The active state of a pickup lies in its usable part, 0x80000000 for the food and 0 for the
	// inactive refill. The pickup's own flags say other things and are set whether or not it is
	// active.
	xRefill.m_xUsable.m_uFlags = 0;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3701, 0x8005, 0, G::WritePickup(7, xRefill, xRefillBases));
	G::Bases xCrateBases;
	xCrateBases.m_xBlock.m_uType = 3;
	xCrateBases.m_xRecord.m_afPosition[0] = 1.0f;
	xCrateBases.m_xRecord.m_afPosition[2] = 4.0f;
	xCrateBases.m_xRecord.m_uFileID = Kelvo_GetHashID("crate");
	xCrateBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	xCrateBases.m_xRecord.m_uFlags = 0x80000000u;
	xCrateBases.m_xRecord.m_fHealth = xCrateBases.m_xGame.m_fInitialHealth = 30.0f;
	G::Destructible xCrate;
	// The GUIDs to release are kept as a list, so a crate may hold several pickups. The refill
	// named here is the inactive one above.
	xCrate.m_auPickups = {3701};
	xCrate.m_uFlags = 0x21000000u;
	xCrate.m_uSoundOnHit = Kelvo_GetHashID("knock");
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3702, 0x8006, 0, G::WriteDestructible(11, xCrate, xCrateBases));
	G::Bases xPostBases;
	xPostBases.m_xBlock.m_uType = 2;
	xPostBases.m_xRecord.m_afPosition[0] = 5.0f;
	xPostBases.m_xRecord.m_uFileID = Kelvo_GetHashID("post");
	// The base records differ from the crate's in the body type, 2 in place of 3, and in having no
	// health: a damager is not destroyed, so neither of the two health fields is set.
	xPostBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	G::Damager xPost;
	xPost.m_uDamageType = 0;
	xPost.m_fPower = 25.0f;
	xPost.m_uFlags = 0x40000000u;
	xPost.m_uDeathVolume = 3705;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3703, 0x801F, 0, G::WriteDamager(1, xPost, xPostBases));
	Tool_DebugEntityWriter::DamageVolume xPatch;
	xPatch.m_xBox = Kelvo_Bounding_Box(-2, 2, -2, 0.5f, 5, 9);
	xPatch.m_fDamagePerSec = 10.0f;
	xPatch.m_uFlags = 0x40000000u;
	xPatch.m_uObjectTypes = 1;
	// The damage types are numbers in the source and bits in the record: [0, 4] gives 1 shifted by
	// 0 and 1 shifted by 4, 0x01 | 0x10 = 0x11. The same type given twice would not change the
	// result.
	xPatch.m_uDamageTypes = 0x11;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3704, 22, 2, G::WriteDamageVolume(xPatch, 0));
	G::DeathVolume xPool;
	xPool.m_afPosition[2] = 12.0f;
	// A death volume starts with one box, which is filled in here and not added. Its bounds are
	// pairs for x, y and z and are written as given, without adding the volume's position of z =
	// 12.
	xPool.m_axBoxes[0].m_afBounds[0] = -3.0f;
	xPool.m_axBoxes[0].m_afBounds[1] = 3.0f;
	xPool.m_axBoxes[0].m_afBounds[2] = -0.5f;
	xPool.m_axBoxes[0].m_afBounds[3] = 1.5f;
	xPool.m_axBoxes[0].m_afBounds[4] = -2.0f;
	xPool.m_axBoxes[0].m_afBounds[5] = 2.0f;
	xPool.m_auRespawnPoints = {3706};
	xPool.m_uFlags = 0xC0000000u;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3705, 0x8016, 2, G::WriteDeathVolume(4, xPool));
	Tool_SpawnerWriter::StartPoint xPoint;
	xPoint.m_afPosition[0] = -4.0f;
	xPoint.m_afPosition[2] = 1.0f;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3706, 0x8015, 2, Tool_PlayerWriter::RespawnRecord(0, xPoint));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A mob target: its work by name, the members it needs and its slots in the world, each facing the
// object unless its facing is given.
TEST_F(Tool_DiscBuilderTest, AMobTargetWritesItsWorkAndSlots)
{
	// The second slot gives its own facing and the first does not, so the two show both ways a
	// slot gets its angle. The crate has to have at least one slot: a mob target without "slots"
	// is refused in the next test.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "destructible", "guid": 3710, "position": [2, 0, 0], "shape": "crate", "health": 50, "mob target": "repair",
		 "minimum members": 2, "slots": [{"position": [0, 0, 0]}, {"position": [2, 0, 2], "facing": [0, 1.5, 0]}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GameObjectWriter G;
	G::Bases xBases;
	xBases.m_xBlock.m_uType = 3;
	xBases.m_xRecord.m_afPosition[0] = 2.0f;
	xBases.m_xRecord.m_uFileID = Kelvo_GetHashID("crate");
	xBases.m_xRecord.m_uPhysicalObjectFlags = 1;
	xBases.m_xRecord.m_uFlags = 0x80000000u;
	xBases.m_xRecord.m_fHealth = xBases.m_xGame.m_fInitialHealth = 50.0f;
	G::Destructible xCrate;
	xCrate.m_uFlags = 0xA0000000u; // a mob target, targetable
	// "repair" is stored as 3. The type and the flag that marks the object as a mob target go
	// together, and an unknown kind of work is refused by name.
	xCrate.m_uMobTargetType = 3;
	xCrate.m_uMinimumMembers = 2;
	G::MobSlot xWest; // west of the object, facing +X: a quarter turn
	// The slot is at (0, 0, 0) and the object at (2, 0, 0), so the way to it is 2 in x and 0 in z.
	// The angle is atan2(x, z) = atan2(2, 0), a quarter turn of about 1.5708, with x first because
	// the angle is measured from the z axis.
	xWest.m_afFacing[1] = std::atan2(2.0f, 0.0f);
	G::MobSlot xNorth;
	xNorth.m_afPosition[0] = 2.0f;
	xNorth.m_afPosition[2] = 2.0f;
	xNorth.m_afFacing[1] = 1.5f;
	xCrate.m_axSlots = {xWest, xNorth};
	Tool_ChunkWriter xExpected;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3710, 0x8006, 0, G::WriteDestructible(11, xCrate, xBases));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// Pickups and hazards that their readers would refuse or misread are refused, naming the field;
// nothing is written.
TEST_F(Tool_DiscBuilderTest, BadPickupsAndHazardsAreRefused)
{
	// The expected text starts with the path of the field, so a refusal of the right entry for
	// another reason does not pass. Zero is refused for the delays, speeds and health listed here,
	// since the builder asks for a number above 0.
	const struct
	{
		const char* m_szEntry;
		const char* m_szFault;
	} axCases[] = {
		{R"({"kind": "pickup", "guid": 1, "position": [0, 0, 0], "type": "cake"})", "chunks[0].type: unknown \"cake\""},
		{R"({"kind": "pickup", "guid": 1, "position": [0, 0, 0], "type": "food", "respawn": 0})",
		 "chunks[0].respawn: expected a number above 0"},
		{R"({"kind": "pickup", "guid": 1, "position": [0, 0, 0], "type": "food", "flight": {"from": [0, 0, 0], "speed": 0}})",
		 "chunks[0].flight.speed: expected a number above 0"},
		{R"({"kind": "destructible", "guid": 999, "position": [0, 0, 0], "shape": "s", "health": 1})",
		 "chunks[0].guid: 999 stands for no entity"},
		{R"({"kind": "destructible", "guid": 1, "position": [0, 0, 0], "shape": "s", "health": 0})",
		 "chunks[0].health: expected a number above 0"},
		{R"({"kind": "destructible", "guid": 1, "position": [0, 0, 0], "shape": "s", "health": 1, "mob target": "dig",
		    "slots": [{"position": [0, 0, 1]}]})",
		 "chunks[0].mob target: unknown \"dig\""},
		{R"({"kind": "destructible", "guid": 1, "position": [0, 0, 0], "shape": "s", "health": 1, "mob target": "wait"})",
		 "chunks[0].slots"},
		{R"({"kind": "damager", "guid": 1, "position": [0, 0, 0], "shape": "s", "damage type": 12})", "chunks[0].damage type"},
		{R"({"kind": "damage volume", "guid": 1, "min": [0, 0, 0], "max": [1, 0, 1]})",
		 "chunks[0].max: each of x, y and z must be greater than in \"min\""},
		{R"({"kind": "death volume", "guid": 1, "position": [0, 0, 0], "type": "melt", "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}]})",
		 "chunks[0].type: unknown \"melt\""},
		{R"({"kind": "death volume", "guid": 1, "position": [0, 0, 0], "boxes": []})", "chunks[0].boxes"},
	};
	for (const auto& rxCase : axCases)
	{
		OneFile("chunk file", std::string(R"({"chunks": [)") + rxCase.m_szEntry + "]}");
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		// Checked after each case, not once at the end, so the first case that leaves something on
		// the disc is the one reported. No good source is built in this test, as its output would
		// make the check fail.
		EXPECT_TRUE(DiscIsEmpty());
	}
}

// A character: its skeleton, markers (one known by hash), boxes, clips (key and flag times as shares of the
// clip; a clip without root motion keeps its keyless root bone keyless) and table as their writers
// write them, and its skin a tube around the chain of bones: rings at the chain's bones (the second
// shared half and half with the first bone) and one past the last.
TEST_F(Tool_DiscBuilderTest, ACharacterAsItsWritersWriteIt)
{
	// The chain's bones are placed relative to their parents: the first at y = -1 and the second
	// at -1 - 0.5 = -1.5. The end is relative to the last bone and gives -1.8.
	OneFile("chunk file", R"({"chunks": [{"kind": "character", "name": "walker",
		"bones": [{"parent": -1, "position": [0, -1, 0]}, {"parent": 0, "position": [0, -0.5, 0]}],
		"markers": [{"name": "top", "bone": 1, "position": [0, -0.2, 0]}, {"hash": 664865257, "bone": 0, "position": [0, 0, 0]}],
		"boxes": [{"bone": 1, "box": {"min": [-0.1, -0.5, -0.1], "max": [0.1, 0, 0.1]}}],
		"clips": [{"name": "nod", "duration": 2, "flags": [{"from": 1, "to": 1, "flags": 8}], "bones": [[], [{"time": 0, "about": [0, 0, 2], "degrees": 0},
			{"time": 1, "about": [0, 0, 2], "degrees": 90}]]}],
		"table": {"name": "walker", "primary states": 1, "secondary states": 2, "animations": ["nod", "nod"]},
		"mesh": {"material": 0, "radius": 0.25, "sides": 4, "chain": [0, 1], "end": [0, -0.3, 0]}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_HierarchyWriter H;
	// Each ring names the bones that move it with weights out of 255. The middle ring is shared,
	// 128 for the first bone and 127 for the second, so the sum stays 255. Three rings of four
	// sides make the 12 vertices that the skeleton below has to declare.
	const Tool_ModelMeshWriter::Skin xTube = Tool_ModelMeshWriter::Tube(
		Kelvo_GetHashID("walker"), 0,
		{{Kelvo_Vector_3(0, -1, 0), {{0, 255}}}, {Kelvo_Vector_3(0, -1.5f, 0), {{0, 128}, {1, 127}}},
		 {Kelvo_Vector_3(0, -1.8f, 0), {{1, 255}}}},
		0.25f, 4);
	H::Skin xSkin;
	xSkin.m_xName = "walker";
	xSkin.m_iVertices = 12;
	xSkin.m_axBones = {{-1, Kelvo_Vector_3(0, -1, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}},
					   {0, Kelvo_Vector_3(0, -0.5f, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}}};
	H::Marker xTop;
	xTop.m_xName = "top";
	xTop.m_iBone = 1;
	xTop.m_xPosition = Kelvo_Vector_3(0, -0.2f, 0);
	H::Marker xByHash;
	xByHash.m_xName = "m__{tvufj"; // hashes to 664865257 (0x27A109E9)
	xByHash.m_iBone = 0;
	H::Anim xNod;
	xNod.m_xName = "nod";
	xNod.m_fDuration = 2.0f;
	// A quaternion uses half the angle: 90 degrees is a quarter turn, and 90 * pi / 360 is an
	// eighth. The axis in the source has length 2 and is divided by it, which leaves (0, 0, 1).
	const f32 fHalf = 90.0f * 3.14159265f / 360.0f; // a quarter turn about z (the axis made unit length)
	// The key 1 s into the 2 s clip lies half way through it, where the engine samples it; so does the
	// attack flag set at 1 s.
	xNod.m_axIntervals = {{8, 0.5f, 0.5f}};
	// The first bone has no keys and gets an empty track, and the second has a key at 0 and one at
	// half the clip. The keys in the source give a turn only, so each carries the bone's rest
	// position, (0, -0.5, 0).
	xNod.m_axTracks = {H::Track{}, H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, -0.5f, 0)},
											 {0.5f, Kelvo_Quat(0, 0, std::sin(fHalf), std::cos(fHalf)), Kelvo_Vector_3(0, -0.5f, 0)}}}};
	Tool_ChunkWriter xExpected;
	H::WriteSkin(xExpected, xSkin);
	H::WriteMarkerPoints(xExpected, "walker", {xTop, xByHash});
	// There is one box for each bone, whether the source gives it or not. The first bone has none
	// and gets an empty box with flags 0, and the second's is marked by 0x80000000. The position
	// in the list is what ties a box to its bone.
	H::WriteSectionBBs(xExpected, "walker", {{Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0},
											 {Kelvo_Bounding_Box(-0.1f, 0.1f, -0.5f, 0, -0.1f, 0.1f), 0x80000000u}});
	H::WriteAnim(xExpected, 14, xNod);
	const u32 uNod = Kelvo_GetHashID("nod");
	// The table has one primary and two secondary states, so it holds two entries, and both name
	// the clip "nod" by its hash. The number of entries has to be the product of the two counts.
	Tool_AnimTableWriter::WriteATEX(xExpected, 1, Kelvo_GetHashID("walker"), 1, 2, {{1, 2, {uNod, uNod}, {}}});
	Tool_ModelMeshWriter::WriteSkin(xExpected, "walker", xTube);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A ball character: 43 bones, the root at the centre and 42 at the ball points of its radius, the
// root's children, and the ball skin of the radius round them in its material; its markers as any
// character's.
TEST_F(Tool_DiscBuilderTest, ABallCharacterIsItsSkeletonAndBallSkin)
{
	// The source gives no bones and no mesh, because the ball supplies both. A marker may still
	// name a bone by number, here 1, the first of the ball's points.
	OneFile("chunk file", R"({"chunks": [{"kind": "character", "name": "ball",
		"ball": {"radius": 0.4, "material": 1},
		"markers": [{"name": "head", "bone": 1, "position": [0, 0, 0]}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_HierarchyWriter H;
	H::Skin xSkin;
	xSkin.m_xName = "ball";
	xSkin.m_axBones.push_back(H::Bone{});
	std::vector<Kelvo_Vector_3> axRest = {Kelvo_Vector_3(0, 0, 0)};
	// The same points are used twice: as the bones' positions and, after the centre, as the rest
	// positions for the skin. As the root lies at the origin, a bone's place relative to its
	// parent is also its place in the model.
	for (const Kelvo_Vector_3& rx : Tool_ModelMeshWriter::BallPoints(0.4f))
	{
		xSkin.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
		axRest.push_back(rx);
	}
	ASSERT_EQ(xSkin.m_axBones.size(), 43u);
	const Tool_ModelMeshWriter::Skin xBall = Tool_ModelMeshWriter::Ball(Kelvo_GetHashID("ball"), 1, 0.4f, axRest);
	// The number of vertices is taken from the skin made just above and not written as a number,
	// so this test does not pin how finely the ball is divided.
	xSkin.m_iVertices = s32(xBall.m_axVertices.size());
	H::Marker xHead;
	xHead.m_xName = "head";
	xHead.m_iBone = 1;
	Tool_ChunkWriter xExpected;
	H::WriteSkin(xExpected, xSkin);
	H::WriteMarkerPoints(xExpected, "ball", {xHead});
	// A ball gives no boxes, so the chunk holds 43 empty ones, one for each bone. No clip or table
	// chunk follows, as the source has neither.
	H::WriteSectionBBs(xExpected, "ball", std::vector<H::SectionBox>(43, {Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0}));
	Tool_ModelMeshWriter::WriteSkin(xExpected, "ball", xBall);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A ball with bones or a mesh, or of no radius, is refused, naming the field; nothing is written.
TEST_F(Tool_DiscBuilderTest, BadBallsAreRefused)
{
	// The cases start from an entry that builds, and each replaces one piece of its text. What is
	// refused can then only be due to that piece.
	const std::string xGood = R"({"kind": "character", "name": "c", "ball": {"radius": 0.4, "material": 0}})";
	const struct
	{
		const char* m_szFrom;
		const char* m_szTo;
		const char* m_szFault;
	} axCases[] = {
		{R"("radius": 0.4)", R"("radius": 0)", "chunks[0].ball.radius: expected a radius above 0"},
		{R"("radius": 0.4)", R"("radius": -1)", "chunks[0].ball.radius: expected a radius above 0"},
		{R"("material": 0)", R"("material": 0, "sides": 4)", "chunks[0].ball.sides: unknown field"},
		{R"("name": "c",)", R"("name": "c", "bones": [{"parent": -1, "position": [0, 0, 0]}],)",
		 "chunks[0]: expected either ball or bones and mesh"},
		{R"("material": 0}})", R"("material": 0}, "mesh": {"material": 0}})", "chunks[0]: expected either ball or bones and mesh"},
	};
	for (const auto& rxCase : axCases)
	{
		std::string xBad = xGood;
		const size_t uAt = xBad.find(rxCase.m_szFrom);
		// If the text to replace did not occur, the good entry would be left as it was. Asserting
		// this first gives a clear failure that names the piece, before the position is used.
		ASSERT_NE(uAt, std::string::npos) << rxCase.m_szFrom;
		xBad.replace(uAt, std::string(rxCase.m_szFrom).size(), rxCase.m_szTo);
		OneFile("chunk file", R"({"chunks": [)" + xBad + "]}");
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		EXPECT_TRUE(DiscIsEmpty());
	}
	// Confirms that the entry before the replacements is accepted; otherwise the refusals above
	// would prove little. It stands last because a successful build fills the disc folder, which
	// the loop expects to find empty.
	OneFile("chunk file", R"({"chunks": [)" + xGood + "]}");
	EXPECT_TRUE(Build()) << m_xError;
}

// A stand-in for a skin or an effect template the game knows only by hash ("hash" in place of "name")
// is the same file as one named with a name of that hash; a sound event known only by hash is written
// under a name of that hash; giving both, or the hash as no whole number, is refused.
TEST_F(Tool_DiscBuilderTest, ASkinEffectTemplateOrSoundEventKnownOnlyByItsHash)
{
	typedef Tool_HierarchyWriter H;
	const u32 uSkin = 0x86C0CEC9u, uEffect = 0xE766E360u, uEvent = 0x0AD6EC98u;
	// Puts the three keys into one file of four chunks. The skin's key is used twice, for a
	// character with bones and for a ball, so a fault in it is reported for chunks[0], while the
	// effect is chunks[2] and the sound event chunks[3].
	const auto File = [](const std::string& xSkinKey, const std::string& xEffectKey, const std::string& xEventKey) {
		return R"({"chunks": [{"kind": "character", )" + xSkinKey +
			   R"(, "bones": [{"parent": -1, "position": [0, 0, 0]}],
			"mesh": {"material": 0, "radius": 0.1, "sides": 4, "chain": [0], "end": [0, -0.3, 0]}},
			{"kind": "character", )" + xSkinKey + R"(, "ball": {"radius": 0.2, "material": 0}},
			{"kind": "effect template", )" + xEffectKey + R"(},
			{"kind": "sound event", )" + xEventKey + R"(, "playback": "one by one"}]})";
	};
	const std::string xEventByHash = R"("hash": )" + std::to_string(uEvent);
	OneFile("chunk file", File(R"("hash": )" + std::to_string(uSkin), R"("hash": )" + std::to_string(uEffect), xEventByHash));
	ASSERT_TRUE(Build()) << m_xError;
	const std::vector<u8> aucByHash = Output();
	// The names the builder is expected to make up for the three numbers. The checks that follow
	// hash them back, so the comparison further down rests on names known to give the right
	// hashes.
	const std::string xSkin = H::NameWithHash("s_", uSkin), xEffect = H::NameWithHash("e_", uEffect),
					  xEvent = H::NameWithHash("v_", uEvent);
	EXPECT_EQ(Kelvo_GetHashID(xSkin.c_str()), uSkin);
	EXPECT_EQ(Kelvo_GetHashID(xEffect.c_str()), uEffect);
	EXPECT_EQ(Kelvo_GetHashID(xEvent.c_str()), uEvent);
	// The event's name holds characters a plain name may not, so it is only found in the file.
	EXPECT_NE(std::search(aucByHash.begin(), aucByHash.end(), xEvent.begin(), xEvent.end()), aucByHash.end());
	// The skin and the effect are now named with the made-up names, while the event still goes by
	// its hash. Equal files show that a hash in the source is the same as writing the made-up name
	// there.
	OneFile("chunk file", File(R"("name": ")" + xSkin + "\"", R"("name": ")" + xEffect + "\"", xEventByHash));
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output(), aucByHash);

	const struct
	{
		std::string m_xSkinKey, m_xEffectKey, m_xEventKey;
		const char* m_szFault;
	} axBad[] = {
		{R"("name": "c", "hash": 1)", R"("name": "e")", R"("name": "v")", "chunks[0]: expected either name or hash"},
		{R"("name": "c")", R"("name": "e", "hash": 1)", R"("name": "v")", "chunks[2]: expected either name or hash"},
		{R"("hash": -1)", R"("name": "e")", R"("name": "v")", "chunks[0].hash"},
		{R"("name": "c")", R"("name": "e")", R"("name": "v", "hash": 1)", "chunks[3]: expected either name or hash"},
		{R"("name": "c")", R"("name": "e")", R"("hash": 1.5)", "chunks[3].hash"},
	};
	for (const auto& rxCase : axBad)
	{
		// The two good builds above have left files on the disc, so the folder is removed and made
		// anew before each case. It has to exist again because DiscIsEmpty looks into it.
		fs_DiscBuilder::remove_all(m_xDisc);
		fs_DiscBuilder::create_directories(m_xDisc);
		OneFile("chunk file", File(rxCase.m_xSkinKey, rxCase.m_xEffectKey, rxCase.m_xEventKey));
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		EXPECT_TRUE(DiscIsEmpty());
	}
}

// A character with root motion and legs: the walk carries it 1 m along +Z over its half second (2 m/s)
// as the movement bone's two keys, its keyless root bone given one key at the rest pose so that the
// engine samples the root and reads the motion; the skin is three tubes of their own radii, the body's
// then each leg's, in one strip.
TEST_F(Tool_DiscBuilderTest, ACharacterWithRootMotionAndTubesOfTheirOwnRadii)
{
	// The movement covers 1 m in 0.5 s, and the leg's keys are at 0, 0.25 and 0.5 s. Written as
	// shares of the clip they become 0, 0.5 and 1. The other leg has no keys, and the source's
	// list simply ends before it.
	OneFile("chunk file", R"({"chunks": [{"kind": "character", "name": "legs",
		"bones": [{"parent": -1, "position": [0, -1, 0]}, {"parent": 0, "position": [-0.1, 0, 0]},
				  {"parent": 0, "position": [0.1, 0, 0]}],
		"clips": [{"name": "stride", "duration": 0.5, "root motion": [0, 0, 1], "bones": [[],
			[{"time": 0, "about": [1, 0, 0], "degrees": 20}, {"time": 0.25, "about": [1, 0, 0], "degrees": -20},
			 {"time": 0.5, "about": [1, 0, 0], "degrees": 20}]]}],
		"mesh": {"material": 0, "sides": 4, "tubes": [
			{"radius": 0.2, "chain": [0], "end": [0, -0.5, 0]},
			{"radius": 0.05, "chain": [1], "end": [0, 1, 0]},
			{"radius": 0.05, "chain": [2], "end": [0, 1, 0]}]}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_HierarchyWriter H;
	typedef Tool_ModelMeshWriter M;
	const M::Skin xTubes = M::Tubes(Kelvo_GetHashID("legs"), 0,
									{{{{Kelvo_Vector_3(0, -1, 0), {{0, 255}}}, {Kelvo_Vector_3(0, -1.5f, 0), {{0, 255}}}}, 0.2f},
									 {{{Kelvo_Vector_3(-0.1f, -1, 0), {{1, 255}}}, {Kelvo_Vector_3(-0.1f, 0, 0), {{1, 255}}}}, 0.05f},
									 {{{Kelvo_Vector_3(0.1f, -1, 0), {{2, 255}}}, {Kelvo_Vector_3(0.1f, 0, 0), {{2, 255}}}}, 0.05f}},
									4);
	// Three tubes of two rings with four sides each make 3 * 2 * 4 = 24 vertices. The checks from
	// here to the strip look at the expected mesh itself, so that its form is known before the
	// builder's is compared with it.
	ASSERT_EQ(xTubes.m_axVertices.size(), 24u);
	// The first tube takes vertices 0 to 7, so vertex 8 is the first of the second tube, on its
	// near ring round (-0.1, -1, 0).
	EXPECT_NEAR((xTubes.m_axVertices[8].m_xPosition - Kelvo_Vector_3(-0.1f, -1, 0)).Magnitude(), 0.05f, 1e-6f)
		<< "the first leg's first ring at its own radius";
	EXPECT_NEAR((xTubes.m_axVertices[0].m_xPosition - Kelvo_Vector_3(0, -1, 0)).Magnitude(), 0.2f, 1e-6f);
	// Each tube's strip of ten, the second and third joined on by two repeated indices.
	EXPECT_EQ(xTubes.m_ausStrip.size(), 10u + 2u + 10u + 2u + 10u);
	// The joint is one index from each side: place 10 repeats the last index of the first tube,
	// and place 11 gives the first index of the second one early. The triangles formed across it
	// have two equal corners and so no area, which lets one strip draw separate tubes. The second
	// tube's far ring starts at 8 + 4 = 12.
	EXPECT_EQ(xTubes.m_ausStrip[10], xTubes.m_ausStrip[9]);
	EXPECT_EQ(xTubes.m_ausStrip[11], 12u) << "the next tube's far ring";
	H::Skin xSkin;
	xSkin.m_xName = "legs";
	xSkin.m_iVertices = 24;
	xSkin.m_axBones = {{-1, Kelvo_Vector_3(0, -1, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}},
					   {0, Kelvo_Vector_3(-0.1f, 0, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}},
					   {0, Kelvo_Vector_3(0.1f, 0, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}}};
	const Kelvo_Quat xNone(0, 0, 0, 1);
	const f32 fHalf = 20.0f * 3.14159265f / 360.0f;
	// The turn back scales its axis' zero parts by a negative sine: -0.0, byte for byte.
	const Kelvo_Quat xFore(std::sin(fHalf), 0, 0, std::cos(fHalf)), xBack(-std::sin(fHalf), -0.0f, -0.0f, std::cos(fHalf));
	const Kelvo_Vector_3 xLeft(-0.1f, 0, 0);
	H::Anim xStride;
	xStride.m_xName = "stride";
	xStride.m_fDuration = 0.5f;
	// The speed is the distance over the duration, 1 / 0.5 = 2. The builder works it out, as the
	// source gives only the motion and the time.
	xStride.m_fSpeed = 2.0f;
	xStride.m_bMovement = true;
	// There are four tracks for three bones: the last is the movement, with a key at the start and
	// one at the end, 1 m along z. The root has a single key at its rest position (0, -1, 0),
	// where a clip without root motion would leave its track empty.
	xStride.m_axTracks = {H::Track{{{0.0f, xNone, Kelvo_Vector_3(0, -1, 0)}}},
						  H::Track{{{0.0f, xFore, xLeft}, {0.5f, xBack, xLeft}, {1.0f, xFore, xLeft}}}, H::Track{},
						  H::Track{{{0.0f, xNone, Kelvo_Vector_3(0, 0, 0)}, {1.0f, xNone, Kelvo_Vector_3(0, 0, 1)}}}};
	Tool_ChunkWriter xExpected;
	H::WriteSkin(xExpected, xSkin);
	H::WriteMarkerPoints(xExpected, "legs", {});
	// The character gives no markers, boxes or table. The marker and box chunks are written all
	// the same, with no markers and with an empty box for each of the three bones, while a table
	// chunk is left out.
	H::WriteSectionBBs(xExpected, "legs", std::vector<H::SectionBox>(3, {Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0}));
	H::WriteAnim(xExpected, 14, xStride);
	M::WriteSkin(xExpected, "legs", xTubes);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// Bad root motion, clip flags and tubes are refused, naming the field; nothing is written.
TEST_F(Tool_DiscBuilderTest, BadRootMotionAndTubesAreRefused)
{
	// The tubes stand in a string of their own because two of the cases replace the whole list.
	// The pointers taken from it with c_str stay valid, as the string is const and outlives the
	// table.
	const std::string xTubes =
		R"("tubes": [{"radius": 0.2, "chain": [0], "end": [0, -0.3, 0]}, {"radius": 0.1, "chain": [1], "end": [0, 1, 0]}])";
	const std::string xGood = R"({"kind": "character", "name": "c",
		"bones": [{"parent": -1, "position": [0, -1, 0]}, {"parent": 0, "position": [0, -0.5, 0]}],
		"clips": [{"name": "a", "duration": 1, "root motion": [0, 0, 2], "bones": []}],
		"mesh": {"material": 0, "sides": 4, )" + xTubes + "}}";
	// Seventeen tubes are one more than the 16 allowed. The string is left without its closing
	// bracket, which the case that uses it adds.
	std::string xSeventeen = R"("tubes": [)";
	for (int i = 0; i < 17; ++i)
		xSeventeen += std::string(i ? ", " : "") + R"({"radius": 0.1, "chain": [1], "end": [0, 1, 0]})";
	// The replacement is a std::string here, unlike in the other tables, because one of them is
	// put together at run time. In the case of 3e38 m in 0.5 s the distance still fits an f32, but
	// the speed of 6e38 does not, so the two are checked separately.
	const struct
	{
		const char* m_szFrom;
		std::string m_xTo;
		const char* m_szFault;
	} axCases[] = {
		{R"("root motion": [0, 0, 2])", R"("root motion": [0, 0, 0])", "chunks[0].clips[0].root motion: expected a distance of some length"},
		{R"("root motion": [0, 0, 2])", R"("root motion": [0, 2])", "chunks[0].clips[0].root motion: expected three numbers"},
		{R"("duration": 1, "root motion": [0, 0, 2])", R"("duration": 0.5, "root motion": [0, 0, 3e38])",
		 "chunks[0].clips[0].root motion: expected a distance of some length, covered at a speed"},
		{R"("root motion": [0, 0, 2])", R"("root motion": [0, 0, 2], "flags": [{"from": 0.5, "to": 0.2, "flags": 8}])",
		 "chunks[0].clips[0].flags[0].to: expected 0 <= from <= to <= the duration"},
		{R"("root motion": [0, 0, 2])", R"("root motion": [0, 0, 2], "flags": [{"from": 0, "to": 1, "flags": 0}])",
		 "chunks[0].clips[0].flags[0].flags"},
		{R"("radius": 0.1)", R"("radius": 0)", "chunks[0].mesh.tubes[1].radius: expected a radius above 0"},
		{R"("chain": [1])", R"("chain": [2])", "chunks[0].mesh.tubes[1].chain[0]: expected a whole number from 0 to 1"},
		{R"("chain": [1])", R"("chain": [])", "chunks[0].mesh.tubes[1].chain: expected 1 to 2 elements"},
		{R"("end": [0, 1, 0]})", R"("end": [0, 1, 0], "sides": 3})", "chunks[0].mesh.tubes[1].sides: unknown field"},
		{R"("sides": 4,)", R"("sides": 4, "radius": 0.2,)", "chunks[0].mesh: expected either radius, chain and end or tubes"},
		{R"("tubes": [)", R"("tubs": [)", "chunks[0].mesh: expected either radius, chain and end or tubes"},
		{xTubes.c_str(), R"("tubes": [])", "chunks[0].mesh.tubes: expected 1 to 16 elements"},
		{xTubes.c_str(), xSeventeen + "]", "chunks[0].mesh.tubes: expected 1 to 16 elements"},
	};
	for (const auto& rxCase : axCases)
	{
		std::string xBad = xGood;
		// Only the first place where the text occurs is replaced. The pieces are chosen so that
		// this is the right one: the radius 0.1 and the chain [1], for instance, belong to the
		// second tube alone.
		ASSERT_NE(xBad.find(rxCase.m_szFrom), std::string::npos) << rxCase.m_szFrom;
		xBad.replace(xBad.find(rxCase.m_szFrom), std::string(rxCase.m_szFrom).size(), rxCase.m_xTo);
		OneFile("chunk file", R"({"chunks": [)" + xBad + "]}");
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		EXPECT_TRUE(DiscIsEmpty());
	}
	OneFile("chunk file", R"({"chunks": [)" + xGood + "]}");
	EXPECT_TRUE(Build()) << m_xError;
}

// A character whose parts point outside it is refused, naming the field.
TEST_F(Tool_DiscBuilderTest, ACharacterPointingOutsideItselfIsRefused)
{
	// Two bones, one marker, one clip and a table of one entry are enough for each kind of
	// reference to be wrong by one. The entry has to be accepted as it stands, which the last
	// build of this test checks.
	const std::string xGood = R"({"kind": "character", "name": "c",
		"bones": [{"parent": -1, "position": [0, -1, 0]}, {"parent": 0, "position": [0, -0.5, 0]}],
		"markers": [{"name": "m", "bone": 1, "position": [0, 0, 0]}],
		"clips": [{"name": "a", "duration": 1, "bones": [[{"time": 0, "about": [0, 0, 1], "degrees": 0}]]}],
		"table": {"name": "c", "primary states": 1, "secondary states": 1, "animations": ["a"]},
		"mesh": {"material": 0, "radius": 0.2, "sides": 4, "chain": [0, 1], "end": [0, -0.3, 0]}})";
	// The ranges depend on what the character has. A bone's parent has to come before it, so the
	// second bone may name only bone 0. A marker may also use -1, for no bone, and a chain may
	// not. A key 2 s into a clip of 1 s is refused as well.
	const struct
	{
		const char* m_szFrom;
		const char* m_szTo;
		const char* m_szFault;
	} axCases[] = {
		{R"("parent": 0)", R"("parent": 1)", "chunks[0].bones[1].parent: expected a whole number from 0 to 0"},
		{R"("bone": 1)", R"("bone": 2)", "chunks[0].markers[0].bone: expected a whole number from -1 to 1"},
		{R"("time": 0)", R"("time": 2)", "chunks[0].clips[0].bones[0][0].time: expected a time after"},
		{R"(["a"])", R"(["a", "a"])", "chunks[0].table.animations: expected 1 element"},
		{R"([0, 1])", R"([0, 2])", "chunks[0].mesh.chain[1]: expected a whole number from 0 to 1"},
		{R"("about": [0, 0, 1])", R"("about": [0, 0, 0])", "chunks[0].clips[0].bones[0][0].about: expected an axis"},
	};
	for (const auto& rxCase : axCases)
	{
		std::string xBad = xGood;
		xBad.replace(xBad.find(rxCase.m_szFrom), std::string(rxCase.m_szFrom).size(), rxCase.m_szTo);
		OneFile("chunk file", R"({"chunks": [)" + xBad + "]}");
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		EXPECT_TRUE(DiscIsEmpty());
	}
	OneFile("chunk file", R"({"chunks": [)" + xGood + "]}");
	EXPECT_TRUE(Build()) << m_xError;
}

// A clip the game plays by hash is written under a name of that hash ("a_" and seven characters); a
// table built from an earlier table of the file takes its entries, then fills each column's empty
// entries from "every row" ("" leaves them empty), then sets the rows given, column by column from the
// first.
TEST_F(Tool_DiscBuilderTest, ClipsByHashAndATableBuiltOnAnEarlierOne)
{
	// The base has two rows of one column, the new table four rows of three. "stand" and "walk"
	// land in the first column of rows 0 and 1; "every row" then puts "stand" into rows 2 and 3
	// and "hang" into the second column. Last, row 1 gets "walk" and "flutter" and row 3 gets
	// "run".
	OneFile("chunk file", R"({"chunks": [
		{"kind": "character", "name": "body", "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "clips": [{"name": "stand", "duration": 1, "bones": []}, {"name": "walk", "duration": 1, "bones": []}],
		 "table": {"name": "body", "primary states": 2, "secondary states": 1, "animations": ["stand", "walk"]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}},
		{"kind": "character", "hash": 2559129876, "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "clips": [{"hash": 184438432, "duration": 1, "bones": []}],
		 "table": {"name": "hero", "primary states": 4, "secondary states": 3, "base": "body",
				   "every row": ["stand", "hang", ""],
				   "rows": [{"row": 1, "animations": ["walk", "flutter"]}, {"row": 3, "animations": ["run"]}]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_HierarchyWriter H;
	const std::vector<u8> aucFile = Output();
	// Tells whether the given bytes occur anywhere in the file. It is used for single chunks,
	// whose place in the file does not matter to this test.
	const auto Holds = [&aucFile](const std::vector<u8>& aucPart) {
		return std::search(aucFile.begin(), aucFile.end(), aucPart.begin(), aucPart.end()) != aucFile.end();
	};
	H::Anim xDraw;
	xDraw.m_xName = H::NameWithHash("a_", 184438432u);
	ASSERT_EQ(Kelvo_GetHashID(xDraw.m_xName.c_str()), 184438432u);
	xDraw.m_fDuration = 1.0f;
	// The clip's list of bones is empty, yet the expected clip has one empty track: a track is
	// written for each bone of the skeleton, with or without keys.
	xDraw.m_axTracks.resize(1);
	Tool_ChunkWriter xClip;
	H::WriteAnim(xClip, 14, xDraw);
	EXPECT_TRUE(Holds(xClip.Body())) << "the clip under its hash's name";
	const auto Hash = [](const char* sz) { return Kelvo_GetHashID(sz); };
	Tool_ChunkWriter xTable;
	// The entries run row by row, three to a row. A 0 means that no clip is set, and the third
	// column is 0 throughout because its "every row" entry is the empty string. Row 3 gives one
	// clip only, so its second column keeps "hang".
	Tool_AnimTableWriter::WriteATEX(xTable, 1, Hash("hero"), 4, 3,
									{{4, 3,
									  {Hash("stand"), Hash("hang"), 0, Hash("walk"), Hash("flutter"), 0,
									   Hash("stand"), Hash("hang"), 0, Hash("run"), Hash("hang"), 0},
									  {}}});
	EXPECT_TRUE(Holds(xTable.Body())) << "the built table";
}

// A clip with both a name and a hash, and a table built on a missing or larger table, of both forms, or
// with a row outside it or too many columns, is refused, naming the field; nothing is written.
TEST_F(Tool_DiscBuilderTest, BadHashNamesAndBuiltTablesAreRefused)
{
	// The base has to be in an earlier entry of the same file, so the good source needs two
	// characters, and the faults are all reported for the second, chunks[1].
	const std::string xGood = R"({"kind": "character", "name": "body", "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "table": {"name": "body", "primary states": 2, "secondary states": 1, "animations": ["a", "b"]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}},
		{"kind": "character", "hash": 7, "bones": [{"parent": -1, "position": [0, 0, 0]}],
		 "clips": [{"hash": 8, "duration": 1, "bones": []}],
		 "table": {"name": "hero", "primary states": 3, "secondary states": 2, "base": "body", "rows": [{"row": 2, "animations": ["c"]}]},
		 "mesh": {"material": 0, "radius": 0.1, "sides": 3, "chain": [0], "end": [0, 1, 0]}})";
	// A base may be given by number or by name, and both are tried with one that no earlier table
	// has. The table is also made smaller than its base, with one primary state against two, which
	// would leave the base's second row without a place.
	const struct
	{
		const char* m_szFrom;
		const char* m_szTo;
		const char* m_szFault;
	} axCases[] = {
		{R"({"hash": 8,)", R"({"name": "d", "hash": 8,)", "chunks[1].clips[0]: expected either name or hash"},
		{R"("name": "hero")", R"("name": "hero", "hash": 9)", "chunks[1].table: expected either name or hash"},
		{R"("name": "hero")", R"("hash": -9)", "chunks[1].table.hash"},
		{R"("base": "body")", R"("base": 12345)", "chunks[1].table.base: expected a table given earlier"},
		{R"("base": "body")", R"("base": "nobody")", "chunks[1].table.base: expected a table given earlier"},
		{R"("primary states": 3)", R"("primary states": 1)", "chunks[1].table.base: expected a table no larger"},
		{R"("base": "body",)", R"("base": "body", "animations": ["a", "b", "c", "d", "e", "f"],)",
		 "chunks[1].table: expected either animations or base"},
		{R"("row": 2)", R"("row": 3)", "chunks[1].table.rows[0].row: expected a whole number from 0 to 2"},
		{R"(["c"])", R"(["c", "d", "e"])", "chunks[1].table.rows[0].animations: expected 1 to 2 elements"},
	};
	for (const auto& rxCase : axCases)
	{
		std::string xBad = xGood;
		ASSERT_NE(xBad.find(rxCase.m_szFrom), std::string::npos) << rxCase.m_szFrom;
		xBad.replace(xBad.find(rxCase.m_szFrom), std::string(rxCase.m_szFrom).size(), rxCase.m_szTo);
		OneFile("chunk file", R"({"chunks": [)" + xBad + "]}");
		EXPECT_FALSE(Build()) << rxCase.m_szFault;
		EXPECT_NE(m_xError.find(rxCase.m_szFault), std::string::npos) << m_xError;
		EXPECT_TRUE(DiscIsEmpty());
	}
	OneFile("chunk file", R"({"chunks": [)" + xGood + "]}");
	EXPECT_TRUE(Build()) << m_xError;
}

// Without chunks a file is its eight-byte header and the 16 zero bytes of the terminator, 24 in
// all. The compressed form starts with another header and keeps the decoded size at bytes 12 to
// 15, big-endian, which is the same 24. The compressed data itself is not compared.
TEST_F(Tool_DiscBuilderTest, AnEmptyChunkFileIsItsHeaderAndTerminatorAndMayBeCompressed)
{
	OneFile("chunk file", R"({"chunks": []})");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output(), Bytes({'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

	OneFile("chunk file", R"({"compressed": true, "chunks": []})");
	ASSERT_TRUE(Build()) << m_xError;
	const std::vector<u8> aucFile = Output();
	ASSERT_GE(aucFile.size(), 16u);
	EXPECT_EQ(std::string(aucFile.begin(), aucFile.begin() + 8), "KelvoCmp");
	EXPECT_EQ(Bytes({aucFile[12], aucFile[13], aucFile[14], aucFile[15]}), Bytes({0, 0, 0, 24})) << "its decoded size";
}

// Two quads side by side, of two materials: MTRL, then PHEN with the vertices they share once and a
// face tree of two leaves.
TEST_F(Tool_DiscBuilderTest, AStaticWorldOfTwoQuadsByTheLayout)
{
	// The quads have eight corners between them, and (1, 0, 0) and (1, 0, 1) occur in both, so six
	// vertices remain. The second quad therefore refers to vertices 1, 4, 5 and 2, in the order of
	// its own corners.
	OneFile("chunk file", R"({"chunks": [{"kind": "static world",
		"materials": [{"textures": [7], "flags": 3}, {"project flags": 5}],
		"quads": [
			{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]], "material": 0},
			{"corners": [[1, 0, 0], [2, 0, 0], [2, 0, 1], [1, 0, 1]], "material": 1, "flags": 16}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	const int N = 0xFF; // a byte of -1
	// The size of 232 adds up as 16 for the header, 24 for the counts, 52 for the sector, 72 for
	// the vertices, 16 for the faces, three times 4 for convexity, flags and materials, 28 for the
	// sectors tree and 12 for the node. In the node, 63 steps of 2/127 are 0.992: the left part
	// ends at 1.008 and the right begins at 0.992, so both include the shared edge at x = 1.
	const std::vector<u8> aucWanted = Bytes({
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// MTRL version 5: size 16 + 4 + 2 x 36, two materials
		'L', 'R', 'T', 'M', 0, 0, 0, 92, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 2,
		0, 0, 0, 7, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, // texture 7, the rest none
		0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0,										 // flags 3
		N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, //
		0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0,										 // project flags 5
		// PHEN version 6: size 232; one sector, 6 vertices, 2 faces, 2 flags, 2 materials, 1 node
		'N', 'E', 'H', 'P', 0, 0, 0, 232, 0, 0, 0, 6, 0, 0, 0, 0,
		0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1,
		// the sector: faces from 0, vertices from 0, 2 faces; its face tree of one node over (0..2, 0, 0..1)
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1,
		0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // flags and materials from 0, sector flags 0
		// vertices (0,0,0) (1,0,0) (1,0,1) (0,0,1) (2,0,0) (2,0,1)
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
		0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
		0, 0, 0, 1, 0, 2, 0, 3, 0, 1, 0, 4, 0, 5, 0, 2, // the faces
		0, 0, 0, 0,										// their convexity, padded
		0, 0, 0, 16,									// polygon flags
		0, 0, 0, 1,										// material indices
		// the sectors tree: one leaf, the sector's box
		0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
		// the face tree's node: the left child's max x 63 steps of 2/127 down, the right's min x 63 up
		0xC1, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
	EXPECT_EQ(Output(), aucWanted);
}

// The gradient rises by 255 / 3 = 85 for each pixel across. Five bits are kept of each channel: 85
// gives 10, so the opaque texel is a 1 followed by 01010 three times, 0xA94A, and 170 gives 21 and
// 0xD6B5. The image is one 4 x 4 tile, so its texels lie in plain row order.
TEST_F(Tool_DiscBuilderTest, AFourByFourImageIsOneTileOfRGB5A3)
{
	OneFile("image", R"({"format": "RGB5A3", "width": 4, "height": 4,
		"pixels": {"kind": "gradient", "along": "x", "from": [0, 0, 0, 255], "to": [255, 255, 255, 255]}})");
	ASSERT_TRUE(Build()) << m_xError;
	std::vector<u8> aucWanted = Bytes({
		0, 0x20, 0xAF, 0x30, 0, 0, 0, 1, 0, 0, 0, 12, // version, one image, its descriptor at 12
		0, 0, 0, 20, 0, 0, 0, 0,					  // the image header at 20, no palette
		0, 4, 0, 4, 0, 0, 0, 5, 0, 0, 0, 64,		  // 4 high, 4 wide, RGB5A3, texels at 64
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, // clamp, linear, no bias, LODs
		0, 0, 0, 0, 0, 0, 0, 0});					  // up to 64
	// Each row: black, 85, 170 and white grey, opaque (top bit set, five bits a channel).
	for (int y = 0; y < 4; ++y)
		for (int i : {0x80, 0x00, 0xA9, 0x4A, 0xD6, 0xB5, 0xFF, 0xFF})
			aucWanted.push_back(u8(i));
	EXPECT_EQ(Output(), aucWanted);
}

// RGBA8 and I8 images, and a gradient over both axes: the game look's tag gradient as the tests make it.
TEST_F(Tool_DiscBuilderTest, ImagesOfEachFormatAndAGradientOverBothAxes)
{
	// In the pixel at the lower right both ends are added: red is 10 + 0 + 10 = 20, green 255 and
	// blue 255, while alpha is 255 + 0 - 255 = 0. That gives 0x0014FFFF, with alpha in the top
	// byte.
	OneFile("image", R"({"format": "RGBA8", "width": 2, "height": 2, "filter": "nearest",
		"pixels": {"kind": "gradient", "along": "x and y", "from": [10, 0, 0, 255], "to": [[10, 255, 0, 255], [20, 0, 255, 0]]}})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 2;
	xImage.m_uFormat = TOOL_TPL_RGBA8;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	// Each channel: "from", plus the first "to" less it across, plus the second less it down (held to 0).
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, {0xFF0A0000, 0xFF0AFF00, 0x001400FF, 0x0014FFFF}, 2, 2);
	EXPECT_EQ(Output(), Tool_WriteTPL({xImage}));

	OneFile("image", R"({"format": "I8", "width": 3, "height": 1, "pixels": {"kind": "fill", "colour": [83, 83, 83, 255]}})");
	ASSERT_TRUE(Build()) << m_xError;
	xImage.m_usWidth = 3;
	xImage.m_usHeight = 1;
	xImage.m_uFormat = TOOL_TPL_I8;
	// This source names no filter, so the filters go from nearest (0) back to the default, linear
	// (1). The image object is reused, and each field in which the two pictures differ has to be
	// set again.
	xImage.m_uMinFilter = xImage.m_uMagFilter = 1;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, {0xFF535353, 0xFF535353, 0xFF535353}, 3, 1);
	EXPECT_EQ(Output(), Tool_WriteTPL({xImage}));
	EXPECT_EQ(Output()[64], 83) << "the first texel";

	// The full-sized gradient is compared with the one the test tools make, so a source can
	// replace that function's file without a change in a single byte.
	OneFile("image", R"({"format": "RGBA8", "width": 256, "height": 256, "filter": "nearest",
		"pixels": {"kind": "gradient", "along": "x and y", "from": [0, 0, 0, 255], "to": [[0, 255, 0, 255], [0, 0, 255, 255]]}})");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output(), Tool_WriteGradientGBTPL());
}

// An image with its alpha map: the file's second image is the pixels' alpha as I8 of the same size,
// sampling and wrap, so that a particle drawn with it is clear where its picture is.
TEST_F(Tool_DiscBuilderTest, AnImageWithItsAlphaMap)
{
	OneFile("image", R"({"format": "RGBA8", "width": 2, "height": 2, "filter": "nearest", "wrap": "repeat", "alpha map": true,
		"pixels": {"kind": "gradient", "along": "x and y", "from": [200, 0, 0, 0], "to": [[200, 0, 0, 90], [200, 0, 0, 255]]}})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 2;
	xImage.m_uFormat = TOOL_TPL_RGBA8;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	xImage.m_uWrapS = xImage.m_uWrapT = 1;
	// The alpha at the lower right would be 90 + 255 = 345 and is held to 255. The first row has 0
	// and 90 (0x5A), the second 255 twice, and the colour is the same throughout.
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, {0x00C80000, 0x5AC80000, 0xFFC80000, 0xFFC80000}, 2, 2);
	// The copy takes over the size, the filters and the wrap, which the two images have to share.
	// Only the format and the texels are then changed.
	Tool_TPLImage xAlpha = xImage;
	xAlpha.m_uFormat = TOOL_TPL_I8;
	xAlpha.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, {0x00000000, 0x5A5A5A5A, 0xFFFFFFFF, 0xFFFFFFFF}, 2, 2);
	const std::vector<u8> aucFile = Output();
	EXPECT_EQ(aucFile, Tool_WriteTPL({xImage, xAlpha}));
	// The alpha map's texels: the first row clear and 90, the second opaque, the rest of the tile 0.
	ASSERT_GE(aucFile.size(), 4u);
	// The texels' offset stands eight bytes into an image header, after the height, the width and
	// the format, as a big-endian word. It is read from the file itself, so the checks below look
	// at the bytes a reader of the file would find.
	const u32 uAlphaHeader = Tool_TPLImageHeaderOffset({xImage, xAlpha}, 1);
	const u32 uTexels = u32(aucFile[uAlphaHeader + 8]) << 24 | u32(aucFile[uAlphaHeader + 9]) << 16 | u32(aucFile[uAlphaHeader + 10]) << 8 | aucFile[uAlphaHeader + 11];
	ASSERT_LT(uTexels + 9, aucFile.size());
	EXPECT_EQ(aucFile[uTexels], 0);
	EXPECT_EQ(aucFile[uTexels + 1], 90);
	// An I8 tile is eight texels wide, so the second row of the picture starts eight bytes after
	// the first even though the picture is only two texels wide.
	EXPECT_EQ(aucFile[uTexels + 8], 255);
	EXPECT_EQ(aucFile[uTexels + 9], 255);

	// Without the field, or with false, one image.
	OneFile("image", R"({"format": "RGBA8", "width": 2, "height": 2, "filter": "nearest", "wrap": "repeat", "alpha map": false,
		"pixels": {"kind": "gradient", "along": "x and y", "from": [200, 0, 0, 0], "to": [[200, 0, 0, 90], [200, 0, 0, 255]]}})");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Output(), Tool_WriteTPL({xImage}));
}

// Covers the manifest itself: comments in it are accepted, a text source is copied as it is, and
// the folders in a path, even two deep as in "Misc/Deep", are made as needed. The empty chunk file
// is the 24 bytes known from the earlier test.
TEST_F(Tool_DiscBuilderTest, TextIsCopiedAndEveryFileIsWrittenWhole)
{
	Source("disc.json", R"(// comments are allowed
		{"files": [{"path": "Input/run.txt", "text": "Scripts/run.txt"},
				   {"path": "Misc/Deep/empty.klv", "chunk file": "Empty.json"}]})");
	Source("Scripts/run.txt", "0 0 buttons=A\n");
	Source("Empty.json", R"({"chunks": []})");
	ASSERT_TRUE(Build()) << m_xError;
	EXPECT_EQ(Test_ReadFile(m_xDisc + "/Input/run.txt"), "0 0 buttons=A\n");
	EXPECT_EQ(Output("Misc/Deep/empty.klv").size(), 24u);

	// A file that cannot take its place (a folder stands there) is reported and leaves no part behind.
	fs_DiscBuilder::remove(m_xDisc + "/Input/run.txt");
	// The folder put in the file's place has another folder inside it, so it cannot be replaced
	// like an empty one. The build then has to report the path and remove its ".partial" file,
	// which it would otherwise leave next to the target.
	fs_DiscBuilder::create_directories(m_xDisc + "/Input/run.txt/in-the-way");
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find("Input/run.txt: cannot be written"), std::string::npos) << m_xError;
	EXPECT_FALSE(fs_DiscBuilder::exists(m_xDisc + "/Input/run.txt.partial"));
}

// Four discs, one a quarter: in an 8 x 8 picture each disc has radius 2 about its quarter's centre, so
// only the quarter's corner pixels (centres 2.12 away) are background.
TEST_F(Tool_DiscBuilderTest, AnImageOfFourDiscsOneAQuarter)
{
	// A quarter is 4 x 4 pixels with its centre between the middle four. A pixel at the edge of
	// the quarter lies 1.5 by 0.5 away, 1.58 in all, and belongs to the disc; one in the corner
	// lies 1.5 by 1.5 away and does not.
	OneFile("image", R"({"format": "RGBA8", "width": 8, "height": 8, "pixels": {"kind": "discs",
		"background": [0, 0, 0, 0], "colours": [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [9, 9, 9, 255]]}})");
	ASSERT_TRUE(Build()) << m_xError;
	const char* const aszQuarter[4] = {"-##-", "####", "####", "-##-"};
	const u32 auDisc[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090909};
	std::vector<u32> auARGB(64);
	// The colours go to the quarters row by row: y / 4 picks the upper or lower pair and x / 4 the
	// side, so the third colour, blue, is at the lower left. The background has alpha 0 and is
	// written as 0.
	for (u32 y = 0; y < 8; ++y)
		for (u32 x = 0; x < 8; ++x)
			auARGB[y * 8 + x] = aszQuarter[y % 4][x % 4] == '#' ? auDisc[(y / 4) * 2 + x / 4] : 0u;
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 8;
	xImage.m_uFormat = TOOL_TPL_RGBA8;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, auARGB, 8, 8);
	EXPECT_EQ(Output(), Tool_WriteTPL({xImage}));
}

// The effects' chunks come out as their writers write them: coronas with their flags by name and
// the defaults filled in, a version-3 list too; the sky box's faces, flags and an object with and
// one without an animation; a fragment type with a fixed piece and the destroyed shape, and the
// crate's shape naming it; the beam file's tiles.
TEST_F(Tool_DiscBuilderTest, EffectsChunksAsTheirWritersWriteThem)
{
	// Some kinds appear twice with different versions. The entry without a version shows which one
	// the builder uses: 3 for the coronas and 10 for the sky box, as the expected calls below
	// spell out.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "coronas", "coronas": [
			{"colour": [1, 0.5, 0], "radius": 2, "texture": 3, "position": [1, 2, 3], "direction": [0, 0, -1],
			 "flags": ["dont fade with distance", "use module linking"], "name": "lamp"},
			{"texture": -1, "position": [4, 5, 6]}]},
		{"kind": "coronas", "version": 0, "coronas": [{"texture": 0, "position": [0, 0, 0]}]},
		{"kind": "sky box", "colour": [1, 2, 3], "orientation": 0.5, "faces": ["a.tga", "", "c.tga"], "clouds": false,
		 "back is front": true, "objects": [
			{"shape": "crate", "position": [0, -5, 20], "orientation": [0, 0, 1, 0, 1, 0, -1, 0, 0], "full bright": true},
			{"shape": "walker", "animation": "wave", "animation flags": 2}],
		 "object colour": [10, 20, 30], "name": "sky"},
		{"kind": "sky box", "version": 5, "faces": ["a.tga"]},
		{"kind": "shape", "name": "crate", "min": [-1, -1, -1], "max": [1, 0, 1], "material": 0, "fragment": "crate_bits"},
		{"kind": "fragment type", "name": "crate_bits", "entries": [
			{"shape": "plank", "position": [0, -1, 0], "quantity": 3}, {"shape": "crate_broken", "destroyed shape": true}]},
		{"kind": "fragment type", "name": "crate_anim", "animated": true},
		{"kind": "tiles", "texture": "beams.tpl", "tiles": [{"name": "glow", "size": [64, 16]},
			{"name": "half", "corners": [0, 0.5, 1, 1], "size": [64, 8]}, {"hash": 305419896, "size": [8, 8]}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_ChunkWriter xExpected;
	Tool_StaticCorona xLamp;
	xLamp.m_afColour[1] = 0.5f, xLamp.m_afColour[2] = 0.0f;
	xLamp.m_fRadius = 2.0f;
	xLamp.m_iTexture = 3;
	xLamp.m_afPosition[0] = 1, xLamp.m_afPosition[1] = 2, xLamp.m_afPosition[2] = 3;
	xLamp.m_afDirection[2] = -1.0f;
	// The names in "flags" are turned into bits and combined, and a name that is not known is
	// refused. The source spells them in lower case with spaces.
	xLamp.m_uFlags = Tool_CoronaChunkWriter::kuDontFadeWithDistance | Tool_CoronaChunkWriter::kuUseModuleLinking;
	xLamp.m_xName = "lamp";
	Tool_StaticCorona xPlain;
	xPlain.m_afPosition[0] = 4, xPlain.m_afPosition[1] = 5, xPlain.m_afPosition[2] = 6;
	// The plain corona gives its texture as -1, which is accepted and equals the writer's default.
	// A corona that leaves the texture out altogether is refused, so -1 has to be written on
	// purpose.
	Tool_CoronaChunkWriter::Write(xExpected, 3, {xLamp, xPlain});
	Tool_StaticCorona xFirst;
	xFirst.m_iTexture = 0;
	Tool_CoronaChunkWriter::Write(xExpected, 0, {xFirst});

	Tool_SkyBox xSky;
	xSky.m_afColour[0] = 1, xSky.m_afColour[1] = 2, xSky.m_afColour[2] = 3;
	xSky.m_fOrientation = 0.5f;
	// The second face has an empty name, which keeps its place so that "c.tga" remains the third.
	// Faces are told apart by their position in the list.
	xSky.m_axNames = {"a.tga", "", "c.tga"};
	// "clouds": false leaves out the clouds' bit, so the other option is the only one that is set.
	xSky.m_uCloudFlags = Tool_SkyBoxChunkWriter::kuBackIsFront;
	Tool_SkyBoxObject xCrate;
	xCrate.m_afPosition[1] = -5, xCrate.m_afPosition[2] = 20;
	const f32 afTurned[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
	std::copy(std::begin(afTurned), std::end(afTurned), xCrate.m_afOrientation);
	xCrate.m_uShapeOrSkin = Kelvo_GetHashID("crate");
	xCrate.m_uFlags = Tool_SkyBoxChunkWriter::kuFullBright;
	Tool_SkyBoxObject xWalker;
	// An object with an animation is a skin and one without is a shape, but both are named by a
	// hash in the same field. The walker also keeps the animation's hash and flags.
	xWalker.m_uShapeOrSkin = Kelvo_GetHashID("walker");
	xWalker.m_uAnimation = Kelvo_GetHashID("wave");
	xWalker.m_iAnimFlags = 2;
	xSky.m_axObjects = {xCrate, xWalker};
	xSky.m_afObjectColour[0] = 10, xSky.m_afObjectColour[1] = 20, xSky.m_afObjectColour[2] = 30;
	Tool_SkyBoxChunkWriter::Write(xExpected, 10, xSky);
	Tool_SkyBox xOld;
	xOld.m_axNames = {"a.tga"};
	Tool_SkyBoxChunkWriter::Write(xExpected, 5, xOld);

	const Kelvo_Bounding_Box xBox(-1, 1, -1, 0, -1, 1);
	Tool_ShapeChunkWriter::WriteBoxShape(xExpected, "crate", xBox, 0, 0, Kelvo_GetHashID("crate_bits"));
	Tool_FragmentEntry xPlank;
	xPlank.m_uShapeHash = Kelvo_GetHashID("plank");
	xPlank.m_afPosition[1] = -1.0f;
	// Giving a position is what marks a piece as having a fixed place; the source has no separate
	// field for it. The destroyed shape below gives no position and gets only its own flag.
	xPlank.m_uFlags = Tool_FragmentChunkWriter::kuFixedPlace;
	xPlank.m_iQuantity = 3;
	Tool_FragmentEntry xBroken;
	xBroken.m_uShapeHash = Kelvo_GetHashID("crate_broken");
	xBroken.m_uFlags = Tool_FragmentChunkWriter::kuDestroyedShape;
	Tool_FragmentChunkWriter::Write(xExpected, Kelvo_GetHashID("crate_bits"), 0, {xPlank, xBroken});
	Tool_FragmentChunkWriter::Write(xExpected, Kelvo_GetHashID("crate_anim"), Tool_FragmentChunkWriter::kuAnimated, {});
	Tool_Tile xGlow{"glow"}, xHalf{"half", 0, 0.5f, 1, 1};
	xGlow.m_fWidth = xHalf.m_fWidth = 64.0f;
	xGlow.m_fHeight = 16.0f, xHalf.m_fHeight = 8.0f;
	// A tile given by hash is written under a name of that hash.
	Tool_Tile xByHash{Tool_NameForHash::Make("t_", 0x12345678)};
	// The third tile's size is one number set twice because its source gives [8, 8]. Its corners
	// are left out, as are those of the first, so both keep the default of the Tile type.
	xByHash.m_fWidth = xByHash.m_fHeight = 8.0f;
	EXPECT_EQ(Kelvo_GetHashID(xByHash.m_xName.c_str()), 0x12345678u);
	Tool_BeamWriter::WriteTiles(xExpected, "beams.tpl", {xGlow, xHalf, xByHash});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
	// The crate's SHAP carries its parts' flags: the line-of-sight mesh and the fragment hash.
	const std::vector<u8> aucOut = Output();
	// The tag is searched for with its letters reversed, as it stands in the file. The first match
	// is the shape's chunk, because the chunks before it do not contain these four letters.
	const std::vector<u8> aucShap = {'P', 'A', 'H', 'S'};
	const auto it = std::search(aucOut.begin(), aucOut.end(), aucShap.begin(), aucShap.end());
	ASSERT_NE(it, aucOut.end());
	// The word read here begins 20 bytes after the tag, that is, four bytes into the body that
	// follows the 16-byte header. Its value 5 is two bits, one for each of the parts named above.
	EXPECT_EQ(Bytes({it[20], it[21], it[22], it[23]}), Bytes({0, 0, 0, 5}));
}

// The level's attractors: a type by the hash of its name or by the hash itself, the radius 1 and no
// normal unless given, disabled on request; a source giving both kinds of type, or neither, fails.
TEST_F(Tool_DiscBuilderTest, AttractorsByTypeNameOrHash)
{
	// 3294785617 is 0xC4627051, a type given by its hash alone. The first attractor uses a name
	// and is stored as the hash of that name, so the file does not show which way the source
	// chose.
	OneFile("chunk file", R"({"chunks": [{"kind": "attractors", "attractors": [
		{"type": "pole", "id": 7, "from": [0, 0, 2], "to": [0, -4, 2]},
		{"type hash": 3294785617, "id": 8, "from": [-5, -3, 0], "to": [5, -3, 0], "radius": 0.5, "normal": [0, 0, -1],
		 "enabled": false}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_Attractor xPole;
	xPole.m_uType = Kelvo_GetHashID("pole");
	xPole.m_uID = 7;
	xPole.m_axNodes[0] = Kelvo_Vector_3(0, 0, 2);
	xPole.m_axNodes[1] = Kelvo_Vector_3(0, -4, 2);
	Tool_Attractor xWire;
	xWire.m_uType = 0xC4627051;
	xWire.m_uID = 8;
	xWire.m_axNodes[0] = Kelvo_Vector_3(-5, -3, 0);
	xWire.m_axNodes[1] = Kelvo_Vector_3(5, -3, 0);
	xWire.m_fRadius = 0.5f;
	xWire.m_xNormal = Kelvo_Vector_3(0, 0, -1);
	// The flags hold the enabled state, so "enabled": false is written as 0, while the pole keeps
	// the default that a new attractor has.
	xWire.m_uFlags = 0;
	Tool_ChunkWriter xExpected;
	Tool_AttractorChunkWriter::Write(xExpected, {xPole, xWire});
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// Both faults, two types and no type, are reported with a message that mentions the field
	// "type hash" in quotes, which is what the search looks for.
	for (const char* szBad : {R"({"type": "pole", "type hash": 1, "id": 7, "from": [0, 0, 0], "to": [0, 1, 0]})",
							  R"({"id": 7, "from": [0, 0, 0], "to": [0, 1, 0]})"})
	{
		OneFile("chunk file", std::string(R"({"chunks": [{"kind": "attractors", "attractors": [)") + szBad + "]}]}");
		EXPECT_FALSE(Build()) << szBad;
		EXPECT_NE(m_xError.find("\"type hash\""), std::string::npos) << m_xError;
	}
}

// A soft stripe, a soft spot and a sky over a horizon: the stripe's centre rows its colour, going to
// the background at the edges; the spot's centre its colour and its corners the background; the
// horizon's gradient above its line and the ground below.
TEST_F(Tool_DiscBuilderTest, StripesSpotsAndHorizons)
{
	// Builds an image from a description of its pixels and returns the file's bytes. A failed
	// build is recorded but does not stop the test, so the comparison that follows would then fail
	// as well.
	const auto Pixels = [this](const std::string& xPixels, u32 uWidth, u32 uHeight) {
		OneFile("image", R"({"format": "RGBA8", "width": )" + std::to_string(uWidth) + R"(, "height": )" + std::to_string(uHeight) +
							 R"(, "pixels": )" + xPixels + "}");
		EXPECT_TRUE(Build()) << m_xError;
		return Output();
	};
	// Makes the file expected for the given pixels, row by row in ARGB, with the default filter
	// and wrap, since the sources in this test name neither.
	const auto Expected = [](const std::vector<u32>& auARGB, u32 uWidth, u32 uHeight) {
		Tool_TPLImage xImage;
		xImage.m_usWidth = u16(uWidth), xImage.m_usHeight = u16(uHeight);
		xImage.m_uFormat = TOOL_TPL_RGBA8;
		xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, auARGB, uWidth, uHeight);
		return Tool_WriteTPL({xImage});
	};
	// Four rows across: twice the centres' distances from the middle are 3, 1, 1, 3 of 4.
	const u32 auRows[4] = {0x40404040, 0xBFBFBFBF, 0xBFBFBFBF, 0x40404040};
	// "along" is the direction in which the stripe runs. Along x the colour changes from row to
	// row, so each of the four values fills a row of two pixels. The outer rows have a quarter of
	// the colour, 255 / 4 rounded to 64 (0x40), and the inner ones three quarters, 191 (0xBF).
	std::vector<u32> auStripe;
	for (u32 y = 0; y < 4; ++y)
		auStripe.insert(auStripe.end(), 2, auRows[y]);
	EXPECT_EQ(Pixels(R"({"kind": "stripe", "along": "x", "background": [0, 0, 0, 0], "colour": [255, 255, 255, 255]})", 2, 4),
			  Expected(auStripe, 2, 4));
	// The stripe along y is the same four values across each of two rows. Using a picture of 2 x 4
	// and one of 4 x 2 also shows when width and height are mixed up.
	std::vector<u32> auAcross;
	for (u32 y = 0; y < 2; ++y)
		auAcross.insert(auAcross.end(), std::begin(auRows), std::end(auRows));
	EXPECT_EQ(Pixels(R"({"kind": "stripe", "along": "y", "background": [0, 0, 0, 0], "colour": [255, 255, 255, 255]})", 4, 2),
			  Expected(auAcross, 4, 2));

	// A 4 x 4 spot of radius 2: the four middle pixels' centres lie 0.71 out (share 0.354, 91 of 256
	// towards black), the edges' 1.58 (share 0.79) and the corners' 2.12 (black).
	const u32 uMiddle = 0xFF000000u | 0x010101u * 164u, uEdge = 0xFF000000u | 0x010101u * 54u, uCorner = 0xFF000000u;
	// The corners come out as background although the radius is 2, because their centres lie
	// further out than that and the share is held at 1. The opaque alpha is the same in both
	// colours and does not change.
	const std::vector<u32> auSpot = {uCorner, uEdge, uEdge, uCorner, uEdge, uMiddle, uMiddle, uEdge,
									 uEdge, uMiddle, uMiddle, uEdge, uCorner, uEdge, uEdge, uCorner};
	EXPECT_EQ(Pixels(R"({"kind": "spot", "background": [0, 0, 0, 255], "colour": [255, 255, 255, 255]})", 4, 4), Expected(auSpot, 4, 4));

	// "at" is the row of the line, counted from 0. The three rows above it hold the gradient with
	// its end on the last of them, 0, 128 and 255, then come the line in red and one row of ground
	// in green. The line needs a row above and one below it, or the source is refused.
	const std::vector<u32> auHorizon = {0xFF000000, 0xFF000000, 0xFF808080, 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF,
										0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
	EXPECT_EQ(Pixels(R"({"kind": "horizon", "from": [0, 0, 0, 255], "to": [255, 255, 255, 255], "at": 3,
		"line": [255, 0, 0, 255], "below": [0, 255, 0, 255]})", 2, 5),
			  Expected(auHorizon, 2, 5));
}

// A texture inside a chunk file: the image as an image file holds it, in a resource chunk under the
// name made to hash to the given hash (the loader drops the first nine characters), or under its
// name; and an arrow pointing up, its head over the upper half and its shaft a third as wide.
TEST_F(Tool_DiscBuilderTest, TexturesInAChunkFileByHashOrNameAndAnArrow)
{
	// The same text serves as a source of its own and, pasted into the chunk file, as a nested
	// object. The image inside a chunk is thus described by the same fields as an image file.
	const std::string xImage = R"({"format": "RGBA8", "width": 4, "height": 4,
		"pixels": {"kind": "arrow", "background": [0, 0, 0, 0], "colour": [255, 255, 255, 255]}})";
	OneFile("image", xImage);
	ASSERT_TRUE(Build()) << m_xError;
	const std::vector<u8> aucImage = Output();
	const u32 o = 0, X = 0xFFFFFFFFu;
	Tool_TPLImage xArrow;
	xArrow.m_usWidth = xArrow.m_usHeight = 4;
	xArrow.m_uFormat = TOOL_TPL_RGBA8;
	// The arrow's rows from the top are its tip two pixels wide, the full width of the head, and
	// then two rows of the shaft, two pixels wide since the picture is too small for an exact
	// third.
	xArrow.m_xTexels = Tool_TileTexels(TOOL_TPL_RGBA8, {o, X, X, o, X, X, X, X, o, X, X, o, o, X, X, o}, 4, 4);
	EXPECT_EQ(aucImage, Tool_WriteTPL({xArrow}));

	// The prefix "graphics\" has nine characters and is not part of what is hashed, which is why
	// the name is made and checked without it and the prefix is put in front only when the chunk
	// is written.
	const u32 uHash = 0x5BD5C81Cu;
	const std::string xName = Tool_HierarchyWriter::NameWithHash("t_", uHash);
	EXPECT_EQ(Kelvo_GetHashID(xName.c_str()), uHash);
	OneFile("chunk file", R"({"chunks": [{"kind": "texture", "hash": )" + std::to_string(uHash) + R"(, "image": )" + xImage +
							  R"(}, {"kind": "texture", "name": "plain", "image": )" + xImage + "}]}");
	ASSERT_TRUE(Build()) << m_xError;
	Tool_ChunkWriter xExpected;
	// The resource holds the bytes of the image file unchanged, so the first build of this test
	// provides the expected content for both textures.
	Tool_ResourceChunkWriter::WriteResourceFile(xExpected, 2, 0, ("graphics\\" + xName).c_str(), aucImage);
	Tool_ResourceChunkWriter::WriteResourceFile(xExpected, 2, 0, "graphics\\plain", aucImage);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// The three particle templates come out as their writer writes them in their newest versions: names
// hashed, curves in the newest record form, flags by name, volumes by type, the defaults filled in.
TEST_F(Tool_DiscBuilderTest, ParticleTemplatesAsTheirWriterWritesThem)
{
	// The three kinds build on each other by name: the source names the particle "spark", and the
	// effect's emitters name the source "rate". In the chunks these are hashes.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "particle template", "name": "spark", "texture": "discs.tga", "colour": [[1, 0, 0, 1], [0, 0, 1, 0]],
		 "frames": [{"uv": [0, 0, 0.5, 0.5], "time": 0}, {"uv": [0.5, 0, 1, 0.5], "time": 0.5}],
		 "lifetime": 2, "fixed rotations": 3, "far zero": 90, "fps": 4, "flags": ["UseLighting", "Looped"]},
		{"kind": "source template", "name": "rate", "particle": "spark", "angle": [[0, 1, 2]], "gravity": [0, 1, 0],
		 "duration": 3, "range delay time": 0.5, "spawn source": 0, "flags": ["Burst", "StopInstantly"]},
		{"kind": "effect template", "name": "fx", "photon radius": [2, 0], "emitters": [
		   {"source": "rate", "offset": [1, 2, 3], "time offset": 0.25,
		    "volume": {"type": "spheroid", "extents": [1, 2, 3], "surface": true}},
		   {"source": "rate", "orientation id": 7, "volume": {"type": "cuboid", "min": [-1, -2, -3], "max": [1, 2, 3]}}],
		 "sound": {"names": ["a.wav", "b.wav"], "volume": 0.5, "max delay": 2}, "sound event": "ev",
		 "flags": ["Looping", "ProjectFlag0"]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_ParticleTemplateWriter W;
	W::Particle xParticle;
	xParticle.m_xName = "spark";
	xParticle.m_xTexture = "discs.tga";
	// A curve is stored with the number of values in a key and then the values of all its keys in
	// one list. The colour has two keys of four values, which makes eight; the angle below has one
	// key of three, and the photon radius two keys of one.
	xParticle.m_xColour = {10002, 0, 4, {1, 0, 0, 1, 0, 0, 1, 0}};
	xParticle.m_axFrames = {{{0, 0, 0.5f, 0.5f}, 0}, {{0.5f, 0, 1, 0.5f}, 0.5f}};
	xParticle.m_fMinLifetime = 2;
	xParticle.m_uNumFixedRotations = 3;
	xParticle.m_fFarZeroDistance = 90;
	xParticle.m_fFPS = 4;
	xParticle.m_uFlags = 0x80000020;
	W::Source xSource;
	xSource.m_xName = "rate";
	xSource.m_uParticleTemplateHash = Kelvo_GetHashID("spark");
	xSource.m_xAngle = {10002, 0, 3, {0, 1, 2}};
	xSource.m_afGravityVector[1] = 1;
	// The source's plain numbers are kept in one array, where the duration is at 0 and the range
	// delay time at 10. The rest of them stay at the writer's defaults.
	xSource.m_afValues[0] = 3;
	xSource.m_afValues[10] = 0.5f;
	xSource.m_iSpawnSourceIndex = 0;
	xSource.m_uFlags = 0x04008000;
	W::Effect xEffect;
	xEffect.m_xName = "fx";
	xEffect.m_xPhotonRadius = {10002, 0, 1, {2, 0}};
	W::Emitter xFirst, xSecond;
	xFirst.m_uTemplate = xSecond.m_uTemplate = Kelvo_GetHashID("rate");
	xFirst.m_afOffset[0] = 1;
	xFirst.m_afOffset[1] = 2;
	xFirst.m_afOffset[2] = 3;
	xFirst.m_fTimeOffset = 0.25f;
	// The volume's six numbers depend on its type. A spheroid uses the first three for its
	// extents, while the cuboid below stores a minimum and a maximum for each axis in turn. The
	// surface option is a bit in the number between the type and the list.
	xFirst.m_xVolume = {3, 0x80000000, {1, 2, 3, 0, 0, 0}};
	xSecond.m_xVolume = {1, 0, {-1, 1, -2, 2, -3, 3}};
	xSecond.m_iOrientationID = 7;
	xEffect.m_axEmitters = {xFirst, xSecond};
	xEffect.m_axSounds = {"a.wav", "b.wav"};
	xEffect.m_fVolume = 0.5f;
	xEffect.m_fMaxTimeDelay = 2;
	xEffect.m_uSoundEvent = Kelvo_GetHashID("ev");
	xEffect.m_uFlags = 0x40000080;
	Tool_ChunkWriter xExpected;
	// The writer returns each template as a finished chunk, with its header, so the bytes are
	// added to the expected file as they are. The chunks are in the order of the source.
	for (const W::Bytes& rxChunk : {W::ParticleChunk(Kelvo_GetHashID("spark"), xParticle), W::SourceChunk(Kelvo_GetHashID("rate"), xSource),
									 W::EffectChunk(Kelvo_GetHashID("fx"), xEffect)})
		xExpected.Bytes(rxChunk.data(), u32(rxChunk.size()));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// Placed particle effects come out as the effect entity's writer writes them: one with every field,
// turned a quarter about X (the quaternion written is the one whose matrix is the rows given), and one
// with the defaults (active, unturned, a point volume, no retrigger, the plane's normal up).
TEST_F(Tool_DiscBuilderTest, PlacedParticleEffectsAsTheirWriterWritesThem)
{
	// The orientation is given as the rows of a matrix and stored as a quaternion, so the builder
	// has to convert it. A quarter turn about x has both its x and w at the square root of one
	// half.
	OneFile("chunk file", R"({"chunks": [
		{"kind": "particle effect", "guid": 3300, "position": [1, 2, 3], "template": "fx",
		 "orientation": [1, 0, 0, 0, 0, -1, 0, 1, 0], "volume": {"type": "sphere", "radius": 0.3, "surface": true},
		 "retrigger": [2, 3], "time since switch-on": 0.5, "collision plane": {"position": [0, 1, 0], "normal": [0, 0, 1]},
		 "active": false, "ignore module linking": true, "sky box": true, "water distorter": true},
		{"kind": "particle effect", "guid": 3301, "position": [0, 0, 0], "template": "fx"}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_ParticleEffectWriter W;
	const f32 h = std::sqrt(0.5f);
	const Kelvo_Quat xQuarter(h, 0.0f, 0.0f, h);
	Kelvo_Matrix_3x3 m;
	xQuarter.ToMatrix(m);
	// Checks the direction of the turn. The opposite quaternion, with x negated, would give e23 =
	// 1 and e32 = -1, so these signs tie the expected quaternion to the rows in the source without
	// using the builder.
	EXPECT_NEAR(m.e23, -1.0f, 1e-6f);
	EXPECT_NEAR(m.e32, 1.0f, 1e-6f);
	EXPECT_NEAR(m.e11, 1.0f, 1e-6f);
	W::Effect xFull;
	xFull.m_afPosition[0] = 1, xFull.m_afPosition[1] = 2, xFull.m_afPosition[2] = 3;
	xFull.m_afQuat[0] = xQuarter.x, xFull.m_afQuat[3] = xQuarter.w;
	xFull.m_uTemplateHash = Kelvo_GetHashID("fx");
	xFull.m_afCollisionPosition[1] = 1;
	// The plane's normal starts as (0, 1, 0), so for the normal [0, 0, 1] the y part has to be
	// cleared as well as the z part set.
	xFull.m_afCollisionDirection[1] = 0, xFull.m_afCollisionDirection[2] = 1;
	xFull.m_fTimeSinceLastActivate = 0.5f;
	xFull.m_fMinRetriggerTime = 2, xFull.m_fMaxRetriggerTime = 3;
	// The flags are assigned and not added to the default, which leaves the active bit out, as the
	// source says "active": false. The second effect leaves its flags alone and is active.
	xFull.m_uFlags = W::kuIgnoreModuleLinking | W::kuSkyboxEffect | W::kuWaterDistorterEffect;
	xFull.m_xVolume.m_iType = 2;
	xFull.m_xVolume.m_uFlags = W::kuSpawnOnSurface;
	xFull.m_xVolume.m_afShape[0] = 0.3f;
	W::Effect xPlain;
	xPlain.m_uTemplateHash = Kelvo_GetHashID("fx");
	Tool_ChunkWriter xExpected;
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3300, 33, 0, W::EffectRecord(xFull));
	Tool_EntityChunkWriter::WriteEntity(xExpected, 3301, 33, 0, W::EffectRecord(xPlain));
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}

// A font kind writes its FONT chunk and, for a face that kerns, its FNTK chunk, and puts each page's
// texture on the disc under graphics/fonts/; named only, it writes a texture-names chunk instead.
TEST_F(Tool_DiscBuilderTest, FontsWriteTheirChunksAndPageTextures)
{
	// The faces are files of the DejaVu family on the build machine, so this test needs them to be
	// installed. Its two fonts are built in one run, into the folder that also holds their
	// textures.
	Source("disc.json", R"({"files": [{"path": "graphics/f.klvBE", "chunk file": "F.json"},
									  {"path": "graphics/d.klvBE", "chunk file": "D.json"}]})");
	Source("F.json", R"({"chunks": [{"kind": "font", "name": "f", "face": "DejaVuSans.ttf", "pixel size": 12}]})");
	Source("D.json", R"({"chunks": [{"kind": "font", "name": "d", "face": "DejaVuSansMono.ttf", "pixel size": 12,
								 "pages": [[48, 57]], "texture names only": true}]})");
	ASSERT_TRUE(Build()) << m_xError;
	const std::vector<u8> aucFont = Output("graphics/f.klvBE");
	ASSERT_GT(aucFont.size(), 32u);
	EXPECT_EQ(std::string(aucFont.begin() + 8, aucFont.begin() + 12), "TNOF");
	// Reads the first chunk's size to find where the next begins: the chunk starts at 8, so the
	// next is at 8 + size. The assertion after it makes sure that four more bytes exist there
	// before they are compared with the reversed tag.
	const u32 uFontSize = u32(aucFont[12]) << 24 | u32(aucFont[13]) << 16 | u32(aucFont[14]) << 8 | aucFont[15];
	ASSERT_LT(8 + uFontSize + 4, aucFont.size());
	EXPECT_EQ(std::string(aucFont.begin() + 8 + uFontSize, aucFont.begin() + 12 + uFontSize), "KTNF");
	// The first font names no pages and gets two textures, numbered from 0. The second asks for
	// the characters 48 to 57, the digits, as one page and so gets a single texture.
	EXPECT_TRUE(fs_DiscBuilder::exists(m_xDisc + "/graphics/fonts/f_0.tpl"));
	EXPECT_TRUE(fs_DiscBuilder::exists(m_xDisc + "/graphics/fonts/f_1.tpl"));
	const std::vector<u8> aucDigits = Output("graphics/d.klvBE");
	EXPECT_EQ(std::string(aucDigits.begin() + 8, aucDigits.begin() + 12), "TXET");
	// The search starts after the file header and the chunk's own header, 8 + 16 = 24. Inside the
	// chunk the texture's path has a backslash, while on the disc the file lies under forward
	// slashes.
	EXPECT_NE(std::string(aucDigits.begin() + 24, aucDigits.end()).find("fonts\\d_0.tpl"), std::string::npos);
	EXPECT_TRUE(fs_DiscBuilder::exists(m_xDisc + "/graphics/fonts/d_0.tpl"));
	EXPECT_FALSE(fs_DiscBuilder::exists(m_xDisc + "/graphics/fonts/d_1.tpl"));
}

// One refused source: what it is, its text and a part of the message expected. The pointers refer
// to string literals, so copying the struct into a test parameter is enough to keep it valid.
struct BadSource
{
	const char* m_szKind; // of "A.json" in a manifest of one file; null: m_szSource is the manifest
	const char* m_szSource;
	// Searched for inside the message, so it need not be the whole of it. Where it starts with the
	// source's file name, that name is checked as well; where it starts with the field, only the
	// field and the reason are.
	const char* m_szFault;
};

// Each entry becomes a test of its own with its own run of the fixture, so the order has no
// effect. A source has one fault as a rule, and the message must name the exact place, down to an
// element such as chunks[0].body[2]. A limit is often tried with the first value beyond it: 256
// for a byte, 4 for an index up to 3, and 252 for a box's tag up to 251.
const BadSource s_axBadSources[] = {
	{"chunk file", R"({"chunks": [})", "A.json: malformed JSON: parse error at line 1, column 13"},
	{"chunk file", R"({"chunks": [{"kind": "rainbow"}]})", "A.json: chunks[0].kind: unknown kind \"rainbow\""},
	{"chunk file", R"({"chunks": [{"kind": "stat", "level timer": 0}]})", "A.json: chunks[0].deaths: missing"},
	{"chunk file", R"({"chunks": [{"kind": "stat", "level timer": 0, "deaths": "3"}]})",
	 "A.json: chunks[0].deaths: expected a whole number from 0 to 4294967295"},
	{"chunk file", R"({"chunks": [{"kind": "stat", "level timer": 0, "deaths": -1}]})",
	 "chunks[0].deaths: expected a whole number from 0 to 4294967295"},
	{"chunk file", R"({"chunks": [{"kind": "stat", "level timer": 1e39, "deaths": 0}]})",
	 "chunks[0].level timer: the number does not fit a 32-bit float"},
	{"chunk file", R"({"chunks": [{"kind": "stat", "level timer": 0, "deaths": 0, "death": 1}]})",
	 "chunks[0].death: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "ignr", "body": [1, 2, 256]}]})",
	 "chunks[0].body[2]: expected a whole number from 0 to 255"},
	{"chunk file", R"({"chunk": []})", "A.json: chunks: missing"},
	{"chunk file", R"([])", "A.json: (the whole file): expected an object"},
	{"chunk file", R"({"compressed": 1, "chunks": []})", "A.json: compressed: expected true or false"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "quads": []}]})", "chunks[0].materials: missing"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{"textures": [1, 2, 3]}]}]})",
	 "chunks[0].materials[0].textures: expected 0 to 2 elements"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1]], "material": 0}]}]})",
	 "chunks[0].quads[0].corners: expected 4 elements"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0]], "material": 0}]}]})",
	 "chunks[0].quads[0].corners[3]: expected three numbers [x, y, z]"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]], "material": 1}]}]})",
	 "chunks[0].quads[0].material: expected a whole number from 0 to 0"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]], "material": 0, "flags": 65536}]}]})",
	 "chunks[0].quads[0].flags: expected a whole number from 0 to 65535"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"boxes": [{"min": [0, 0, 0], "max": [1, 0, 1], "material": 0}]}]})",
	 "chunks[0].boxes[0].max: each of x, y and z must be greater than in \"min\""},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a/b"}]})", "chunks[0].name: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a", "allegiance": 5}]})",
	 "chunks[0].allegiance: expected a whole number from 0 to 4"},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a", "reactions": [0, 0, 3, 0, 0]}]})",
	 "chunks[0].reactions[2]: expected a whole number from 0 to 2"},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a", "reactions": [0, 0]}]})",
	 "chunks[0].reactions: expected 5 elements"},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a", "bounding box type": 10}]})",
	 "chunks[0].bounding box type: expected a whole number from 0 to 9"},
	{"chunk file", R"({"chunks": [{"kind": "blueprint", "name": "a", "colour": 1}]})", "chunks[0].colour: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "actor", "guid": 999, "position": [0, 0, 0]}]})",
	 "chunks[0].guid: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "actor", "guid": 5}]})", "chunks[0].position: missing"},
	{"chunk file", R"({"chunks": [{"kind": "actor", "guid": 5, "position": [0, 0, 0], "blueprint": "../x"}]})",
	 "chunks[0].blueprint: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "actor", "guid": 5, "position": [0, 0, 0], "active": 2}]})",
	 "chunks[0].active"},
	{"chunk file", R"({"chunks": [{"kind": "game start point", "guid": 999, "position": [0, 0, 0], "index": 0,
		"character": "Jorv", "blueprint": "b"}]})",
	 "chunks[0].guid: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "game start point", "guid": 5, "position": [0, 0, 0], "index": 4,
		"character": "Jorv", "blueprint": "b"}]})",
	 "chunks[0].index: expected a whole number from 0 to 3"},
	{"chunk file", R"({"chunks": [{"kind": "game start point", "guid": 5, "position": [0, 0, 0], "index": 0,
		"character": "Tillow", "blueprint": "b"}]})",
	 "chunks[0].character: is not Tovik, Jorv, Wenn or Halda"},
	{"chunk file", R"({"chunks": [{"kind": "game start point", "guid": 5, "position": [0, 0, 0], "index": 0,
		"character": "Jorv"}]})",
	 "chunks[0].blueprint: missing"},
	{"chunk file", R"({"chunks": [{"kind": "hand of zantor", "guid": 999, "position": [0, 0, 0]}]})",
	 "chunks[0].guid: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "hand of zantor", "guid": 5, "position": [0, 0, 0], "camera": 1}]})",
	 "chunks[0].camera: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "snap point", "guid": 5, "position": [0, 0, 0], "objects": [-1]}]})",
	 "chunks[0].objects[0]: expected a whole number from 0 to 4294967295"},
	{"chunk file", R"({"chunks": [{"kind": "snap point", "guid": 5, "position": [0, 0, 0],
		"volumes": [{"min": [0, 0, 0], "max": [1, 0, 1]}]}]})",
	 "chunks[0].volumes[0].max: each of x, y and z must be greater than in \"min\""},
	{"chunk file", R"({"chunks": [{"kind": "snap point", "guid": 5, "position": [0, 0, 0],
		"volumes": [{"min": [0, 0, 0], "max": [1, 1, 1], "turn": [0, 0, 1]}]}]})",
	 "chunks[0].volumes[0].turn: expected 4 elements"},
	{"chunk file", R"({"chunks": [{"kind": "pickable crate", "guid": 5, "position": [0, 0, 0]}]})",
	 "chunks[0].shape: missing"},
	{"chunk file", R"({"chunks": [{"kind": "pickable crate", "guid": 5, "position": [0, 0, 0], "shape": "a b"}]})",
	 "chunks[0].shape: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "hand port", "guid": 999, "position": [0, 0, 0], "shape": "pad"}]})",
	 "chunks[0].guid: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "hand port", "guid": 5, "position": [0, 0, 0], "shape": "pad", "characters": 32}]})",
	 "chunks[0].characters: expected a whole number from 0 to 31"},
	{"chunk file", R"({"chunks": [{"kind": "hand port", "guid": 5, "position": [0, 0, 0], "shape": "pad", "use radius": 0}]})",
	 "chunks[0].use radius: expected a radius above 0"},
	{"chunk file", R"({"chunks": [{"kind": "hand port", "guid": 5, "position": [0, 0, 0], "shape": "pad", "used": 65535}]})",
	 "chunks[0].used: expected a whole number from 0 to 65534"},
	{"chunk file", R"({"chunks": [{"kind": "interactive object", "guid": 5, "position": [0, 0, 0]}]})",
	 "chunks[0]: expected one of \"shape\" and \"skin\""},
	{"chunk file", R"({"chunks": [{"kind": "interactive object", "guid": 5, "position": [0, 0, 0], "shape": "a", "skin": "b"}]})",
	 "chunks[0].skin: expected only one of \"shape\" and \"skin\""},
	{"chunk file", R"({"chunks": [{"kind": "interactive object", "guid": 5, "position": [0, 0, 0], "shape": "a",
		"object animations": {"Tilow": "pull"}}]})",
	 "chunks[0].object animations.Tilow: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "interaction trigger", "guid": 5, "interaction": 79}]})",
	 "chunks[0].interaction: expected a whole number from 0 to 78"},
	{"chunk file", R"({"chunks": [{"kind": "transition trigger", "guid": 5, "level": "../Demo"}]})",
	 "chunks[0].level: expected a plain name of at most 99 letters, digits, '_', '-'"},
	{"chunk file", R"({"chunks": [{"kind": "camera volume", "guid": 5, "type": "rail", "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}]}]})",
	 "chunks[0].type: expected \"fixed angle\", \"chat\", \"default\", \"hand\" or \"glide\""},
	{"chunk file", R"({"chunks": [{"kind": "camera volume", "guid": 5, "distance": 0, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}]}]})",
	 "chunks[0].distance: expected a distance above 0"},
	{"chunk file", R"({"chunks": [{"kind": "static messages", "blocks": [[{"message": 32835, "to": 5, "data": [1],
		"launch": {"type": 0, "position": [0, 0, 0], "direction": [0, 0, 1], "speed": 1}}]]}]})",
	 "chunks[0].blocks[0][0].data: expected only one of \"data\" and \"launch\""},
	{"chunk file", R"({"chunks": [{"kind": "static messages", "blocks": [[{"message": 32835, "to": 5,
		"launch": {"type": 29, "position": [0, 0, 0], "direction": [0, 0, 1], "speed": 1}}]]}]})",
	 "chunks[0].blocks[0][0].launch.type: expected a whole number from 0 to 28"},
	{"chunk file", R"({"chunks": [{"kind": "static messages", "blocks": [[{"message": 32835, "to": 5,
		"launch": {"type": 0, "position": [0, 0, 0], "direction": [0, 0, 0], "speed": 1}}]]}]})",
	 "chunks[0].blocks[0][0].launch.direction: expected a direction of some length"},
	{"chunk file", R"({"chunks": [{"kind": "game physics object", "guid": 5, "position": [0, 0, 0], "shape": "a", "body": "floating"}]})",
	 "chunks[0].body: expected \"static\", \"dynamic\" or \"externally controlled\""},
	{"chunk file", R"({"chunks": [{"kind": "trampoline", "guid": 999, "position": [0, 0, 0], "shape": "a"}]})",
	 "chunks[0].guid: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "see-saw", "guid": 5, "position": [0, 0, 0], "shape": "a", "mass": 0}]})",
	 "chunks[0].mass: expected a value above 0"},
	{"chunk file", R"({"chunks": [{"kind": "see-saw", "guid": 5, "position": [0, 0, 0], "shape": "a", "springs": [1]}]})",
	 "chunks[0].springs: expected 2 elements"},
	{"chunk file", R"({"chunks": [{"kind": "shover", "guid": 5, "position": [0, 0, 0], "min": [0, 0, 0], "max": [1, 0, 1]}]})",
	 "chunks[0].max: expected each of max's above min's"},
	{"chunk file", R"({"chunks": [{"kind": "updraft", "guid": 5, "position": [0, 0, 0], "height": 0}]})",
	 "chunks[0].height: expected a value above 0"},
	{"chunk file", R"({"chunks": [{"kind": "updraft", "guid": 5, "position": [0, 0, 0], "heading": 1}]})",
	 "chunks[0].heading: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "camera volume", "guid": 5, "target": 999, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}]}]})",
	 "chunks[0].target: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "game lift", "guid": 5, "shape": "door", "position": [0, 0, 0],
		"travel": [0, 0, 0], "nodes": [6, 7], "spline": 8}]})",
	 "chunks[0].travel: expected a travel of some length"},
	{"chunk file", R"({"chunks": [{"kind": "game lift", "guid": 5, "shape": "door", "position": [0, 0, 0],
		"travel": [0, -1, 0], "nodes": [6, 999], "spline": 8}]})",
	 "chunks[0].nodes[1]: 999 stands for no entity"},
	{"chunk file", R"({"chunks": [{"kind": "advanced light", "guid": 5, "position": [0, 0, 0], "range": 0}]})",
	 "chunks[0].range: expected a range above 0"},
	{"chunk file", R"({"chunks": [{"kind": "advanced light", "guid": 5, "position": [0, 0, 0], "corona": {"radius": 0, "texture": "halo"}}]})",
	 "chunks[0].corona.radius: expected a radius above 0"},
	{"chunk file", R"({"chunks": [{"kind": "advanced light", "guid": 5, "position": [0, 0, 0], "corona": {"radius": 1, "texture": "../halo"}}]})",
	 "chunks[0].corona.texture"},
	{"chunk file", R"({"chunks": [{"kind": "start position", "version": 4, "position": [0, 0, 0]}]})",
	 "chunks[0].version: expected a whole number from 1 to 3"},
	{"chunk file", R"({"chunks": [{"kind": "start position", "position": [0, 0, 0], "index": 256, "team": 0}]})",
	 "chunks[0].index: expected a whole number from 0 to 255"},
	{"chunk file", R"({"chunks": [{"kind": "start position", "position": [0, 0, 0], "index": 0}]})",
	 "chunks[0].team: missing"},
	{"chunk file", R"({"chunks": [{"kind": "start position", "version": 1, "position": [0, 0, 0], "index": 1}]})",
	 "chunks[0].index: version 1 writes no index"},
	{"chunk file", R"({"chunks": [{"kind": "start position", "position": [0, 0, 0], "index": 0, "team": 0,
		"orientation": [1, 0, 0, 0, 1, 0, 0, 0]}]})",
	 "chunks[0].orientation: expected 9 elements"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]], "material": 0}],
		"rooms": [{"name": "far", "min": [5, -1, 5], "max": [6, 1, 6]}]}]})",
	 "chunks[0].quads: [0] lies in no room"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"rooms": [{"name": "r", "min": [0, 0, 0], "max": [1, 1, 1], "links": [1]}]}]})",
	 "chunks[0].rooms[0].links[0]: expected a whole number from 0 to 0"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"rooms": [{"name": "r", "min": [0, 0, 0], "max": [1, 1, 1], "region": 32}]}]})",
	 "chunks[0].rooms[0].region: expected a whole number from 0 to 31"},
	{"chunk file", R"({"chunks": [{"kind": "fog", "version": 0, "near": 1}]})", "chunks[0].near: unknown field"},
	{"chunk file", R"({"chunks": [{"kind": "shape", "name": "s", "min": [0, 0, 0], "max": [1, 1, 1], "material": -2}]})",
	 "chunks[0].material: expected a whole number from -1"},
	{"chunk file", R"({"chunks": [{"kind": "lights", "lights": [{"position": [0, 0, 0], "colour": [1, 1, 1]}]}]})",
	 "chunks[0].lights[0].range"},
	{"chunk file", R"({"chunks": [{"kind": "static messages", "blocks": [[{"message": 5}]]}]})", "chunks[0].blocks[0][0].to"},
	{"chunk file", R"({"chunks": [{"kind": "static messages", "blocks": []}]})", "chunks[0].blocks"},
	{"chunk file", R"({"chunks": [{"kind": "music", "tracks": [{"name": "m", "files": [{"stream": "a"}],
		"states": [{"state": "ambient", "first": 1}]}]}]})",
	 "chunks[0].tracks[0].states[0].first: the state's files lie outside the track's"},
	{"chunk file", R"({"chunks": [{"kind": "music", "tracks": [{"name": "m", "files": [{"stream": "a"}],
		"states": [{"state": "calm", "first": 0}]}]}]})",
	 "chunks[0].tracks[0].states[0].state: unknown music state \"calm\""},
	{"chunk file", R"({"chunks": [{"kind": "meta music trigger", "guid": 1, "state": "intro"}]})",
	 "chunks[0].state: expected \"ambient\", \"tension\" or \"action\""},
	{"chunk file", R"({"chunks": [{"kind": "time trigger", "guid": 1, "time": 1, "blocks": {"trigger": 65535}}]})",
	 "chunks[0].blocks.trigger"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": []}]})",
	 "chunks[0].boxes: expected 1 to 256 elements"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 0, 1]}]}]})",
	 "chunks[0].boxes[0].max: each of x, y and z must be greater"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1],
		"turn": [0, 0, 0, 0]}]}]})",
	 "chunks[0].boxes[0].turn: expected a turn of some length"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}],
		"counts": ["players", "Zantor"]}]})",
	 "chunks[0].counts[1]: unknown kind of character \"Zantor\""},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}],
		"counts": ["specific entity"]}]})",
	 "chunks[0].specific guid: missing"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}],
		"specific guid": 5}]})",
	 "chunks[0].specific guid: expected only with"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}],
		"blocks": {"trigger": 65535}}]})",
	 "chunks[0].blocks.trigger"},
	{"chunk file", R"({"chunks": [{"kind": "trigger", "guid": 1, "boxes": [{"min": [0, 0, 0], "max": [1, 1, 1]}],
		"once": 1}]})",
	 "chunks[0].once"},
	{"chunk file", R"({"chunks": [{"kind": "debug message trigger", "guid": 1, "text": "a", "colour": [0, 0, 256]}]})",
	 "chunks[0].colour[2]"},
	{"chunk file", R"({"chunks": [{"kind": "fog", "colour": [1, 1], "near": 1, "far": 2}]})",
	 "chunks[0].colour: expected 3 to 4 elements"},
	{"image", R"({"format": "RGB5A3", "width": 4, "height": 4, "pixels": {"kind": "checker", "size": 0,
		"colours": [[0, 0, 0, 0], [0, 0, 0, 0]]}})",
	 "A.json: pixels.size: expected a whole number from 1 to 1024"},
	{"image", R"({"format": "RGB5A3", "width": 1, "height": 1, "pixels": {"kind": "fill", "colour": [0, 0, 0, 0]},
		"wrap": "mirror"})",
	 "A.json: wrap: unknown wrap \"mirror\""},
	{"image", R"({"format": "CMPR", "width": 4, "height": 4, "pixels": {"kind": "fill", "colour": [0, 0, 0, 0]}})",
	 "A.json: format: unknown format \"CMPR\""},
	{"image", R"({"format": "RGB5A3", "width": 2000, "height": 4, "pixels": {"kind": "fill", "colour": [0, 0, 0, 0]}})",
	 "A.json: width: expected a whole number from 1 to 1024"},
	{"image", R"({"format": "RGB5A3", "width": 4, "height": 4, "pixels": {"kind": "fill", "colour": [0, 0, 0]}})",
	 "A.json: pixels.colour: expected 4 elements"},
	{"image", R"({"format": "RGB5A3", "width": 4, "height": 4,
		"pixels": {"kind": "gradient", "along": "z", "from": [0, 0, 0, 0], "to": [0, 0, 0, 0]}})",
	 "A.json: pixels.along: expected \"x\", \"y\" or \"x and y\""},
	{"image", R"({"format": "RGBA8", "width": 4, "height": 4,
		"pixels": {"kind": "gradient", "along": "x and y", "from": [0, 0, 0, 0], "to": [0, 0, 0, 0]}})",
	 "A.json: pixels.to: expected 2 elements"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"quads": [{"corners": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]], "material": 0, "tag": 0}]}]})",
	 "A.json: chunks[0].quads[0].tag: expected a whole number from 1 to 255"},
	{"chunk file", R"({"chunks": [{"kind": "static world", "materials": [{}],
		"boxes": [{"min": [0, -1, 0], "max": [1, 0, 1], "material": 0, "tag": 252}]}]})",
	 "A.json: chunks[0].boxes[0].tag: expected a whole number from 1 to 251"},
	{"chunk file", R"({"chunks": [{"kind": "particle template", "name": "p", "flags": ["Lit"]}]})",
	 "A.json: chunks[0].flags[0]: unknown flag \"Lit\""},
	{"chunk file", R"({"chunks": [{"kind": "particle template", "name": "p", "colour": [[1, 1, 1]]}]})",
	 "A.json: chunks[0].colour[0]: expected 4 elements"},
	{"chunk file", R"({"chunks": [{"kind": "particle template", "name": "p", "frames": [{"time": 0}]}]})",
	 "A.json: chunks[0].frames[0].uv: missing"},
	{"chunk file", R"({"chunks": [{"kind": "source template", "name": "s"}]})", "A.json: chunks[0].particle: missing"},
	{"chunk file", R"({"chunks": [{"kind": "effect template", "name": "e",
		"emitters": [{"source": "s", "volume": {"type": "cone"}}]}]})",
	 "A.json: chunks[0].emitters[0].volume.type: unknown type \"cone\""},
	{"chunk file", R"({"chunks": [{"kind": "effect template", "name": "e", "sound": {"names": []}}]})",
	 "A.json: chunks[0].sound.names: expected 1 to 64 elements"},
	{"chunk file", R"({"chunks": [{"kind": "particle effect", "guid": 1, "position": [0, 0, 0], "template": "e",
		"retrigger": [3, 2]}]})",
	 "A.json: chunks[0].retrigger: expected [min, max] with 0 <= min <= max"},
	{"chunk file", R"({"chunks": [{"kind": "particle effect", "guid": 1, "position": [0, 0, 0]}]})",
	 "A.json: chunks[0].template: missing"},
	{"image", R"({"format": "RGBA8", "width": 4, "height": 4, "pixels": {"kind": "discs", "background": [0, 0, 0, 0],
		"colours": [[0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]]}})",
	 "A.json: pixels.colours: expected 4 elements"},
	{"chunk file", R"({"chunks": [{"kind": "coronas", "coronas": [{"texture": 0, "position": [0, 0, 0], "flags": ["glow"]}]}]})",
	 "A.json: chunks[0].coronas[0].flags[0]: unknown flag \"glow\""},
	{"chunk file", R"({"chunks": [{"kind": "coronas", "coronas": [{"position": [0, 0, 0]}]}]})",
	 "A.json: chunks[0].coronas[0].texture: missing"},
	{"chunk file", R"({"chunks": [{"kind": "coronas", "version": 4, "coronas": [{"texture": 0, "position": [0, 0, 0]}]}]})",
	 "A.json: chunks[0].version: expected a whole number from 0 to 3"},
	{"chunk file", R"({"chunks": [{"kind": "sky box", "version": 2, "faces": ["a", "b", "c", "d", "e", "f", "g"]}]})",
	 "A.json: chunks[0].faces: expected 0 to 6 elements"},
	{"chunk file", R"({"chunks": [{"kind": "sky box", "version": 6, "objects": [{"shape": "a"}]}]})",
	 "A.json: chunks[0].objects: version 6 writes no objects"},
	{"chunk file", R"({"chunks": [{"kind": "sky box", "faces": ["../a.tga"]}]})", "A.json: chunks[0].faces[0]: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "fragment type", "name": "f", "entries": [{"shape": "s", "quantity": -1}]}]})",
	 "A.json: chunks[0].entries[0].quantity: expected a whole number from 0 to 1000"},
	{"chunk file", R"({"chunks": [{"kind": "tiles", "texture": "beams.tpl", "tiles": [{"name": "t"}]}]})",
	 "A.json: chunks[0].tiles[0].size: missing"},
	{"chunk file", R"({"chunks": [{"kind": "tiles", "texture": "beams.tpl", "tiles": [{"name": "t", "hash": 1, "size": [8, 8]}]}]})",
	 "A.json: chunks[0].tiles[0]: expected either name or hash"},
	{"image", R"({"format": "RGBA8", "width": 4, "height": 4, "pixels": {"kind": "horizon", "from": [0, 0, 0, 0],
		"to": [0, 0, 0, 0], "at": 4, "line": [0, 0, 0, 0], "below": [0, 0, 0, 0]}})",
	 "A.json: pixels.at: expected a whole number from 1 to 3"},
	{"image", R"({"format": "RGBA8", "width": 4, "height": 4, "pixels": {"kind": "stripe", "along": "z",
		"background": [0, 0, 0, 0], "colour": [0, 0, 0, 0]}})",
	 "A.json: pixels.along: expected \"x\" or \"y\""},
	{"chunk file", R"({"chunks": [{"kind": "texture", "name": "a", "hash": 1, "image": {}}]})",
	 "A.json: chunks[0]: expected either name or hash"},
	{"chunk file", R"({"chunks": [{"kind": "texture", "name": "a"}]})", "A.json: chunks[0].image: missing"},
	{"chunk file", R"({"chunks": [{"kind": "texture", "hash": 1, "image": {"format": "RGBA8", "width": 2000, "height": 4,
		"pixels": {"kind": "fill", "colour": [0, 0, 0, 0]}}}]})", "A.json: chunks[0].image.width: expected a whole number from 1 to 1024"},
	{"image", R"({"format": "RGB5A3", "width": 4, "height": 4, "pixels": {"kind": "noise"}})",
	 "A.json: pixels.kind: unknown kind \"noise\""},
	{"image", R"({"format": "RGB5A3", "width": 1, "height": 1, "pixels": {"kind": "fill", "colour": [0, 0, 0, 0]},
		"filter": "cubic"})",
	 "A.json: filter: unknown filter \"cubic\""},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a/b", "face": "DejaVuSans.ttf", "pixel size": 12}]})",
	 "A.json: chunks[0].name: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "../DejaVuSans.ttf", "pixel size": 12}]})",
	 "A.json: chunks[0].face: expected a plain name"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "NoSuchFace.ttf", "pixel size": 12}]})",
	 "A.json: chunks[0].face: cannot open /usr/share/fonts/truetype/dejavu/NoSuchFace.ttf"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "DejaVuSans.ttf", "pixel size": 200}]})",
	 "A.json: chunks[0].pixel size: expected a whole number from 6 to 128"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "DejaVuSans.ttf", "pixel size": 12,
		"pages": [[66, 65]]}]})", "A.json: chunks[0].pages[0][1]: expected a whole number from 66 to 1089"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "DejaVuSans.ttf", "size": 12}]})",
	 "A.json: chunks[0].pixel size: missing"},
	{"chunk file", R"({"chunks": [{"kind": "font", "name": "a", "face": "DejaVuSans.ttf", "pixel size": 90,
		"pages": [[32, 1000]]}]})", "does not fit a texture of 1024 texels"},
	{"debug font", R"({"face": "../DejaVuSansMono.ttf", "pixel size": 11})", "A.json: face: expected a plain name"},
	{"debug font", R"({"face": "NoSuchFace.ttf", "pixel size": 11})", "A.json: face: cannot open"},
	{"debug font", R"({"face": "DejaVuSansMono.ttf", "pixel size": 5})",
	 "A.json: pixel size: expected a whole number from 6 to 128"},
	{"debug font", R"({"face": "DejaVuSansMono.ttf", "pixel size": 11, "filter": "nearest"})", "A.json: filter"},
	{nullptr, R"({"files": [{"path": "graphics/fonts/a_0.tpl", "text": "A.json"},
		{"path": "f.klv", "chunk file": "F.json"}]})", "disc.json: files[1]: \"graphics/fonts/a_0.tpl\" is listed twice"},
	{nullptr, R"({"files": [{"path": "../out.bin", "text": "A.json"}]})",
	 "disc.json: files[0].path: \"../out.bin\" is not a plain path below its folder"},
	{nullptr, R"({"files": [{"path": "a.bin", "text": "/etc/passwd"}]})",
	 "disc.json: files[0].text: expected a path relative to its folder"},
	{nullptr, R"({"files": [{"path": "a.bin", "text": "A.json", "image": "A.json"}]})",
	 "disc.json: files[0]: names both \"image\" and \"text\""},
	{nullptr, R"({"files": [{"path": "a.bin"}]})", "disc.json: files[0]: needs one of"},
	{nullptr, R"({"files": [{"path": "a.bin", "text": "Missing.txt"}]})", "Missing.txt: cannot be read"},
	{nullptr, R"({"files": [{"path": "Envs/A.bin", "text": "A.json"}, {"path": "envs/a.BIN", "text": "A.json"}]})",
	 "disc.json: files[1]: \"envs/a.BIN\" is listed twice"},
};

// Joins the scratch folders and helpers of the fixture with the parameter that carries one entry
// of the table. It adds nothing of its own, so the cases behave like the tests above.
class Tool_DiscBuilderBadSource : public Tool_DiscBuilderTest, public ::testing::WithParamInterface<BadSource>
{
};

TEST_P(Tool_DiscBuilderBadSource, IsRefusedNamingTheSourceAndFieldAndNothingIsWritten)
{
	const BadSource& x = GetParam();
	// A null kind means that the fault is in the manifest itself, so the text becomes disc.json
	// and is not wrapped by OneFile.
	if (x.m_szKind)
		OneFile(x.m_szKind, x.m_szSource);
	else
	{
		Source("disc.json", x.m_szSource);
		// The manifests refer to these two sources, so they have to exist, or the builder could
		// refuse a missing file before it reaches the fault that is meant. F.json holds a font
		// named "a" whose first page goes to graphics/fonts/a_0.tpl, the path that one manifest
		// also lists for itself.
		Source("A.json", "{}");
		Source("F.json", R"({"chunks": [{"kind": "font", "name": "a", "face": "DejaVuSans.ttf", "pixel size": 12}]})");
	}
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find(x.m_szFault), std::string::npos) << m_xError;
	// This runs for each entry of the table, so even a fault found late, such as a page that does
	// not fit its texture, may leave nothing on the disc.
	EXPECT_TRUE(DiscIsEmpty());
}

// ValuesIn makes one test out of each entry. Adding a case therefore needs only a new line in the
// table.
INSTANTIATE_TEST_SUITE_P(Table, Tool_DiscBuilderBadSource, ::testing::ValuesIn(s_axBadSources));

// The program reports the fault on its error output and exits with status 1.
TEST_F(Tool_DiscBuilderTest, TheProgramExitsNonZeroNamingTheFault)
{
	// Uses a fault that the table covers too, because this test is about how the program passes
	// the refusal on and not about finding it.
	OneFile("chunk file", R"({"chunks": [{"kind": "rainbow"}]})");
	// The error output goes to a third folder. Put into the disc folder, it would make the last
	// check of this test fail.
	const std::string xErr = Test_ScratchDir(Test_CurrentTestName() + "-out") + "/stderr";
	// The command goes through the shell with the paths unquoted, so the scratch folders and the
	// build folder must have no spaces in their names. The normal output is thrown away, as only
	// the error output is checked.
	const std::string xCommand = std::string(Test_BinaryDir()) + "/vandrels_disc_builder " + m_xSources + " " +
								 m_xDisc + " >/dev/null 2>" + xErr;
	const int iStatus = std::system(xCommand.c_str());
	// std::system returns a wait status and not the exit code, so it has to be taken apart.
	// WIFEXITED comes first because the exit code has a meaning only if the program ended by
	// itself and was not killed by a signal.
	EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 1) << iStatus;
	EXPECT_NE(Test_ReadFile(xErr).find("Demo disc: A.json: chunks[0].kind: unknown kind \"rainbow\""), std::string::npos)
		<< Test_ReadFile(xErr);
	EXPECT_TRUE(DiscIsEmpty());
}
} // namespace

namespace
{
// A menu page's widgets: exits, links, images and paths by name, a link to a page by the id the game
// fixes, commands, a bound variable, an overlay's axis by name; written as the menu writer writes them.
TEST_F(Tool_DiscBuilderTest, MenuWidgetsByNameAsTheMenuWriterWritesThem)
{
	// The widgets refer to each other by name, and a name may be used before the object with it
	// appears: "Go" leads down to "Volume", which comes after it. "Other" is not on this page at
	// all and is still accepted as a link.
	OneFile("chunk file", R"({"chunks": [{"kind": "menu page", "name": "Page", "children": [
		{"widget": "button", "name": "Go", "exits": {"down": "Volume"}, "link": "Other", "button flags": 5,
		 "commands": [{"button": 32, "command": "Mute", "args": "1"}], "hidden for": 1.5},
		{"widget": "slider", "name": "Volume", "path": "Track", "step": 0.25, "variable": "Menu.Audio.MusicVolume",
		 "exits": {"up": "Go"}, "children": [
		   {"element": "path", "name": "Track", "size": [0, 0], "samples": [[0, 0, 0], [100, 0, 0]]}]},
		{"widget": "progress bar", "name": "Bar", "selectable": false, "range": [0, 200],
		 "overlays": [{"image": "Fill", "axis": "west", "crop uv": true}],
		 "children": [{"element": "image", "name": "Fill", "size": [50, 8], "texture": "white_pixel",
		               "shown at value": [[10, 2]]}]},
		{"widget": "button", "name": "Fixed", "link": 1289306124}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GUIMenuWriter W;
	// Makes an object with its type, version, name and the hash of that name, which is what the
	// builder writes when the source gives no hash. The numbers of type and version are passed in
	// because they differ from widget to widget.
	auto Named = [](u32 uType, u32 uVersion, const char* szName) {
		W::Object xObject;
		xObject.m_uType = uType;
		xObject.m_uVersion = uVersion;
		xObject.m_xBase.m_xName = szName;
		xObject.m_xBase.m_uHashID = Kelvo_GetHashID(szName);
		return xObject;
	};
	W::Object xPage = Named(1, 5, "Page");
	W::Object xGo = Named(2001, 3, "Go");
	// The exits are stored by direction, with "down" at index 3 and, for the slider below, "up" at
	// index 2. Directions that are not given keep the default.
	xGo.m_xWidget.m_auExits[3] = Kelvo_GetHashID("Volume");
	xGo.m_xWidget.m_uLink = Kelvo_GetHashID("Other");
	xGo.m_xWidget.m_uButtonFlags = 5;
	xGo.m_xWidget.m_axCommands = {W::Command{32, "Mute", "1", 0}};
	xGo.m_xWidget.m_fMinTimeBeforeActive = 1.5f;
	W::Object xVolume = Named(2003, 2, "Volume");
	xVolume.m_xWidget.m_auExits[2] = Kelvo_GetHashID("Go");
	xVolume.m_xWidget.m_uPath = Kelvo_GetHashID("Track");
	xVolume.m_xWidget.m_fStep = 0.25f;
	xVolume.m_xWidget.m_xConsoleVar = "Menu.Audio.MusicVolume";
	W::Object xTrack = Named(1003, 0, "Track");
	xTrack.m_xElement.m_afSamples = {0, 0, 0, 100, 0, 0};
	// The child is copied into its parent, so it has to be complete by now; a later change to
	// xTrack would not reach the page. The same goes for the page's own list further down.
	xVolume.m_axChildren = {xTrack};
	W::Object xBar = Named(2008, 0, "Bar");
	xBar.m_xWidget.m_bCanBeSelectable = false;
	xBar.m_xWidget.m_fMax = 200.0f;
	// The overlay names its image by hash, then come the axis, where "west" is 4, and a flag for
	// cropping. The image is the child "Fill" that is added to the same widget below.
	xBar.m_xWidget.m_axOverlays[0] = {Kelvo_GetHashID("Fill"), 4, 1};
	W::Object xFill = Named(1001, 0, "Fill");
	xFill.m_fWidth = 50.0f;
	xFill.m_fHeight = 8.0f;
	xFill.m_xElement.m_xTexture = "white_pixel";
	xFill.m_xBase.m_axThresholds = {{10, 2}};
	xBar.m_axChildren = {xFill};
	W::Object xFixed = Named(2001, 3, "Fixed");
	// 1289306124 is 0x4CD9400C. A link given as a number is used as it stands, where the link
	// "Other" of the first button is hashed.
	xFixed.m_xWidget.m_uLink = 0x4CD9400Cu;
	xPage.m_axChildren = {xGo, xVolume, xBar, xFixed};
	Tool_ChunkWriter xExpected;
	W::WriteMenuPage(xExpected, xPage);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	// The axis "up" is not one of the names. The message lists what is allowed, so looking for
	// "north" in it checks that the reader is told the right words and not only that the build
	// failed.
	OneFile("chunk file", R"({"chunks": [{"kind": "menu page", "name": "Page", "children": [
		{"widget": "progress bar", "name": "Bar", "overlays": [{"image": "Fill", "axis": "up"}]}]}]})");
	EXPECT_FALSE(Build());
	EXPECT_NE(m_xError.find("\"north\""), std::string::npos) << m_xError;
}

// A page and a widget whose ids the game fixes keep the hash given in place of their names' hashes;
// a hash that is not a u32 is refused.
TEST_F(Tool_DiscBuilderTest, MenuObjectsKeepAFixedHash)
{
	// 3200048572 is 0xBEBCDDBC and 2123384175 is 0x7E90456F. Both objects also keep their names as
	// text, so the name and the hash do not belong together here as they do elsewhere.
	OneFile("chunk file", R"({"chunks": [{"kind": "menu page", "name": "HUD", "hash": 3200048572, "children": [
		{"widget": "numeric", "name": "Count", "hash": 2123384175, "selectable": false}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GUIMenuWriter W;
	W::Object xPage;
	xPage.m_uType = 1;
	xPage.m_uVersion = 5;
	xPage.m_xBase.m_xName = "HUD";
	xPage.m_xBase.m_uHashID = 0xBEBCDDBCu;
	W::Object xCount;
	xCount.m_uType = 2009;
	xCount.m_uVersion = 3;
	xCount.m_xBase.m_xName = "Count";
	xCount.m_xBase.m_uHashID = 0x7E90456Fu;
	xCount.m_xWidget.m_bCanBeSelectable = false;
	// The source gives no precision, so this is the value the builder fills in for a numeric
	// widget.
	xCount.m_xWidget.m_uPrecision = 3;
	xPage.m_axChildren = {xCount};
	Tool_ChunkWriter xExpected;
	W::WriteMenuPage(xExpected, xPage);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());

	OneFile("chunk file", R"({"chunks": [{"kind": "menu page", "name": "HUD", "hash": -1}]})");
	EXPECT_FALSE(Build());
}

// The lists, the flip-book and the text box by name, as the menu writer writes them: the list box's
// template named after it, its population by the entry's places.
TEST_F(Tool_DiscBuilderTest, MenuListsFlipbooksAndTextBoxesAsTheMenuWriterWritesThem)
{
	// The population of the text list box is one command and that of the list box a list of them,
	// which the expected side mirrors with a single Command and a vector.
	OneFile("chunk file", R"({"chunks": [{"kind": "menu page", "name": "Page", "children": [
		{"widget": "text list box", "name": "Lines", "size": [100, 40], "allowed": 6, "displayed": 2, "font": "F",
		 "print flags": 128, "population": {"command": "Fill"}, "up arrow": "Up", "flash colour": [255, 0, 0, 255],
		 "flash time": 0.5, "scroll rate": 3, "repeat delays": [0.25, 0.125],
		 "children": [{"element": "image", "name": "Up", "size": [4, 4], "texture": "white_pixel"}]},
		{"widget": "list box", "name": "List", "size": [80, 60], "allowed": 4, "displayed": 3, "loop": true,
		 "entry": [{"element": "text", "name": "Label", "size": [80, 20], "text": "x"}],
		 "population": [{"command": "Rows", "args": "a"}]},
		{"widget": "animating image", "name": "Book",
		 "children": [{"element": "image", "name": "Pic", "size": [4, 4], "texture": "demo_discs"}],
		 "frames": [{"texture": "demo_discs", "rect": [0, 0, 8, 8], "uv": [0, 0, 0.5, 0.5]}],
		 "sequences": [{"fps": 4, "frames": [0, 0]}]},
		{"widget": "text box", "name": "Box", "text": "Shown", "max chars": 12, "password": true,
		 "variable": "Test.Secret",
		 "children": [{"element": "text", "name": "Shown", "size": [80, 20], "text": "?"}]}]}]})");
	ASSERT_TRUE(Build()) << m_xError;
	typedef Tool_GUIMenuWriter W;
	auto Named = [](u32 uType, u32 uVersion, const char* szName) {
		W::Object xObject;
		xObject.m_uType = uType;
		xObject.m_uVersion = uVersion;
		xObject.m_xBase.m_xName = szName;
		xObject.m_xBase.m_uHashID = Kelvo_GetHashID(szName);
		return xObject;
	};
	// The images and texts of this page differ only in name and content, so the two helpers fix
	// the sizes that the source repeats: 4 x 4 for the images and 80 x 20 for the texts.
	auto Image = [&](const char* szName, const char* szTexture) {
		W::Object xImage = Named(1001, 0, szName);
		xImage.m_fWidth = xImage.m_fHeight = 4.0f;
		xImage.m_xElement.m_xTexture = szTexture;
		return xImage;
	};
	auto Text = [&](const char* szName, const char16_t* wszText) {
		W::Object xText = Named(1002, 5, szName);
		xText.m_fWidth = 80.0f;
		xText.m_fHeight = 20.0f;
		xText.m_xElement.m_awcText = wszText;
		return xText;
	};
	W::Object xPage = Named(1, 5, "Page");
	W::Object xLines = Named(2005, 6, "Lines");
	xLines.m_fWidth = 100.0f;
	xLines.m_fHeight = 40.0f;
	// A reference, so that the values set through it land in xLines. A copy would leave the widget
	// unchanged, and the page would be compared without them.
	W::Widget& t = xLines.m_xWidget;
	t.m_uAllowed = 6;
	t.m_uDisplayed = 2;
	t.m_xFont = "F";
	t.m_uTextFlags = 128;
	t.m_xPopulation = W::Command{0, "Fill", "", 0};
	// "up arrow" names the child image and is stored as its hash. The child itself is added below,
	// and the two are tied together by the name "Up".
	t.m_uDecImage = Kelvo_GetHashID("Up");
	// The flash colour is [255, 0, 0, 255]; red and alpha already have that value, so only the two
	// zeros are set.
	t.m_afFlashColour[1] = t.m_afFlashColour[2] = 0.0f;
	t.m_fFlashTime = 0.5f;
	t.m_fScrollRate = 3.0f;
	t.m_fInitialRepeatDelay = 0.25f;
	t.m_fSecondaryRepeatDelay = 0.125f;
	xLines.m_axChildren = {Image("Up", "white_pixel")};
	W::Object xList = Named(2010, 3, "List");
	xList.m_fWidth = 80.0f;
	xList.m_fHeight = 60.0f;
	xList.m_xWidget.m_uAllowed = 4;
	xList.m_xWidget.m_uDisplayed = 3;
	xList.m_xWidget.m_bLoop = true;
	xList.m_xWidget.m_axPopulation = {W::Command{0, "Rows", "a", 0}};
	// The source describes the entry by its children alone, and the object around them is made by
	// the builder: its name is the list's with "_Entry" added. It is built without Named, so its
	// hash stays at the default.
	W::Object xTemplate;
	xTemplate.m_uType = 2011;
	xTemplate.m_uVersion = 0;
	xTemplate.m_xBase.m_xName = "List_Entry";
	xTemplate.m_axChildren = {Text("Label", u"x")};
	xList.m_axEntryTemplate = {xTemplate};
	W::Object xBook = Named(2007, 0, "Book");
	xBook.m_axChildren = {Image("Pic", "demo_discs")};
	W::Frame xFrame;
	xFrame.m_xTexture = "demo_discs";
	// The frame keeps both the texture's name and its hash, the latter taken without an extension,
	// so "demo_discs" and "demo_discs.tga" would give the same number.
	xFrame.m_uTextureHash = Kelvo_GetHashID_IgnoreExtension("demo_discs");
	xFrame.m_afRect[2] = xFrame.m_afRect[3] = 8.0f;
	xFrame.m_afUV[2] = xFrame.m_afUV[3] = 0.5f;
	xBook.m_xWidget.m_axFrames = {xFrame};
	W::AnimSequence xSequence;
	xSequence.m_fFPS = 4.0f;
	// The sequence plays the one frame twice, so the count is 2 while both ids are 0. The count is
	// that of the steps in the sequence and not of the frames in the widget.
	xSequence.m_uMaxFrames = 2;
	xSequence.m_auFrameIDs = {0, 0};
	xBook.m_xWidget.m_axSequences = {xSequence};
	W::Object xBox = Named(2004, 4, "Box");
	// The "text" of a text box is the name of the child that shows it, not the words to show.
	// Those are in the child, here "?".
	xBox.m_xWidget.m_uActiveText = Kelvo_GetHashID("Shown");
	xBox.m_xWidget.m_uMaxChars = 12;
	xBox.m_xWidget.m_bPassword = true;
	xBox.m_xWidget.m_xConsoleVar = "Test.Secret";
	xBox.m_axChildren = {Text("Shown", u"?")};
	xPage.m_axChildren = {xLines, xList, xBook, xBox};
	Tool_ChunkWriter xExpected;
	W::WriteMenuPage(xExpected, xPage);
	EXPECT_EQ(Output(), xExpected.Terminator().Data());
}
} // namespace
