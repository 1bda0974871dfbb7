#pragma once
// A text shown at a world position in the debug overlay, smaller with distance. It is recorded while
// the overlay is on, and also while the AI's behaviour-state display is on.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo.h"

class Vand_DebugInfo_Text : public Vand_DebugInfo
{
public:
	static constexpr u32 kuTextSize = 255;
	static constexpr f32 kfScaleAtOneMetre = 10.0f;

	// A new text, or the text of the ID refreshed; null while both displays are off or when the ID is
	// another kind's. The text is copied as it stands (a '%' is shown as itself), cut after 254
	// characters.
	static Vand_DebugInfo_Text* Create(const char* szText, const Kelvo_Vector_3& xPosition, const Kelvo_RGBA& xColour,
									   f32 fRenderTime, u32 uID);

	// Where and how large the text is printed: fractions of the viewport and the scale; false when the
	// position lies behind the current camera.
	bool GetPrintPlacement(f32& rfX, f32& rfY, f32& rfScale) const;
	void Render() override;

	char m_szText[kuTextSize];
	Kelvo_Vector_3 m_xPosition;

private:
	Vand_DebugInfo_Text(const char* szText, const Kelvo_Vector_3& xPosition, const Kelvo_RGBA& xColour, f32 fRenderTime,
						u32 uID);
	void SetText(const char* szText);
};
