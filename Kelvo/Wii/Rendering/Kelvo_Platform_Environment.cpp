// The environment and module systems' platform hooks: the environment geometry's lifecycle and draw.
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

// Passes the environment system's reset, shutdown and update on to Kelvo_GX_Environment, while the
// drawing of that geometry hangs on the module handler's render hook instead; the hooks with empty
// bodies do no work on this platform.
void Kelvo_Environment_System::Platform_Initialise() {}
void Kelvo_Environment_System::Platform_Reset() { Kelvo_GX_Environment::Reset(); }
void Kelvo_Environment_System::Platform_Shutdown() { Kelvo_GX_Environment::Shutdown(); }
void Kelvo_Environment_System::Platform_Update() { Kelvo_GX_Environment::Update(); }

void Kelvo_Module_Handler::Platform_BeginRender() {}
void Kelvo_Module_Handler::Platform_Render() { Kelvo_GX_Environment::Render(); }
void Kelvo_Module_Handler::Platform_EndRender() {}
void Kelvo_Module_Handler::Platform_Initialise() {}
void Kelvo_Module_Handler::Platform_Shutdown() {}
