#pragma once
// The small convex mesh a body's contact tests run on, in body space: corners with unit normals,
// triangular faces with outward normals, and edges with outward normals. Bodies only ever get the
// cuboid of their collision object's bounding box: 8 corners numbered 4 ix + 2 iy + iz (0 for the
// minimum, 1 for the maximum on each axis), 12 faces and 12 edges in fixed orders.
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectEdge.h"

class Kelvo_Bounding_Box;

class Kelvo_Physics_RigidBody_ObjectMesh
{
public:
	static constexpr u32 kuCuboidVertices = 8;
	static constexpr u32 kuCuboidFaces = 12;
	static constexpr u32 kuCuboidEdges = 12;

	u32 m_uNumberOfVertices;
	Kelvo_AVector3* m_pxVertexPositions;
	Kelvo_AVector3* m_pxVertexNormals;
	u32 m_uNumberOfEdges;
	Kelvo_Physics_RigidBody_ObjectEdge* m_pxEdges;
	u32 m_uNumberOfFaces;
	Kelvo_AVector3* m_pxFaceNormals;
	u16* m_pusFaceVertexIndices; // three per face

	// Frees the five arrays.
	~Kelvo_Physics_RigidBody_ObjectMesh();
	Kelvo_Physics_RigidBody_ObjectMesh(const Kelvo_Physics_RigidBody_ObjectMesh&) = delete;
	Kelvo_Physics_RigidBody_ObjectMesh& operator=(const Kelvo_Physics_RigidBody_ObjectMesh&) = delete;

	// A new mesh of the box (the caller owns it).
	static Kelvo_Physics_RigidBody_ObjectMesh* CreateCuboid(const Kelvo_Bounding_Box& xBB);

	u32 GetNumberOfVertices() const { return m_uNumberOfVertices; }
	const Kelvo_AVector3& GetVertexPosition(u32 uVertex) const { return m_pxVertexPositions[uVertex]; }
	const Kelvo_AVector3& GetVertexNormal(u32 uVertex) const { return m_pxVertexNormals[uVertex]; }
	u32 GetNumberOfFaces() const { return m_uNumberOfFaces; }
	const Kelvo_AVector3& GetFaceNormal(u32 uFace) const { return m_pxFaceNormals[uFace]; }
	u16 GetFaceVertexIndex(u32 uFace, u32 uCorner) const { return m_pusFaceVertexIndices[uFace * 3 + uCorner]; }
	u32 GetNumberOfEdges() const { return m_uNumberOfEdges; }
	const Kelvo_Physics_RigidBody_ObjectEdge& GetEdge(u32 uEdge) const { return m_pxEdges[uEdge]; }

private:
	Kelvo_Physics_RigidBody_ObjectMesh(u32 uVertices, u32 uEdges, u32 uFaces);
};

// The cuboid's 12 face normals, in face order.
extern const Kelvo_AVector3 g_axCubeFaceNormals[Kelvo_Physics_RigidBody_ObjectMesh::kuCuboidFaces];
