#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"

Kelvo_Beam Kelvo_Beam_System::s_axBeams[kuMaxBeams];
u32 Kelvo_Beam_System::s_uNextID = 1;

void Kelvo_Beam_System::HandleMessage(const Kelvo_Message*) {}

Kelvo_Beam* Kelvo_Beam_System::CreateBeam(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo, const Kelvo_Beam_Template& xTemplate)
{
	const Kelvo_Vector_3 xSpan = xTo - xFrom;
	if (xTemplate.iTileHandle == -1 || xSpan * xSpan < 0.000001f)
		return nullptr;
	for (Kelvo_Beam& rxBeam : s_axBeams)
	{
		if (rxBeam.m_bActive)
			continue;
		rxBeam = Kelvo_Beam();
		rxBeam.m_bActive = true;
		rxBeam.m_uID = s_uNextID++;
		if (s_uNextID == 0)
			s_uNextID = 1;
		rxBeam.m_xFrom = xFrom;
		rxBeam.m_xTo = xTo;
		rxBeam.m_xTemplate = xTemplate;
		return &rxBeam;
	}
	return nullptr;
}

Kelvo_Beam* Kelvo_Beam_System::GetBeamByID(u32 uID)
{
	if (uID == 0)
		return nullptr;
	for (Kelvo_Beam& rxBeam : s_axBeams)
		if (rxBeam.m_bActive && rxBeam.m_uID == uID)
			return &rxBeam;
	return nullptr;
}

void Kelvo_Beam_System::SetTimesliceForBeam(u32 uID, f32 fSeconds)
{
	if (Kelvo_Beam* pxBeam = GetBeamByID(uID))
		pxBeam->m_fTimesliceOverride += fSeconds > 0.0f ? fSeconds : 0.0f;
}

void Kelvo_Beam_System::DeallocateBeam(u32 uID)
{
	if (Kelvo_Beam* pxBeam = GetBeamByID(uID))
		*pxBeam = Kelvo_Beam();
}

u32 Kelvo_Beam_System::GetNumberOfActiveBeams()
{
	u32 uCount = 0;
	for (const Kelvo_Beam& rxBeam : s_axBeams)
		uCount += rxBeam.m_bActive ? 1u : 0u;
	return uCount;
}

void Kelvo_Beam_System::Reset()
{
	for (Kelvo_Beam& rxBeam : s_axBeams)
		rxBeam = Kelvo_Beam();
	Project_Reset();
}

void Kelvo_Beam_System::Shutdown()
{
	for (Kelvo_Beam& rxBeam : s_axBeams)
		rxBeam = Kelvo_Beam();
	Project_Shutdown();
}
