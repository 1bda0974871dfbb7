#pragma once
// Writes the level's navigation chunk "NAV1" as the engine reads it: the 24-byte header (ID stored
// "1VAN", the waypoint and cover point counts), the waypoint records (with the skipped word below
// version 11), the connection count and records, the cover sections when there are cover points, the
// box tree over the waypoints' spheres (built here), and an empty section for each trailing-section
// flag given. Body padding runs from the body's start, as the reader counts it.
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

class Kelvo_AABB_Tree;

struct Tool_NavLink
{
	u16 m_usTo = 0;
	u16 m_usFlags = 0;
	f32 m_fLength = 0.0f; // metres
};

struct Tool_NavWaypoint
{
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fRadius = 1.0f;
	u8 m_ucZone = 0;
	u16 m_usFlags = 0;
	std::vector<Tool_NavLink> m_axLinks = {};
	std::vector<u16> m_ausCoverpoints = {}; // indices of the chunk's cover points
};

struct Tool_NavCoverpoint
{
	Kelvo_Vector_3 m_xCentre = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u16 m_usFlags = 0;
	u8 m_ucShortExits = 0;
	u8 m_ucLongExits = 0;
};

class Tool_NavigationChunkWriter
{
public:
	static constexpr s32 kiVersion = 13;

	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_NavWaypoint>& axWaypoints,
					  const std::vector<Tool_NavCoverpoint>& axCoverpoints = {}, s32 iVersion = kiVersion,
					  u32 uFlags = 0);
	// The box tree over spheres, as the chunk stores it for its waypoints; null without spheres.
	static Kelvo_AABB_Tree* BuildTree(const std::vector<Kelvo_Vector_3>& axCentres, const std::vector<f32>& afRadii);
};
