/*
 * Describes one course in two halves: AddTo gives the solid surfaces, Attractors the lines to
 * climb by, and a full course needs both. Heights and fronts come from shared constants, but the
 * walls' x edges and back are literals repeated in both, to be changed together.
 */
#include "Tools/Lib/Tool_ClimbingCourse.h"

#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

void Tool_ClimbingCourse::AddTo(Tool_PhysicsEnvironmentWriter& rxWorld)
{
	typedef Kelvo_Vector_3 V;
	rxWorld.AddFloor(-20, 20, -20, 20, 0.0f);
	rxWorld.AddStep(-4, 0, kfWallFront, 6, kfWallTop, 0.0f);
	rxWorld.AddStep(3, 6, kfWallFront, 6, kfWallTop, 0.0f);
	// The low ceiling: a slab 0.3 m thick over the second wall's top, its underside facing down.
	rxWorld.AddStep(3, 6, kfWallFront, 6, kfCeiling - 0.3f, kfCeiling);
	// This corner order makes (c1 - c0) x (c2 - c0) equal (0, 6, 0), which points down, towards
	// the 0.5 m gap above the wall.
	rxWorld.AddQuad(V(3, kfCeiling, kfWallFront), V(3, kfCeiling, 6), V(6, kfCeiling, 6), V(6, kfCeiling, kfWallFront), 0, 0,
					Tool_PhysicsEnvironmentWriter::kucAllConvex);
}

std::vector<Kelvo_Attractor_Compiled> Tool_ClimbingCourse::Attractors()
{
	typedef Kelvo_Vector_3 V;
	typedef Tool_AttractorBuilder B;
	const V xOut(0, 0, -1);
	return {B::Make(kuLadder, kuLadderType, V(kfLadderX, 0, kfLadderZ), V(kfLadderX, kfWallTop, kfLadderZ), 0.5f, xOut),
			B::Make(kuLedge, kuLedgeType, V(-2, kfWallTop, kfWallFront), V(0, kfWallTop, kfWallFront), 0.5f, xOut),
			B::Make(kuCornerLedge, kuLedgeType, V(0, kfWallTop, kfWallFront), V(0, kfWallTop, 6), 0.5f, V(1, 0, 0)),
			B::Make(kuLowLedge, kuLedgeType, V(3, kfWallTop, kfWallFront), V(6, kfWallTop, kfWallFront), 0.5f, xOut),
			B::Make(kuPole, kuPoleType, V(kfPoleX, 0, kfPoleZ), V(kfPoleX, kfPoleTop, kfPoleZ), 0.3f, xOut)};
}
