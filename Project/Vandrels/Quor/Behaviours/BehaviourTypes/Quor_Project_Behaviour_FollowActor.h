#pragma once
// Keeping a character within a band of distances from one actor: beyond the largest it runs after the
// actor (a walker that follows the actor's GUID), slowing to a walk once inside the good distance
// plus the walking buffer and stopping inside the good distance; nearer than the smallest it walks
// away from the actor, and stops once a little beyond the smallest. After each stop it turns towards
// the actor. In between it stands still. It finishes in error when the actor is gone; its walker
// stays linked until the behaviour is deactivated. The companion follows the player with it, and the
// mob members' follow derives from it.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Vand_ServerEntity_Actor;

class Quor_Project_Behaviour_FollowActor : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1007;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfStopBackingAwayMarginSq = 4.0f; // beyond the smallest distance, square metres
	static constexpr f32 kfTurnRate = 1.0f;
	static constexpr f32 kfCloseInRange = 1.0f;

	enum State : u32
	{
		UNSET = 0,
		MOVING_AWAY = 1,
		MOVING_CLOSER = 2,
		STANDING_STILL = 3,
		LAST_FOLLOW_ACTOR_STATE = 4 // the first state free for a derived class
	};

	explicit Quor_Project_Behaviour_FollowActor(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour_FollowActor(pxBrain, TYPE) {}
	Quor_Project_Behaviour_FollowActor(Quor_Project_Brain* pxBrain, u32 uType) : Quor_Project_Behaviour(uType, pxBrain) {}
	~Quor_Project_Behaviour_FollowActor() override;

	// 32800 names the actor to follow (its GUID field); handled also without a payload.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Succeeds once there is an actor to follow.
	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;
	// Standing still, with the finished and in-error flags cleared.
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "Follow Actor"; }
	const char* GetDebugState() const override;
	// Ends the walker of the state left; standing still stops the character.
	virtual void SwitchToState(u32 uState);

	// A walker of the type (1003 to get to the position running, range 1 m; 1001 to get away from it
	// walking, to the good distance) that follows the actor's GUID, activated and linked last; false
	// when none was made or it could not start.
	bool CreateMovementBehaviour(u32 uType, const Kelvo_Vector_3& xPosition);
	// The character turned towards the actor at one turn a second (the companion faces its player
	// with it while its follow stands still).
	void FaceActor(const Vand_ServerEntity_Actor& rxActor, float fTimeslice) const;

	u32 m_eState = UNSET;
	u32 m_uActorToFollowGuid = kuNoGuid;
	f32 m_fMaxDistanceSq = 144.0f;
	f32 m_fGoodDistanceSq = 36.0f;
	f32 m_fMinDistanceSq = 9.0f;
	f32 m_fWalkingBufferDistanceSq = 25.0f;

private:
	void UpdateMovingCloser(f32 fDistanceSq, const Vand_ServerEntity_Actor& rxActor, float fTimeslice);
};
