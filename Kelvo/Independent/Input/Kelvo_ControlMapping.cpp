#include "Kelvo/Independent/Input/Kelvo_ControlMapping.h"

#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"

Kelvo_ControlMapping::~Kelvo_ControlMapping() { delete m_pxNextMapping; }

u32 Kelvo_ControlMapping::GetControllerIndex() const { return m_pxOwner ? m_pxOwner->m_uControllerIndex : 0; }

// A negative key number is out of every controller's range and reads 0.0.
f32 Kelvo_ControlMapping::GetKeyValue(s32 iKeyID) const
{
	return Kelvo_Input::GetKeyValue(GetControllerIndex(), static_cast<u32>(iKeyID));
}
