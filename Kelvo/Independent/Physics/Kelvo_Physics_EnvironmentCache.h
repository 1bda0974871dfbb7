#pragma once
// The static-world triangles, convex edges and convex corners near one body or query, so that its
// contact tests look at a short list instead of the whole level. The cache holds a box; Update
// refreshes it only when the box it needs leaves the box it holds, and then holds the needed box
// grown by the caller's margin, so small movements need no refresh. Records that carry a live
// contact survive refreshes. Faces whose effective polygon flags meet the ignore mask are never
// cached, and a faces-only cache leaves edges and corners out.
//
// Records come from three shared block pools (32 per block, a block freed when its last record comes
// back). A record that cannot be had is dropped silently. Main thread only.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache_Edge.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache_Face.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache_Vertex.h"

class Kelvo_Physics_EnvironmentCache
{
public:
	static constexpr u16 kusDefaultFlagsOfPolysToIgnore = 4;
	static constexpr u32 kuRecordsPerBlock = 32;

	Kelvo_Bounding_Box m_xCacheBoundingBox; // empty (1e30, -1e30) after a flush
	Kelvo_Physics_EnvironmentCache_Face* m_pxFaceList;
	Kelvo_Physics_EnvironmentCache_Edge* m_pxEdgeList;
	Kelvo_Physics_EnvironmentCache_Vertex* m_pxVertexList;
	u16 m_usFlagsOfPolysToIgnore;
	bool m_bFacesOnly;
	// Counts every change of the lists or of the held box, so that a user can tell that what it found
	// in the cache still holds.
	u32 m_uGeneration = 0;

	Kelvo_Physics_EnvironmentCache();
	~Kelvo_Physics_EnvironmentCache();
	Kelvo_Physics_EnvironmentCache(const Kelvo_Physics_EnvironmentCache&) = delete;
	Kelvo_Physics_EnvironmentCache& operator=(const Kelvo_Physics_EnvironmentCache&) = delete;

	// Flush, then the default ignore mask 4 and faces, edges and corners all cached.
	void Reset();
	// Returns every record to its pool and empties the lists and the box, so that the next Update
	// refills. Contacts that pointed at records are the caller's concern.
	void Flush();
	// Refreshes the cache when xBoundingBox is not inside the held box (equal bounds count as
	// inside): holds xBoundingBox grown by fMargin (when above 0), keeps only the records with
	// contacts and refills from the static world.
	void Update(const Kelvo_Bounding_Box& xBoundingBox, f32 fMargin);
	// Drops every record without a contact, keeping the others in their order.
	void PruneCache();

	// Called by the static world while it fills the cache. A face or corner already listed is not
	// added again, nor an edge listed either way round; an edge whose segment misses the held box is
	// not added at all. Corners are not tested against the box. A face comes with its triangle
	// (Kelvo_Physics_Tri(uFaceID), which the fill has read), kept in the record.
	void AddFaceToCache(u32 uFaceID, const Kelvo_Physics_Tri& xTri);
	void AddEdgeToCache(u32 uVertex0Index, u32 uVertex1Index);
	void AddVertexToCache(u32 uVertexID);

	// Stores the mask only: the owner flushes when it changes it.
	void SetFlagsOfPolysToIgnore(u16 usFlags) { m_usFlagsOfPolysToIgnore = usFlags; }
	u16 GetFlagsOfPolysToIgnore() const { return m_usFlagsOfPolysToIgnore; }
	Kelvo_Physics_EnvironmentCache_Face* GetFaceList() const { return m_pxFaceList; }
	Kelvo_Physics_EnvironmentCache_Edge* GetEdgeList() const { return m_pxEdgeList; }
	Kelvo_Physics_EnvironmentCache_Vertex* GetVertexList() const { return m_pxVertexList; }

	// Refreshes since the physics step last zeroed the count.
	static u32 s_uNumberOfCacheUpdates;
};
