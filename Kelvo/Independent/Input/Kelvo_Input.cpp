/*
 * Holds the controller slots and answers key queries from them. The public queries funnel through
 * GetKeyValue and GetPreviousKeyValue, which check the slot and the key number before they touch
 * an array. A controller puts itself into its slot on construction and leaves it on destruction.
 */
#include "Kelvo/Independent/Input/Kelvo_Input.h"

#include "Kelvo/Independent/Input/Kelvo_Controller.h"

Kelvo_Controller* Kelvo_Input::m_apxControllers[MAX_CONTROLLERS] = {};

void Kelvo_Input::Initialise() { Platform_Initialise(); }

// Each controller's destructor empties its own slot.
void Kelvo_Input::Shutdown()
{
	for (u32 i = 0; i < MAX_CONTROLLERS; ++i)
		delete m_apxControllers[i];
	// The platform goes last, after the controllers are gone.
	Platform_Shutdown();
}

void Kelvo_Input::Update()
{
	for (u32 i = 0; i < MAX_CONTROLLERS; ++i)
	{
		if (m_apxControllers[i])
			m_apxControllers[i]->Update();
	}
	Platform_Update();
}

void Kelvo_Input::RegisterController(u32 uIndex, Kelvo_Controller* pxController)
{
	// The former occupant is overwritten, not deleted: UnregisterController depends on this, as it
	// runs inside the controller's own destructor.
	if (uIndex < MAX_CONTROLLERS)
		m_apxControllers[uIndex] = pxController;
}

void Kelvo_Input::UnregisterController(u32 uIndex) { RegisterController(uIndex, nullptr); }

Kelvo_Controller* Kelvo_Input::GetController(u32 uIndex)
{
	return uIndex < MAX_CONTROLLERS ? m_apxControllers[uIndex] : nullptr;
}

bool Kelvo_Input::IsKeyPressed(u32 uController, u32 uKey) { return GetKeyValue(uController, uKey) > 0.0f; }

bool Kelvo_Input::IsDebouncedKeyPressed(u32 uController, u32 uKey)
{
	// A half-axis reading 0.0, 0.3 and 0.9 in three updates answers true only at 0.3.
	return GetKeyValue(uController, uKey) > 0.0f && !(GetPreviousKeyValue(uController, uKey) > 0.0f);
}

f32 Kelvo_Input::GetKeyValue(u32 uController, u32 uKey)
{
	const Kelvo_Controller* pxController = GetController(uController);
	return pxController && uKey < pxController->m_uNumKeys ? pxController->m_pfCurrentKeys[uKey] : 0.0f;
}

f32 Kelvo_Input::GetPreviousKeyValue(u32 uController, u32 uKey)
{
	const Kelvo_Controller* pxController = GetController(uController);
	return pxController && uKey < pxController->m_uNumKeys ? pxController->m_pfPreviousKeys[uKey] : 0.0f;
}

f32 Kelvo_Input::GetAxisValue(u32 uController, u32 uPositiveKey, u32 uNegativeKey)
{
	// Both keys at 1.0 cancel to 0.0.
	return GetKeyValue(uController, uPositiveKey) - GetKeyValue(uController, uNegativeKey);
}
