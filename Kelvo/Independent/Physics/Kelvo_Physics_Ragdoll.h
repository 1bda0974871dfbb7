#pragma once
// One ragdoll: a limp body of point masses (nodes) on some bones of an animated skeleton. Each fixed
// step the nodes move by position-based (Verlet) integration under gravity, then three passes, always
// three, each enforce the distance constraints between nodes, keep the nodes' sticky contacts with the
// static world, find new contacts (nodes are spheres of radius 0.15 against the faces of the ragdoll's
// environment cache), and limit the joint angles against the skeleton's rest pose. A ragdoll sleeps
// when it has been still for more than 0.5 s or has touched the world for more than 2 s; its pose is
// then written to its animation's tween store as world-space bones. Nothing wakes a sleeping ragdoll.
//
// Ragdolls are records of Kelvo_Physics_Ragdoll_System's pool, made and destroyed through it. A
// record owns its node, constraint and rest-pose arrays and its nodes' contacts (from the shared
// contact pool); the animation and the description are the caller's and must outlive it.
//
// The work is split: Kelvo_Physics_Ragdoll.cpp (making, destroying, the step and the sleep test),
// _Contacts (contacts and new collisions with the world) and _Skeleton (the skeleton pose the nodes
// imply, the joint limits and the pose written to the animation).
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Axis.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Node.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_RestPose.h"

class Kelvo_Animation;
class Kelvo_Physics_Ragdoll_Description;

class Kelvo_Physics_Ragdoll
{
public:
	static constexpr u32 kuIterations = 3;
	static constexpr f32 kfNodeRadius = 0.15f;
	static constexpr f32 kfPlacementRadius = 0.15002f; // a swept node is put this far off the face
	static constexpr f32 kfLiftOff = -0.002f;			// penetration below which a contact breaks
	static constexpr f32 kfFrictionSlack = 0.002f;
	static constexpr f32 kfFrictionPenetrationScale = 0.8f;
	static constexpr f32 kfMaxPenetrationDecay = 0.8f;
	static constexpr f32 kfMovingIntoFace = -0.001f;
	static constexpr f32 kfCacheMargin = 0.2f;
	static constexpr f32 kfJointCorrection = 0.25f;
	static constexpr f32 kfStillnessPerStep = 0.25f; // of the step time, summed over the nodes
	static constexpr f32 kfSleepWhenStillFor = 0.5f;
	static constexpr f32 kfSleepWhenInContactFor = 2.0f;
	static constexpr f32 kfDampingFadeStart = 1.0f; // seconds of contact

	Kelvo_Animation* m_pxAnim = nullptr;
	u32 m_uNumberOfNodes = 0;
	Kelvo_Physics_Ragdoll_Node* m_pxNodes = nullptr;
	f32* m_pfLinearConstraintLengths = nullptr;
	Kelvo_Physics_Ragdoll_RestPose* m_pxRestPose = nullptr;
	u8* m_pucFlags = nullptr; // per angular constraint: 0 tests y and z, 2 x and y, any other x and z
	Kelvo_Physics_Ragdoll_Axis m_xXAxis{0, 0};
	Kelvo_Physics_Ragdoll_Axis m_xYAxis{0, 0};
	const Kelvo_Physics_Ragdoll_Description* m_pxRagdollDesc = nullptr;
	Kelvo_Bounding_Box m_xBoundingBox; // every node's position and previous position
	Kelvo_Physics_EnvironmentCache m_xEnvironmentCache;
	bool m_bAsleep = true;
	f32 m_fTimeMotionless = 0.0f;
	f32 m_fTimeInContact = 0.0f;
	f32 m_fDampingScale = 1.0f;

	Kelvo_Physics_Ragdoll() = default;
	~Kelvo_Physics_Ragdoll() { Destroy(); }
	Kelvo_Physics_Ragdoll(const Kelvo_Physics_Ragdoll&) = delete;
	Kelvo_Physics_Ragdoll& operator=(const Kelvo_Physics_Ragdoll&) = delete;

	// Makes this record the animation's ragdoll (the description checked against its skin already):
	// nodes at the animation's bones as last posed, in world space, not moving; rest lengths and rest
	// offsets taken from that pose, so that a ragdoll made at rest meets every constraint; awake. False,
	// with the record left empty, when the animation has no pose or memory runs out.
	bool Create(Kelvo_Animation* pxAnim, const Kelvo_Physics_Ragdoll_Description* pxDesc, const u8* pucFlags,
				f32 fDampingScale);
	// Frees the contacts and arrays and empties the cache; the record is left empty and asleep.
	void Destroy();

	bool IsAsleep() const { return m_bAsleep; }
	// One fixed step: damping, integration, then the three passes.
	void Update();
	// The passes' parts, in their order.
	void SatisfyContacts();
	void CollideNodesWithEnvironment();
	void SatisfyAngularConstraints();
	// The skeleton pose the nodes imply into the shared bone arrays, and each node's reference frame.
	// Nothing without a skin.
	void CheckAnimationData();
	// After the step: still for more than 0.5 s, or touching the world for more than 2 s, sends the
	// ragdoll to sleep (its pose written, its cache flushed, its contacts freed).
	void CheckSleepiness();
	// Asleep: only stamps the animation's bones as updated this frame. Awake: the bones from the nodes
	// and the skeleton's rest chain into the shared bone arrays (world space) and the animation's tween
	// store, stamped.
	void UpdateAnimation();

	bool IsInContact() const;
	int GetNode(u32 uAnimNode) const;

private:
	void Integrate(bool bInContact, f32 fDampingScale);
	void SatisfyLinearConstraints();
	void UpdateBoundingBoxAndCache();
	bool CollideNode(Kelvo_Physics_Ragdoll_Node& rxNode, u32 uFaceID, const Kelvo_Physics_Tri& xTri,
					 const Kelvo_AVector3& n);
	void GoToSleep();
	void DestroyContacts();
	// CheckAnimationData's first three steps: the root frame, the rest chain, and the orientation
	// pass; false without a skin.
	bool PoseSkeleton();
	void SetRestOffsets();
	bool Allocate(u32 uNodes, u32 uLinear, u32 uAngular);
};
