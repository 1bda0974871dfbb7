// The game's halves of the engine's platform start-up.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

namespace
{
constexpr u32 kuPersistentResetGroup = 1;
constexpr f32 kfGameHorizontalFieldOfView = 1.3100442f; // about 75.06 degrees
} // namespace

// A 4:3 screen, the whole of it, and the game camera's field of view.
void Kelvo_Core::PlatformProject_EarlyInitialise()
{
	Kelvo_Camera::SetPhysicalScreenAspectRatio(1.3333334f);
	Kelvo_Camera::SetViewingArea(1.0f, 1.0f, 0.0f, 0.0f);
	Kelvo_Camera::SetHorizontalFieldOfView(kfGameHorizontalFieldOfView, 1.0f);
}

// The three font files' textures stay loaded across levels; then the platform's menu text in the
// current language.
void Kelvo_Core::PlatformProject_LateInitialise()
{
	Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/tools_fonts.klvBE", kuPersistentResetGroup);
	Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/vandfont.klvBE", kuPersistentResetGroup);
	Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/DigiFont.klvBE", kuPersistentResetGroup);
	Kelvo_GUIMenu_System::LoadMenuText("Wii", 117719, -1, false);
}
