/*
 * Maps an ordered pair of body addresses to a node by hashing both and stepping on from the home
 * slot until the pair or an empty slot turns up. Searches, insertions and deletions share that
 * walk, which needs storage and at least one empty slot to end. So the readers return early while
 * the count is zero, and insertion makes room before it looks for a slot.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_PairingTable.h"

#include <cstdint>
#include <new>

namespace
{
const size_t kuFirstCapacity = 256;

uintptr_t Bits(const Kelvo_Physics_RigidBodyInstance* px) { return reinterpret_cast<uintptr_t>(px); }
} // namespace

size_t Kelvo_Physics_PairingTable::Home(const Kelvo_Physics_RigidBodyInstance* pxA,
										const Kelvo_Physics_RigidBodyInstance* pxB) const
{
	// The two different multipliers make the order of the pair count, so (A, B) and (B, A)
	// normally start from different slots.
	u64 uMix = (static_cast<u64>(Bits(pxA)) * 0x9E3779B97F4A7C15ull) ^ (static_cast<u64>(Bits(pxB)) * 0xC2B2AE3D27D4EB4Full);
	// Aligned addresses end in zero bits, which an odd multiplier keeps zero; folding higher bits
	// down lets them reach the mask below.
	uMix ^= uMix >> 29;
	return static_cast<size_t>(uMix) & (m_uCapacity - 1);
}

size_t Kelvo_Physics_PairingTable::Probe(const Kelvo_Physics_RigidBodyInstance* pxA,
										 const Kelvo_Physics_RigidBodyInstance* pxB) const
{
	size_t i = Home(pxA, pxB);
	while (m_pxSlots[i].m_pxA && (m_pxSlots[i].m_pxA != pxA || m_pxSlots[i].m_pxB != pxB))
		i = (i + 1) & (m_uCapacity - 1);
	return i;
}

void* Kelvo_Physics_PairingTable::Find(const Kelvo_Physics_RigidBodyInstance* pxA,
									   const Kelvo_Physics_RigidBodyInstance* pxB) const
{
	if (m_uCount == 0)
		return nullptr;
	const Slot& rxSlot = m_pxSlots[Probe(pxA, pxB)];
	return rxSlot.m_pxA ? rxSlot.m_pNode : nullptr;
}

void Kelvo_Physics_PairingTable::FetchAhead(const Kelvo_Physics_RigidBodyInstance* pxA,
											const Kelvo_Physics_RigidBodyInstance* pxB) const
{
	if (m_uCount != 0)
		__builtin_prefetch(&m_pxSlots[Home(pxA, pxB)]);
}

bool Kelvo_Physics_PairingTable::Insert(const Kelvo_Physics_RigidBodyInstance* pxA,
										const Kelvo_Physics_RigidBodyInstance* pxB, void* pNode)
{
	// With 256 slots the 128th entry still fits (2 * 128 = 256), while an insertion at a count of
	// 128 first doubles the table to 512.
	if (2 * (static_cast<size_t>(m_uCount) + 1) > m_uCapacity && !Grow())
		return false;
	Slot& rxSlot = m_pxSlots[Probe(pxA, pxB)];
	if (!rxSlot.m_pxA)
		++m_uCount;
	rxSlot = Slot{pxA, pxB, pNode};
	return true;
}

// Backward-shift deletion: the entries after the hole that would no longer be reached from their
// home slot move into it, so that no probe ever stops short.
void Kelvo_Physics_PairingTable::Erase(const Kelvo_Physics_RigidBodyInstance* pxA,
									   const Kelvo_Physics_RigidBodyInstance* pxB)
{
	if (m_uCount == 0)
		return;
	size_t uHole = Probe(pxA, pxB);
	if (!m_pxSlots[uHole].m_pxA)
		return;
	--m_uCount;
	const size_t uMask = m_uCapacity - 1;
	for (size_t i = (uHole + 1) & uMask; m_pxSlots[i].m_pxA; i = (i + 1) & uMask)
	{
		// With the hole at 5 and an entry at 7, a home of 6 stays, but a home of 4 moves to 5 and
		// slot 7 becomes the hole.
		const size_t uHome = Home(m_pxSlots[i].m_pxA, m_pxSlots[i].m_pxB);
		// The entry stays when its home lies cyclically after the hole and up to its own slot.
		const bool bStays = uHole <= i ? (uHole < uHome && uHome <= i) : (uHole < uHome || uHome <= i);
		if (bStays)
			continue;
		m_pxSlots[uHole] = m_pxSlots[i];
		uHole = i;
	}
	m_pxSlots[uHole] = Slot{nullptr, nullptr, nullptr};
}

void Kelvo_Physics_PairingTable::Clear()
{
	for (size_t i = 0; i < m_uCapacity; ++i)
		m_pxSlots[i] = Slot{nullptr, nullptr, nullptr};
	m_uCount = 0;
}

bool Kelvo_Physics_PairingTable::Grow()
{
	const size_t uCapacity = m_uCapacity ? 2 * m_uCapacity : kuFirstCapacity;
	Slot* pxSlots = new (std::nothrow) Slot[uCapacity]();
	if (!pxSlots)
		return false;
	Slot* pxOld = m_pxSlots;
	const size_t uOldCapacity = m_uCapacity;
	// Probe reads both members, so they must describe the new storage before the old entries are
	// placed again.
	m_pxSlots = pxSlots;
	m_uCapacity = uCapacity;
	for (size_t i = 0; i < uOldCapacity; ++i)
		if (pxOld[i].m_pxA)
			m_pxSlots[Probe(pxOld[i].m_pxA, pxOld[i].m_pxB)] = pxOld[i];
	delete[] pxOld;
	return true;
}
