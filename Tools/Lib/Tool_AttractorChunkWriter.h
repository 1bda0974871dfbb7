#pragma once
// Writes the level's attractor chunk "ATRT" as the engine reads it: the 16-byte header (ID stored
// "TRTA"), the link table (its count, then the entries), the signed count of compiled attractors and
// each record (type, radius, node 0, node 1, ID, link count, the first link's index when there are
// links, the normal from version 5, the flag word from version 6), from version 4 the entity-relative
// attractors (the same fields up to the links, then the parent's GUID and both nodes in its frame,
// then the normal and flags by version), and the loose-bound tree whose leaves are the compiled
// attractors' end-point boxes grown by their radii, in order (none: a node count of 0 and a zero box).
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_Attractor
{
	u32 m_uType = 0;
	f32 m_fRadius = 1.0f;
	Kelvo_Vector_3 m_axNodes[2] = {Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f)};
	u32 m_uID = 0;
	u32 m_uNumLinks = 0;
	u32 m_uFirstLink = 0; // written only with links
	Kelvo_Vector_3 m_xNormal = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uFlags = 1; // enabled
};

struct Tool_RelativeAttractor
{
	Tool_Attractor m_xAttractor; // its nodes are the world points until the first update
	u32 m_uParentGuid = 999;
	Kelvo_Vector_3 m_axRelative[2] = {Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f)};
};

class Tool_AttractorChunkWriter
{
public:
	static constexpr s32 kiVersion = 6;

	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_Attractor>& axAttractors, s32 iVersion = kiVersion,
					  const std::vector<u32>& auLinks = {}, const std::vector<Tool_RelativeAttractor>& axRelative = {});
};
