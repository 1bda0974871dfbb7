#pragma once
// Our own view of the HOME-button menu library, for tests, and the menu's layout, which the drawing
// and the pointer's hit test share.
#include "Host/HBM/hbm.h"

constexpr u32 HOST_HBM_NUM_CHOICES = 3; // back to the game, the system menu, reset

struct Host_HBMState
{
	bool m_bCreated = false;
	bool m_bOpen = false;
	HBMDataInfo m_xInfo{}; // as HBMCreate took it
	const void* m_pSoundData = nullptr;
	const void* m_pSoundMemory = nullptr;
	u32 m_uSoundMemorySize = 0;
	s32 m_iHighlighted = -1; // the choice under the first pointer on one, or -1
	bool m_abPointerShown[WPAD_MAX_CONTROLLERS] = {};
	HBMVec2 m_axPointer[WPAD_MAX_CONTROLLERS] = {}; // screen space: centred, y up, in pixels
	u32 m_uNumSoundUpdates = 0;
	u32 m_uNumDraws = 0; // HBMDraw calls that drew the menu
};

const Host_HBMState& Host_HBMGetState();

// A choice's rectangle in the drawing space (centred, y up, pixels), and the choice at a remote's
// pointer position (-1 for none).
struct Host_HBMRect
{
	f32 m_fLeft, m_fBottom, m_fRight, m_fTop;
};
Host_HBMRect Host_HBMChoiceRect(u32 uChoice);
s32 Host_HBMChoiceAt(const HBMVec2& rxPointer);
// The label of a choice.
const char* Host_HBMChoiceLabel(u32 uChoice);

// Tests: a hook called as HBMDraw begins drawing the open menu (to look at the graphics state its
// caller set); null removes it. Returns the previous one.
typedef void (*Host_HBMDrawHook)();
Host_HBMDrawHook Host_HBMSetDrawHook(Host_HBMDrawHook pfnHook);

// Draws the menu as the state says (Host_HBMDraw.cpp).
void Host_HBMDrawMenu(const Host_HBMState& rxState);
