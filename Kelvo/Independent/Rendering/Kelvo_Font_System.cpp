#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

Kelvo_Font* Kelvo_Font_System::s_apxFontStorage[NUM_FONT_SLOTS] = {};

void Kelvo_Font_System::Initialise() {}
void Kelvo_Font_System::Shutdown() {}

// Loading fonts arrives with the font chunks; until then no slot holds one.
s32 Kelvo_Font_System::GetFontHandle(const char*) { return -1; }
void Kelvo_Font_System::SetFont(s32) {}
f32 Kelvo_Font_System::GetFontHeight() { return 0.0f; }
f32 Kelvo_Font_System::GetWidthOfChar(char16_t, f32) { return 0.0f; }
void Kelvo_Font_System::Print(f32, f32, f32, u32, u32, const char*, ...) {}

const char16_t* Kelvo_Font_System::FindSplitPoint(const char16_t*, f32, f32, f32*, u32*) { return nullptr; }
