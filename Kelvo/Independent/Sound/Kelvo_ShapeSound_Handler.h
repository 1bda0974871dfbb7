#pragma once
// The shape-sound registry: each shape's hit and destroyed sounds by shape hash (the first record of a
// hash stays), and the destroyed sound played where an object of the shape breaks, at a pitch drawn
// from the shared generator in [0.9, 1.1). The hit sound is kept and not played here.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_ShapeSounds
{
	u32 m_uShapeHash = 0;
	s32 m_iHitSound = 0;	   // 0: none
	s32 m_iDestroyedSound = 0; // 0: none
};

class Kelvo_ShapeSound_Handler
{
public:
	// Nothing while the tree is walked or when the hash holds a record already.
	void AddShapeSounds(const Kelvo_ShapeSounds& rxRecord);
	void PlayDestroyedSound(u32 uShapeHash, const Kelvo_Vector_3& xPosition);
	void Reset() { m_xShapeSoundTree.Reset(); }

	Kelvo_TemplateHashTree<Kelvo_ShapeSounds> m_xShapeSoundTree;
};
