/*
 * Keeps, for one body or query, linked lists of nearby static-world faces, edges and corners.
 * Update swaps in the new box, prunes the lists and then has Kelvo_Physics_Environment::FillCache
 * call back into the Add methods, so the box must be set before the fill: AddEdgeToCache tests
 * against it. Records come from three file-wide pools shared by all caches, and so go back to the
 * pool they came from, through FreeList or PruneList.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

u32 Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates = 0;

namespace
{
// Shared by every cache; set up empty before main and released at exit.
Kelvo_ResizingMempool g_xFacePool(Kelvo_Physics_EnvironmentCache::kuRecordsPerBlock,
								  sizeof(Kelvo_Physics_EnvironmentCache_Face));
Kelvo_ResizingMempool g_xEdgePool(Kelvo_Physics_EnvironmentCache::kuRecordsPerBlock,
								  sizeof(Kelvo_Physics_EnvironmentCache_Edge));
Kelvo_ResizingMempool g_xVertexPool(Kelvo_Physics_EnvironmentCache::kuRecordsPerBlock,
									sizeof(Kelvo_Physics_EnvironmentCache_Vertex));

template <class Record> void FreeList(Record*& rpxHead, Kelvo_ResizingMempool& rxPool)
{
	while (rpxHead)
	{
		// The link is read before the free, because the record's block may go with it.
		Record* pxNext = rpxHead->m_pxNext;
		rxPool.Free(rpxHead);
		rpxHead = pxNext;
	}
}

template <class Record> void PruneList(Record*& rpxHead, Kelvo_ResizingMempool& rxPool)
{
	// ppxLink is the pointer that leads to the current record: the head at first, then the
	// m_pxNext of the last record kept. Removing the first record therefore needs no case of its
	// own. With A and C holding contacts, A-B-C becomes A-C.
	Record** ppxLink = &rpxHead;
	while (Record* pxRecord = *ppxLink)
	{
		if (pxRecord->m_pxContact)
		{
			ppxLink = &pxRecord->m_pxNext;
			continue;
		}
		*ppxLink = pxRecord->m_pxNext;
		rxPool.Free(pxRecord);
	}
}

// A record from the pool pushed at the head of the list, or null when no block can be had.
template <class Record> Record* PushNew(Record*& rpxHead, Kelvo_ResizingMempool& rxPool)
{
	Record* pxRecord = static_cast<Record*>(rxPool.Allocate());
	if (!pxRecord)
		return nullptr;
	// PruneList keeps a record whose contact is not null, so the field is cleared here; the
	// identifiers are left for the caller to fill in.
	pxRecord->m_pxContact = nullptr;
	pxRecord->m_pxNext = rpxHead;
	rpxHead = pxRecord;
	return pxRecord;
}
} // namespace

Kelvo_Physics_EnvironmentCache::Kelvo_Physics_EnvironmentCache()
	: m_pxFaceList(nullptr), m_pxEdgeList(nullptr), m_pxVertexList(nullptr)
{
	// The lists are already null at this point, which Flush needs because it walks them.
	Reset();
}

Kelvo_Physics_EnvironmentCache::~Kelvo_Physics_EnvironmentCache() { Reset(); }

void Kelvo_Physics_EnvironmentCache::Reset()
{
	Flush();
	m_usFlagsOfPolysToIgnore = kusDefaultFlagsOfPolysToIgnore;
	m_bFacesOnly = false;
}

void Kelvo_Physics_EnvironmentCache::Flush()
{
	FreeList(m_pxFaceList, g_xFacePool);
	FreeList(m_pxEdgeList, g_xEdgePool);
	FreeList(m_pxVertexList, g_xVertexPool);
	m_xCacheBoundingBox.Reset();
	++m_uGeneration;
}

void Kelvo_Physics_EnvironmentCache::Update(const Kelvo_Bounding_Box& xBoundingBox, f32 fMargin)
{
	// An Update answered by the held box changes neither the lists nor the generation.
	if (m_xCacheBoundingBox.Encloses(xBoundingBox))
		return;
	// For a needed box of 0 to 2 along an axis and a margin of 0.5, the held box becomes -0.5 to
	// 2.5. A later 0.4 to 2.4 is still inside, while 0.6 to 2.6 refreshes.
	m_xCacheBoundingBox = xBoundingBox;
	++m_uGeneration;
	if (fMargin > 0.0f)
		m_xCacheBoundingBox.Grow(fMargin);
	// Pruning comes before the fill, so that only records with contacts are left for the Add
	// methods to check for duplicates.
	PruneCache();
	Kelvo_Physics_Environment::FillCache(this);
	++s_uNumberOfCacheUpdates;
}

void Kelvo_Physics_EnvironmentCache::PruneCache()
{
	PruneList(m_pxFaceList, g_xFacePool);
	PruneList(m_pxEdgeList, g_xEdgePool);
	PruneList(m_pxVertexList, g_xVertexPool);
	++m_uGeneration;
}

void Kelvo_Physics_EnvironmentCache::AddFaceToCache(u32 uFaceID, const Kelvo_Physics_Tri& xTri)
{
	// Counted even when the face turns out to be listed already, so one refresh raises the number
	// by several: one in Update, one in PruneCache and one for each Add call. Only a difference
	// has meaning, not its size.
	++m_uGeneration;
	// A face that survived pruning is found here and keeps its contact and its last separation
	// plane.
	for (const Kelvo_Physics_EnvironmentCache_Face* px = m_pxFaceList; px; px = px->m_pxNext)
		if (px->m_uFaceID == uFaceID)
			return;
	if (Kelvo_Physics_EnvironmentCache_Face* pxFace = PushNew(m_pxFaceList, g_xFacePool))
	{
		pxFace->m_uFaceID = uFaceID;
		pxFace->m_uLastSeparationPlane = 0;
		pxFace->m_xTri = xTri;
		pxFace->m_xUnitNormal = pxFace->m_xTri.GetFaceNormal();
		pxFace->m_xUnitNormal.Normalise();
	}
}

void Kelvo_Physics_EnvironmentCache::AddEdgeToCache(u32 uVertex0Index, u32 uVertex1Index)
{
	++m_uGeneration;
	if (!Kelvo_Physics_Environment::DoesEdgeIntersectAABB(Kelvo_Physics_Environment::GetVertex(uVertex0Index),
														  Kelvo_Physics_Environment::GetVertex(uVertex1Index),
														  m_xCacheBoundingBox))
		return;
	// Two faces can name their shared edge in opposite directions, so (5, 9) and (9, 5) count as
	// one edge.
	for (const Kelvo_Physics_EnvironmentCache_Edge* px = m_pxEdgeList; px; px = px->m_pxNext)
		if ((px->m_uEdgeVertex0ID == uVertex0Index && px->m_uEdgeVertex1ID == uVertex1Index) ||
			(px->m_uEdgeVertex0ID == uVertex1Index && px->m_uEdgeVertex1ID == uVertex0Index))
			return;
	if (Kelvo_Physics_EnvironmentCache_Edge* pxEdge = PushNew(m_pxEdgeList, g_xEdgePool))
	{
		pxEdge->m_uEdgeVertex0ID = uVertex0Index;
		pxEdge->m_uEdgeVertex1ID = uVertex1Index;
	}
}

void Kelvo_Physics_EnvironmentCache::AddVertexToCache(u32 uVertexID)
{
	++m_uGeneration;
	for (const Kelvo_Physics_EnvironmentCache_Vertex* px = m_pxVertexList; px; px = px->m_pxNext)
		if (px->m_uVertexID == uVertexID)
			return;
	if (Kelvo_Physics_EnvironmentCache_Vertex* pxVertex = PushNew(m_pxVertexList, g_xVertexPool))
	{
		pxVertex->m_uVertexID = uVertexID;
		pxVertex->m_uObjectFaceLastRejectedBy = Kelvo_Physics_EnvironmentCache_Vertex::kuNoFace;
	}
}
