// The three chunks of the module world refuse bad input whole, with a line naming the file and the
// offset: nothing of a refused chunk is applied, and a refused module list makes no environment current.
#include <gtest/gtest.h>

#include <functional>

#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_WorldChunks.h"

namespace
{
// Feeds malformed EMOD, LBAB and MLIN chunks to the loader and checks both the log line and the
// state left behind. Each case pairs a function that writes the chunks with the text expected in
// the log. LoadRefused empties the level, builds and loads the file and returns the log, which the
// two tests search before they look at the module and environment systems. The disc and its log
// are shared by the cases of one test, while the level is reset between them.
struct BadCase_ChunkModuleWorldBadInput
{
	const char* m_szCase;
	// Writes only the chunks under test; LoadRefused closes the file with EndID.
	std::function<void(Tool_ChunkWriter&)> m_fnWrite;
	// The module list test looks for this after its own EMOD prefix; the tree and link test
	// expects it straight after the file name, so there it carries the chunk name too.
	const char* m_szLogged;
};

class Kelvo_ModuleWorldBadInput : public ::testing::Test
{
protected:
	void SetUp() override { Test_WorldChunks::ResetLevel(); }
	void TearDown() override { Test_WorldChunks::ResetLevel(); }
	// Loads the case's file into an empty level; it must add a line to the load log. The log so far.
	std::string LoadRefused(const BadCase_ChunkModuleWorldBadInput& rxCase);

	Test_Disc m_xDisc;
};


std::string Kelvo_ModuleWorldBadInput::LoadRefused(const BadCase_ChunkModuleWorldBadInput& rxCase)
{
	// SetUp runs once per test, not once per case, so without this a case would start with what
	// the one before it loaded.
	Test_WorldChunks::ResetLevel();
	Tool_ChunkWriter xFile;
	rxCase.m_fnWrite(xFile);
	EXPECT_FALSE(m_xDisc.LoadChunkFile("envs/bad.wii", xFile.EndID().Data())) << rxCase.m_szCase;
	return m_xDisc.LoadLog();
}

Tool_ModuleListChunkWriter::Module OneRoom() { return Test_WorldChunks::Rooms()[0]; }

// A module list by hand: the count, the name's bytes, then the caller's module bytes.
void ModuleList(Tool_ChunkWriter& rxOut, s32 iCount, const std::function<void(Tool_ChunkWriter&)>& fnModules)
{
	// The count is written as given and never compared with what fnModules writes, which lets a
	// case claim -1 or 1000 modules.
	rxOut.Begin("EMOD").S32(iCount).String("world");
	fnModules(rxOut);
	rxOut.End();
}

void RoomRecord(Tool_ChunkWriter& rxOut, s32 iCollisionSize)
{
	// Only the size of the collision data is written here; a caller that wants the data to exist
	// must append it, so 10000 with nothing after it runs past the chunk.
	rxOut.String("A").F32(0).F32(0).F32(0).U32(0).U32(0).U32(0).S32(iCollisionSize);
}

TEST_F(Kelvo_ModuleWorldBadInput, ModuleListsAreRefusedWhole)
{
	Tool_CollisionMeshWriter::Mesh xBadMesh = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1));
	// Valid indices are 0 to 7, so 8 is the first one out of range.
	xBadMesh.m_axPolys[2].m_ausVertex[1] = 8; // past its eight vertices
	const BadCase_ChunkModuleWorldBadInput axCases[] = {
		{"a negative count", [](Tool_ChunkWriter& o) { ModuleList(o, -1, [](Tool_ChunkWriter&) {}); },
		 "its module count does not fit"},
		{"a count past the bytes",
		 [](Tool_ChunkWriter& o) { ModuleList(o, 1000, [](Tool_ChunkWriter& m) { RoomRecord(m, 0); }); },
		 "its module count does not fit"},
		{"a record cut short",
		 [](Tool_ChunkWriter& o) {
			 ModuleList(o, 2, [](Tool_ChunkWriter& m) {
				 RoomRecord(m, 0);
				 m.String("LONGNAMEOFB").F32(0).F32(0).F32(0).U32(0).U32(0).U32(0); // no collision size
			 });
		 },
		 "a module record runs past the chunk (module 1)"},
		{"an unterminated environment name",
		 [](Tool_ChunkWriter& o) { o.Begin("EMOD").S32(0).Bytes("worl", 4).End(); }, "the environment's name has no terminator"},
		{"an unterminated module name",
		 [](Tool_ChunkWriter& o) { ModuleList(o, 1, [](Tool_ChunkWriter& m) { m.Bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 36); }); },
		 "a module name has no terminator"},
		{"collision data past the chunk",
		 [](Tool_ChunkWriter& o) { ModuleList(o, 1, [](Tool_ChunkWriter& m) { RoomRecord(m, 10000); }); },
		 "its collision data runs past the chunk"},
		{"a bad collision mesh",
		 [&](Tool_ChunkWriter& o) {
			 ModuleList(o, 1, [&](Tool_ChunkWriter& m) {
				 const std::vector<u8> aucMesh = Tool_ModuleListChunkWriter::CollisionBytes(xBadMesh);
				 // The declared size matches the bytes that follow, so the size check passes and
				 // the mesh's contents are what gets refused.
				 RoomRecord(m, s32(aucMesh.size()));
				 m.Bytes(aucMesh.data(), u32(aucMesh.size()));
			 });
		 },
		 "its collision mesh is bad"},
		{"a second list of another count",
		 [](Tool_ChunkWriter& o) {
			 // This list is good and is applied with its five rooms; the one-room list after it is
			 // what makes the load fail.
			 Tool_ModuleListChunkWriter::Write(o, "world", Test_WorldChunks::Rooms());
			 Tool_ModuleListChunkWriter::Write(o, "world", {OneRoom()});
		 },
		 "its module count is not the one"},
	};
	for (const BadCase_ChunkModuleWorldBadInput& rxCase : axCases)
	{
		const std::string xLog = LoadRefused(rxCase);
		// The log keeps the lines of earlier cases, so the search runs from the back and the
		// checks below start at uLine. The path is logged with a backslash though it was loaded
		// with a slash.
		const size_t uLine = xLog.rfind("envs\\bad.wii: chunk EMOD refused: ");
		ASSERT_NE(uLine, std::string::npos) << rxCase.m_szCase << "\n" << xLog;
		EXPECT_NE(xLog.find(rxCase.m_szLogged, uLine), std::string::npos) << rxCase.m_szCase << "\n" << xLog;
		EXPECT_NE(xLog.find(" at offset ", uLine), std::string::npos) << rxCase.m_szCase;
		// The one case where state survives: refusing the second chunk does not undo the first.
		if (std::string(rxCase.m_szCase) == "a second list of another count")
			EXPECT_EQ(Kelvo_Module_System::s_xHandler.NumberOfModules, 5) << "the first list stands";
		else
		{
			EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, nullptr) << rxCase.m_szCase;
			EXPECT_FALSE(Kelvo_Module_System::s_xHandler.ModuleStorageAllocated) << rxCase.m_szCase;
		}
	}
}

TEST_F(Kelvo_ModuleWorldBadInput, ModuleTreesAndLinksAreRefusedWhole)
{
	// Builds a new vector on every call, so a case can change a leaf without affecting the others.
	const auto Leaves = [] { return Test_WorldChunks::Leaves(Test_WorldChunks::Rooms()); };
	// Some counts sit where 32-bit arithmetic wraps: 0x40000000 links of 4 bytes come to
	// 0x100000000, which is 0 in 32 bits, and 0xFFFFFFFF nodes plus one is also 0.
	const BadCase_ChunkModuleWorldBadInput axCases[] = {
		{"a node count of 0xFFFFFFFF",
		 [](Tool_ChunkWriter& o) { o.Begin("LBAB").U32(0xFFFFFFFF).Fill(24).Fill(64).End(); },
		 "chunk LBAB refused: its tree's node count"},
		{"a conversion array cut short",
		 [&](Tool_ChunkWriter& o) {
			 std::vector<Kelvo_Bounding_Box> axBoxes;
			 for (const auto& rxLeaf : Leaves())
				 axBoxes.push_back(rxLeaf.m_xBox);
			 o.Begin("LBAB");
			 // The tree itself is well formed over all five boxes, leaving the short array after
			 // it as the only fault.
			 Tool_LBAABBTreeWriter::Write(o, axBoxes);
			 o.U32(0).U32(1).U32(2).U32(3).End(); // five leaves, four entries
		 },
		 "chunk LBAB refused: its conversion array runs past the chunk"},
		{"a leaf naming a module past the list",
		 [&](Tool_ChunkWriter& o) {
			 Tool_ModuleListChunkWriter::Write(o, "world", Test_WorldChunks::Rooms());
			 std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves = Leaves();
			 // The list holds modules 0 to 4, and being read first it lets the tree's own chunk be
			 // refused.
			 axLeaves[1].m_uModule = 5;
			 Tool_ModuleTreeChunkWriter::Write(o, axLeaves);
		 },
		 "chunk LBAB refused: its conversion array names a module past"},
		{"a tree read before the list, naming a module past it",
		 [&](Tool_ChunkWriter& o) {
			 std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves = Leaves();
			 axLeaves[4].m_uModule = 7;
			 // With the tree ahead of the list there is no module count to check against yet, so
			 // the fault shows once the list arrives and is logged as a dropped tree, not a
			 // refused chunk.
			 Tool_ModuleTreeChunkWriter::Write(o, axLeaves);
			 Tool_ModuleListChunkWriter::Write(o, "world", Test_WorldChunks::Rooms());
		 },
		 "module tree dropped: its leaf 4 names module 7 of 5"},
		{"links of a negative count", [](Tool_ChunkWriter& o) { o.Begin("MLIN", 1).S32(-2).End(); },
		 "chunk MLIN refused"},
		{"a link count past the bytes",
		 [](Tool_ChunkWriter& o) { o.Begin("MLIN", 1).S32(2).U32(1).U32(0).U32(0x40000000).U32(1).End(); },
		 "chunk MLIN refused"},
		{"fewer lists than modules",
		 [](Tool_ChunkWriter& o) { Tool_ModuleLinkingChunkWriter::Write(o, {{1}, {0}}, 1, 3); }, "chunk MLIN refused"},
	};
	for (const BadCase_ChunkModuleWorldBadInput& rxCase : axCases)
	{
		const std::string xLog = LoadRefused(rxCase);
		EXPECT_NE(xLog.find(std::string("envs\\bad.wii: ") + rxCase.m_szLogged), std::string::npos)
			<< rxCase.m_szCase << "\n" << xLog;
		// Holds in the cases with a good module list too: the list may load, but the bad tree must
		// not stay attached to it.
		EXPECT_EQ(Kelvo_Module_System::s_xHandler.m_pxLBAABBModuleTree, nullptr) << rxCase.m_szCase;
		EXPECT_FALSE(Kelvo_Module_System::s_xHandler.ModuleLinkingLoaded) << rxCase.m_szCase;
	}
}
} // namespace
