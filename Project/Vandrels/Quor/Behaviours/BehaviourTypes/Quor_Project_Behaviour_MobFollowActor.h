#pragma once
// The resting behaviour of a mob member: the follow behaviour round the mob's leader with a band of
// distances drawn for each member when it is made (so the members of one mob stand at different
// distances), and a drift back to the mob's centre: a member standing more than 6 m from the centre
// walks towards it for at most 3 s, stopping at a distance drawn for each walk (1 to 6 m). A member
// struck by an active, living actor orders itself to attack it, as if the leader had. A mob action
// pushed above it pauses it until the order is done.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"

class Quor_Project_Behaviour_Shared_GetToPosition;

class Quor_Project_Behaviour_MobFollowActor : public Quor_Project_Behaviour_FollowActor
{
public:
	static constexpr u32 TYPE = 1022;
	static constexpr f32 kfDriftDistanceSq = 36.0f; // beyond 6 m from the centre a member walks back
	static constexpr f32 kfMaxWalkTime = 3.0f;
	static constexpr f32 kfCentreRange = 0.01f;

	enum MobState : u32
	{
		MOB_UNSET = LAST_FOLLOW_ACTOR_STATE,
		WALKING_TO_MOB_CENTRE = LAST_FOLLOW_ACTOR_STATE + 1
	};

	// Draws the band: the largest distance² 64 to 144, the smallest 4 to 16, the good one 20 to 56.
	explicit Quor_Project_Behaviour_MobFollowActor(Quor_Project_Brain* pxBrain);
	~Quor_Project_Behaviour_MobFollowActor() override;

	void Update(float fTimeslice) override;
	// Any walk to the centre dropped, then the follow's reset.
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "Mob Follow Actor"; }
	const char* GetDebugState() const override;

	// A walker to m_xMobCentreWeAreHeadingTo at a walk, activated, linked last and remembered; false
	// when none was made or it could not start.
	bool WalkToMobCentre();

	u32 m_eMobState = MOB_UNSET;
	f32 m_fIdealDistanceFromMobCentre = 0.0f; // square metres
	f32 m_fWalkingToMobCentreTimer = 0.0f;
	Kelvo_Vector_3 m_xMobCentreWeAreHeadingTo{0.0f, 0.0f, 0.0f};
	Quor_Project_Behaviour_Shared_GetToPosition* m_pxWalkToMobCentreBehaviour = nullptr; // a child

private:
	bool IsWalkingToMobCentre() const { return m_eMobState == WALKING_TO_MOB_CENTRE; }
	// The member's attacker, when its touch holds one that is an active, living actor, made its order;
	// true when the brain took it.
	bool OrderAttackOnStriker();
	void StopWalkingToMobCentre();
};
