#pragma once
// A small static world for the module tests, as its chunks: five modules (y from -4 to 0, up being -Y)
//   0 room A, interior, x 0..10, z 0..10, region 1, requiring region 1 (mask 2)
//   1 room B, interior, x 10..20, z 0..10 (placed at x 10), region 2, requiring mask 4
//   2 yard C, exterior, x -10..30, z -10..40 (around both rooms), region 3
//   3 a scenery module in the yard, x 2..4, z 12..14, region 4
//   4 room E, interior, far away at (100, 0, 100), region 40 (beyond the region masks)
// and links A -> B, C and the module 99 that does not exist; B -> A, E; C -> A.
#include <vector>

#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"

class Test_WorldChunks
{
public:
	static std::vector<Tool_ModuleListChunkWriter::Module> Rooms();
	static std::vector<std::vector<u32>> Links();
	// A leaf per module with a collision mesh: its world box.
	static std::vector<Tool_ModuleTreeChunkWriter::Leaf> Leaves(const std::vector<Tool_ModuleListChunkWriter::Module>& axModules);
	// An empty level: no environment, no modules.
	static void ResetLevel();
	// EMOD, LBAB and MLIN of the modules and links, ended.
	static void Write(Tool_ChunkWriter& rxFile, const std::vector<Tool_ModuleListChunkWriter::Module>& axModules,
					  const std::vector<std::vector<u32>>& aauLinks);
};
