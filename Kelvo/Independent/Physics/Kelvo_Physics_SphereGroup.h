#pragma once
// One to four equal spheres on a line that stand for a body or a box when it is swept through the
// static world: one sphere for a sphere body or a box, a stack along the longest axis for an
// elongated body. A group is built on the caller's stack for one use.
//
// The sweeps move every sphere along a unit direction by up to a distance against the faces and
// edges of an environment cache (which the caller has brought up to date for the swept region) and
// return the distance the spheres may travel, between 0 and the distance asked: the first face or
// edge touched stops them 0.005 short, and a sphere that already reaches into a face's front allows
// no movement at all. Faces are one-sided: a sphere moving along a face or away from its front is
// never stopped by it.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_OBB;
class Kelvo_Physics_CollisionData;
class Kelvo_Physics_EnvironmentCache;
class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_SphereGroup
{
public:
	static constexpr u32 kuMaxSpheres = 4;
	static constexpr u32 kuNoFace = 0xFFFFFFFFu;
	static constexpr f32 kfBackOff = 0.005f;

	u32 m_uNumberOfSpheres;
	f32 m_fRadius;
	Kelvo_AVector3 m_axSphereCentres[kuMaxSpheres];

	// The body's group by its collision proxy, about its centre of mass: a stack for the sphere-stack
	// proxy, one sphere of the largest half extent for the sphere proxy, and for a box or polygonal
	// body one sphere of half the smallest half extent, well inside it.
	explicit Kelvo_Physics_SphereGroup(const Kelvo_Physics_RigidBodyInstance& xInstance);
	// With bSphereStack a stack along the box's longest axis, else one sphere of the largest half
	// extent at its centre.
	Kelvo_Physics_SphereGroup(const Kelvo_OBB& xBox, bool bSphereStack);

	// One sphere.
	void SetSphere(const Kelvo_AVector3& xCentre, f32 fRadius);
	// A stack about xCentre along the longest of the half extents h (axes turned by M; ties go to the
	// later axis), with the larger of the other two as radius: H / r spheres plus one, 2 to 4, spread
	// evenly so that the end spheres touch the ends of the long axis.
	void SetStack(const Kelvo_AVector3& xCentre, const Kelvo_AMatrix3x3& M, const Kelvo_AVector3& h);

	u32 GetNumberOfSpheres() const { return m_uNumberOfSpheres; }
	const Kelvo_AVector3* GetSphereCentres() const { return m_axSphereCentres; }
	f32 GetSphereRadius() const { return m_fRadius; }

	// The nearest hit: when something is hit, the normal (from the world towards the spheres), the
	// face's identifier (kuNoFace for an edge) and whether it was an edge are written; bHitEdge is
	// always reset first.
	f32 SweptSpheresVsEnvironment(const Kelvo_AVector3& xDirection, f32 fDistance,
								  const Kelvo_Physics_EnvironmentCache& xEnvCache, Kelvo_AVector3& xLastCollisionNormal,
								  u32& uLastCollisionFaceID, bool& bHitEdge) const;
	// Several hits into pxCollisionData (room for at least one record): a face hit is record 0; an
	// edge hit is one record per cached face that shares the edge (up to the maximum), or record 0
	// alone when none does. Nothing hit leaves the records and the count unchanged.
	f32 SweptSpheresVsEnvironment(const Kelvo_AVector3& xDirection, f32 fDistance,
								  const Kelvo_Physics_EnvironmentCache& xEnvCache,
								  Kelvo_Physics_CollisionData* pxCollisionData, u32& uNumberOfCollisions,
								  u32 uMaxNumberOfCollisionsToRecord) const;
};
