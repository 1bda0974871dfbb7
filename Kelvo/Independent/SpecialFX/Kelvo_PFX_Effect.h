#pragma once
// A particle effect as the rest of the engine sees it: an id and a state. An effect set to the
// destroyed state is removed by the effect handler. Entity effects are placed in the world and
// started; the effects and their particles themselves come with the special effects, and until then
// an effect only records what it is asked.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

enum KELVO_PFX_EFFECT_STATE
{
	KELVO_PFX_EFFECT_RUNNING = 0,
	KELVO_PFX_EFFECT_STOPPING = 1,
	KELVO_PFX_EFFECT_STANDBY = 2,
	KELVO_PFX_EFFECT_DESTROYED = 3,
};

class Kelvo_PFX_Volume;

class Kelvo_PFX_Effect
{
public:
	virtual ~Kelvo_PFX_Effect() = default;

	u32 m_uID = 0;
	KELVO_PFX_EFFECT_STATE m_eState = KELVO_PFX_EFFECT_RUNNING;
};

class Kelvo_PFX_Entity_Effect : public Kelvo_PFX_Effect
{
public:
	// Makes an effect of the template at the place and answers its id; 0 when the template is unknown
	// or no effect can be made.
	static u32 Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, unsigned int uTemplateHash,
					  const Kelvo_PFX_Volume* pxVolume, unsigned short usFlags);

	// Moves the effect (and its sources) to the place.
	void SetPosition(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bSweep);
	// (Re)starts the effect.
	void Start();

	u32 m_uTemplateHash = 0;
	u16 m_usCreationFlags = 0;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
	f32 m_fSizeScale = 1.0f;
	u32 m_uTimesStarted = 0;
	u32 m_uTimesMoved = 0;
};
