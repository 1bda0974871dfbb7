#pragma once
// The climbing runs' player: a player of the least class with the playable characters' default move
// graph, made by a test row of the client-creation table from its server half's first update (later
// updates do not move it), with an actor body 0.8 m wide and deep and 1.8 m tall that falls at three
// times the world's gravity, as the player's does. Each frame a script sets its stick and requests,
// its model is placed where it stands (posed at rest unless drawing poses it), its moves run, and the
// body follows them: to the place a move publishes, or, under a velocity move or walking by the stick
// when no move runs (the player's dynamics, in the least form), stepped by physics with gravity and the
// static world, the player standing where the step left it. The timeline keeps the current move's name
// each time it changes ("-" for none), with the frame it started on and the place after every frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_Animation;
class Kelvo_Message;
struct Vand_ClimbingMoveSet;

class Vand_ClimbingTestPlayer : public Vand_ClientEntity_Player
{
public:
	typedef std::function<void(Vand_ClimbingTestPlayer&, int)> Script;
	static constexpr f32 kfWalkSpeed = 2.0f; // m/s at full push, walking without a move

	explicit Vand_ClimbingTestPlayer(u32 uGuid);
	~Vand_ClimbingTestPlayer() override;
	// The creation row's function: the player with its body, its skin and table the blueprint's.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// Puts the player there facing the heading (0 faces +Z), out of any move.
	void Stand(const Kelvo_Vector_3& xAt, f32 fHeading);
	// The stick as the player's input sets it: its direction (y forward) and push, and the world
	// direction it steers along.
	void Stick(f32 x, f32 y, const Kelvo_Vector_3& xWorld = Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	// The frame the move first became current, or -1.
	int StartOf(const std::string& xName) const;
	// Forgets the timeline, places and climb heights, and counts frames from 0 again.
	void ClearRecord();
	void Update() override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	Script m_pfnScript;
	std::vector<std::string> m_axTimeline;
	std::vector<int> m_aiStarts;
	std::vector<Kelvo_Vector_3> m_axPlaces; // after each frame
	std::vector<f32> m_afClimbHeights;		// the ladder climb's reference height, each time it moves
	int m_iFrame = 0;
	// Off where the in-game frame's drawing poses the model.
	bool m_bPoseAtRest = true;
	std::unique_ptr<Vand_ClimbingMoveSet> m_pxSet;
	static inline Vand_ClimbingTestPlayer* s_pxLast = nullptr;

private:
	void Pose(Kelvo_Animation& rxModel) const;
	void Follow();
	bool m_bHadFirstUpdate = false;
	bool m_bBodyMoves = false;
};
