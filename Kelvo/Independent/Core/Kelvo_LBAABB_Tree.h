#pragma once
// The loose-bound AABB tree: the compact spatial index over level data (environment modules,
// attractors, the static world's sectors and faces). A complete binary tree stored implicitly:
// internal node i has the children 2i + 1 and 2i + 2, a child c >= N is leaf c - N, so N internal
// nodes have N + 1 leaves. Each child box differs from its parent's by at most one moved bound per
// axis, a signed byte: b >= 0 raises the minimum by b x extent / 127, b < 0 lowers the maximum by
// -b x extent / 127. Two nodes share a 12-byte record. Built by the level tools, read and queried at
// run time.
//
// Queries walk one of two static work areas, chosen by the slot argument (0 or 1): a callback of a
// slot-0 query may run a slot-1 query (the static world walks its face trees from its sector tree's
// callbacks), never one of its own slot. A stack holds 32 entries, enough for every tree the reader
// accepts. Queries never allocate.
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree_Double_Node.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_LBAABB_Tree_StackElement
{
public:
	u32 m_uIndex;
	Kelvo_Bounding_Box m_xBB;
};

class Kelvo_LBAABB_Tree
{
public:
	typedef void (*CallbackFunction)(u32 uLeaf);

	static constexpr u32 kuStackSize = 32;
	static constexpr u32 kuOutputListSize = 1024;
	// Child numbers 2i + 2 stay within 32 bits and the deepest walk within the stack.
	static constexpr u32 kuMaxNodes = 0x7FFFFFFF;

	u32 m_uNumberOfNodes = 0;
	Kelvo_Bounding_Box m_xRootBoundingBox;
	Kelvo_LBAABB_Tree_Double_Node* m_pxNodes = nullptr; // (N + 1) / 2 records; null when none

	Kelvo_LBAABB_Tree() = default;
	~Kelvo_LBAABB_Tree() { FreeNodes(); }
	Kelvo_LBAABB_Tree(const Kelvo_LBAABB_Tree&) = delete;
	Kelvo_LBAABB_Tree& operator=(const Kelvo_LBAABB_Tree&) = delete;

	// Every leaf whose decoded box overlaps xBox (touching counts). The leaves are collected and the
	// callback called in batches of 1,024, each from the last collected to the first.
	void TestTreeWithBB(const Kelvo_Bounding_Box& xBox, CallbackFunction pfnCallback, u32 uSlot) const;
	// Every leaf whose box the ray enters at a t with 0 <= t <= *pfMaxDistance (t in lengths of the
	// direction; a box holding the origin is entered at 0), reported as met, nearer child first. The
	// callback may lower *pfMaxDistance to prune the rest of the walk. A direction of exactly y = 1
	// takes the straight-down walk.
	void TestTreeWithRay(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, f32* pfMaxDistance,
						 CallbackFunction pfnCallback, u32 uSlot) const;
	void TestTreeWithRay_VertDown(const Kelvo_Vector_3& xOrigin, f32* pfMaxDistance, CallbackFunction pfnCallback,
								  u32 uSlot) const;

	// The stored form, big-endian: the node count (u32), the root box (six floats MinX, MaxX, MinY,
	// MaxY, MinZ, MaxZ), then (N + 1) / 2 double nodes. The header read checks the count against
	// kuMaxNodes and against the bytes left for the records that follow it (in 64 bits); a bad count
	// is refused with a line in the load log and the tree left empty.
	bool ReadHeaderFromChunkStream(Kelvo_BE_Cursor& xCursor);
	bool ReadTreeAndNodesFromChunkStream(Kelvo_BE_Cursor& xCursor);

	u32 GetNumberOfDoubleNodes() const { return static_cast<u32>((static_cast<u64>(m_uNumberOfNodes) + 1) / 2); }
	// The decoded boxes of node i's two children, from the node's own box P.
	void DecodeChildBoxes(u32 uNode, const Kelvo_Bounding_Box& P, Kelvo_Bounding_Box& xLeft,
						  Kelvo_Bounding_Box& xRight) const;
	void FreeNodes();
	void MakeEmpty();
};
