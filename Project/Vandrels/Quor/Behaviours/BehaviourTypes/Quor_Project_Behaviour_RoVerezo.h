#pragma once
// A guard who walks from guard point to guard point of its brain's guard zone and runs from the
// playable characters (type 1019). A guard-point walker child (type 1002) takes it to each next point;
// there it turns to the point's facing and waits a time drawn between the zone's shortest and
// longest wait. Any playable character known at activation that comes within 5 m (strictly) makes it
// run, through a get-away child (type 1001), to 15 m from that character; no new flight starts while
// one runs, and when it ends the patrol starts over. A state that finds itself without its child
// goes back to UNSET, which makes one again, so that it never stands for ever. It never finishes by
// itself.
//
// The point it stands at stays occupied until it leaves it, flees or is reset.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_RoVerezo : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1019;
	static constexpr u32 kuNone = 999;
	static constexpr u32 kuMaxPlayerCharacters = 4;
	static constexpr f32 kfFleeStartDistanceSquared = 25.0f; // 5 m
	static constexpr f32 kfFleeRange = 15.0f;
	static constexpr f32 kfTurnRate = 1.0f; // turns per second towards the point's facing

	enum State : u32
	{
		UNSET = 0,
		AT_GP = 1,
		HEADING_TO_NEW_GP = 2,
		RUNNING_AWAY = 3
	};

	explicit Quor_Project_Behaviour_RoVerezo(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_RoVerezo() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	// Fails without a guard zone; takes the zone's waits and lists the playable characters present
	// (at most four).
	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;
	// The point it stands at freed, back to UNSET, neither finished nor in error.
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "Le French"; }
	const char* GetDebugState() const override;

	// Leaving a state destroys its child; AT_GP draws the wait; RUNNING_AWAY frees the point and says
	// the flight line; the timer restarts.
	void SwitchToState(u32 uState);

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;
	f32 m_fMinWaitTime = 3.0f;
	f32 m_fMaxWaitTime = 6.0f;
	f32 m_fWaitTime = 0.0f;
	u32 m_uCurrentGuardPoint = kuNone;
	u32 m_uPreviousGuardPoint = kuNone;
	u32 m_auPlayerCharacterGuids[kuMaxPlayerCharacters] = {kuNone, kuNone, kuNone, kuNone};

private:
	// The first listed character that exists within 5 m: the get-away child made from it.
	void StartFlightFromNearCharacter();
	void StartWalking();
	void UpdateWaiting(float fTimeslice);
	void FreeCurrentPoint() const;
};
