#pragma once
// A course for the climbing moves (+Y down, the floor at y = 0): a climbing wall 3 m high from x -4 to
// 0 and z 4 to 6, with a ladder on its front at x -3, a ledge along its front top from x -2 to 0 and a
// second ledge round the corner along its right side (the two share the corner's node); a second wall
// from x 3 to 6 whose front ledge has a low ceiling over its top, so that no one can climb up there;
// and a free pole at (-7, 4), 5 m high. The attractors face out of their walls; the pole faces -Z.
#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"

class Tool_PhysicsEnvironmentWriter;

class Tool_ClimbingCourse
{
public:
	static constexpr u32 kuLadderType = 0xBDD14422u, kuLedgeType = 0x06215829u, kuPoleType = 0x003497B8u;
	static constexpr u32 kuLadder = 901, kuLedge = 902, kuCornerLedge = 903, kuLowLedge = 904, kuPole = 905;
	static constexpr f32 kfWallTop = -3.0f;	 // both walls' tops
	static constexpr f32 kfWallFront = 4.0f; // both walls' fronts (z), facing -Z
	static constexpr f32 kfLadderX = -3.0f, kfLadderZ = 3.9f;
	static constexpr f32 kfCeiling = -3.5f; // the underside of the low ceiling over the second wall
	static constexpr f32 kfPoleX = -7.0f, kfPoleZ = 4.0f, kfPoleTop = -5.0f;

	// The floor (20 m each way round the origin), the walls and the ceiling into the writer.
	static void AddTo(Tool_PhysicsEnvironmentWriter& rxWorld);
	// The ladder, the three ledges and the pole, enabled.
	static std::vector<Kelvo_Attractor_Compiled> Attractors();
};
