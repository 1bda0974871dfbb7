#pragma once
// The group: a selectable container that draws all its children whatever its state.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Widget_Group : public Kelvo_GUIMenu_Widget_Base
{
public:
	Kelvo_GUIMenu_Widget_Group();
	~Kelvo_GUIMenu_Widget_Group() override = default;

	// Every child with the flags received, the display flushed after each; nothing while hidden.
	void Render(u32 uStateMask) override;
	// The widget part, then the children.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify*) override { return 0; }
	void SetupDefaultElements() override {}
};
