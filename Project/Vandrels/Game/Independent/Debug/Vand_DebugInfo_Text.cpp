/*
 * Records texts for the debug overlay and prints them at the screen position of a world point. A
 * text is copied into the entry's own buffer, so the caller's string need not outlive the call.
 * Drawing first projects the point with the camera and skips the print when there is no valid
 * placement.
 */
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Create.h"

namespace
{
// Positions in fractions of the viewport, each line centred on x; no printf expansion, so the text
// is drawn as it stands.
constexpr u32 kuPrintFormat = KELVO_FONT_NORMALISED_COORDS | KELVO_FONT_CENTRE_X;
} // namespace

Vand_DebugInfo_Text::Vand_DebugInfo_Text(const char* szText, const Kelvo_Vector_3& xPosition, const Kelvo_RGBA& xColour,
										 f32 fRenderTime, u32 uID)
	: Vand_DebugInfo(uID, INFO_TYPE_TEXT, fRenderTime, xColour), m_szText{}, m_xPosition(xPosition)
{
	SetText(szText);
}

// Stops at index 254 at the latest, which leaves the last of the 255 bytes for the terminator. A
// null text becomes an empty string.
void Vand_DebugInfo_Text::SetText(const char* szText)
{
	u32 i = 0;
	for (; szText && szText[i] && i < kuTextSize - 1; ++i)
		m_szText[i] = szText[i];
	m_szText[i] = '\0';
}

Vand_DebugInfo_Text* Vand_DebugInfo_Text::Create(const char* szText, const Kelvo_Vector_3& xPosition,
												 const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
{
	return Vand_DebugInfo_CreateOrRefresh<Vand_DebugInfo_Text>(
		Vand_DebugInfo_System::s_bRenderingEnabled || Vand_DebugInfo_System::s_bAIRenderingEnabled, uID, INFO_TYPE_TEXT,
		fRenderTime, xColour,
		[&](Vand_DebugInfo_Text& rxText) {
			rxText.SetText(szText);
			rxText.m_xPosition = xPosition;
		},
		[&] { return new (std::nothrow) Vand_DebugInfo_Text(szText, xPosition, xColour, fRenderTime, uID); });
}

bool Vand_DebugInfo_Text::GetPrintPlacement(f32& rfX, f32& rfY, f32& rfScale) const
{
	Kelvo_Vector_3 xScreen = m_xPosition;
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xScreen, false);
	// Written as a negation so that a depth that is not a number is refused too.
	if (!(xScreen.z > 0.0f))
		return false;
	rfX = xScreen.x;
	rfY = xScreen.y;
	// Inverse to depth: 10 / 5 gives scale 2, 10 / 20 gives 0.5. The test above keeps the divisor
	// positive.
	rfScale = kfScaleAtOneMetre / xScreen.z;
	return true;
}

void Vand_DebugInfo_Text::Render()
{
	f32 fX, fY, fScale;
	if (GetPrintPlacement(fX, fY, fScale))
		Kelvo_Font_System::Print(fX, fY, fScale, GetColourWord(), kuPrintFormat, m_szText);
}
