#pragma once
// The head of a body's contact clusters, linked through m_pxNextCluster.
class Kelvo_Physics_ContactCluster;

class Kelvo_Physics_ContactCluster_List
{
public:
	Kelvo_Physics_ContactCluster* m_pxClusterHead = nullptr;

	Kelvo_Physics_ContactCluster* GetFirstCluster() const { return m_pxClusterHead; }
	// Returns every cluster to the pool and empties the list.
	void Reset();
};
