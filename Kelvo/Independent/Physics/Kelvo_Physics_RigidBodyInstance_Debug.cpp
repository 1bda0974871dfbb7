// A body's debug drawing: its collision shape as lines in the colour of its state, its contact points
// with their normals, the static-world edges in its cache, and under "Physics.RenderBroadphaseBBs" and
// "Physics.RenderEnvCaches" its test box and its cache's box. Everything goes through the render front
// end's debug line, colours ARGB.
#include <cmath>
#include <memory>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
typedef Kelvo_AVector3 V;

constexpr u32 kuTestBoxColour = 0xFFFFFFFF;
constexpr u32 kuCacheBoxColour = 0xFFFF8921;
constexpr u32 kuIgnoredColour = 0xFF00007F;
constexpr u32 kuStaticColour = 0xFF00FF00;
constexpr u32 kuAsleepColour = 0xFFFF00FF;
constexpr u32 kuExternalColour = 0xFF00FFFF;
constexpr u32 kuActorColour = 0xFFFFFF00;
constexpr u32 kuMovingColour = 0xFFFF0000;
constexpr u32 kuContactColour = 0xFFFFFF00;
constexpr u32 kuCachedEdgeColour = 0xFFFF00FF;
constexpr f32 kfFarthestSquared = 2500.0f; // 50 m
constexpr f32 kfEllipsoidScale = 1.1f;	   // the wire is drawn a little outside the shape
constexpr u32 kuEllipsoidSlices = 9;
constexpr u32 kuEllipsoidSegments = 16;
constexpr f32 kfContactCross = 0.025f;
constexpr f32 kfContactNormal = 0.1f;

// The 12 edges of an axis-aligned box, between its corners k (bit 0, 1 and 2 of k taking the maximum
// of x, y and z). An empty box (a flushed cache's, from 1e30 to -1e30) has no edges to draw: its
// corners would put lines across the whole view.
void RenderBoundingBox(const Kelvo_Bounding_Box& xBox, unsigned int uColour)
{
	if (xBox.MinX > xBox.MaxX || xBox.MinY > xBox.MaxY || xBox.MinZ > xBox.MaxZ)
		return;
	static constexpr u8 kaaucEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
											 {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
	V axCorners[8];
	for (u32 k = 0; k < 8; ++k)
		axCorners[k].Set(k & 1 ? xBox.MaxX : xBox.MinX, k & 2 ? xBox.MaxY : xBox.MinY, k & 4 ? xBox.MaxZ : xBox.MinZ);
	for (const auto& raucEdge : kaaucEdges)
		Kelvo_Render::RenderLine(axCorners[raucEdge[0]], axCorners[raucEdge[1]], uColour);
}

// A wire ellipsoid of 9 slices (from +y at slice 0 to -y at slice 8) by 16 segments about its y axis:
// rings round slices 1 to 7, and meridians from slice to slice.
void RenderEllipsoid(const Kelvo_AVector3& xPosition, float fRadiusX, float fRadiusY, unsigned int uARGB,
					 const Kelvo_AMatrix3x3* pxOrientation)
{
	const f32 fPi = 3.14159265f;
	fRadiusX *= kfEllipsoidScale;
	fRadiusY *= kfEllipsoidScale;
	const std::unique_ptr<V[]> axVertices(new V[kuEllipsoidSlices * kuEllipsoidSegments]);
	const auto Vertex = [&axVertices](u32 uSlice, u32 uSegment) -> V&
	{ return axVertices[uSlice * kuEllipsoidSegments + uSegment % kuEllipsoidSegments]; };
	for (u32 uSlice = 0; uSlice < kuEllipsoidSlices; ++uSlice)
	{
		const f32 a = fPi * f32(uSlice) / f32(kuEllipsoidSlices - 1);
		const f32 fSliceRadius = fRadiusX * std::sin(a), y = fRadiusY * std::cos(a);
		for (u32 uSegment = 0; uSegment < kuEllipsoidSegments; ++uSegment)
		{
			const f32 b = 2.0f * fPi * f32(uSegment) / f32(kuEllipsoidSegments);
			V v(fSliceRadius * std::sin(b), y, fSliceRadius * std::cos(b));
			if (pxOrientation)
				v = v * *pxOrientation;
			Vertex(uSlice, uSegment) = v + xPosition;
		}
	}
	for (u32 uSlice = 1; uSlice + 1 < kuEllipsoidSlices; ++uSlice)
		for (u32 uSegment = 0; uSegment < kuEllipsoidSegments; ++uSegment)
			Kelvo_Render::RenderLine(Vertex(uSlice, uSegment), Vertex(uSlice, uSegment + 1), uARGB);
	for (u32 uSegment = 0; uSegment < kuEllipsoidSegments; ++uSegment)
		for (u32 uSlice = 0; uSlice + 1 < kuEllipsoidSlices; ++uSlice)
			Kelvo_Render::RenderLine(Vertex(uSlice, uSegment), Vertex(uSlice + 1, uSegment), uARGB);
}

// A cross along the world axes through the point, and the normal from it.
void RenderContactPoint(const Kelvo_AVector3& xCentre, const Kelvo_AVector3& xNormal)
{
	const V axAxes[3] = {V(kfContactCross, 0, 0), V(0, kfContactCross, 0), V(0, 0, kfContactCross)};
	for (const V& rxAxis : axAxes)
		Kelvo_Render::RenderLine(xCentre - rxAxis, xCentre + rxAxis, kuContactColour);
	Kelvo_Render::RenderLine(xCentre, xCentre + xNormal * kfContactNormal, kuContactColour);
}

void RenderTriangle(const Kelvo_Physics_Tri& xTri, u32 uColour)
{
	for (u32 k = 0; k < 3; ++k)
		Kelvo_Render::RenderLine(xTri.m_xV[k], xTri.m_xV[(k + 1) % 3], uColour);
}
} // namespace

void Kelvo_Physics_RigidBodyInstance::DebuggingRender() const
{
	if (Kelvo_Camera::s_uCameraIndex != 0)
		Kelvo_Camera::SetCameraIndex(0);
	if (!Kelvo_Camera::IsBoxInView(m_xBoundingBox) ||
		m_xBoundingBox.GetSqdMinDistFromPoint(Kelvo_Camera::GetPosition()) > kfFarthestSquared)
		return;
	if (Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs)
		RenderBoundingBox(m_xBoundingBox, kuTestBoxColour);
	if (Kelvo_Physics_System::s_bDisplayDebugEnvCaches)
		RenderBoundingBox(m_xEnvironmentCache.m_xCacheBoundingBox, kuCacheBoxColour);
	const u32 uColour = m_bIgnore   ? kuIgnoredColour
						: m_bStatic ? kuStaticColour
						: m_bAsleep ? kuAsleepColour
						: m_bExternallyControlled ? kuExternalColour
						: m_bActor				  ? kuActorColour
												  : kuMovingColour;
	switch (m_eCollisionProxy)
	{
	case COLLISION_PROXY_SPHERE:
	case COLLISION_PROXY_SPHERESTACK:
	{
		const Kelvo_Physics_SphereGroup xSpheres(*this);
		const bool bTurned = m_eCollisionProxy == COLLISION_PROXY_SPHERE;
		for (u32 i = 0; i < xSpheres.GetNumberOfSpheres(); ++i)
			RenderEllipsoid(xSpheres.GetSphereCentres()[i], xSpheres.GetSphereRadius(), xSpheres.GetSphereRadius(),
							uColour, bTurned ? &m_xInstanceOrientation : nullptr);
		break;
	}
	case COLLISION_PROXY_POLYGONAL:
		if (const Kelvo_CollisionMesh* pxMesh = m_pxDefinition ? m_pxDefinition->GetCollisionMesh() : nullptr)
		{
			Kelvo_Physics_CollisionMesh_Iterator xIt(pxMesh);
			Kelvo_Physics_Tri xTri;
			for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xTri); xIt.AccessNextTri())
			{
				xTri.Transform(m_xInstanceOrientation, m_xInstancePosition);
				RenderTriangle(xTri, uColour);
			}
		}
		break;
	default:
		if (const Kelvo_Physics_RigidBody_ObjectMesh* pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr)
			for (u32 e = 0; e < pxMesh->GetNumberOfEdges(); ++e)
				Kelvo_Render::RenderLine(m_pxObjectVertexPosition[pxMesh->GetEdge(e).m_FirstVertexIndex],
										 m_pxObjectVertexPosition[pxMesh->GetEdge(e).m_SecondVertexIndex], uColour);
		break;
	}
	for (const Kelvo_Physics_ContactCluster* px = m_xContactClusterList.GetFirstCluster(); px; px = px->GetNextCluster())
		for (u32 i = 0; i < px->GetNumberOfContacts(); ++i)
			RenderContactPoint(px->GetContactPosition(i), px->GetContactNormal());
	for (const Kelvo_Physics_EnvironmentCache_Edge* px = m_xEnvironmentCache.GetEdgeList(); px; px = px->m_pxNext)
		Kelvo_Render::RenderLine(Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex0ID),
								 Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex1ID), kuCachedEdgeColour);
}
