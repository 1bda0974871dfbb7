#pragma once
// One bone's section of a rigid skin: its collision mesh, owned by the root skin (null for none).
class Kelvo_CollisionMesh;

struct Kelvo_Hierarchy_Section
{
	Kelvo_CollisionMesh* m_pxCollisionMesh = nullptr;
};
