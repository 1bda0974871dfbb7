#pragma once
// The route walker of a mob order (made by the factory for 1017, built as the shared walker and so of
// its type, 1003). Its routes follow the mob's rules: members attacking an actor at mob level 2 plan
// to stop within their ranged maximum distance of it; a destination waypoint that is blocked, or any
// destination waypoint when the target is an object, is replaced by the first of its neighbours that
// is free and has a clear path to the destination. While it runs, the member is marked as heading to
// its slot; it plans again when the member moves away from its route point.
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"

class Quor_Project_Behaviour_MobGetTo : public Quor_Project_Behaviour_Shared_GetToPosition
{
public:
	static constexpr u32 FACTORY_TYPE = 1017;
	static constexpr f32 kfClearPathSq = 0.2f; // how near a swept box must end to its end point
	static constexpr f32 kfArrivalThreshold = 0.1f;

	explicit Quor_Project_Behaviour_MobGetTo(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour_Shared_GetToPosition(pxBrain) {}
	~Quor_Project_Behaviour_MobGetTo() override;

	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;
	bool SetRoute() override;
	void MoveAlongRoute(float fTimeslice) override;

	// Whether the member's box swept from xFrom to xTo (both raised by half its height) ends within
	// sqrt(0.2) m of the raised end point.
	bool HasClearPath(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo) const;

private:
	void MarkHeadingToAttractor(bool bSet) const;
};
