// Environments: the tree by name, the current environment, the region masks, and the EMOD and LBAB
// chunks read through the loader (with their bad input).
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_WorldChunks.h"

namespace
{
// Covers creating environments by name, which of them is current, and how module list and module
// tree chunks fill the environment and the module handler. The Tool_ writers build chunk files in
// memory, Load passes them through the real loader, and the tests then read the static members of
// the environment and module systems. That state outlives a test, so the fixture resets the level
// both before and after each one.
class Kelvo_EnvironmentTest : public ::testing::Test
{
protected:
	void SetUp() override { Test_WorldChunks::ResetLevel(); }
	void TearDown() override { Test_WorldChunks::ResetLevel(); }
	// Gives the loader's own result, so a refused chunk comes back as false and the test can go on
	// to check what was left untouched.
	bool Load(const Tool_ChunkWriter& rxFile) { return m_xDisc.LoadChunkFile("envs/world.wii", rxFile.Data()); }
	static Kelvo_Module_Handler& Handler() { return Kelvo_Module_System::s_xHandler; }

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_EnvironmentTest, EnvironmentsByNameAndTheCurrentOne)
{
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, nullptr);
	Kelvo_Environment* pxFirst = Kelvo_Environment_System::CreateEnvironment("first");
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_STREQ(pxFirst->Name.Buffer, "first");
	EXPECT_FALSE(pxFirst->Valid);
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, pxFirst) << "the first becomes current";
	Kelvo_Environment* pxSecond = Kelvo_Environment_System::CreateEnvironment("second");
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, pxFirst);
	// Asking for a name already in the tree gives back the same environment, which is why the node
	// count below stays at 2.
	EXPECT_EQ(Kelvo_Environment_System::CreateEnvironment("second"), pxSecond);
	EXPECT_EQ(Kelvo_Environment_System::s_xEnvironmentTree.GetNumberOfNodes(), 2) << "no second node";
	Kelvo_Environment* pxUnnamed = Kelvo_Environment_System::CreateEnvironment(nullptr);
	ASSERT_NE(pxUnnamed, nullptr);
	EXPECT_TRUE(pxUnnamed->Name.IsEmpty());

	// Update clears the current environment's masks; without one it does nothing more.
	pxFirst->m_uReqdRegionsThisFrame = 5;
	pxFirst->m_uVisRegionsThisFrame = 6;
	Kelvo_Environment_System::Update();
	// Before the update the two masks OR to 7 (5 | 6), so a result of 0 proves that both were
	// cleared.
	EXPECT_EQ(pxFirst->m_uReqdRegionsThisFrame | pxFirst->m_uVisRegionsThisFrame, 0u);
	Kelvo_Environment_System::Reset();
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, nullptr);
	EXPECT_EQ(Kelvo_Environment_System::s_xEnvironmentTree.GetNumberOfNodes(), 0);
	Kelvo_Environment_System::Update();

	// No environment can be added while the tree is walked.
	Kelvo_Environment_System::CreateEnvironment("walked");
	// Starts as a non-null marker, so that null after the walk can only come from the callback's
	// refused creation. The environment it pointed to went with the reset, so the pointer is not
	// dereferenced here.
	Kelvo_Environment* pxDuringWalk = pxFirst;
	Kelvo_Environment_System::s_xEnvironmentTree.Traverse(
		[&](u32, Kelvo_Environment*) { pxDuringWalk = Kelvo_Environment_System::CreateEnvironment("new"); });
	EXPECT_EQ(pxDuringWalk, nullptr);
}

TEST_F(Kelvo_EnvironmentTest, AModuleListFillsTheEnvironmentAndTheModules)
{
	Tool_ChunkWriter xFile;
	// Being the first, "other" is current before the load, so the chunk's own environment has to
	// displace it. It is also one of the two nodes counted at the end.
	Kelvo_Environment_System::CreateEnvironment("other");
	std::vector<Tool_ModuleListChunkWriter::Module> axModules = Test_WorldChunks::Rooms();
	axModules[1].m_xCollision.reset(); // collision size 0: no mesh
	Tool_ModuleListChunkWriter::Write(xFile, "world", axModules);
	ASSERT_TRUE(Load(xFile.EndID())) << m_xDisc.LoadLog();
	const Kelvo_Environment* pxEnv = Kelvo_Environment_System::s_pxCurrentEnvironment;
	ASSERT_NE(pxEnv, nullptr);
	EXPECT_STREQ(pxEnv->Name.Buffer, "world") << "the chunk's environment becomes current";
	EXPECT_TRUE(pxEnv->Valid);
	ASSERT_EQ(pxEnv->NumberOfModules, 5);
	EXPECT_EQ(pxEnv->Modules[2].m_uModuleFlags, 4u);
	EXPECT_EQ(pxEnv->Modules[4].m_uRegion, 40u);
	ASSERT_EQ(Handler().NumberOfModules, 5);
	EXPECT_EQ(Handler().ModuleStorage[1].m_pxCollisionMesh, nullptr);
	ASSERT_NE(Handler().ModuleStorage[0].m_pxCollisionMesh, nullptr);
	EXPECT_EQ(Handler().ModuleStorage[4].Position, axModules[4].m_xPosition);

	// A second list of the same count for the same environment replaces records and meshes.
	const Kelvo_CollisionMesh* pxOld = Handler().ModuleStorage[0].m_pxCollisionMesh;
	axModules[0].m_uRegion = 9;
	Tool_ChunkWriter xAgain;
	// Cleared so that the check after the load shows the chunk making "world" current again, not a
	// pointer left from the first load.
	Kelvo_Environment_System::s_pxCurrentEnvironment = nullptr;
	Tool_ModuleListChunkWriter::Write(xAgain, "world", axModules);
	ASSERT_TRUE(Load(xAgain.EndID())) << m_xDisc.LoadLog();
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, pxEnv);
	EXPECT_EQ(pxEnv->Modules[0].m_uRegion, 9u);
	// Only the addresses are compared. The old mesh must not be read here, because the second load
	// has replaced it.
	EXPECT_NE(Handler().ModuleStorage[0].m_pxCollisionMesh, pxOld);
	// Still "other" and "world": the second list found its environment by name and added no node.
	EXPECT_EQ(Kelvo_Environment_System::s_xEnvironmentTree.GetNumberOfNodes(), 2);
}

TEST_F(Kelvo_EnvironmentTest, ATreeOfNoNodesHasOneLeaf)
{
	Tool_ChunkWriter xFile;
	// One leaf needs no split, so the tree exists with a node count of 0 while the conversion
	// array holds a single entry.
	Tool_ModuleTreeChunkWriter::Write(xFile, {{Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 0}});
	ASSERT_TRUE(Load(xFile.EndID())) << m_xDisc.LoadLog();
	ASSERT_NE(Handler().m_pxLBAABBModuleTree, nullptr);
	EXPECT_EQ(Handler().m_pxLBAABBModuleTree->m_uNumberOfNodes, 0u);
	EXPECT_EQ(Handler().m_uConversionArraySize, 1u);

	// A newer version leaves the tree as it was.
	const Kelvo_LBAABB_Tree* pxTree = Handler().m_pxLBAABBModuleTree;
	Tool_ChunkWriter xNewer;
	// The last argument is the chunk's version, left at its default in the first write.
	Tool_ModuleTreeChunkWriter::Write(xNewer, {{Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 0}}, 1);
	EXPECT_FALSE(Load(xNewer.EndID()));
	// An unchanged pointer means that the refusal came before the held tree was replaced.
	EXPECT_EQ(Handler().m_pxLBAABBModuleTree, pxTree);
}
} // namespace
