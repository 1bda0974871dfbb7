/*
 * Manages a module's two heap resources, the collision mesh and the link array, and derives the
 * world box and centre from the mesh's box and Position. The destructor frees both by replacing
 * them with nothing.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Module.h"

#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"

Kelvo_Module::~Kelvo_Module()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	ReplaceLinks(0);
	ReplaceCollisionMesh(nullptr);
	Kelvo_ResourceAllocator::PopResource();
}

void Kelvo_Module::ReplaceCollisionMesh(Kelvo_CollisionMesh* pxMesh)
{
	// The held mesh is deleted first, so pxMesh must not be that same mesh.
	delete m_pxCollisionMesh;
	m_pxCollisionMesh = pxMesh;
}

void Kelvo_Module::ReplaceLinks(s32 iCount)
{
	delete[] VisibleModules;
	VisibleModules = iCount > 0 ? new s32[iCount] : nullptr;
	// This is the capacity; AddLink does not check it, so callers must add at most iCount links.
	VisibleModulesArraySize = iCount > 0 ? iCount : 0;
	NumberOfVisibleModules = 0;
}

bool Kelvo_Module::GetWorldBox(Kelvo_Bounding_Box& rxBox) const
{
	if (!m_pxCollisionMesh)
		return false;
	const Kelvo_Bounding_Box& b = m_pxCollisionMesh->m_xBoundingBox;
	rxBox = Kelvo_Bounding_Box(b.MinX + Position.x, b.MaxX + Position.x, b.MinY + Position.y, b.MaxY + Position.y,
							   b.MinZ + Position.z, b.MaxZ + Position.z);
	return true;
}

void Kelvo_Module::ComputeCentre()
{
	Centre = Position;
	if (m_pxCollisionMesh)
		Centre += m_pxCollisionMesh->m_xBoundingBox.GetCentre();
}
