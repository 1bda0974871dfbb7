/*
 * Runs an overlay entry's life: each Update deletes an expired entry or takes game time off it and
 * fades it. Deletion goes through the destructor, which unregisters the entry from the overlay.
 */
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"

namespace
{
u32 Channel(f32 f)
{
	const f32 fHeld = f > 1.0f ? 1.0f : f > 0.0f ? f : 0.0f; // a NaN reads as 0
	return u32(std::lround(fHeld * 255.0f));
}
} // namespace

Vand_DebugInfo::Vand_DebugInfo(u32 uID, INFO_TYPE eType, f32 fRenderTime, const Kelvo_RGBA& xColour)
	: m_uID(uID), m_eType(eType), m_fRenderTime(fRenderTime), m_xRenderColour(xColour), m_xBaseColour(xColour),
	  m_bSingleFrame(fRenderTime == 0.0f)
{
}

Vand_DebugInfo::~Vand_DebugInfo() { Vand_DebugInfo_System::Remove(this); }

void Vand_DebugInfo::Refresh(f32 fRenderTime, const Kelvo_RGBA& xColour)
{
	m_fRenderTime = fRenderTime;
	m_xBaseColour = xColour;
}

void Vand_DebugInfo::Update()
{
	// Tested first because -1 is also below 0 and would otherwise expire.
	if (m_fRenderTime == kfForever)
		return;
	if (m_fRenderTime < 0.0f)
	{
		// Nothing may touch the entry after this.
		delete this;
		return;
	}
	m_fRenderTime -= Kelvo_Timers::s_fGameTime;
	// Base alpha 0.8 with 0.25 seconds left draws at 0.2.
	if (!m_bSingleFrame)
		m_xRenderColour.m_fA = m_xBaseColour.m_fA * (m_fRenderTime < 1.0f ? m_fRenderTime : 1.0f);
}

u32 Vand_DebugInfo::GetColourWord() const
{
	return Channel(m_xRenderColour.m_fA) << 24 | Channel(m_xRenderColour.m_fR) << 16 | Channel(m_xRenderColour.m_fG) << 8 |
		   Channel(m_xRenderColour.m_fB);
}
