#pragma once
// The carousel: a list box drawn as slots around the selection, the selected entry in the second
// slot; a looping carousel wraps around its entries, one that does not never keeps entry 0 selected.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBox.h"

class Kelvo_GUIMenu_Widget_Carousel : public Kelvo_GUIMenu_Widget_ListBox
{
public:
	Kelvo_GUIMenu_Widget_Carousel() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_CAROUSEL; }
	~Kelvo_GUIMenu_Widget_Carousel() override = default;

	void Render(u32 uStateMask) override;
};
