#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"

#include <cassert>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

namespace
{
Kelvo_LBAABB_Tree_StackElement g_axStack[2][Kelvo_LBAABB_Tree::kuStackSize];
u32 g_auOutputList[2][Kelvo_LBAABB_Tree::kuOutputListSize];

// The factor of the stored offsets, 1/127 as the engine keeps it.
const f32 kfOffsetScale = 0.00787402f;

// One axis of a child box: a positive offset raises the minimum, a negative one lowers the maximum.
void DecodeAxis(f32 fMin, f32 fMax, s8 cOffset, f32& rfMin, f32& rfMax)
{
	const f32 fMove = static_cast<f32>(cOffset) * (fMax - fMin) * kfOffsetScale;
	rfMin = cOffset >= 0 ? fMin + fMove : fMin;
	rfMax = cOffset >= 0 ? fMax : fMax + fMove;
}

void DecodeChild(const Kelvo_Bounding_Box& P, const s8* pcOffsets, Kelvo_Bounding_Box& xChild)
{
	DecodeAxis(P.MinX, P.MaxX, pcOffsets[0], xChild.MinX, xChild.MaxX);
	DecodeAxis(P.MinY, P.MaxY, pcOffsets[1], xChild.MinY, xChild.MaxY);
	DecodeAxis(P.MinZ, P.MaxZ, pcOffsets[2], xChild.MinZ, xChild.MaxZ);
}

// The levels of internal nodes of a tree of uNodes. A walk's stack holds at most one entry a level:
// a pending sibling at each level above the node it works on, and that node's two children.
constexpr u32 LevelsOfInternalNodes(u32 uNodes)
{
	u32 uLevels = 0;
	while (uNodes != 0)
	{
		uLevels++;
		uNodes >>= 1;
	}
	return uLevels;
}

// The reader's node limit is what keeps every walk within its stack.
static_assert(LevelsOfInternalNodes(Kelvo_LBAABB_Tree::kuMaxNodes) <= Kelvo_LBAABB_Tree::kuStackSize);

// The stack of one query slot.
class Walk
{
public:
	explicit Walk(u32 uSlot) : m_pxStack(g_axStack[uSlot]) {}
	bool Empty() const { return m_uTop == 0; }
	void Push(u32 uIndex, const Kelvo_Bounding_Box& xBox)
	{
		assert(m_uTop < Kelvo_LBAABB_Tree::kuStackSize);
		m_pxStack[m_uTop].m_uIndex = uIndex;
		m_pxStack[m_uTop++].m_xBB = xBox;
	}
	const Kelvo_LBAABB_Tree_StackElement& Pop() { return m_pxStack[--m_uTop]; }

private:
	Kelvo_LBAABB_Tree_StackElement* m_pxStack;
	u32 m_uTop = 0;
};

// The leaves a box query has collected, handed to the callback last first.
class Collector
{
public:
	Collector(u32 uSlot, Kelvo_LBAABB_Tree::CallbackFunction pfnCallback)
		: m_puList(g_auOutputList[uSlot]), m_pfnCallback(pfnCallback)
	{
	}
	void Collect(u32 uLeaf)
	{
		if (m_uCount == Kelvo_LBAABB_Tree::kuOutputListSize)
			Flush();
		m_puList[m_uCount++] = uLeaf;
	}
	void Flush()
	{
		while (m_uCount > 0)
			m_pfnCallback(m_puList[--m_uCount]);
	}

private:
	u32* m_puList;
	Kelvo_LBAABB_Tree::CallbackFunction m_pfnCallback;
	u32 m_uCount = 0;
};

// The general ray against one box: the entry parameter of the last slab entered (ties keep the
// earlier axis), within the limit, with the entry point inside the other two slabs. A direction
// component within +-1e-6 never enters a slab the origin lies outside of.
bool RayHitsBox(const Kelvo_Vector_3& o, const Kelvo_Vector_3& d, const Kelvo_Bounding_Box& B, f32 fMax, f32& rfT)
{
	const f32 afO[3] = {o.x, o.y, o.z}, afD[3] = {d.x, d.y, d.z};
	f32 fBest = -1.0f;
	int iAxis = -1;
	for (int a = 0; a < 3; a++)
	{
		const f32 fMin = B.m_fElement[2 * a], fMaxBound = B.m_fElement[2 * a + 1];
		f32 fCandidate;
		if (afO[a] < fMin)
		{
			if (afD[a] <= 1e-6f)
				return false;
			fCandidate = (fMin - afO[a]) / afD[a];
		}
		else if (afO[a] > fMaxBound)
		{
			if (afD[a] >= -1e-6f)
				return false;
			fCandidate = (fMaxBound - afO[a]) / afD[a];
		}
		else
			continue;
		if (iAxis < 0 || fCandidate > fBest)
		{
			fBest = fCandidate;
			iAxis = a;
		}
	}
	rfT = 0.0f;
	if (iAxis < 0)
		return true;
	if (fBest > fMax)
		return false;
	for (int a = 0; a < 3; a++)
	{
		const f32 fPoint = afO[a] + fBest * afD[a];
		if (a != iAxis && (fPoint < B.m_fElement[2 * a] || fPoint > B.m_fElement[2 * a + 1]))
			return false;
	}
	rfT = fBest;
	return true;
}

// The straight-down ray: within the box's X and Z ranges, and the segment from o.y to o.y + max
// meets its Y range.
bool RayDownHitsBox(const Kelvo_Vector_3& o, const Kelvo_Bounding_Box& B, f32 fMax, f32& rfT)
{
	if (!(B.MinX <= o.x && o.x <= B.MaxX && B.MinZ <= o.z && o.z <= B.MaxZ && o.y <= B.MaxY && o.y + fMax >= B.MinY))
		return false;
	rfT = B.MinY - o.y;
	if (rfT < 0.0f)
		rfT = 0.0f;
	return true;
}
} // namespace

void Kelvo_LBAABB_Tree::FreeNodes() { Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pxNodes); }

void Kelvo_LBAABB_Tree::MakeEmpty()
{
	FreeNodes();
	m_uNumberOfNodes = 0;
	m_xRootBoundingBox.Reset();
}

void Kelvo_LBAABB_Tree::DecodeChildBoxes(u32 uNode, const Kelvo_Bounding_Box& P, Kelvo_Bounding_Box& xLeft,
										 Kelvo_Bounding_Box& xRight) const
{
	const s8* pcOffsets = m_pxNodes[uNode >> 1].m_aacElements[uNode & 1];
	DecodeChild(P, pcOffsets, xLeft);
	DecodeChild(P, pcOffsets + 3, xRight);
}

void Kelvo_LBAABB_Tree::TestTreeWithBB(const Kelvo_Bounding_Box& xBox, CallbackFunction pfnCallback, u32 uSlot) const
{
	assert(uSlot < 2);
	if (m_uNumberOfNodes == 0)
	{
		if (xBox.Overlaps(m_xRootBoundingBox))
			pfnCallback(0);
		return;
	}
	const u32 N = m_uNumberOfNodes;
	Walk xWalk(uSlot);
	Collector xCollector(uSlot, pfnCallback);
	xWalk.Push(0, m_xRootBoundingBox);
	while (!xWalk.Empty())
	{
		const Kelvo_LBAABB_Tree_StackElement xNode = xWalk.Pop();
		Kelvo_Bounding_Box xLeft, xRight;
		DecodeChildBoxes(xNode.m_uIndex, xNode.m_xBB, xLeft, xRight);
		const bool bOverlapLeft = xBox.Overlaps(xLeft);
		const u32 uLeft = 2 * xNode.m_uIndex + 1, uRight = uLeft + 1;
		if (xBox.Overlaps(xRight))
		{
			if (uRight >= N)
				xCollector.Collect(uRight - N);
			else
			{
				xWalk.Push(uRight, xRight);
				if (bOverlapLeft)
					xWalk.Push(uLeft, xLeft);
				continue;
			}
		}
		if (bOverlapLeft)
		{
			if (uLeft >= N)
				xCollector.Collect(uLeft - N);
			else
				xWalk.Push(uLeft, xLeft);
		}
	}
	xCollector.Flush();
}

namespace
{
// The ray walk, with the box test of the general or the straight-down ray. At each node the hit
// children are walked nearer first (the right one on equal entry distances); leaves are reported
// as soon as they are met, and what they report through *pfMaxDistance prunes the other child.
template <typename BoxTest>
void WalkRay(const Kelvo_LBAABB_Tree& rxTree, f32* pfMaxDistance, Kelvo_LBAABB_Tree::CallbackFunction pfnCallback,
			 u32 uSlot, BoxTest fnHits)
{
	const u32 N = rxTree.m_uNumberOfNodes;
	Walk xWalk(uSlot);
	xWalk.Push(0, rxTree.m_xRootBoundingBox);
	while (!xWalk.Empty())
	{
		const Kelvo_LBAABB_Tree_StackElement xNode = xWalk.Pop();
		Kelvo_Bounding_Box xLeft, xRight;
		rxTree.DecodeChildBoxes(xNode.m_uIndex, xNode.m_xBB, xLeft, xRight);
		f32 fLeftT = 0.0f, fRightT = 0.0f;
		bool bLeft = fnHits(xLeft, *pfMaxDistance, fLeftT);
		bool bRight = fnHits(xRight, *pfMaxDistance, fRightT);
		const bool bLeftFirst = bLeft && bRight && fLeftT < fRightT;
		const u32 uLeft = 2 * xNode.m_uIndex + 1, uRight = uLeft + 1;
		if (bLeftFirst && uLeft >= N)
		{
			pfnCallback(uLeft - N);
			bLeft = false;
			bRight = *pfMaxDistance > fRightT;
		}
		if (bRight && uRight >= N)
		{
			pfnCallback(uRight - N);
			bRight = false;
			bLeft = bLeft && *pfMaxDistance > fLeftT;
		}
		if (bLeft && !bLeftFirst)
		{
			if (uLeft >= N)
			{
				pfnCallback(uLeft - N);
				continue;
			}
			xWalk.Push(uLeft, xLeft);
		}
		if (bRight)
			xWalk.Push(uRight, xRight);
		if (bLeft && bLeftFirst)
			xWalk.Push(uLeft, xLeft);
	}
}
} // namespace

void Kelvo_LBAABB_Tree::TestTreeWithRay(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection,
										f32* pfMaxDistance, CallbackFunction pfnCallback, u32 uSlot) const
{
	assert(uSlot < 2);
	f32 t;
	if (m_uNumberOfNodes == 0)
	{
		if (RayHitsBox(xOrigin, xDirection, m_xRootBoundingBox, *pfMaxDistance, t))
			pfnCallback(0);
		return;
	}
	if (xDirection.y == 1.0f)
	{
		TestTreeWithRay_VertDown(xOrigin, pfMaxDistance, pfnCallback, uSlot);
		return;
	}
	WalkRay(*this, pfMaxDistance, pfnCallback, uSlot, [&](const Kelvo_Bounding_Box& B, f32 fMax, f32& rfT) {
		return RayHitsBox(xOrigin, xDirection, B, fMax, rfT);
	});
}

void Kelvo_LBAABB_Tree::TestTreeWithRay_VertDown(const Kelvo_Vector_3& xOrigin, f32* pfMaxDistance,
												 CallbackFunction pfnCallback, u32 uSlot) const
{
	assert(uSlot < 2);
	f32 t;
	if (m_uNumberOfNodes == 0)
	{
		if (RayDownHitsBox(xOrigin, m_xRootBoundingBox, *pfMaxDistance, t))
			pfnCallback(0);
		return;
	}
	WalkRay(*this, pfMaxDistance, pfnCallback, uSlot, [&](const Kelvo_Bounding_Box& B, f32 fMax, f32& rfT) {
		return RayDownHitsBox(xOrigin, B, fMax, rfT);
	});
}

bool Kelvo_LBAABB_Tree::ReadHeaderFromChunkStream(Kelvo_BE_Cursor& xCursor)
{
	MakeEmpty();
	const u32 uNodes = xCursor.ReadU32();
	Kelvo_Bounding_Box xRoot;
	for (f32& rfBound : xRoot.m_fElement)
		rfBound = xCursor.ReadF32();
	// The records follow the header in every stored form: their bytes are counted in 64 bits, where
	// (N + 1) / 2 cannot wrap.
	const u64 uRecordBytes = (static_cast<u64>(uNodes) + 1) / 2 * sizeof(Kelvo_LBAABB_Tree_Double_Node);
	if (xCursor.Failed() || uNodes > kuMaxNodes || uRecordBytes > xCursor.Remaining())
	{
		Kelvo_LoadRefusal::Log("Loose-bound tree refused: %u nodes with %u bytes left at offset %u\n", uNodes,
							   static_cast<u32>(xCursor.Remaining()), static_cast<u32>(xCursor.Offset()));
		xCursor.Fail();
		return false;
	}
	m_uNumberOfNodes = uNodes;
	m_xRootBoundingBox = xRoot;
	return true;
}

bool Kelvo_LBAABB_Tree::ReadTreeAndNodesFromChunkStream(Kelvo_BE_Cursor& xCursor)
{
	if (!ReadHeaderFromChunkStream(xCursor))
		return false;
	const u32 uRecords = GetNumberOfDoubleNodes();
	Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pxNodes, uRecords, sizeof(Kelvo_LBAABB_Tree_Double_Node), 4);
	for (u32 i = 0; i < uRecords; i++)
		m_pxNodes[i].ReadFromChunkStream(xCursor);
	if (xCursor.Failed())
	{
		Kelvo_LoadRefusal::Log("Loose-bound tree refused: its node records end early\n");
		MakeEmpty();
		return false;
	}
	return true;
}
