/*
 * Maps the type code of a menu object to the highest record version accepted for it and to the
 * function that creates it. Both public lookups go through one constant table, so a new kind needs
 * a single row to be creatable and to have its versions checked. Creation only constructs an empty
 * object on the heap and returns it as the root type; nothing here reads its record or keeps the
 * pointer.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

#include <new>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Path.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_StatusText.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Button.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_AnimatingImage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Carousel.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_CheckBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Group.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Numeric.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ProgressBar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Slider.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextListBox.h"

namespace
{
// The largest u32, so the version comparison holds for whatever version a record carries.
constexpr u32 kuAnyVersion = 0xFFFFFFFFu;

// One row per type code. A null m_pfnCreate marks a code whose version can be checked but which
// cannot be created by type.
struct TypeRow
{
	u32 m_uType;
	u32 m_uHighestVersion;
	Kelvo_GUIMenu_Root* (*m_pfnCreate)();
};

// The nothrow form makes a failed allocation come back as null, the same answer as for a type that
// cannot be created.
template <class Kind> Kelvo_GUIMenu_Root* Make() { return new (std::nothrow) Kind(); }

// The kinds with a record. List box entries are made by their list box, never from a layout.
const TypeRow kaxTypes[] = {
	{KELVO_GUIMENU_TYPE_MENU_PAGE, 5, Kelvo_GUIMenu_CreateMenuPage},
	{KELVO_GUIMENU_TYPE_ELEMENT_IMAGE, 0, Make<Kelvo_GUIMenu_Element_Image>},
	{KELVO_GUIMENU_TYPE_ELEMENT_TEXT, 7, Make<Kelvo_GUIMenu_Element_Text>},
	{KELVO_GUIMENU_TYPE_ELEMENT_PATH, 0, Make<Kelvo_GUIMenu_Element_Path>},
	{KELVO_GUIMENU_TYPE_ELEMENT_ANIMATION, 3, Make<Kelvo_GUIMenu_Element_Animation>},
	{KELVO_GUIMENU_TYPE_ELEMENT_STATUSTEXT, 1, Make<Kelvo_GUIMenu_Element_StatusText>},
	{KELVO_GUIMENU_TYPE_WIDGET_BUTTON, 3, Make<Kelvo_GUIMenu_Widget_Button>},
	{KELVO_GUIMENU_TYPE_WIDGET_CHECKBOX, 2, Make<Kelvo_GUIMenu_Widget_CheckBox>},
	{KELVO_GUIMENU_TYPE_WIDGET_SLIDER, 2, Make<Kelvo_GUIMenu_Widget_Slider>},
	{KELVO_GUIMENU_TYPE_WIDGET_TEXTBOX, 4, Make<Kelvo_GUIMenu_Widget_TextBox>},
	{KELVO_GUIMENU_TYPE_WIDGET_TEXTLISTBOX, 6, Make<Kelvo_GUIMenu_Widget_TextListBox>},
	{KELVO_GUIMENU_TYPE_WIDGET_GROUP, 0, Make<Kelvo_GUIMenu_Widget_Group>},
	{KELVO_GUIMENU_TYPE_WIDGET_ANIMIMAGE, 0, Make<Kelvo_GUIMenu_Widget_AnimatingImage>},
	{KELVO_GUIMENU_TYPE_WIDGET_PROGRESSBAR, 0, Make<Kelvo_GUIMenu_Widget_ProgressBar>},
	{KELVO_GUIMENU_TYPE_WIDGET_NUMERIC, 3, Make<Kelvo_GUIMenu_Widget_Numeric>},
	{KELVO_GUIMENU_TYPE_WIDGET_LISTBOX, kuAnyVersion, Make<Kelvo_GUIMenu_Widget_ListBox>},
	{KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY, kuAnyVersion, nullptr},
	{KELVO_GUIMENU_TYPE_WIDGET_CAROUSEL, kuAnyVersion, Make<Kelvo_GUIMenu_Widget_Carousel>},
	{KELVO_GUIMENU_TYPE_BASE, 11, nullptr},
	{KELVO_GUIMENU_TYPE_ELEMENT_BASE, 0, nullptr},
	{KELVO_GUIMENU_TYPE_WIDGET_BASE, 1, nullptr},
};

const TypeRow* FindRow(u32 uType)
{
	// A linear search that stops at the first match, so a second row with the same type code would
	// never be reached.
	for (const TypeRow& rxRow : kaxTypes)
	{
		if (rxRow.m_uType == uType)
			return &rxRow;
	}
	return nullptr;
}
} // namespace

bool Kelvo_GUIMenu_IsVersionAccepted(u32 uVersion, u32 uType)
{
	const TypeRow* pxRow = FindRow(uType);
	// The limit is inclusive: a text element of version 7 passes and version 8 does not. A type
	// without a row is accepted at any version, so a true answer does not mean that the type can
	// be created.
	return !pxRow || uVersion <= pxRow->m_uHighestVersion;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_CreateObject(u32 uType)
{
	const TypeRow* pxRow = FindRow(uType);
	// Null covers an unknown type, a row without a creator and a failed allocation alike; callers
	// cannot tell them apart from the result.
	return pxRow && pxRow->m_pfnCreate ? pxRow->m_pfnCreate() : nullptr;
}

// The table's page row points at this function, so pages made directly and pages made by type code
// are constructed the same way.
Kelvo_GUIMenu_Root* Kelvo_GUIMenu_CreateMenuPage() { return Make<Kelvo_GUIMenu_Menu_Page>(); }
