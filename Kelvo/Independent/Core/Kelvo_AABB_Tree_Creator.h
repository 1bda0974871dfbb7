#pragma once
// Builds a Kelvo_AABB_Tree at run time from object boxes. Each node splits its objects at the middle
// of their enclosing box along the axis of least cost (the two sides' volumes plus 100 times the sum
// of the squared counts); objects that all fall on one side are split as the first one alone against
// the rest, so coincident centres still give N leaves. Child bounds are quantised by truncation, so
// decoded boxes always enclose the exact ones.
//
// The build walks an explicit stack of pending ranges instead of recursing: a degenerate tree is as
// deep as it has objects. The left range is always finished before the right child gets its node
// number, which gives the depth-first numbering that stored trees use.
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"

class Kelvo_AABB_Tree_Creator
{
public:
	// Writes the N object boxes; returns true when it also wrote a centre per object, false to let
	// the builder use the box centres.
	typedef bool (*FillFunction)(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3* pxCentres);

	// A new tree over uCount objects (1 to 65,536: the caller guarantees it); everything is charged to
	// the AABB tree resource kind.
	static Kelvo_AABB_Tree* Create(u32 uCount, FillFunction pfnFill);

private:
	// A range [m_uStart, m_uEnd) of the object sets waiting for its node, with its exact enclosing
	// box and the decoded box its parent gave it, and where its node number goes.
	struct Range
	{
		Kelvo_Bounding_Box m_xExact;
		Kelvo_Bounding_Box m_xDecoded;
		u32 m_uStart, m_uEnd;
		u16* m_pusParentIndex;
		u32 m_uDepth;
	};
	// One candidate split along one axis.
	struct Split
	{
		Kelvo_Bounding_Box m_xLeft, m_xRight;
		u32 m_uLeftCount, m_uRightCount;
		f32 m_fCost;
	};

	static void AllocateWork(u32 uCount);
	static void FreeWork();
	static void BuildNodes(u32 uCount);
	static void SortRange(const Range& rxRange);
	static void MeasureAxis(const Range& rxRange, int iAxis, Split& rxSplit);
	static int ChooseAxis(const Split* pxSplits);
	static void Partition(const Range& rxRange, int iAxis, Split& rxSplit);
	static void Quantise(Kelvo_AABB_Tree_Node& rxNode, const Range& rxRange, const Split& rxSplit);
	static void PlaceChild(const Range& rxRange, u32 uStart, u32 uEnd, const Kelvo_Bounding_Box& xExact,
						   const Kelvo_Bounding_Box& xDecoded, bool bLeft, Kelvo_AABB_Tree_Node& rxNode);

	static Kelvo_AABB_Tree* s_pxTree;
	static u16 NodeIndex;
	static Kelvo_Bounding_Box* LeafAABB;
	static Kelvo_Vector_3* LeafCentre;
	static u16* OldObjectSet;
	static u16* NewObjectSet;
	static u8* ToRightBitfield;
	static Range* s_pxPending;
	static u32 s_uPendingCount;
	static u32 s_uMaxNodeDepth;
};
