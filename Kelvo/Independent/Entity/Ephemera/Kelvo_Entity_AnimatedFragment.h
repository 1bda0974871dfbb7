#pragma once
// A piece of a broken object that plays one animation of a model, then fades out over one second of
// game time and removes itself. The fragment system asks the game for one (Project_Create). It has a
// classification of its own (Kelvo_Chunk_Entity::ANIMATED_FRAGMENT_CLASSIFICATION), which no table
// makes, so that the entity system updates and draws it.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Kelvo_Entity_AnimatedFragment : public Kelvo_Entity_Renderable
{
public:
	// The skin playing the animation (loop mode 0) at the place; on the client updateable list.
	Kelvo_Entity_AnimatedFragment(u32 uSkinID, u32 uAnimID, const Kelvo_Vector_3& xPosition,
								  const Kelvo_Matrix_3x3& xOrientation);
	~Kelvo_Entity_AnimatedFragment() override;

	// The game's hook: a new fragment, or none.
	static Kelvo_Entity_AnimatedFragment* Project_Create(u32 uSkinID, u32 uAnimID, const Kelvo_Vector_3& xPosition,
														 const Kelvo_Matrix_3x3& xOrientation);

	// Once the animation's timer reads 1.0 the fade timer runs down by game time and sets the alpha;
	// at 0, or at once without an animation, the fragment is marked destroyed.
	void Update() override;
	void Render() override { m_xShapeInstance.Render(0); }

	Kelvo_Shape_Instance m_xShapeInstance;
	f32 m_fFadeTimer = 1.0f;
};
