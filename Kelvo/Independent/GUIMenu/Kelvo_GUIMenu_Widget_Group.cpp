/*
 * Draws a container's children in order, passing the state mask on unchanged and testing neither
 * state nor condition per child. Loading reads the widget part first and goes on to the children
 * only if that succeeded.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Group.h"

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_GUIMenu_Widget_Group::Kelvo_GUIMenu_Widget_Group() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_GROUP; }

void Kelvo_GUIMenu_Widget_Group::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		m_ppxContainerParts[i]->Render(uStateMask);
		Kelvo_Render::Platform_FlushDisplay();
	}
}

bool Kelvo_GUIMenu_Widget_Group::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													  u32 uVersion)
{
	return Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) &&
		   ReadAllChildObjects(rxStream, this);
}
