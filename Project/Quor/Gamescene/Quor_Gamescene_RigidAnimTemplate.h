#pragma once
// A template whose entries move the actor rigidly: the movement of each entry's animation, taken from
// its movement bone, chained from one entry to the next.
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

class Quor_Gamescene_RigidAnimTemplate : public Quor_Gamescene_AnimTemplate
{
public:
	Quor_Gamescene_RigidAnimTemplate() : Quor_Gamescene_AnimTemplate(TYPE_RIGID) {}

	// Finished entries give their whole movement, the one playing the part played so far (tweens
	// taking their 0.2 s first); each displacement is turned into the frame reached before it. An
	// entry whose animation is not loaded moves nothing and takes no time.
	void GetMovementOffset(f32 fTime, Kelvo_Vector_3& rxPosOffset, Kelvo_Matrix_3x3& rxOriOffset) const override;
};
