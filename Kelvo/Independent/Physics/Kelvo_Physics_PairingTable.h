#pragma once
// The index that finds the pairing of two bodies without walking the pairing list: an open-addressed
// table from the ordered pair of bodies to the pairing's list node, with linear probing, at most half
// full, doubling when it would fill further. The pairing list remains the record of the pairings;
// the table only mirrors it, so every node entered is erased when its pairing is deleted, and a table
// whose list was emptied wholesale is cleared by its owner.
#include <cstddef>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_PairingTable
{
public:
	Kelvo_Physics_PairingTable() = default;
	~Kelvo_Physics_PairingTable() { delete[] m_pxSlots; }
	Kelvo_Physics_PairingTable(const Kelvo_Physics_PairingTable&) = delete;
	Kelvo_Physics_PairingTable& operator=(const Kelvo_Physics_PairingTable&) = delete;

	// The node entered for the pair, or null.
	void* Find(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB) const;
	// False only when the table had to grow and memory ran out (the pair is then not entered).
	bool Insert(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB, void* pNode);
	void Erase(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB);
	// Asks for the pair's home slot to be read ahead of a Find, without waiting for it.
	void FetchAhead(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB) const;
	void Clear();
	u32 GetCount() const { return m_uCount; }

private:
	struct Slot
	{
		const Kelvo_Physics_RigidBodyInstance* m_pxA; // null: empty
		const Kelvo_Physics_RigidBodyInstance* m_pxB;
		void* m_pNode;
	};

	size_t Home(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB) const;
	// The slot holding the pair, or the empty slot where it would go.
	size_t Probe(const Kelvo_Physics_RigidBodyInstance* pxA, const Kelvo_Physics_RigidBodyInstance* pxB) const;
	bool Grow();

	Slot* m_pxSlots = nullptr;
	size_t m_uCapacity = 0; // a power of two, or 0
	u32 m_uCount = 0;
};
