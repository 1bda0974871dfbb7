// A cutscene's subtitle line: faded in and out over a quarter of a second, centred in the band of
// the lower widescreen bar whether or not the bars are drawn.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

namespace
{
const u32 kuCutsceneTextPage = 0x25C2AF8Au; // the hash of the text page "cutscene"
const float kfSubtitleFadeTime = 0.25f;
// Fractions of the viewport, centred lines wrapped at the width and centred vertically.
const u32 kuSubtitleFormat = 0xC5;
const float kfSubtitleLineSpacing = 0.75f;
const float kfSubtitleScale = 0.9f;
} // namespace

void Kelvo_Cutscene::RenderSubtitles()
{
	if (m_uSubtitleHash == 0 || Timer > m_fSubtitleEndTime)
		return;
	const char16_t* wszText = Kelvo_HashedLocalisedText::GetString(kuCutsceneTextPage, m_uSubtitleHash);
	if (!wszText)
		return;
	const float fAlpha = std::min(1.0f, std::min(Timer - m_fSubtitleStartTime, m_fSubtitleEndTime - Timer) / kfSubtitleFadeTime);
	RenderSubtitle(wszText, fAlpha);
}

// Without the printf flag the line is printed as it stands, so a '%' in the text page prints as itself.
void Kelvo_Cutscene::RenderSubtitle(const char16_t* wszText, float fAlpha)
{
	Kelvo_Bounding_Rectangle xRect;
	xRect.MinX = 0.06f;
	xRect.MaxX = 0.94f;
	xRect.MaxY = 1.0f;
	xRect.MinY = std::min(0.875f, 1.0f - Kelvo_Cutscene_System::GetWidescreenBarHeight());
	Kelvo_Font_System::SetFont(s32(Kelvo_Cutscene_System::s_uSubtitleFontIndex));
	const u32 uAlphaByte = u32(std::lround(255.0f * std::clamp(fAlpha, 0.0f, 1.0f)));
	const u32 uColour = 0x00FFFFFFu | (uAlphaByte << 24);
	Kelvo_Font_System::Print(xRect, 0.0f, 0.0f, kfSubtitleLineSpacing, kfSubtitleScale, uColour, kuSubtitleFormat, wszText);
}
