#pragma once
// The engine's older, plainer dynamics layer. Its one live job is moving particles of the particle
// system through the level's static collision world, bouncing them off and sliding them along faces
// (MoveParticle). It also holds the gravity the particle system applies, a scratch array of world
// triangles with normals that particle movement fills from an environment cache, and the pools of
// the legacy object kinds, which are set up at start, emptied at every level reset and released at
// shutdown (nothing creates such objects). Main thread only: the scratch array and the statics serve
// one particle move at a time.
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_DynamicObject.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_ExternalControlObject.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_PusherObject.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_StaticObject.h"

class Kelvo_AABB_Tree;
class Kelvo_Physics_EnvironmentCache;

class Kelvo_Dynamics_System
{
public:
	static constexpr s32 kiMaxCollisionPolys = 2000;
	static constexpr s32 kiMaxInterferencePolygons = 1000;
	static constexpr f32 kfGravity = 10.0f;

	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Moves a particle by its velocity over this frame's game time against the static world, updating
	// both in place; true when it hit a face. A particle that hits within the first 90% of its move is
	// reflected (elasticity 0 kills the velocity's normal part, 1 mirrors it), stopped 0.01 of the
	// move short of the face and given one more pass sliding along it. Faces are hit from their front
	// only; two-sided faces are met from both sides.
	static bool MoveParticle(Kelvo_Vector_3& xPosition, Kelvo_Vector_3& xVelocity, f32 fElasticity);
	// Appends the cache's triangles to the scratch array, a two-sided face twice (the copy wound the
	// other way), until the array holds kiMaxCollisionPolys.
	static void OutputCacheContentsToCollisionPolys(const Kelvo_Physics_EnvironmentCache& xCache);

	static f32 s_fGravity;
	static Kelvo_Collision_Poly* s_pxCollisionPolysArray;
	static Kelvo_Collision_Poly* s_pxCollisionPolysPtr;
	static s32 s_iNumberOfCollisionPolys;
	static s32 s_iFirstLandscapeCollisionPoly;
	static s32 s_iNumberOfLandscapeCollisionPolys;
	static Kelvo_Collision_Poly* s_pxInterferencePolygons;
	static Kelvo_TrackingHandlePool<Kelvo_Dynamic_DynamicObject> s_xBlocksDynamic;
	static Kelvo_TrackingHandlePool<Kelvo_Dynamic_StaticObject> s_xBlocksStatic;
	static Kelvo_TrackingHandlePool<Kelvo_Dynamic_PusherObject> s_xBlocksPusher;
	static Kelvo_TrackingHandlePool<Kelvo_Dynamic_ExternalControlObject> s_xBlocksExternalControl;
	static s32 s_aiNumberOfObjects[4];
	static Kelvo_Dynamic_Object* s_pxCurrentlyUpdatingObject;
	static Kelvo_Bounding_Box DynamicBoundingBox;
	static Kelvo_Vector_3 s_xParticlesLastObstacleNormal;

private:
	static void EmptyPools();
	static void GatherParticlePolys();
	static f32 FindParticleHit(const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xMove);
};

// The tree of static legacy objects: never built, deleted and cleared at every reset and shutdown.
extern Kelvo_AABB_Tree* g_pxStaticObjAABBTree;
