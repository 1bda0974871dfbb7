#pragma once
// The test player of the level runs: a player of the least class made by a test row of the client-
// creation table from its server half's first update (its server half is an actor: the update is the
// actor's, its skin and table the blueprint's; later updates leave it where its body is), with an actor body of gravity scale 3 in the server half's box that only
// the world stops (its server half's body stands where it starts). Each
// frame its place follows the body, a script sets its stick and requests, its model advances and is
// placed as drawing would, its moves run, and the body's walking velocity becomes the movement
// system's published one (flat), as the player's dynamics will make it.
//
// Its move set: a run standing in for the player's walking (the walk clip, entry 1, along the stick at
// m_fRunSpeed times the push), the take-off, the in-air jump, the landing and both falls, with the
// follow-ups the player's move set builder gives them among these. Tests add other moves. The
// timeline keeps the current move's name each time it changes ("-" for none, "Test_Run" for the run).
#include <functional>
#include <string>
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_Message;
class Vand_Move;
class Vand_Move_StartJump;
class Vand_Move_InAirJump;
class Vand_Move_Land;
class Vand_Move_SmallFall;
class Vand_Move_Falling;

class Vand_LevelTestPlayer : public Vand_ClientEntity_Player
{
public:
	static constexpr f32 kfGravityScale = 3.0f;
	struct Moves
	{
		Vand_Move* m_pxRun;
		Vand_Move_StartJump* m_pxTakeOff;
		Vand_Move_InAirJump* m_pxInAirJump;
		Vand_Move_Land* m_pxLand;
		Vand_Move_SmallFall* m_pxSmallFall;
		Vand_Move_Falling* m_pxFalling;
	};

	explicit Vand_LevelTestPlayer(u32 uGuid);
	// The creation row's function: the player, its body placed where the server half stands.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	void Update() override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	// The stick in world space (x, z), its length the push (0 to 1): the control speed and heading, the
	// wanted air velocity and heading, the world-space direction and the forward push.
	void SetStick(f32 fX, f32 fZ);
	void RequestJump(bool bJump, bool bInAirJump = false);
	// The body's place (its feet).
	Kelvo_Vector_3 BodyPosition() const;

	std::function<void(Vand_LevelTestPlayer&)> m_fnScript;	   // before the moves run
	std::function<void(Vand_LevelTestPlayer&)> m_fnAfterMoves; // after they ran, before the body steps
	std::vector<std::string> m_axTimeline;
	Moves m_xMoves;
	f32 m_fRunSpeed = 2.0f; // m/s at full push
	int m_iFrame = 0;		// frames updated
	static inline Vand_LevelTestPlayer* s_pxLast = nullptr;

private:
	bool m_bHadFirstUpdate = false;
};
