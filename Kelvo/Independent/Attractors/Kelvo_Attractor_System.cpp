/*
 * Holds the level's attractors, finds them by ID or by box, and applies flag changes from
 * messages. Each load empties the system, takes the new data and then files the attractors in the
 * ID list, which stores their addresses. The vectors must therefore not grow or shrink while the
 * list is filled. Collection walks the tree, or the plain table when there is none, and then the
 * entity-relative attractors, whose positions are refreshed on the way.
 */
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"

#include <memory>
#include <utility>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
// This pointer owns the system; s_pxInstance only mirrors it, so the two are set and cleared
// together.
std::unique_ptr<Kelvo_Attractor_System> s_pxSystem;
} // namespace

Kelvo_Attractor_System* Kelvo_Attractor_System::s_pxInstance = nullptr;
Kelvo_Attractor_System* Kelvo_Attractor_System::s_pxHandlerForCallback = nullptr;

Kelvo_Attractor_System::Kelvo_Attractor_System() : m_xAttractorList(kuListBuckets) { m_xTree.MakeEmpty(); }

void Kelvo_Attractor_System::Initialise()
{
	s_pxSystem = std::make_unique<Kelvo_Attractor_System>();
	s_pxInstance = s_pxSystem.get();
}

void Kelvo_Attractor_System::Reset()
{
	if (s_pxInstance)
		s_pxInstance->Empty();
}

void Kelvo_Attractor_System::Shutdown()
{
	s_pxSystem.reset();
	s_pxInstance = nullptr;
}

// The list goes first, as its entries point into the vectors cleared after it. A table from
// SetCompiledAttractors is only forgotten, not freed.
void Kelvo_Attractor_System::Empty()
{
	// A table handed in by a test may be freed before the next one comes.
	m_xAttractorList.RemoveAll();
	m_pxCompiledAttractors = nullptr;
	m_uNumCompiledAttractors = 0;
	m_bHasTree = false;
	m_axLevelAttractors.clear();
	m_auLevelLinks.clear();
	m_axRelative.clear();
	m_xTree.MakeEmpty();
}

// Each kind is filed at the head of its bucket in array order, compiled first.
void Kelvo_Attractor_System::ListAttractors()
{
	for (u32 i = 0; i < m_uNumCompiledAttractors; ++i)
		m_xAttractorList.Add(&m_pxCompiledAttractors[i]);
	for (Kelvo_Attractor_EntityRelative& rx : m_axRelative)
		m_xAttractorList.Add(&rx);
}

void Kelvo_Attractor_System::SetCompiledAttractors(Kelvo_Attractor_Compiled* pxAttractors, u32 uCount)
{
	Empty();
	m_pxCompiledAttractors = pxAttractors;
	// A null table counts as empty whatever uCount says, which keeps the loops from reading
	// through it.
	m_uNumCompiledAttractors = pxAttractors ? uCount : 0;
	ListAttractors();
}

void Kelvo_Attractor_System::TakeLevelAttractors(LevelAttractors& rxLevel)
{
	Empty();
	// Moving the vectors keeps their buffers, so the link pointers stay good.
	m_auLevelLinks = std::move(rxLevel.m_auLinks);
	m_axLevelAttractors = std::move(rxLevel.m_axCompiled);
	m_axRelative = std::move(rxLevel.m_axRelative);
	// Swapping the members leaves the node memory with one owner. This tree was emptied above, so
	// the given one receives only the empty state.
	std::swap(m_xTree.m_uNumberOfNodes, rxLevel.m_xTree.m_uNumberOfNodes);
	std::swap(m_xTree.m_xRootBoundingBox, rxLevel.m_xTree.m_xRootBoundingBox);
	std::swap(m_xTree.m_pxNodes, rxLevel.m_xTree.m_pxNodes);
	rxLevel.m_xTree.MakeEmpty();
	m_bHasTree = true;
	// The pointer is taken after the move, when the vector has its final buffer, and before
	// ListAttractors, which reads it.
	m_pxCompiledAttractors = m_axLevelAttractors.empty() ? nullptr : m_axLevelAttractors.data();
	m_uNumCompiledAttractors = u32(m_axLevelAttractors.size());
	ListAttractors();
}

Kelvo_Attractor_Compiled* Kelvo_Attractor_System::FindCompiledAttractor(u32 uID) const
{
	if (uID == Kelvo_Attractor_Data::kuNoAttractor)
		return nullptr;
	return m_xAttractorList.Find(uID);
}

// The tree passes on nothing but a leaf's index, so the system comes from s_pxHandlerForCallback,
// and the caller's function and data from its members.
void Kelvo_Attractor_System::CollectAttractorsBBCallback(u32 uIndex)
{
	Kelvo_Attractor_System* pxSystem = s_pxHandlerForCallback;
	// A leaf beyond the attractors (a tree of one leaf over none) reports nothing.
	if (!pxSystem || uIndex >= pxSystem->m_uNumCompiledAttractors)
		return;
	const Kelvo_Attractor_Compiled& rxAttractor = pxSystem->m_pxCompiledAttractors[uIndex];
	if (rxAttractor.IsEnabled())
		pxSystem->m_pfnCallback(pxSystem->m_pCallbackData, &rxAttractor);
}

void Kelvo_Attractor_System::CollectAttractors(const Kelvo_Bounding_Box& xBox, CollectCallback pfnCallback, void* pData)
{
	if (!HoldsAttractors())
		return;
	if (m_bHasTree)
	{
		// These members and the static pointer serve one tree walk at a time, so a callback must
		// not start another collection over a tree.
		m_pfnCallback = pfnCallback;
		m_pCallbackData = pData;
		s_pxHandlerForCallback = this;
		m_xTree.TestTreeWithBB(xBox, CollectAttractorsBBCallback, 0);
		s_pxHandlerForCallback = nullptr;
	}
	else
	{
		for (u32 i = 0; i < m_uNumCompiledAttractors; ++i)
		{
			const Kelvo_Attractor_Compiled& rxAttractor = m_pxCompiledAttractors[i];
			if (rxAttractor.IsEnabled() && rxAttractor.CouldIntersect(xBox))
				pfnCallback(pData, &rxAttractor);
		}
	}
	// The order of the tests matters: a disabled attractor costs no parent lookup, and the nodes
	// must be up to date before CouldIntersect reads them.
	for (Kelvo_Attractor_EntityRelative& rxAttractor : m_axRelative)
		if (rxAttractor.IsEnabled() && rxAttractor.UpdatePosition() && rxAttractor.CouldIntersect(xBox))
			pfnCallback(pData, &rxAttractor);
}

void Kelvo_Attractor_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_ATTRACTOR_FLAGS)
		return;
	const Kelvo_Message_AttractorFlags* pxHead = pxMsg->GetPayload<Kelvo_Message_AttractorFlags>();
	if (!pxHead)
		return;
	const u32 uCount = pxHead->m_uNumAttractorIDs;
	// Three identifiers need 12 + 12 = 24 bytes. The sum is made in 64 bits because a count of
	// 0x40000000 times 4 would wrap to 0 in 32 and pass the test.
	if (sizeof(Kelvo_Message_AttractorFlags) + u64(uCount) * 4 > pxMsg->GetDataSize())
		return;
	const u32 uMask = pxHead->m_uFlagsToSet;
	const u32 uValues = pxHead->m_uFlags;
	const u8* pucIDs = static_cast<const u8*>(pxMsg->GetData()) + sizeof(Kelvo_Message_AttractorFlags);
	for (u32 i = 0; i < uCount; ++i)
	{
		const u32 uID = Kelvo_Endian::Load<u32>(pucIDs + 4 * i);
		// Bits outside the mask survive: flags 0x5 with mask 0x1 and value 0 become 0x4, which
		// disables the attractor and keeps its other bit. The list holds both kinds, so
		// entity-relative attractors are reached too.
		if (Kelvo_Attractor_Compiled* pxAttractor = FindCompiledAttractor(uID))
			pxAttractor->m_uFlags = (pxAttractor->m_uFlags & ~uMask) | (uValues & uMask);
	}
}
