#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"

f32 Kelvo_Dynamics_System::s_fGravity = 0.0f;
Kelvo_Collision_Poly* Kelvo_Dynamics_System::s_pxCollisionPolysArray = nullptr;
Kelvo_Collision_Poly* Kelvo_Dynamics_System::s_pxCollisionPolysPtr = nullptr;
s32 Kelvo_Dynamics_System::s_iNumberOfCollisionPolys = 0;
s32 Kelvo_Dynamics_System::s_iFirstLandscapeCollisionPoly = 0;
s32 Kelvo_Dynamics_System::s_iNumberOfLandscapeCollisionPolys = 0;
Kelvo_Collision_Poly* Kelvo_Dynamics_System::s_pxInterferencePolygons = nullptr;
Kelvo_TrackingHandlePool<Kelvo_Dynamic_DynamicObject> Kelvo_Dynamics_System::s_xBlocksDynamic(64);
Kelvo_TrackingHandlePool<Kelvo_Dynamic_StaticObject> Kelvo_Dynamics_System::s_xBlocksStatic(64);
Kelvo_TrackingHandlePool<Kelvo_Dynamic_PusherObject> Kelvo_Dynamics_System::s_xBlocksPusher(4);
Kelvo_TrackingHandlePool<Kelvo_Dynamic_ExternalControlObject> Kelvo_Dynamics_System::s_xBlocksExternalControl(64);
s32 Kelvo_Dynamics_System::s_aiNumberOfObjects[4] = {0, 0, 0, 0};
Kelvo_Dynamic_Object* Kelvo_Dynamics_System::s_pxCurrentlyUpdatingObject = nullptr;
Kelvo_Bounding_Box Kelvo_Dynamics_System::DynamicBoundingBox(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
Kelvo_Vector_3 Kelvo_Dynamics_System::s_xParticlesLastObstacleNormal(0.0f, 0.0f, 0.0f);
Kelvo_AABB_Tree* g_pxStaticObjAABBTree = nullptr;

namespace
{
// A particle stops this fraction of its move short of the face it hits.
const f32 kfStopShort = 0.01f;
// A move that got this far is done; a shorter one slides along the face for one more pass.
const f32 kfFarEnough = 0.9f;
// The slide takes a shade more than the normal part off the move, so it leaves the face.
const f32 kfSlideAway = 1.01f;
const u16 kusParticleIgnoreFlags = 4;
} // namespace

void Kelvo_Dynamics_System::Initialise()
{
	s_fGravity = kfGravity;
	if (!s_pxCollisionPolysArray)
		s_pxCollisionPolysArray = new Kelvo_Collision_Poly[kiMaxCollisionPolys];
	if (!s_pxInterferencePolygons)
		s_pxInterferencePolygons = new Kelvo_Collision_Poly[kiMaxInterferencePolygons];
	s_pxCollisionPolysPtr = s_pxCollisionPolysArray;
	EmptyPools();
}

void Kelvo_Dynamics_System::Reset()
{
	EmptyPools();
	delete g_pxStaticObjAABBTree;
	g_pxStaticObjAABBTree = nullptr;
}

void Kelvo_Dynamics_System::Shutdown()
{
	delete[] s_pxCollisionPolysArray;
	delete[] s_pxInterferencePolygons;
	s_pxCollisionPolysArray = s_pxCollisionPolysPtr = s_pxInterferencePolygons = nullptr;
	s_iNumberOfCollisionPolys = 0;
	Reset();
}

void Kelvo_Dynamics_System::EmptyPools()
{
	s_xBlocksDynamic.Reset();
	s_xBlocksStatic.Reset();
	s_xBlocksPusher.Reset();
	s_xBlocksExternalControl.Reset();
	for (s32& riCount : s_aiNumberOfObjects)
		riCount = 0;
}

bool Kelvo_Dynamics_System::MoveParticle(Kelvo_Vector_3& xPosition, Kelvo_Vector_3& xVelocity, f32 fElasticity)
{
	Kelvo_Vector_3 xMove = xVelocity * Kelvo_Timers::s_fGameTime;
	bool bHit = false;
	for (int iPass = 0; iPass < 2; ++iPass)
	{
		DynamicBoundingBox.Reset();
		DynamicBoundingBox.Set(xPosition);
		DynamicBoundingBox.Set(xPosition + xMove);
		GatherParticlePolys();
		f32 fBest = FindParticleHit(xPosition, xMove);
		const Kelvo_Vector_3& n = s_xParticlesLastObstacleNormal;
		if (fBest < 1.0f)
		{
			xVelocity -= n * ((1.0f + fElasticity) * (n * xVelocity));
			fBest -= kfStopShort;
			bHit = true;
		}
		if (fBest > 0.0f)
			xPosition += xMove * fBest;
		if (fBest > kfFarEnough)
			return bHit;
		xMove -= n * ((n * xMove) * kfSlideAway);
	}
	return bHit;
}

// The world's faces around the move, through a cache of faces only over the move's own box.
void Kelvo_Dynamics_System::GatherParticlePolys()
{
	s_iNumberOfCollisionPolys = 0;
	s_pxCollisionPolysPtr = s_pxCollisionPolysArray;
	s_iFirstLandscapeCollisionPoly = 0;
	s_iNumberOfLandscapeCollisionPolys = 0;
	if (!s_pxCollisionPolysArray)
		return;
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.SetFlagsOfPolysToIgnore(s_pxCurrentlyUpdatingObject ? s_pxCurrentlyUpdatingObject->m_usIgnorePolyFlags
															   : kusParticleIgnoreFlags);
	xCache.m_bFacesOnly = true;
	xCache.Update(DynamicBoundingBox, 0.0f);
	OutputCacheContentsToCollisionPolys(xCache);
	s_iNumberOfLandscapeCollisionPolys = s_iNumberOfCollisionPolys;
	xCache.Reset();
}

// The nearest front-facing triangle along the move, as a fraction of it (1 for none).
f32 Kelvo_Dynamics_System::FindParticleHit(const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xMove)
{
	f32 fBest = 1.0f;
	for (s32 i = 0; i < s_iNumberOfCollisionPolys; ++i)
	{
		const Kelvo_Collision_Poly& rxPoly = s_pxCollisionPolysArray[i];
		bool bFront = false;
		const f32 t =
			Kelvo_Maths::RayIntersectsTri(xPosition, xMove, rxPoly.Vertex[0], rxPoly.Vertex[1], rxPoly.Vertex[2], bFront);
		if (t >= 0.0f && t < fBest && bFront)
		{
			fBest = t;
			s_xParticlesLastObstacleNormal = rxPoly.Normal;
		}
	}
	return fBest;
}

void Kelvo_Dynamics_System::OutputCacheContentsToCollisionPolys(const Kelvo_Physics_EnvironmentCache& xCache)
{
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
	{
		if (!s_pxCollisionPolysArray || s_iNumberOfCollisionPolys >= kiMaxCollisionPolys)
			return;
		const Kelvo_Vector_3 v0 = Kelvo_Physics_Environment::GetFaceVertex(px->m_uFaceID, 0).ToVector3();
		const Kelvo_Vector_3 v1 = Kelvo_Physics_Environment::GetFaceVertex(px->m_uFaceID, 1).ToVector3();
		const Kelvo_Vector_3 v2 = Kelvo_Physics_Environment::GetFaceVertex(px->m_uFaceID, 2).ToVector3();
		const Kelvo_Vector_3 n = Kelvo_Collision_Poly::UnitNormal(v0, v1, v2);
		s_pxCollisionPolysPtr++->Set(v0, v1, v2, n);
		if (++s_iNumberOfCollisionPolys >= kiMaxCollisionPolys)
			return;
		// The back of a two-sided face is a triangle wound the other way, so that the hit test, which
		// takes the facing from the winding, meets it from behind.
		if (!(Kelvo_Physics_Environment::GetFaceFlags(px->m_uFaceID) & Kelvo_Physics_Environment::kusTwoSided))
			continue;
		s_pxCollisionPolysPtr++->Set(v0, v2, v1, -n);
		++s_iNumberOfCollisionPolys;
	}
}
