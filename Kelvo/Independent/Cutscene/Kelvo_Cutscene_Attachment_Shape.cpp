/*
 * Places a shape instance at the attachment's marker and draws it. RenderShadow does no placing of
 * its own and uses the position already in the instance.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

void Kelvo_Cutscene_Attachment_Shape::Initialise()
{
	// The hash is copied out before the instance is set to 0, or there would be nothing left to
	// look up.
	const u32 uShape = m_xShapeInstance.m_uShapeHashID;
	m_xShapeInstance.SetShape(0);
	m_xShapeInstance.SetShape(uShape);
	Kelvo_Cutscene_Attachment::Initialise();
}

void Kelvo_Cutscene_Attachment_Shape::Render()
{
	if (!m_bActive)
		return;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	if (!PlaceAtMarker(xPosition, xOrientation))
		return;
	// Set or cleared on each draw, so the flag follows the current answer.
	if (IgnoresModuleLinking())
		m_xShapeInstance.m_uFlags |= Kelvo_Shape_Instance::kuFlagSkipModuleTest;
	else
		m_xShapeInstance.m_uFlags &= ~Kelvo_Shape_Instance::kuFlagSkipModuleTest;
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
	m_xShapeInstance.Render(0);
}

void Kelvo_Cutscene_Attachment_Shape::RenderShadow()
{
	if (m_bActive)
		m_xShapeInstance.RenderShadow(0);
}
