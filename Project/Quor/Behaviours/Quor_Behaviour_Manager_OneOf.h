#pragma once
// Runs the best-scoring type of its list, as its brain's EvaluateBehaviour scores them: the highest
// score above 0.0, the earlier type on a tie, and the first type when none scores above 0.0. Each
// update scores again and replaces the child when another type wins.
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"

class Quor_Behaviour_Manager_OneOf : public Quor_Behaviour_Manager
{
public:
	explicit Quor_Behaviour_Manager_OneOf(Quor_Brain* pxBrain) : Quor_Behaviour_Manager(TYPE_ONEOF, pxBrain) {}

	bool Activate() override;
	void Update(float fTimeslice) override;

	u32 m_uCurrentBehaviourID = 0; // the type of the running child

private:
	u32 GetBestType() const;
};
