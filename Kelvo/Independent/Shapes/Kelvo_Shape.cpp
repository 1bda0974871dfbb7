/*
 * Builds, moves and tears down the parts a shape owns. Reading a chunk and move assignment both
 * destroy the old parts before taking new ones, and a failed read destroys whatever it had built
 * so far. Each owned pointer is nulled as it is deleted or handed over, so Destroy can run again
 * at any point without freeing a part twice.
 */
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"

#include <utility>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_RenderData.h"

Kelvo_Shape::~Kelvo_Shape() { Destroy(); }

// The default member initialisers have already nulled the pointers, so the Destroy inside the
// assignment finds nothing to delete.
Kelvo_Shape::Kelvo_Shape(Kelvo_Shape&& rxOther) noexcept { *this = std::move(rxOther); }

Kelvo_Shape& Kelvo_Shape::operator=(Kelvo_Shape&& rxOther) noexcept
{
	if (this == &rxOther)
		return *this;
	Destroy();
	m_uFlags = rxOther.m_uFlags;
	m_uHashID = rxOther.m_uHashID;
	m_uFragmentHashID = rxOther.m_uFragmentHashID;
	m_bReportedNoBounds = rxOther.m_bReportedNoBounds;
	m_pxLOSCollisionData = std::exchange(rxOther.m_pxLOSCollisionData, nullptr);
	m_pxDynamicsCollisionMesh = std::exchange(rxOther.m_pxDynamicsCollisionMesh, nullptr);
	m_pxDynamicsCollisionData = std::exchange(rxOther.m_pxDynamicsCollisionData, nullptr);
	m_pxRenderData = std::exchange(rxOther.m_pxRenderData, nullptr);
	return *this;
}

void Kelvo_Shape::Destroy()
{
	delete std::exchange(m_pxLOSCollisionData, nullptr);
	delete std::exchange(m_pxDynamicsCollisionMesh, nullptr);
	delete std::exchange(m_pxDynamicsCollisionData, nullptr);
	delete std::exchange(m_pxRenderData, nullptr);
}

bool Kelvo_Shape::ReadFromChunk(u32 uHash, Kelvo_BE_Cursor& rxCursor)
{
	Destroy();
	m_uHashID = uHash;
	m_uFragmentHashID = 0;
	// A word of 5 (1 + 4), for example, means a line-of-sight mesh followed directly by the
	// fragment hash.
	const u32 uParts = rxCursor.ReadU32();
	if ((uParts & kuPartLOSMesh) && rxCursor.Ok())
		m_pxLOSCollisionData = new Kelvo_CollisionMesh(rxCursor);
	if ((uParts & kuPartRenderData) && rxCursor.Ok())
		m_pxRenderData = Platform_CreateRenderData(rxCursor);
	if (uParts & kuPartFragmentHash)
		m_uFragmentHashID = rxCursor.ReadU32();
	if ((uParts & kuPartDynamicsMesh) && rxCursor.Ok())
		m_pxDynamicsCollisionMesh = new Kelvo_CollisionMesh(rxCursor);
	if (rxCursor.Ok())
		return true;
	Destroy();
	return false;
}
