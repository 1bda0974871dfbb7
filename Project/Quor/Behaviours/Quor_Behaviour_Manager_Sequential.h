#pragma once
// Runs its list's types one after another, each until it finishes; the whole list m_iNumLoops times
// (0: for ever), then it finishes itself. A child in error is not looked at; a type the factory cannot
// make puts the manager in error, which its brain pops.
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"

class Quor_Behaviour_Manager_Sequential : public Quor_Behaviour_Manager
{
public:
	explicit Quor_Behaviour_Manager_Sequential(Quor_Brain* pxBrain) : Quor_Behaviour_Manager(TYPE_SEQUENTIAL, pxBrain) {}

	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;

	s32 m_iNumLoops = 0;
	s32 m_iBehaviourIndex = 0;
	s32 m_iLoopIndex = 0;

protected:
	void ReadManagerFields(const Quor_Msg_Create_Manager& rxData) override;
};
