/*
 * Keeps one menu's state for the whole process and turns the remotes' samples into a choice.
 * HBMCreate stores the record, HBMInit opens the menu, and each HBMCalc reads the remotes in
 * channel order, refreshes pointers and highlight, and closes the menu once a whole press is
 * complete. HBMDraw passes the same state to the drawing code, and both sides take their
 * rectangles from Host_HBMChoiceRect, so the hit test matches the picture.
 */
#include "Host/HBM/hbm.h"

#include "Host/HBM/Host_HBM.h"

namespace
{
constexpr f32 kfHalfWidth = 320.0f, kfHalfHeight = 240.0f;
constexpr f32 kfChoiceHalfWidth = 160.0f, kfChoiceHalfHeight = 28.0f, kfChoiceSpacing = 96.0f;
const char* const kaszLabels[HOST_HBM_NUM_CHOICES] = {"Back to the game", "System menu", "Reset"};

// What a remote has pressed for a choice while the menu is open: HOME, and A on a choice (-1: none).
struct Press
{
	bool m_bHome = false;
	s32 m_iChoice = -1;
};

Host_HBMState s_xState;
Press s_axPresses[WPAD_MAX_CONTROLLERS];
Host_HBMDrawHook s_pfnDrawHook = nullptr;

// Without a recorded press a later release answers nothing, so buttons already down at this point
// cannot make a choice.
void ForgetInput()
{
	for (u32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c)
	{
		s_axPresses[c] = Press();
		s_xState.m_abPointerShown[c] = false;
	}
	s_xState.m_iHighlighted = -1;
}

bool IsUsable(const HBMKPadData& rxSlot) { return rxSlot.kpad && rxSlot.use_devtype != WPAD_DEV_NOT_FOUND; }

bool IsOnScreen(const HBMVec2& rxPos) { return rxPos.x >= -1.0f && rxPos.x <= 1.0f && rxPos.y >= -1.0f && rxPos.y <= 1.0f; }

// The choice a whole press makes: HOME pressed and released, or A pressed and released on one choice.
s32 Answer(Press& rxPress, const KPADStatus& rxSample, s32 iChoice)
{
	if (rxSample.trig & WPAD_BUTTON_HOME)
		rxPress.m_bHome = true;
	if (rxSample.trig & WPAD_BUTTON_A)
		rxPress.m_iChoice = iChoice;
	if ((rxSample.release & WPAD_BUTTON_HOME) && rxPress.m_bHome)
		return HBM_SELECT_HOMEBTN;
	if (!(rxSample.release & WPAD_BUTTON_A))
		return HBM_SELECT_NULL;
	// The press is used up whether or not it matches, so sliding off a choice before letting go
	// cancels it. Choice numbers double as the result: 0 is HBM_SELECT_HOMEBTN, 1 HBM_SELECT_BTN1,
	// 2 HBM_SELECT_BTN2.
	const s32 iPressed = rxPress.m_iChoice;
	rxPress.m_iChoice = -1;
	return iPressed >= 0 && iPressed == iChoice ? iPressed : HBM_SELECT_NULL;
}

// One remote's part of a frame: its pointer, the highlight, and a choice it completes.
s32 ReadRemote(u32 uChan, const HBMKPadData& rxSlot)
{
	if (!IsUsable(rxSlot))
	{
		// A remote that drops out between press and release loses the press and cannot complete it
		// on return.
		s_axPresses[uChan] = Press();
		s_xState.m_abPointerShown[uChan] = false;
		return HBM_SELECT_NULL;
	}
	s_xState.m_abPointerShown[uChan] = IsOnScreen(rxSlot.pos);
	// (0.5, -0.5) becomes (160, 120): y changes sign because the input grows downwards and the
	// drawing space upwards.
	s_xState.m_axPointer[uChan] = HBMVec2{rxSlot.pos.x * kfHalfWidth, -rxSlot.pos.y * kfHalfHeight};
	const s32 iChoice = Host_HBMChoiceAt(rxSlot.pos);
	if (s_xState.m_iHighlighted < 0)
		s_xState.m_iHighlighted = iChoice;
	return Answer(s_axPresses[uChan], *rxSlot.kpad, iChoice);
}
} // namespace

void HBMCreate(const HBMDataInfo* pxInfo)
{
	if (!pxInfo)
		return;
	s_xState.m_xInfo = *pxInfo;
	s_xState.m_bCreated = true;
	s_xState.m_bOpen = false;
	ForgetInput();
}

void HBMCreateMemorySound(void* pSoundData, void* pMemory, u32 uSize)
{
	s_xState.m_pSoundData = pSoundData;
	s_xState.m_pSoundMemory = pMemory;
	s_xState.m_uSoundMemorySize = uSize;
}

void HBMInit()
{
	if (!s_xState.m_bCreated)
		return;
	s_xState.m_bOpen = true;
	ForgetInput();
}

HBMSelectBtnNum HBMCalc(const HBMControllerData* pxData)
{
	if (!s_xState.m_bOpen || !pxData)
		return HBM_SELECT_NULL;
	// Worked out afresh each frame; the lowest channel whose pointer is on a choice sets it.
	s_xState.m_iHighlighted = -1;
	s32 iAnswer = HBM_SELECT_NULL;
	for (u32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c)
	{
		const s32 iRemote = ReadRemote(c, pxData->wiiCon[c]);
		// The lowest channel's answer wins; the others are still read.
		if (iAnswer == HBM_SELECT_NULL)
			iAnswer = iRemote;
	}
	if (iAnswer != HBM_SELECT_NULL)
	{
		s_xState.m_bOpen = false;
		ForgetInput();
	}
	return static_cast<HBMSelectBtnNum>(iAnswer);
}

void HBMUpdateSound() { ++s_xState.m_uNumSoundUpdates; }

void HBMDraw()
{
	if (!s_xState.m_bOpen)
		return;
	if (s_pfnDrawHook)
		s_pfnDrawHook();
	Host_HBMDrawMenu(s_xState);
	++s_xState.m_uNumDraws;
}

void HBMDelete()
{
	s_xState.m_bCreated = false;
	s_xState.m_bOpen = false;
	s_xState.m_pSoundData = nullptr;
	s_xState.m_pSoundMemory = nullptr;
	s_xState.m_uSoundMemorySize = 0;
	ForgetInput();
}

const Host_HBMState& Host_HBMGetState() { return s_xState; }

Host_HBMRect Host_HBMChoiceRect(u32 uChoice)
{
	// Centres fall at 96, 0 and -96, so choice 0 spans y 68 to 124 and 40 pixels separate
	// neighbours.
	const f32 fCentreY = kfChoiceSpacing * (1.0f - static_cast<f32>(uChoice));
	return Host_HBMRect{-kfChoiceHalfWidth, fCentreY - kfChoiceHalfHeight, kfChoiceHalfWidth, fCentreY + kfChoiceHalfHeight};
}

s32 Host_HBMChoiceAt(const HBMVec2& rxPointer)
{
	const f32 x = rxPointer.x * kfHalfWidth, y = -rxPointer.y * kfHalfHeight;
	for (u32 i = 0; i < HOST_HBM_NUM_CHOICES; ++i)
	{
		const Host_HBMRect xRect = Host_HBMChoiceRect(i);
		// Left and bottom edges count as inside, right and top do not.
		if (x >= xRect.m_fLeft && x < xRect.m_fRight && y >= xRect.m_fBottom && y < xRect.m_fTop)
			return static_cast<s32>(i);
	}
	return -1;
}

const char* Host_HBMChoiceLabel(u32 uChoice) { return uChoice < HOST_HBM_NUM_CHOICES ? kaszLabels[uChoice] : ""; }

Host_HBMDrawHook Host_HBMSetDrawHook(Host_HBMDrawHook pfnHook)
{
	const Host_HBMDrawHook pfnPrevious = s_pfnDrawHook;
	s_pfnDrawHook = pfnHook;
	return pfnPrevious;
}
