#pragma once
// The contacts of one body that share one contact normal: up to 15 world positions and a plane
// constant that records the deepest penetration along the normal. A body keeps its clusters in a
// list (Kelvo_Physics_ContactCluster_List); its contact tests fill them and its collision response
// reads them. Clusters come from a block pool of 16 per block (a block is freed as soon as it is
// empty), because every touching body creates and discards them in every contact pass.
//
// Elements are raw storage: Create sets the link, the count and the plane constant, and the caller
// sets the normal and positions. The owner unlinks a cluster before destroying it.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_ResizingMempool;

class Kelvo_Physics_ContactCluster
{
public:
	static constexpr u32 kuMaxContacts = 15;
	static constexpr u32 kuClustersPerBlock = 16;
	static constexpr f32 kfNoPenetration = -1e30f;

	Kelvo_Physics_ContactCluster* m_pxNextCluster;
	u32 m_uNumberOfContacts;
	// The largest (centre of mass . m_xNormal + penetration) over the cluster's contacts.
	f32 m_fPlanePenetrationConstant;
	Kelvo_AVector3 m_xNormal;
	Kelvo_AVector3 m_axContactPositions[kuMaxContacts];

	// A cluster with no next, no contacts and the plane constant kfNoPenetration; null when memory
	// runs out.
	static Kelvo_Physics_ContactCluster* Create();
	// Returns the cluster to its block; a pointer that no block holds is ignored.
	static void Destroy(Kelvo_Physics_ContactCluster* pxCluster);
	static const Kelvo_ResizingMempool& GetPool();

	// Takes the contact at p with normal n and depth d for the body whose centre of mass is given:
	// an empty cluster takes any normal as its own; one holding positions takes only a normal within
	// 0.001 of its own, and only while it has room. A taken contact raises the plane constant to
	// d + centre of mass . normal; its position is added unless one within 0.001 is held already.
	// False (nothing changed) when refused.
	bool AddContactPosition(const Kelvo_AVector3& p, const Kelvo_AVector3& n, f32 d,
							const Kelvo_AVector3& xCentreOfMass);

	Kelvo_Physics_ContactCluster* GetNextCluster() const { return m_pxNextCluster; }
	const Kelvo_AVector3& GetContactNormal() const { return m_xNormal; }
	u32 GetNumberOfContacts() const { return m_uNumberOfContacts; }
	const Kelvo_AVector3& GetContactPosition(u32 uIndex) const { return m_axContactPositions[uIndex]; }
};
