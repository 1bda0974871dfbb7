#pragma once
// Runs the types of its list in random order, from the engine's shared generator: each new child a
// type drawn afresh or, once-only, every type once a pass in a shuffled order (each shuffle moves
// every entry to a later place). A once-only manager that has run its m_iNumLoops passes finishes
// itself, as the sequential one does, so that its brain does not keep a top that will never run again.
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"

class Quor_Behaviour_Manager_Random : public Quor_Behaviour_Manager
{
public:
	explicit Quor_Behaviour_Manager_Random(Quor_Brain* pxBrain) : Quor_Behaviour_Manager(TYPE_RANDOM, pxBrain) {}

	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;
	// Swaps entry i with one of the entries after it, drawn uniformly, for each i but the last.
	void Shuffle();

	s32 m_iNumLoops = 0;
	bool m_bOnceOnlyExecution = false;
	s32 m_iLoopIndex = 0;
	s32 m_iBehaviourIndex = 0;

protected:
	void ReadManagerFields(const Quor_Msg_Create_Manager& rxData) override;

private:
	u32 DrawType() const;
};
