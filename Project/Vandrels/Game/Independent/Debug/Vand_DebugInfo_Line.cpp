/*
 * Records lines between two points for the debug overlay and draws them. Creation goes through the
 * shared procedure, which either moves the line already filed under the ID or has a new one built
 * and filed.
 */
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Create.h"

Vand_DebugInfo_Line::Vand_DebugInfo_Line(const Kelvo_Vector_3& xStartPos, const Kelvo_Vector_3& xEndPos,
										 const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
	: Vand_DebugInfo(uID, INFO_TYPE_LINE, fRenderTime, xColour), m_xStartPos(xStartPos), m_xEndPos(xEndPos)
{
}

Vand_DebugInfo_Line* Vand_DebugInfo_Line::Create(const Kelvo_Vector_3& xStartPos, const Kelvo_Vector_3& xEndPos,
												 const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
{
	// The nothrow allocation yields null on failure, which the procedure hands back to the caller
	// instead of filing it.
	return Vand_DebugInfo_CreateOrRefresh<Vand_DebugInfo_Line>(
		Vand_DebugInfo_System::s_bRenderingEnabled, uID, INFO_TYPE_LINE, fRenderTime, xColour,
		[&](Vand_DebugInfo_Line& rxLine) {
			rxLine.m_xStartPos = xStartPos;
			rxLine.m_xEndPos = xEndPos;
		},
		[&] { return new (std::nothrow) Vand_DebugInfo_Line(xStartPos, xEndPos, xColour, fRenderTime, uID); });
}

void Vand_DebugInfo_Line::Render() { Kelvo_Render::RenderLine(m_xStartPos, m_xEndPos, GetColourWord()); }
