#pragma once
// The engine's glue to the platform's HOME-button menu. It loads the menu's resources from the disc
// into the second memory bank, opens the menu when a HOME press is seen on any of the four remotes,
// feeds the remotes to the menu library while it is open, draws it at the end of each frame and
// carries out the player's choice: back to the game, the system menu or a reset. While the menu is
// active the game keeps running but every controller's keys read 0.0 (Kelvo_Wii_Controller checks
// IsActive), from the frame after the HOME press until the frame after the return.
//
// The graphics layer starts and stops it, polls it last in each frame's begin (after the frame's input
// update) and draws it first in the frame's end. A dormant forbidden mode shows a prohibited icon in
// place of the menu; nothing in the game sets it.
#include "Host/HBM/hbm.h"
#include "Host/OS/OSTypes.h"
#include "Host/TPL/tpl.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_HomeButtonMenu
{
public:
	// m_uState: bits 0 to 14 the menu state, bit 15 the forbidden flag.
	enum STATE : u32
	{
		STATE_CLOSED = 0,
		STATE_OPENING = 1,
		STATE_CLOSING = 2,
		STATE_OPEN = 3,
		STATE_MASK = 0x7FFF,
		STATE_FORBIDDEN = 0x8000,
	};

	// The prohibited icon's phases (m_uBanIconMode).
	enum BAN_ICON_MODE : u32
	{
		BAN_ICON_HIDDEN = 0,
		BAN_ICON_FADING_IN = 1,
		BAN_ICON_SHOWN = 2,
		BAN_ICON_FADING_OUT = 3,
	};

	static constexpr u32 kuSoundHeapSize = 102400;
	static constexpr u32 kuMenuMemorySize = 0x80000;
	// The largest resource file taken: far above anything the menu reads. A larger file on the disc is
	// refused before any memory is taken for it.
	static constexpr u32 kuMaxResourceSize = 8u << 20;

	// Loads the resources, creates the menu and binds the icon; the menu closed.
	static void Initialise();
	// The menu's sounds (the sound system's start-up calls this).
	static void InitialiseSound();
	static void Shutdown();
	// Once a frame, at the end of the graphics layer's frame begin.
	static void ProcessController();
	// Once a frame, at the start of the graphics layer's frame end.
	static void Render();

	// Opening, open or closing.
	static bool IsActive() { return (m_uState & STATE_MASK) != 0; }

	// The steps inside Initialise and Render.
	static void InitHomeButtonInfo(HBMDataInfo* pxHbmInfo);
	static void RenderMenu();
	static void DrawBanIcon(u8 ucAlpha);

	// A whole disc file in a block of the second bank, or null: a file that is missing, empty, larger
	// than kuMaxResourceSize (with a load-log line) or that cannot be opened or read. Through puSize
	// its size when given.
	static void* LoadResourceFile(const char* szName, u32* puSize = nullptr);
	// The hook the menu library calls for its sounds: does nothing.
	static s32 SoundCallback(s32 iEvent, s32 iNum);

	static HBMDataInfo m_xHbmDataInfo;
	static HBMControllerData m_xHbmControllerData;
	static u32 m_uState;
	static void* m_pSoundFile;
	static void* m_pSoundMemory;
	static OSTick m_xBanIconTime; // when the icon's phase began
	static u32 m_uBanIconMode;
	static void* m_xIconTpl; // the icon's texture file, null when it did not load or bind
	static TPLPalette m_xIconPalette; // the icon file as bound

private:
	static void ReadRemotes();
	static void ActOnSelection(HBMSelectBtnNum eSelection);
	static bool IsHomePressed();
	static void RenderBanIcon();
	static void BlankScreen();
	static void SetScreenSpace();
	static void LoadIcon();
};
