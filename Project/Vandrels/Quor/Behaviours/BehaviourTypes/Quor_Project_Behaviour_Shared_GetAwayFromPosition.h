#pragma once
// Getting a character away from a threat (type 1001, made from message 32769, whose position is the
// threat and whose range the distance to reach): a route over the waypoint graph to the first
// waypoint, in search order, whose centre lies farther than the range from the threat, walked as
// getting to a position walks its routes but without jump or ladder links, side shifts, sharp turns,
// turning on the spot or waiting for moves, each waypoint reached within 1.0 (squared) whatever the
// range. It plans again when the threatening entity moves about 1.4 m (2.0 squared) or when the
// character heads away from its point, and gives up when it is stuck.
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"

class Quor_Project_Behaviour_Shared_GetAwayFromPosition : public Quor_Project_Behaviour_Shared_GetToPosition
{
public:
	static constexpr u32 TYPE = 1001;

	explicit Quor_Project_Behaviour_Shared_GetAwayFromPosition(Quor_Project_Brain* pxBrain);
	~Quor_Project_Behaviour_Shared_GetAwayFromPosition() override;

	// Message 32769 only; its payload sets the threat, the range, the threatening entity and the two
	// flags.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	bool Activate() override;
	void PerFrameUpdate(float fTimeslice) override;
	void Update(float fTimeslice) override;
	bool SetRoute() override;
	void MoveAlongRoute(float fTimeslice) override;

	Kelvo_Vector_3 m_xAwayFromPosition{0.0f, 0.0f, 0.0f};
	f32 m_fRange = 0.0f;

protected:
	bool ShiftsAndTurnsSharply() const override { return false; }

private:
	// A new route away from the threat, which is also where the threatening entity counts as being;
	// on failure the character stands still and the behaviour is in error.
	void PlanAwayFrom(const Kelvo_Vector_3& xThreat);
};
