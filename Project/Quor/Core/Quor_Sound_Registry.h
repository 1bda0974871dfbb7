#pragma once
// The AI's register of the noises that non-player characters can hear: who made one, where, how far it
// carries and of which kind. The AI system owns the one registry; game code that makes such noises
// registers them through Quor_System::s_pxSoundRegistry, which stays null (nothing is registered) until
// the AI system makes its registry. This form keeps nothing; the AI system's registry will.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

// The payload of message 0x803C, which the actors forward to the registry.
struct Quor_Msg_Register_Sound
{
	Kelvo_BE<u32> m_uSourceGuid;
	Kelvo_BE<u32> m_uSourceClassification;
	Kelvo_BE_Vector_3 m_xSourcePosition;
	Kelvo_BE<f32> m_fRange;
	Kelvo_BE<u32> m_uSoundType;
};
static_assert(sizeof(Quor_Msg_Register_Sound) == 28);

class Quor_Sound_Registry
{
public:
	virtual ~Quor_Sound_Registry() = default;
	virtual void RegisterSound(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition, f32 fRange,
							   u32 uSoundType)
	{
		(void)uSourceGuid, (void)uClassification, (void)xPosition, (void)fRange, (void)uSoundType;
	}
};
