#pragma once
// Runs every type of its list at once, and finishes as soon as one of its children finishes (the
// others still running until the brain removes it). Children in error are not looked at.
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"

class Quor_Behaviour_Manager_Concurrent : public Quor_Behaviour_Manager
{
public:
	explicit Quor_Behaviour_Manager_Concurrent(Quor_Brain* pxBrain) : Quor_Behaviour_Manager(TYPE_CONCURRENT, pxBrain) {}

	// Fails at the first type the factory cannot make; the children made so far are removed by the
	// deactivation that follows.
	bool Activate() override;
	void Update(float fTimeslice) override;
};
