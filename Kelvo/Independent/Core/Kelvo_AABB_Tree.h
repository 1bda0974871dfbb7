#pragma once
// A static binary tree of axis-aligned boxes over objects 0 to N - 1, queried with a box. Internal
// nodes (N - 1 of them, numbered depth first: a node's left child node is the next node, its right
// child node follows the whole left subtree) hold their children's bounds as bytes relative to the
// node's own decoded box, 12 bytes a node. Built at run time by Kelvo_AABB_Tree_Creator or read
// ready-made from level data (ReadFromChunkStream).
//
// The query walks an explicit stack kept with the tree, sized to the tree's depth when it is built
// or read, so a degenerate tree as deep as it has objects costs no call depth and the query
// allocates nothing. One tree serves one query at a time.
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Node.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_BE_Cursor;

class Kelvo_AABB_Tree
{
public:
	// Takes an object index; true to go on, false to stop the whole query.
	typedef bool (*OutputCallbackFunction)(u16 usObject);

	static constexpr u32 kuMaxObjects = 65536;

	Kelvo_AABB_Tree_Node* Nodes = nullptr; // N - 1 nodes, node 0 the root; null when N <= 1
	Kelvo_Bounding_Box RootBoundingBox;
	OutputCallbackFunction OutputCallback = nullptr;
	const Kelvo_Bounding_Box* TestBB = nullptr;

	Kelvo_AABB_Tree() = default;
	~Kelvo_AABB_Tree();
	Kelvo_AABB_Tree(const Kelvo_AABB_Tree&) = delete;
	Kelvo_AABB_Tree& operator=(const Kelvo_AABB_Tree&) = delete;

	// Reports every object whose decoded leaf box overlaps xBox (touching counts), depth first, left
	// before right. A subtree whose box lies wholly inside xBox is reported without further tests.
	// False when the callback stopped the query.
	bool TestTree(const Kelvo_Bounding_Box& xBox, OutputCallbackFunction pfnCallback);

	// Reads a stored tree over uNumberOfObjects objects (the enclosing chunk stores the count): the
	// root box as six big-endian floats, then N - 1 node records (Kelvo_AABB_Tree_Node). uStreamCount
	// is the chunk's running byte count at the cursor's first byte, which places the padding bytes.
	// The tree is checked whole: a bad count, a node or object index out of range, a child node not
	// after its parent (which could loop), a node with two parents (whose queries could take
	// exponential time) or too few bytes refuses it with a line in the load log, leaving the tree empty.
	bool ReadFromChunkStream(Kelvo_BE_Cursor& xCursor, u32 uNumberOfObjects, size_t uStreamCount);

	u32 GetNumberOfObjects() const { return m_uNumberOfObjects; }
	u32 GetNumberOfNodes() const { return m_uNumberOfObjects > 1 ? m_uNumberOfObjects - 1 : 0; }

private:
	friend class Kelvo_AABB_Tree_Creator;

	// A step of the query: test a node against the query box, report everything below a node, or
	// report one object.
	enum STEP_KIND : u8
	{
		STEP_TEST_NODE,
		STEP_REPORT_ALL,
		STEP_REPORT_OBJECT
	};
	struct Step
	{
		Kelvo_Bounding_Box m_xBox; // the node's decoded box (test steps only)
		u16 m_usIndex;
		STEP_KIND m_eKind;
	};

	// Allocates the nodes and the query stack for N objects whose deepest node lies uMaxNodeDepth
	// below the root; charged to the AABB tree resource kind.
	void Allocate(u32 uNumberOfObjects);
	void AllocateStack(u32 uMaxNodeDepth);
	void Free();
	bool ReadNodes(Kelvo_BE_Cursor& xCursor, size_t uStreamCount);
	// The depth of the deepest node, or false when an index is out of range, a child node does not
	// come after its parent or a node has two parents.
	bool CheckNodes(u32& ruMaxNodeDepth) const;
	bool CheckChild(bool bIsLeaf, u16 usIndex, u32 uParent, u16* pusDepth) const;
	void PushChild(bool bIsLeaf, u16 usIndex, const Kelvo_Bounding_Box& xChild, const Kelvo_Bounding_Box& xQuery);
	void PushBelow(bool bIsLeaf, u16 usIndex);
	void Push(STEP_KIND eKind, u16 usIndex, const Kelvo_Bounding_Box* pxBox);

	u32 m_uNumberOfObjects = 0;
	Step* m_pxStack = nullptr;
	u32 m_uStackCapacity = 0;
	u32 m_uStackTop = 0;
};
