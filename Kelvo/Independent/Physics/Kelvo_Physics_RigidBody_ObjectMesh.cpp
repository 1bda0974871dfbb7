/*
 * Turns a bounding box into a closed mesh of corners, triangles and edges. Two constant index
 * tables give the faces and edges, and only the corner positions depend on the box, so even a flat
 * box gets unit normals. The private constructor allocates the arrays, CreateCuboid fills them,
 * and the destructor frees them when the caller deletes the mesh.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectEdge.h"

// Triangles 2k and 2k + 1 form one side of the box and share its normal. The order must match
// kausCuboidFaces, and the edge table indexes it too.
const Kelvo_AVector3 g_axCubeFaceNormals[Kelvo_Physics_RigidBody_ObjectMesh::kuCuboidFaces] = {
	{-1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0},  {1, 0, 0},
	{0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}};

namespace
{
// Unit diagonal through a corner, whatever the box's proportions.
const f32 kfCornerNormal = 0.5773506f;

// Corners are wound so that the cross product points outward: for {0, 1, 2}, the sides +z and +y
// give z x y = -x, the normal of face 0.
const u16 kausCuboidFaces[Kelvo_Physics_RigidBody_ObjectMesh::kuCuboidFaces][3] = {
	{0, 1, 2}, {1, 3, 2}, {1, 5, 3}, {5, 7, 3}, {4, 6, 7}, {7, 5, 4},
	{0, 2, 6}, {6, 4, 0}, {2, 3, 7}, {7, 6, 2}, {0, 5, 1}, {0, 4, 5}};

// Each edge: its two corners and the two faces that meet at it.
const u16 kausCuboidEdges[Kelvo_Physics_RigidBody_ObjectMesh::kuCuboidEdges][4] = {
	{0, 1, 0, 10}, {1, 3, 1, 2}, {2, 3, 1, 8},	{0, 2, 0, 6}, {0, 4, 7, 11}, {4, 6, 4, 7},
	{2, 6, 6, 9},  {6, 7, 4, 9}, {4, 5, 5, 11}, {5, 7, 3, 5}, {1, 5, 2, 10}, {3, 7, 3, 8}};

f32 MinOrMax(u32 uBit, f32 fMin, f32 fMax) { return uBit ? fMax : fMin; }
f32 SignOf(u32 uBit) { return uBit ? 1.0f : -1.0f; }
} // namespace

Kelvo_Physics_RigidBody_ObjectMesh::Kelvo_Physics_RigidBody_ObjectMesh(u32 uVertices, u32 uEdges, u32 uFaces)
	: m_uNumberOfVertices(uVertices), m_pxVertexPositions(new Kelvo_AVector3[uVertices]),
	  m_pxVertexNormals(new Kelvo_AVector3[uVertices]), m_uNumberOfEdges(uEdges),
	  m_pxEdges(new Kelvo_Physics_RigidBody_ObjectEdge[uEdges]), m_uNumberOfFaces(uFaces),
	  m_pxFaceNormals(new Kelvo_AVector3[uFaces]), m_pusFaceVertexIndices(new u16[uFaces * 3])
{
}

Kelvo_Physics_RigidBody_ObjectMesh::~Kelvo_Physics_RigidBody_ObjectMesh()
{
	delete[] m_pxVertexPositions;
	delete[] m_pxVertexNormals;
	delete[] m_pxEdges;
	delete[] m_pxFaceNormals;
	delete[] m_pusFaceVertexIndices;
}

Kelvo_Physics_RigidBody_ObjectMesh* Kelvo_Physics_RigidBody_ObjectMesh::CreateCuboid(const Kelvo_Bounding_Box& xBB)
{
	Kelvo_Physics_RigidBody_ObjectMesh* pxMesh =
		new Kelvo_Physics_RigidBody_ObjectMesh(kuCuboidVertices, kuCuboidEdges, kuCuboidFaces);
	for (u32 i = 0; i < kuCuboidVertices; ++i)
	{
		// The index bits pick the sides: corner 5 is binary 101, so it takes MaxX, MinY and MaxZ.
		const u32 ix = (i >> 2) & 1, iy = (i >> 1) & 1, iz = i & 1;
		pxMesh->m_pxVertexPositions[i].Set(MinOrMax(ix, xBB.MinX, xBB.MaxX), MinOrMax(iy, xBB.MinY, xBB.MaxY),
										   MinOrMax(iz, xBB.MinZ, xBB.MaxZ));
		pxMesh->m_pxVertexNormals[i] = Kelvo_AVector3(SignOf(ix), SignOf(iy), SignOf(iz)) * kfCornerNormal;
	}
	for (u32 j = 0; j < kuCuboidFaces; ++j)
	{
		pxMesh->m_pxFaceNormals[j] = g_axCubeFaceNormals[j];
		for (u32 k = 0; k < 3; ++k)
			pxMesh->m_pusFaceVertexIndices[j * 3 + k] = kausCuboidFaces[j][k];
	}
	for (u32 e = 0; e < kuCuboidEdges; ++e)
	{
		Kelvo_Physics_RigidBody_ObjectEdge& rxEdge = pxMesh->m_pxEdges[e];
		rxEdge.m_FirstVertexIndex = kausCuboidEdges[e][0];
		rxEdge.m_SecondVertexIndex = kausCuboidEdges[e][1];
		// The two faces are perpendicular, so the sum has length sqrt(2) and is never zero: edge 0
		// adds -x and -y, giving about (-0.707, -0.707, 0).
		rxEdge.m_xNormal = g_axCubeFaceNormals[kausCuboidEdges[e][2]] + g_axCubeFaceNormals[kausCuboidEdges[e][3]];
		rxEdge.m_xNormal.Normalise();
	}
	return pxMesh;
}
