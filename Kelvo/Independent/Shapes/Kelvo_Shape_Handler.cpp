/*
 * Enters shapes read from chunk data into the hash tree and later sets their flags and box by
 * hash, so a shape's NewShape must come before its SetShapeData.
 */
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Handler.h"

#include <utility>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"

Kelvo_Shape* Kelvo_Shape_Handler::NewShape(u32 uHash, Kelvo_BE_Cursor& rxStream)
{
	if (m_xShapeTree.IsTraversalInProgress() || m_xShapeTree.GetDataByHash(uHash, false))
		return nullptr;
	// Read into a local first, so refused data never reaches the tree.
	Kelvo_Shape xShape;
	if (!xShape.ReadFromChunk(uHash, rxStream) || !m_xShapeTree.Add(uHash, std::move(xShape)))
		return nullptr;
	// The local has been moved from, so the address returned must be that of the tree's own node.
	return m_xShapeTree.GetDataByHash(uHash, false);
}

void Kelvo_Shape_Handler::SetShapeData(u32 uHash, u32 uFlags, const Kelvo_Bounding_Box* pxBB)
{
	Kelvo_Shape* pxShape = GetShape(uHash);
	if (!pxShape)
		return;
	pxShape->m_uFlags = uFlags;
	if (!pxBB)
		return;
	if (pxShape->m_pxDynamicsCollisionData)
		pxShape->m_pxDynamicsCollisionData->ChangeBB(*pxBB);
	else
		pxShape->m_pxDynamicsCollisionData = new Kelvo_Collision_Box(*pxBB);
}
