// The game's hooks of the font system: this game replaces no glyph, spacing or width, and shows '?'
// for a character that no page holds.
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

void Kelvo_Font_System::Project_Initialise() {}

const Kelvo_Font_Glyph* Kelvo_Font_System::Project_GetGlyphData(char16_t, u32, const Kelvo_Font_GlyphPage**)
{
	return nullptr;
}

f32 Kelvo_Font_System::Project_GetCharSpacing(char16_t, char16_t, f32) { return 0.0f; }

f32 Kelvo_Font_System::Project_GetWidthOfChar(char16_t, f32) { return 0.0f; }

char16_t Kelvo_Font_System::Project_GetUnsupportedGlyphReplacementCharacter() { return u'?'; }
