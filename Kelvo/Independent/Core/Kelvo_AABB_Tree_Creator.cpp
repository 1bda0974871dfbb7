#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"

#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

Kelvo_AABB_Tree* Kelvo_AABB_Tree_Creator::s_pxTree = nullptr;
u16 Kelvo_AABB_Tree_Creator::NodeIndex = 0;
Kelvo_Bounding_Box* Kelvo_AABB_Tree_Creator::LeafAABB = nullptr;
Kelvo_Vector_3* Kelvo_AABB_Tree_Creator::LeafCentre = nullptr;
u16* Kelvo_AABB_Tree_Creator::OldObjectSet = nullptr;
u16* Kelvo_AABB_Tree_Creator::NewObjectSet = nullptr;
u8* Kelvo_AABB_Tree_Creator::ToRightBitfield = nullptr;
Kelvo_AABB_Tree_Creator::Range* Kelvo_AABB_Tree_Creator::s_pxPending = nullptr;
u32 Kelvo_AABB_Tree_Creator::s_uPendingCount = 0;
u32 Kelvo_AABB_Tree_Creator::s_uMaxNodeDepth = 0;

namespace
{
f32 Volume(const Kelvo_Bounding_Box& b) { return (b.MaxX - b.MinX) * (b.MaxY - b.MinY) * (b.MaxZ - b.MinZ); }

void Enclose(Kelvo_Bounding_Box& rxBox, const Kelvo_Bounding_Box& b)
{
	for (int i = 0; i < 6; i += 2)
	{
		if (b.m_fElement[i] < rxBox.m_fElement[i])
			rxBox.m_fElement[i] = b.m_fElement[i];
		if (b.m_fElement[i + 1] > rxBox.m_fElement[i + 1])
			rxBox.m_fElement[i + 1] = b.m_fElement[i + 1];
	}
}

// Truncated towards zero, low 8 bits kept. The value lies in 0..128 for boxes that the parent
// encloses; anything else (not a number included) is cut to a byte without undefined conversion.
u8 Truncate(f32 f)
{
	if (!(f > -1e9f && f < 1e9f))
		return 0;
	return static_cast<u8>(static_cast<s32>(f) & 0xFF);
}

// One bound of a node: the child whose bound differs from the exact enclosing box gets the moved
// one; the left child when its bound differs, else the right. fSign is +1 for a minimum (moved up
// from the parent's minimum) and -1 for a maximum (moved down from the parent's maximum).
u8 QuantiseBound(f32 fExact, f32 fLeft, f32 fRight, f32 fParent, f32 fExtent, f32 fSign, bool& rbToLeft)
{
	rbToLeft = fExact != fLeft;
	const f32 fChild = rbToLeft ? fLeft : fRight;
	return Truncate(128.0f * fSign * (fChild - fParent) / fExtent);
}
} // namespace

Kelvo_AABB_Tree* Kelvo_AABB_Tree_Creator::Create(u32 uCount, FillFunction pfnFill)
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_AABB_TREE);
	s_pxTree = new Kelvo_AABB_Tree;
	s_pxTree->Allocate(uCount);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(LeafAABB, uCount, sizeof(Kelvo_Bounding_Box), 4);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(LeafCentre, uCount, sizeof(Kelvo_Vector_3), 4);
	if (!pfnFill(uCount, LeafAABB, LeafCentre))
		for (u32 i = 0; i < uCount; i++)
			LeafCentre[i] = LeafAABB[i].GetCentre();
	Kelvo_AABB_Tree* pxTree = s_pxTree;
	pxTree->RootBoundingBox = LeafAABB[0];
	if (uCount > 1)
	{
		pxTree->RootBoundingBox.Reset();
		for (u32 i = 0; i < uCount; i++)
			Enclose(pxTree->RootBoundingBox, LeafAABB[i]);
		AllocateWork(uCount);
		BuildNodes(uCount);
		FreeWork();
	}
	pxTree->AllocateStack(s_uMaxNodeDepth);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(LeafCentre);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(LeafAABB);
	Kelvo_ResourceAllocator::PopResource();
	s_pxTree = nullptr;
	return pxTree;
}

void Kelvo_AABB_Tree_Creator::AllocateWork(u32 uCount)
{
	Kelvo_ResourceAllocator::AllocateMemoryBlock(OldObjectSet, uCount, sizeof(u16), 4);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(NewObjectSet, uCount, sizeof(u16), 4);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(ToRightBitfield, uCount, sizeof(u8), 4);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(s_pxPending, uCount, sizeof(Range), 4);
	for (u32 i = 0; i < uCount; i++)
		OldObjectSet[i] = static_cast<u16>(i);
}

void Kelvo_AABB_Tree_Creator::FreeWork()
{
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(s_pxPending);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(ToRightBitfield);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(NewObjectSet);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(OldObjectSet);
}

// Each pending range holds at most one waiting sibling per level above it, so N entries always do.
void Kelvo_AABB_Tree_Creator::BuildNodes(u32 uCount)
{
	const Kelvo_Bounding_Box& xRoot = s_pxTree->RootBoundingBox;
	NodeIndex = 0;
	s_uMaxNodeDepth = 0;
	s_uPendingCount = 0;
	s_pxPending[s_uPendingCount++] = Range{xRoot, xRoot, 0, uCount, nullptr, 0};
	while (s_uPendingCount > 0)
	{
		const Range xRange = s_pxPending[--s_uPendingCount];
		SortRange(xRange);
	}
}

void Kelvo_AABB_Tree_Creator::SortRange(const Range& rxRange)
{
	if (rxRange.m_pusParentIndex)
		*rxRange.m_pusParentIndex = ++NodeIndex;
	if (rxRange.m_uDepth > s_uMaxNodeDepth)
		s_uMaxNodeDepth = rxRange.m_uDepth;
	Kelvo_AABB_Tree_Node& rxNode = s_pxTree->Nodes[NodeIndex];
	Split axSplits[3];
	for (int iAxis = 0; iAxis < 3; iAxis++)
		MeasureAxis(rxRange, iAxis, axSplits[iAxis]);
	Split& rxSplit = axSplits[ChooseAxis(axSplits)];
	Partition(rxRange, static_cast<int>(&rxSplit - axSplits), rxSplit);
	Quantise(rxNode, rxRange, rxSplit);
	Kelvo_Bounding_Box xLeft, xRight;
	rxNode.DecodeChildBoxes(rxRange.m_xDecoded, xLeft, xRight);
	const u32 uMiddle = rxRange.m_uStart + rxSplit.m_uLeftCount;
	// The right range is pushed first, so the whole left range is numbered before it.
	PlaceChild(rxRange, uMiddle, rxRange.m_uEnd, rxSplit.m_xRight, xRight, false, rxNode);
	PlaceChild(rxRange, rxRange.m_uStart, uMiddle, rxSplit.m_xLeft, xLeft, true, rxNode);
}

void Kelvo_AABB_Tree_Creator::MeasureAxis(const Range& rxRange, int iAxis, Split& rxSplit)
{
	const f32 fSplit = 0.5f * (rxRange.m_xExact.m_fElement[2 * iAxis] + rxRange.m_xExact.m_fElement[2 * iAxis + 1]);
	const u8 ucBit = static_cast<u8>(1 << iAxis);
	rxSplit.m_xLeft.Reset();
	rxSplit.m_xRight.Reset();
	rxSplit.m_uLeftCount = rxSplit.m_uRightCount = 0;
	for (u32 i = rxRange.m_uStart; i < rxRange.m_uEnd; i++)
	{
		const u16 usObject = OldObjectSet[i];
		const f32 afCentre[3] = {LeafCentre[usObject].x, LeafCentre[usObject].y, LeafCentre[usObject].z};
		const bool bRight = afCentre[iAxis] > fSplit;
		ToRightBitfield[usObject] = static_cast<u8>(bRight ? ToRightBitfield[usObject] | ucBit
														   : ToRightBitfield[usObject] & ~ucBit);
		Enclose(bRight ? rxSplit.m_xRight : rxSplit.m_xLeft, LeafAABB[usObject]);
		(bRight ? rxSplit.m_uRightCount : rxSplit.m_uLeftCount)++;
	}
	const f32 fLeft = static_cast<f32>(rxSplit.m_uLeftCount), fRight = static_cast<f32>(rxSplit.m_uRightCount);
	rxSplit.m_fCost = (rxSplit.m_uRightCount ? Volume(rxSplit.m_xRight) : 0.0f) +
					  (rxSplit.m_uLeftCount ? Volume(rxSplit.m_xLeft) : 0.0f) + 100.0f * (fLeft * fLeft + fRight * fRight);
}

// X when it is cheaper than both others; else Y when X is not cheaper than Y and Y is cheaper than Z;
// else Z. Equal costs thus fall to the later axis.
int Kelvo_AABB_Tree_Creator::ChooseAxis(const Split* pxSplits)
{
	const f32 fX = pxSplits[0].m_fCost, fY = pxSplits[1].m_fCost, fZ = pxSplits[2].m_fCost;
	if (fX < fY && fX < fZ)
		return 0;
	if (!(fX < fY) && fY < fZ)
		return 1;
	return 2;
}

void Kelvo_AABB_Tree_Creator::Partition(const Range& rxRange, int iAxis, Split& rxSplit)
{
	const u32 uStart = rxRange.m_uStart, uEnd = rxRange.m_uEnd;
	if (rxSplit.m_uLeftCount != 0 && rxSplit.m_uRightCount != 0)
	{
		// Left objects keep their order from the start; right ones fill from the end, reversed.
		u32 uLeft = uStart, uRight = uEnd;
		for (u32 i = uStart; i < uEnd; i++)
		{
			const u16 usObject = OldObjectSet[i];
			if (ToRightBitfield[usObject] & (1 << iAxis))
				NewObjectSet[--uRight] = usObject;
			else
				NewObjectSet[uLeft++] = usObject;
		}
	}
	else
	{
		// Every centre fell on one side: the first object alone on the left, the rest on the right.
		rxSplit.m_uLeftCount = 1;
		rxSplit.m_uRightCount = uEnd - uStart - 1;
		rxSplit.m_xLeft = LeafAABB[OldObjectSet[uStart]];
		rxSplit.m_xRight.Reset();
		for (u32 i = uStart; i < uEnd; i++)
		{
			NewObjectSet[i] = OldObjectSet[i];
			if (i > uStart)
				Enclose(rxSplit.m_xRight, LeafAABB[OldObjectSet[i]]);
		}
	}
	for (u32 i = uStart; i < uEnd; i++)
		OldObjectSet[i] = NewObjectSet[i];
}

void Kelvo_AABB_Tree_Creator::Quantise(Kelvo_AABB_Tree_Node& rxNode, const Range& rxRange, const Split& rxSplit)
{
	const Kelvo_Bounding_Box& P = rxRange.m_xDecoded;
	const Kelvo_Bounding_Box& B = rxRange.m_xExact;
	const Kelvo_Bounding_Box& L = rxSplit.m_xLeft;
	const Kelvo_Bounding_Box& R = rxSplit.m_xRight;
	u8* apucMin[3] = {&rxNode.uChildMinX, &rxNode.uChildMinY, &rxNode.uChildMinZ};
	u8* apucMax[3] = {&rxNode.uChildMaxX, &rxNode.uChildMaxY, &rxNode.uChildMaxZ};
	rxNode.m_ucFlags = 0;
	rxNode.m_ucPadding = 0;
	for (int a = 0; a < 3; a++)
	{
		const int iMin = 2 * a, iMax = 2 * a + 1;
		f32 fExtent = P.m_fElement[iMax] - P.m_fElement[iMin];
		if (fExtent <= 0.0f)
			fExtent = 1e10f;
		bool bMinToLeft, bMaxToLeft;
		*apucMin[a] = QuantiseBound(B.m_fElement[iMin], L.m_fElement[iMin], R.m_fElement[iMin], P.m_fElement[iMin],
									fExtent, 1.0f, bMinToLeft);
		*apucMax[a] = QuantiseBound(B.m_fElement[iMax], L.m_fElement[iMax], R.m_fElement[iMax], P.m_fElement[iMax],
									fExtent, -1.0f, bMaxToLeft);
		if (bMinToLeft)
			rxNode.m_ucFlags |= static_cast<u8>(Kelvo_AABB_Tree_Node::kucMinXBelongsToLeft >> a);
		if (bMaxToLeft)
			rxNode.m_ucFlags |= static_cast<u8>(Kelvo_AABB_Tree_Node::kucMaxXBelongsToLeft >> a);
	}
}

void Kelvo_AABB_Tree_Creator::PlaceChild(const Range& rxRange, u32 uStart, u32 uEnd, const Kelvo_Bounding_Box& xExact,
										 const Kelvo_Bounding_Box& xDecoded, bool bLeft, Kelvo_AABB_Tree_Node& rxNode)
{
	u16& rusIndex = bLeft ? rxNode.LeftIndex : rxNode.RightIndex;
	if (uEnd - uStart == 1)
	{
		rxNode.m_ucFlags |= bLeft ? Kelvo_AABB_Tree_Node::kucLeftIsLeaf : Kelvo_AABB_Tree_Node::kucRightIsLeaf;
		rusIndex = NewObjectSet[uStart];
		return;
	}
	s_pxPending[s_uPendingCount++] = Range{xExact, xDecoded, uStart, uEnd, &rusIndex, rxRange.m_uDepth + 1};
}
