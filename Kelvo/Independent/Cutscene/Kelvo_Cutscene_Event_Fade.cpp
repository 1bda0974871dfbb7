/*
 * Turns the event into one fade request: direction, remaining time and packed colour go to the
 * full-screen effects system, with no per-frame update here.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"

#include <algorithm>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"

namespace
{
// A channel outside 0 to 1 would spill into its neighbours' bytes.
u32 Channel(float f)
{
	const float v = 255.0f * std::clamp(f, 0.0f, 1.0f);
	// The cast truncates, so adding a half rounds: 0.5 gives 127.5, then 128. An input of 0 takes
	// the other branch, and -0.5 truncates to 0.
	return u32(int(v > 0.0f ? v + 0.5f : v - 0.5f));
}
} // namespace

u32 Kelvo_Cutscene_Event_Fade::Colour(float fRed, float fGreen, float fBlue)
{
	return 0xFF000000u | (Channel(fRed) << 16) | (Channel(fGreen) << 8) | Channel(fBlue);
}

void Kelvo_Cutscene_Event_Fade::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	const auto eKind = (m_uFlags & kuFlagToColour) ? Kelvo_FullScreenSFX_System::FADE_TO_COLOUR : Kelvo_FullScreenSFX_System::FADE_FROM_COLOUR;
	float fDuration = m_fDuration;
	// With a trigger time of 10 and a duration of 3, a jump to 12 leaves 1 second, and a jump to
	// 20 leaves 0.
	if (pxCutscene->m_bAdvancingToTime)
		fDuration = std::max(0.0f, m_fDuration - (pxCutscene->Timer - m_fTriggerTime));
	if (pxCutscene->m_bAdvancingToTime && pxCutscene->m_bSkipMessagesAfterLoad && fDuration <= 0.0f)
		return;
	Kelvo_FullScreenSFX_System::CancelFade();
	Kelvo_FullScreenSFX_System::BeginFade(eKind, fDuration, Colour(m_fRed, m_fGreen, m_fBlue));
}

void Kelvo_Cutscene_Event_Fade::Finish()
{
	if (m_uFlags & kuFlagCancelAtFinish)
		Kelvo_FullScreenSFX_System::CancelFade();
}
