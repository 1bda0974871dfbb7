#pragma once
// The level's static collision world, s_xZone (Kelvo_Physics_Zone), read from the level's
// physics-environment chunk and queried by the rest of the physics: it fills environment caches with
// the faces, convex edges and convex corners inside a box, finds the first face on a line of sight,
// and turns face and vertex identifiers into positions and flags. A level without the chunk has an
// empty world, and every query finds nothing. Queries run on the main thread and keep their state in
// file statics: a query's callbacks must not start another environment query.
//
// Identifiers: a triangle is sector << 16 | face within the sector << 1 | k (k = 1 for the second
// triangle of a quad); a vertex is sector << 16 | vertex number within the sector; an edge is the
// ordered pair of its vertices' identifiers. Effective polygon flags of a face: its polygon flags
// plus its material's bits (0x80000 adds 0x0002, 0x200000 adds 0x0004, 0x400000 adds 0x0008);
// polygon flag 0x0001 marks a two-sided face.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Zone.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Physics_EnvironmentCache;

class Kelvo_Physics_Environment
{
public:
	static constexpr u16 kusTwoSided = 0x0001;

	static void Initialise() {}
	// Before every level and at shutdown: the world becomes empty.
	static void Reset() { s_xZone.Reset(); }
	static void Shutdown() { s_xZone.Reset(); }

	// Adds to the cache every face that touches its box and whose effective flags miss its ignore
	// mask, and (unless the cache takes faces only) the convex edges and corners of each face added.
	static void FillCache(Kelvo_Physics_EnvironmentCache* pxCache);
	// True when a face is hit nearer than pxOutput's m_fDistanceToIntersection; the output then
	// holds that face's distance, unit normal (of its first triangle), flags, material and the
	// identifier of its first triangle. The polygon filters come from the running line-of-sight test.
	static bool FindPolyInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput);

	static bool DoesFaceIntersectAABB(const Kelvo_AVector3& a, const Kelvo_AVector3& b, const Kelvo_AVector3& c,
									  const Kelvo_Bounding_Box& xBox);
	// The segment a..b against the box; touching counts.
	static bool DoesEdgeIntersectAABB(const Kelvo_AVector3& a, const Kelvo_AVector3& b, const Kelvo_Bounding_Box& xBox);

	static u16 GetFaceFlags(u32 uFaceID);
	static const Kelvo_AVector3& GetFaceVertex(u32 uFaceID, u32 uCorner) { return s_xZone.GetFaceVertex(uFaceID, uCorner); }
	static const Kelvo_AVector3& GetVertex(u32 uVertexID) { return s_xZone.GetVertex(uVertexID); }

	static Kelvo_Physics_Zone s_xZone;
};
