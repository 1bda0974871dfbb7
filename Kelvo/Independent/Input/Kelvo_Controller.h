#pragma once
// A controller: once per update it turns the state of one input device into a fixed-length array of
// float key values (0.0 released or idle, above 0.0 pressed: 1.0 for a held button, 0.0 to 1.0 for a
// half-axis or a tilt, 1.0 in the one update in which a gesture is recognised). Each platform
// derives its own and fills the keys in Platform_Update; which key number means what is the
// platform's business (on this one, Kelvo_Wii_Controller).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Controller
{
public:
	// Creates both key arrays zeroed and registers the controller at its index with Kelvo_Input.
	Kelvo_Controller(u32 uControllerIndex, u32 uNumKeys);
	// Frees the key arrays and empties the controller's slot in Kelvo_Input.
	virtual ~Kelvo_Controller();
	Kelvo_Controller(const Kelvo_Controller&) = delete;
	Kelvo_Controller& operator=(const Kelvo_Controller&) = delete;

	// Rewrites m_pfCurrentKeys from the device.
	virtual void Platform_Update() {}

	// The current keys become the previous ones, then the device is read: so the previous keys hold
	// exactly what the queries answered during the frame before (the debounced queries rely on it).
	void Update();

	u32 m_uControllerIndex; // the registry slot, 0 to 3 (on this platform the remote's channel)
	u32 m_uNumKeys;
	f32* m_pfCurrentKeys;
	f32* m_pfPreviousKeys;
};
