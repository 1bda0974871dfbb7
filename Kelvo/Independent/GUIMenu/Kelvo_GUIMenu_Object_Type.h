#pragma once
// The menu objects' type codes, the highest record version read for each, and the factories that make
// an object of a code while a layout is read. A code without a factory makes nothing; a code without
// a highest version takes any version.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GUIMenu_Root;

enum Kelvo_GUIMenu_Object_Type : u32
{
	KELVO_GUIMENU_TYPE_MENU_PAGE = 1,
	KELVO_GUIMENU_TYPE_ELEMENT_IMAGE = 1001,
	KELVO_GUIMENU_TYPE_ELEMENT_TEXT = 1002,
	KELVO_GUIMENU_TYPE_ELEMENT_PATH = 1003,
	KELVO_GUIMENU_TYPE_ELEMENT_ANIMATION = 1004,
	KELVO_GUIMENU_TYPE_ELEMENT_STATUSTEXT = 1005,
	KELVO_GUIMENU_TYPE_WIDGET_BUTTON = 2001,
	KELVO_GUIMENU_TYPE_WIDGET_CHECKBOX = 2002,
	KELVO_GUIMENU_TYPE_WIDGET_SLIDER = 2003,
	KELVO_GUIMENU_TYPE_WIDGET_TEXTBOX = 2004,
	KELVO_GUIMENU_TYPE_WIDGET_TEXTLISTBOX = 2005,
	KELVO_GUIMENU_TYPE_WIDGET_GROUP = 2006,
	KELVO_GUIMENU_TYPE_WIDGET_ANIMIMAGE = 2007,
	KELVO_GUIMENU_TYPE_WIDGET_PROGRESSBAR = 2008,
	KELVO_GUIMENU_TYPE_WIDGET_NUMERIC = 2009,
	KELVO_GUIMENU_TYPE_WIDGET_LISTBOX = 2010,
	KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY = 2011,
	KELVO_GUIMENU_TYPE_WIDGET_CAROUSEL = 2012,
	KELVO_GUIMENU_TYPE_BASE = 10001,
	KELVO_GUIMENU_TYPE_ELEMENT_BASE = 10002,
	KELVO_GUIMENU_TYPE_WIDGET_BASE = 10003,
};

// True when uVersion is at most the highest version of uType (unsigned; a type without one passes).
bool Kelvo_GUIMenu_IsVersionAccepted(u32 uVersion, u32 uType);
// A new object of the type code, or null for a code without factory (or a failed allocation).
Kelvo_GUIMenu_Root* Kelvo_GUIMenu_CreateObject(u32 uType);

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_CreateMenuPage();
