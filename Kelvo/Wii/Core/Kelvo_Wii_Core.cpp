// The platform core: main-thread identity, the disc and flash start, the reset button and the
// paired-single quantisation registers.
#include "Host/DVD/dvd.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
// Called from the reset button's interrupt path: only records the state. The graphics layer's next
// buffer swap acts on it, so a reset never interrupts a half-drawn frame.
void ResetCallback() { Kelvo_GX::s_bResetHasBeenPressed = OSGetResetButtonState() != 0; }
} // namespace

void Kelvo_Core::PlatformInitialise()
{
	s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
	DVDInit();
	Kelvo_Wii_NAND::Initialise();
	OSSetResetCallback(ResetCallback);
	// Load and store types unsigned 8-bit, unsigned 16-bit, signed 8-bit and signed 16-bit, scale 0:
	// the smooth-skin CPU skinning and the HOME-button menu library rely on them.
	OSSetGQR(2, 0x00040004u);
	OSSetGQR(3, 0x00050005u);
	OSSetGQR(4, 0x00060006u);
	OSSetGQR(5, 0x00070007u);
}

void Kelvo_Core::PlatformShutdown() { Kelvo_Wii_NAND::Shutdown(); }

void Kelvo_Core::PlatformReset() {}
