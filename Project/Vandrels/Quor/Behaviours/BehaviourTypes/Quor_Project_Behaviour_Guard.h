#pragma once
// A guard's patrol over the guard points of its brain's guard zone: it has the next point chosen and
// walked to by a guard-point walker child, turns to the point's facing there, waits a time drawn
// between the zone's shortest and longest wait from the seeded generator, and walks on. It never
// finishes by itself; its manager replaces it when something needs investigating.
//
// A point stays occupied from the walker's claim until the guard's wait there ends. A guard taken
// away while it waits frees its point as the end of the wait would, so that points are not lost to
// guards that no longer exist; a point the walker claimed but did not reach is the walker's to free.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Guard : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1004;
	static constexpr u32 kuNoGuardPoint = 999;
	static constexpr f32 kfTurnRate = 1.0f; // turns per second towards the point's facing

	enum State : u32
	{
		UNSET = 0,
		AT_GP = 1,
		HEADING_TO_NEW_GP = 2
	};

	explicit Quor_Project_Behaviour_Guard(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Guard() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	// Fails without a guard zone; takes the zone's waits.
	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;
	f32 m_fMinWaitTime = 3.0f;
	f32 m_fMaxWaitTime = 6.0f;
	f32 m_fWaitTime = 0.0f;
	u32 m_uCurrentGuardPoint = kuNoGuardPoint;
	u32 m_uPreviousGuardPoint = kuNoGuardPoint;

private:
	void StartWalking();
	void UpdateWalking();
	void UpdateWaiting(float fTimeslice);
	void FreeCurrentPoint() const;
};
