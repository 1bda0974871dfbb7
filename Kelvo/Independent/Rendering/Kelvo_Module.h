#pragma once
// One module of the level's static world: its collision mesh (whose box, moved by Position, bounds the
// module), its world placement and centre, and the modules linked to it (those that can be seen from
// inside it). A module without a collision mesh has no bounds: no tree test finds it, so it never
// holds the camera, and when linked it passes the view test.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_CollisionMesh;

class Kelvo_Module
{
public:
	Kelvo_CollisionMesh* m_pxCollisionMesh = nullptr;
	s32* VisibleModules = nullptr;
	s32 NumberOfVisibleModules = 0;
	s32 VisibleModulesArraySize = 0;
	Kelvo_Vector_3 Centre = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 Position = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);

	Kelvo_Module() = default;
	// Frees the links and the collision mesh.
	~Kelvo_Module();
	Kelvo_Module(const Kelvo_Module&) = delete;
	Kelvo_Module& operator=(const Kelvo_Module&) = delete;

	// Takes the mesh (its ownership), destroying the one it replaces.
	void ReplaceCollisionMesh(Kelvo_CollisionMesh* pxMesh);
	// An empty link array of iCount entries in place of the old one (none for 0).
	void ReplaceLinks(s32 iCount);
	void AddLink(s32 iModule) { VisibleModules[NumberOfVisibleModules++] = iModule; }
	// The world box: the mesh's box moved by Position. False without a mesh.
	bool GetWorldBox(Kelvo_Bounding_Box& rxBox) const;
	// Position plus the centre of the mesh's box (Position alone without a mesh).
	void ComputeCentre();
};
