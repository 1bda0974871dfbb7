#pragma once
// Two bodies whose boxes overlap in a physics step, kept in the world's pairing list from the first
// step that asks for them until they part, are moved apart by a placement or teleport, or one of
// them is destroyed. The pair key is (B's number << 16) + A's number.
//
// The broadphase asks for the pairing of every overlapping candidate pair each step, A being the body
// with the lower number; asking creates the pairing on first use, stamps it with the step and joins
// the two bodies into one island. Pairings not asked for in a step are dropped before the solve. In
// each of its island's passes a pairing runs Update: one of four contact finders chosen by the two
// bodies' proxies finds the contact points over the step's motion, applies the pair's response
// (normal impulses with restitution, one friction impulse, spin damping), corrects the positions
// and tells both bodies (wake-up, awake partners, collision reports, rest frames, floor contact).
// Update answers true when the pair no longer touches, and the world then deletes the pairing.
//
// Velocities here are the bodies' per-step quantities. Normals given to the responses and the
// notification point from B towards A.
//
// The code is split by concern: Kelvo_Physics_Pairing.cpp (what the bodies call), _List (asking for
// a pairing, joining islands, the world's removals), _Update (the choice of finder and the box and
// sphere finders), _Polygons (finders against a body's collision mesh) and _Response (impulses and
// notification).
#include "Kelvo/Independent/Core/Kelvo_MempoolHashListTemplate.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_PairingTable.h"

class Kelvo_OBB;
class Kelvo_Physics_Island;
class Kelvo_Physics_RigidBodyInstance;
class Kelvo_Physics_Tri;

class Kelvo_Physics_Pairing
{
public:
	static constexpr u32 kuPairingsPerBlock = 16;
	// Room in each contact-point array handed to the narrow phase and the responses.
	static constexpr u32 kuMaxContactPoints = 10;

	u32 m_uLastUpdateStamp;
	Kelvo_Physics_RigidBodyInstance* m_pxInstanceA;
	Kelvo_Physics_RigidBodyInstance* m_pxInstanceB;
	f32 m_fMassCoefficient;
	// The step in which an island node was made for this pairing (0 for none yet): an island's
	// pairing list holds the pairing exactly when this is the current step.
	u32 m_uIslandNodeStamp;

	bool UsesInstance(const Kelvo_Physics_RigidBodyInstance* pxInstance) const
	{
		return m_pxInstanceA == pxInstance || m_pxInstanceB == pxInstance;
	}
	// Called just before the record goes back to the pool: one pairing fewer; with bWake each of the
	// two bodies that is not static is woken.
	void OnDeletion(bool bWake);

	// Removes every pairing of the body, each with OnDeletion(true) first.
	static void DeletePairingsUsingInstance(const Kelvo_Physics_RigidBodyInstance* pxInstance);

	// _List.cpp. The pairing of A and B, made on first use, stamped with this step and, with
	// bAssignIslands, with both bodies put into one island; null when the pair may not collide (either
	// ignored, either ignoring the other, groups not matching both ways, boxes apart) or no record
	// can be had. A pairing is found by its key and its two bodies, so that numbers of 65536 and more,
	// whose keys repeat, never share one.
	static Kelvo_Physics_Pairing* GetOrCreatePairing(Kelvo_Physics_RigidBodyInstance* pxInstanceA,
													 Kelvo_Physics_RigidBodyInstance* pxInstanceB, bool bAssignIslands);
	static u32 MakeKey(const Kelvo_Physics_RigidBodyInstance* pxInstanceA, const Kelvo_Physics_RigidBodyInstance* pxInstanceB);
	// Drops every pairing not asked for in this step, waking nobody.
	static void RemoveBrokenParings();
	// The world's removal during the island passes: OnDeletion(false) at once, and the record leaves
	// the list at the step's end (RemoveDeletedPairings), so that the passes never walk the list to
	// unlink one. Until then it pairs no body.
	static void DeletePairing(Kelvo_Physics_Pairing* pxPairing);
	static void RemoveDeletedPairings();
	bool IsDeleted() const { return m_pxInstanceA == nullptr; }
	// Removes every pairing, each after OnDeletion(false) (physics reset and shutdown).
	static void DeleteAllPairings();

	// _Update.cpp. One pass of the pair: true when the pairing is to be removed now.
	bool Update();
	bool FindContactPoints_SweptOBBs();
	bool FindContactPoints_SweptOBBVsSweptSphere(Kelvo_Physics_RigidBodyInstance* pxOBBInstance,
												 Kelvo_Physics_RigidBodyInstance* pxSphereInstance);
	// _Polygons.cpp.
	bool FindContactPoints_SweptOBBVsSweptPolygons(Kelvo_Physics_RigidBodyInstance* pxOBBInstance,
												   Kelvo_Physics_RigidBodyInstance* pxPolygonInstance);
	bool FindContactPoints_SweptSphereVsSweptPolygons(Kelvo_Physics_RigidBodyInstance* pxSphereInstance,
													  Kelvo_Physics_RigidBodyInstance* pxPolygonInstance);

	// _Response.cpp. xAxis points from B towards A; pxContactsOnA[i] and pxContactsOnB[i] are one
	// contact's points on the two bodies.
	void CalculateCollisionResponses(u32 uNumberOfContacts, const Kelvo_AVector3* pxContactsOnA,
									 const Kelvo_AVector3* pxContactsOnB, const Kelvo_AVector3& xAxis);
	// Wakes both bodies (but not pxLeftAsleep, when given), marks awake partners, files the collision
	// reports, links rest frames and marks floor contact. A touch between two dynamic bodies that are
	// not actors only clears a sleeper's asleep flag: its still time runs on, so that a resting pile,
	// whose members touch each other every few steps, can fall asleep together. Actors and externally
	// controlled bodies are woken afresh.
	void NotifyObjectsOfCollision(const Kelvo_AVector3& xNormal,
								  const Kelvo_Physics_RigidBodyInstance* pxLeftAsleep = nullptr);

	static Kelvo_MempoolHashListTemplate<Kelvo_Physics_Pairing> s_xPairingsList;
	static u32 s_uNumberOfActivePairings;
	// Finds a pair's node in the list at once; mirrors the list.
	static Kelvo_Physics_PairingTable s_xTable;

private:
	static bool MayCollide(const Kelvo_Physics_RigidBodyInstance* pxInstanceA,
						   const Kelvo_Physics_RigidBodyInstance* pxInstanceB);
	static Kelvo_MempoolHashListTemplate_Node<Kelvo_Physics_Pairing>* Find(u32 uKey,
																		   const Kelvo_Physics_RigidBodyInstance* pxA,
																		   const Kelvo_Physics_RigidBodyInstance* pxB);
	static Kelvo_MempoolHashListTemplate_Node<Kelvo_Physics_Pairing>* Create(u32 uKey, Kelvo_Physics_RigidBodyInstance* pxA,
																			 Kelvo_Physics_RigidBodyInstance* pxB);
	void JoinIslands();
	void AddIslandNode(Kelvo_Physics_Island* pxIsland);
	void UpdateMassCoefficient();
	// The sphere sweep of the sphere finders: the radius (0 for a body with no size), the number of
	// steps and the step's vector for the sphere's motion this step.
	struct SphereSweep
	{
		f32 m_fRadius;
		Kelvo_AVector3 m_xCentre;
		Kelvo_AVector3 m_xStep;
		u32 m_uIterations;
	};
	static SphereSweep MakeSphereSweep(const Kelvo_Physics_RigidBodyInstance* pxSphere);
	// Both bodies dynamic and neither an actor.
	bool IsBetweenPlainDynamicBodies() const;
	// A box resting on a box: the body that stands on the other as on ground, or null (see
	// FindContactPoints_SweptOBBs).
	Kelvo_Physics_RigidBodyInstance* FindBodyStandingOnSupportedBody(const Kelvo_AVector3& xAxis) const;
	// The pair's contact points filed in the standing body's contact clusters as ground; true when
	// there were any.
	bool AddGroundContacts(Kelvo_Physics_RigidBodyInstance* pxUpper, const Kelvo_AVector3& xAxis);
	// The polygon finder's penetration case for one triangle; true when it touched.
	bool ResolvePolygonPenetration(Kelvo_Physics_RigidBodyInstance* pxOBBInstance,
								   Kelvo_Physics_RigidBodyInstance* pxPolygonInstance, Kelvo_OBB& rxBox,
								   const Kelvo_Physics_Tri& xTri);
	// Notify, then respond with a finder's points on O (the box or the sphere) and on P, whose normal
	// points from P towards O: as given when O is A, turned round when O is B.
	void RespondFromSideOf(const Kelvo_Physics_RigidBodyInstance* pxO, u32 uNumberOfContacts, const Kelvo_AVector3* pxOnO,
						   const Kelvo_AVector3* pxOnP, const Kelvo_AVector3& xNormalTowardsO);
};
