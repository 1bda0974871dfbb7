#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"

#include <cassert>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

Kelvo_AABB_Tree::~Kelvo_AABB_Tree() { Free(); }

void Kelvo_AABB_Tree::Free()
{
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(Nodes);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pxStack);
	m_uStackCapacity = 0;
	m_uNumberOfObjects = 0;
}

void Kelvo_AABB_Tree::Allocate(u32 uNumberOfObjects)
{
	Free();
	m_uNumberOfObjects = uNumberOfObjects;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_AABB_TREE);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(Nodes, GetNumberOfNodes(), sizeof(Kelvo_AABB_Tree_Node), 4);
	Kelvo_ResourceAllocator::PopResource();
}

// A step at node depth d pushes its two children while at most one pending sibling waits for each
// level above it, so d + 2 entries suffice.
void Kelvo_AABB_Tree::AllocateStack(u32 uMaxNodeDepth)
{
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pxStack);
	m_uStackCapacity = Nodes ? uMaxNodeDepth + 2 : 0;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_AABB_TREE);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pxStack, m_uStackCapacity, sizeof(Step), 4);
	Kelvo_ResourceAllocator::PopResource();
}

void Kelvo_AABB_Tree::Push(STEP_KIND eKind, u16 usIndex, const Kelvo_Bounding_Box* pxBox)
{
	assert(m_uStackTop < m_uStackCapacity);
	Step& rxStep = m_pxStack[m_uStackTop++];
	rxStep.m_eKind = eKind;
	rxStep.m_usIndex = usIndex;
	if (pxBox)
		rxStep.m_xBox = *pxBox;
}

void Kelvo_AABB_Tree::PushChild(bool bIsLeaf, u16 usIndex, const Kelvo_Bounding_Box& xChild,
								const Kelvo_Bounding_Box& xQuery)
{
	if (!xQuery.Overlaps(xChild))
		return;
	if (bIsLeaf)
		Push(STEP_REPORT_OBJECT, usIndex, nullptr);
	else if (xQuery.Encloses(xChild))
		Push(STEP_REPORT_ALL, usIndex, nullptr);
	else
		Push(STEP_TEST_NODE, usIndex, &xChild);
}

void Kelvo_AABB_Tree::PushBelow(bool bIsLeaf, u16 usIndex)
{
	Push(bIsLeaf ? STEP_REPORT_OBJECT : STEP_REPORT_ALL, usIndex, nullptr);
}

// The right child is pushed before the left, so the left one and everything below it come off the
// stack first: the order of a depth-first walk, left before right.
bool Kelvo_AABB_Tree::TestTree(const Kelvo_Bounding_Box& xBox, OutputCallbackFunction pfnCallback)
{
	OutputCallback = pfnCallback;
	TestBB = &xBox;
	if (!Nodes)
		return !(m_uNumberOfObjects == 1 && xBox.Overlaps(RootBoundingBox)) || pfnCallback(0);
	m_uStackTop = 0;
	Push(STEP_TEST_NODE, 0, &RootBoundingBox);
	while (m_uStackTop > 0)
	{
		const Step xStep = m_pxStack[--m_uStackTop];
		if (xStep.m_eKind == STEP_REPORT_OBJECT)
		{
			if (!pfnCallback(xStep.m_usIndex))
				return false;
			continue;
		}
		const Kelvo_AABB_Tree_Node& rxNode = Nodes[xStep.m_usIndex];
		if (xStep.m_eKind == STEP_REPORT_ALL)
		{
			PushBelow(rxNode.RightIsLeaf(), rxNode.RightIndex);
			PushBelow(rxNode.LeftIsLeaf(), rxNode.LeftIndex);
			continue;
		}
		Kelvo_Bounding_Box xLeft, xRight;
		rxNode.DecodeChildBoxes(xStep.m_xBox, xLeft, xRight);
		PushChild(rxNode.RightIsLeaf(), rxNode.RightIndex, xRight, xBox);
		PushChild(rxNode.LeftIsLeaf(), rxNode.LeftIndex, xLeft, xBox);
	}
	return true;
}

bool Kelvo_AABB_Tree::ReadFromChunkStream(Kelvo_BE_Cursor& xCursor, u32 uNumberOfObjects, size_t uStreamCount)
{
	Free();
	// Every record is at least 11 bytes; the count is checked against the bytes left before anything
	// is allocated.
	if (uNumberOfObjects == 0 || uNumberOfObjects > kuMaxObjects ||
		xCursor.Remaining() < 24 + static_cast<u64>(uNumberOfObjects - 1) * 11)
	{
		Kelvo_LoadRefusal::Log("AABB tree refused: %u objects with %u bytes left at offset %u\n", uNumberOfObjects,
							   static_cast<u32>(xCursor.Remaining()), static_cast<u32>(xCursor.Offset()));
		xCursor.Fail();
		return false;
	}
	Allocate(uNumberOfObjects);
	for (int i = 0; i < 6; i++)
		RootBoundingBox.m_fElement[i] = xCursor.ReadF32();
	u32 uMaxNodeDepth = 0;
	if (!ReadNodes(xCursor, uStreamCount) || !CheckNodes(uMaxNodeDepth))
	{
		Kelvo_LoadRefusal::Log("AABB tree refused: bad node records for %u objects at offset %u\n",
							   uNumberOfObjects, static_cast<u32>(xCursor.Offset()));
		Free();
		xCursor.Fail();
		return false;
	}
	AllocateStack(uMaxNodeDepth);
	return true;
}

bool Kelvo_AABB_Tree::ReadNodes(Kelvo_BE_Cursor& xCursor, size_t uStreamCount)
{
	for (u32 i = 0; i < GetNumberOfNodes(); i++)
		if (!Nodes[i].ReadFromChunkStream(xCursor, uStreamCount))
			return false;
	return xCursor.Ok();
}

// A leaf names an object below N; a child node must lie after its parent, below N - 1, and have no
// other parent. Children after their parents keep every walk finite and give each node its depth
// before its own turn; one parent a node keeps a query's steps within the node count (nodes shared
// by two parents would double the walk at every level they chain). A node's depth is 0 until its
// parent is seen, as only the root's stays.
bool Kelvo_AABB_Tree::CheckChild(bool bIsLeaf, u16 usIndex, u32 uParent, u16* pusDepth) const
{
	if (bIsLeaf)
		return usIndex < m_uNumberOfObjects;
	if (usIndex <= uParent || usIndex >= GetNumberOfNodes() || pusDepth[usIndex] != 0)
		return false;
	pusDepth[usIndex] = static_cast<u16>(pusDepth[uParent] + 1);
	return true;
}

bool Kelvo_AABB_Tree::CheckNodes(u32& ruMaxNodeDepth) const
{
	const u32 uNodes = GetNumberOfNodes();
	u16* pusDepth = nullptr;
	Kelvo_ResourceAllocator::AllocateMemoryBlock(pusDepth, uNodes, sizeof(u16), 4);
	for (u32 i = 0; i < uNodes; i++)
		pusDepth[i] = 0;
	bool bGood = true;
	ruMaxNodeDepth = 0;
	for (u32 i = 0; i < uNodes && bGood; i++)
	{
		const Kelvo_AABB_Tree_Node& rxNode = Nodes[i];
		bGood = CheckChild(rxNode.LeftIsLeaf(), rxNode.LeftIndex, i, pusDepth) &&
				CheckChild(rxNode.RightIsLeaf(), rxNode.RightIndex, i, pusDepth);
		if (pusDepth[i] > ruMaxNodeDepth)
			ruMaxNodeDepth = pusDepth[i];
	}
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(pusDepth);
	return bGood;
}
