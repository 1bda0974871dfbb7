/*
 * Reads one record byte by byte, leaving the success check to the end.
 */
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree_Double_Node.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

bool Kelvo_LBAABB_Tree_Double_Node::ReadFromChunkStream(Kelvo_BE_Cursor& xCursor)
{
	for (s8& rcElement : m_acElements)
		rcElement = xCursor.ReadS8();
	return xCursor.Ok();
}
