#pragma once
// Two nodes of a Kelvo_LBAABB_Tree in 12 signed bytes: for the even node (first half) and the odd
// node (second half), the left child's X, Y and Z offsets and then the right child's. The same
// bytes in memory and on disc.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;

class Kelvo_LBAABB_Tree_Double_Node
{
public:
	union
	{
		struct
		{
			s8 m_cNode1LeftOffsetX, m_cNode1LeftOffsetY, m_cNode1LeftOffsetZ;
			s8 m_cNode1RightOffsetX, m_cNode1RightOffsetY, m_cNode1RightOffsetZ;
			s8 m_cNode2LeftOffsetX, m_cNode2LeftOffsetY, m_cNode2LeftOffsetZ;
			s8 m_cNode2RightOffsetX, m_cNode2RightOffsetY, m_cNode2RightOffsetZ;
		};
		s8 m_acElements[12];
		s8 m_aacElements[2][6];
	};

	// Reads the 12 bytes in order; false when they ran out.
	bool ReadFromChunkStream(Kelvo_BE_Cursor& xCursor);
};

static_assert(sizeof(Kelvo_LBAABB_Tree_Double_Node) == 12);
