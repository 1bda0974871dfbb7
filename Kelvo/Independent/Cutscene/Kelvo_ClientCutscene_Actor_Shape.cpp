/*
 * Draws an actor's shape through one shape instance that it keeps. Render hands over the current
 * pose before drawing, while RenderShadow sets none, so the shadow uses the pose of the last
 * Render.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

namespace
{
// A masked test arrives here as a plain bool, so the two sets of flags need not share bit values.
void SetFlag(u32& ruFlags, u32 uFlag, bool bOn) { ruFlags = bOn ? ruFlags | uFlag : ruFlags & ~uFlag; }
} // namespace

void Kelvo_ClientCutscene_Actor_Shape::Initialise()
{
	Kelvo_Cutscene_Actor_Shape::Initialise();
	m_xShapeInstance.SetShape(m_uShapeID);
	SetFlag(m_xShapeInstance.m_uFlags, Kelvo_Shape_Instance::kuFlagNoShadow, m_uShapeFlags & KELVO_SHAPE_FLAG_NO_SHADOW);
}

void Kelvo_ClientCutscene_Actor_Shape::Render()
{
	if (m_bAttached)
		return;
	SetFlag(m_xShapeInstance.m_uFlags, Kelvo_Shape_Instance::kuFlagSkipModuleTest,
			Cutscene && (Cutscene->m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING));
	m_xShapeInstance.SetNewPosAndOri(Position, Orientation);
	m_xShapeInstance.Render(0);
}

void Kelvo_ClientCutscene_Actor_Shape::RenderShadow()
{
	if (m_bAttached || (m_uShapeFlags & KELVO_SHAPE_FLAG_NO_SHADOW))
		return;
	m_xShapeInstance.RenderShadow(0);
}
