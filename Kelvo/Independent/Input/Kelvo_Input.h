#pragma once
// The input system: the registry of up to four controllers (Kelvo_Controller), updated once per
// frame, and the queries everything above it makes, addressing input as a controller index and a key
// number: is a key held, did it just go down, what is its value, and two keys read as one signed
// axis. A missing controller, an index of 4 or more, or a key number at or beyond the controller's
// key count reads as released (false, 0.0), in the previous update as in the current one.
//
// In a frame: Kelvo_Input::Update, then Kelvo_ControlManager::Update (the control maps), then the
// message layer; everything that reads keys or control values comes after and sees the same values.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Controller;

class Kelvo_Input
{
public:
	static constexpr u32 MAX_CONTROLLERS = 4;

	// The platform creates and registers its controllers.
	static void Initialise();
	// Deletes every registered controller; the platform input is no longer initialised.
	static void Shutdown();
	// Once per frame: updates the controllers in slot order, then the platform's frame hook.
	static void Update();

	// Replaces whatever the slot held; an index of 4 or more is ignored.
	static void RegisterController(u32 uIndex, Kelvo_Controller* pxController);
	static void UnregisterController(u32 uIndex);
	static Kelvo_Controller* GetController(u32 uIndex);

	// The key's current value is above 0.
	static bool IsKeyPressed(u32 uController, u32 uKey);
	// Above 0 now and not in the previous update: true in exactly the update in which it went down.
	static bool IsDebouncedKeyPressed(u32 uController, u32 uKey);
	static f32 GetKeyValue(u32 uController, u32 uKey);
	// The positive key's value minus the negative key's.
	static f32 GetAxisValue(u32 uController, u32 uPositiveKey, u32 uNegativeKey);

private:
	static void Platform_Initialise();
	static void Platform_Shutdown();
	static void Platform_Update();

	static f32 GetPreviousKeyValue(u32 uController, u32 uKey);

	static Kelvo_Controller* m_apxControllers[MAX_CONTROLLERS];
};
