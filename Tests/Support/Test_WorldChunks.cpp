/*
 * Supplies a small fixed world as writer input: modules, the links between them and the tree
 * leaves derived from their boxes. Write() turns these into chunks, and a test may change the
 * modules or links first because the leaves are worked out from what it passes in.
 */
#include "Tests/Support/Test_WorldChunks.h"

#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

namespace
{
// The collision box is in the module's own space; the position is added only when the leaves are
// made.
Tool_ModuleListChunkWriter::Module Room(const char* szName, Kelvo_Vector_3 xPosition, Kelvo_Bounding_Box xBox,
									   u32 uRegion, u32 uReqd, u32 uFlags)
{
	Tool_ModuleListChunkWriter::Module xModule;
	xModule.m_xName = szName;
	xModule.m_xPosition = xPosition;
	xModule.m_uRegion = uRegion;
	xModule.m_uReqdRegions = uReqd;
	xModule.m_uFlags = uFlags;
	xModule.m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(xBox);
	return xModule;
}
} // namespace

std::vector<Tool_ModuleListChunkWriter::Module> Test_WorldChunks::Rooms()
{
	// B shares A's local box and differs by its position, which puts it at x 10 to 20. A required
	// mask has bit n for region n, so 2 asks for region 1 and 4 for region 2.
	const Kelvo_Vector_3 xOrigin(0.0f, 0.0f, 0.0f);
	return {
		Room("A", xOrigin, Kelvo_Bounding_Box(0, 10, -4, 0, 0, 10), 1, 2, 0),
		Room("B", Kelvo_Vector_3(10.0f, 0.0f, 0.0f), Kelvo_Bounding_Box(0, 10, -4, 0, 0, 10), 2, 4, 0),
		Room("C", xOrigin, Kelvo_Bounding_Box(-10, 30, -4, 0, -10, 40), 3, 0, 4),
		Room("D", xOrigin, Kelvo_Bounding_Box(2, 4, -4, 0, 12, 14), 4, 0, 2),
		Room("E", Kelvo_Vector_3(100.0f, 0.0f, 100.0f), Kelvo_Bounding_Box(0, 10, -4, 0, 0, 10), 40, 0, 0),
	};
}

// One row per module in the order of Rooms(), with empty rows for D and E, so B's link to E has no
// way back.
std::vector<std::vector<u32>> Test_WorldChunks::Links() { return {{1, 2, 99}, {0, 4}, {0}, {}, {}}; }

std::vector<Tool_ModuleTreeChunkWriter::Leaf>
Test_WorldChunks::Leaves(const std::vector<Tool_ModuleListChunkWriter::Module>& axModules)
{
	std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves;
	for (u32 i = 0; i < axModules.size(); ++i)
	{
		// A module without a mesh gets no leaf, but later leaves still carry their module's index,
		// not their place in the leaf list.
		if (!axModules[i].m_xCollision)
			continue;
		const Kelvo_Bounding_Box& b = axModules[i].m_xCollision->m_xBox;
		const Kelvo_Vector_3& p = axModules[i].m_xPosition;
		// For E, local x 0 to 10 at position 100 becomes 100 to 110.
		axLeaves.push_back({Kelvo_Bounding_Box(b.MinX + p.x, b.MaxX + p.x, b.MinY + p.y, b.MaxY + p.y, b.MinZ + p.z,
											   b.MaxZ + p.z),
							i});
	}
	return axLeaves;
}

void Test_WorldChunks::Write(Tool_ChunkWriter& rxFile, const std::vector<Tool_ModuleListChunkWriter::Module>& axModules,
							 const std::vector<std::vector<u32>>& aauLinks)
{
	Tool_ModuleListChunkWriter::Write(rxFile, "world", axModules);
	Tool_ModuleTreeChunkWriter::Write(rxFile, Leaves(axModules));
	Tool_ModuleLinkingChunkWriter::Write(rxFile, aauLinks);
	rxFile.EndID();
}

void Test_WorldChunks::ResetLevel()
{
	Kelvo_Environment_System::Reset();
	Kelvo_Module_System::Reset();
}
