#pragma once
// The game's posable model: its own posing pass from fixed tables instead of the engine's bone array.
// A skeleton of 10 bones or more turns bones 4 and 5 by half the hip orientation each and bone 9 by
// the whole head orientation; a smaller one (a tillow) turns bone 4 by the head orientation and
// ignores the hip. Each turn is about the model's axes seen from the bone, composed through the bones
// that lead to it from the root.
#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"

class Vand_Animation_Posable : public Kelvo_Animation_Posable
{
public:
	struct PosingData
	{
		s32 iBone;
		f32 fWeight; // -1.0 ends a table
	};
	static const PosingData s_axPosingData[];
	static const u8 abVAND_BONES_NEEDTOMULTIPLY[16];
	static const PosingData s_axTillowPosingData[];
	static const u8 abVAND_BONES_TILLOW_NEEDTOMULTIPLY[9];

	using Kelvo_Animation_Posable::Kelvo_Animation_Posable;
	~Vand_Animation_Posable() override = default;

	const s32* GetPosableBoneIndexArray() const override { return nullptr; }

protected:
	void UpdatePosableBones() override;
};
