#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_OneShotLineSet.h"

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

// A one-shot line is drawn at full strength: its alpha scaled by 1.0 is the alpha it was given.
void Kelvo_DebugLineRender_OneShotLineSet::Render()
{
	for (u32 i = 0; i < m_uNumLines; ++i)
	{
		const Kelvo_DebugLineRender_SingleLine& rxLine = m_pxSingleLines[i];
		Kelvo_Render::RenderLine(rxLine.m_xStart, rxLine.m_xEnd, rxLine.m_uARGB);
	}
	Reset();
}
