#pragma once
// The HOME-button menu library: a menu over the game's picture from which the player returns to the
// game, goes to the console's system menu or resets it. The game creates it from a set-up record,
// starts an opening with HBMInit when it sees the HOME button, then each frame hands it the remotes
// (HBMCalc) and lets it draw (HBMDraw) until HBMCalc reports a choice; acting on the choice is the
// game's part.
//
// On this host the menu is our own small one: the picture dimmed, three choices stacked in the
// middle ("Back to the game", "System menu", "Reset") with their labels in the ROM font, and a pointer
// for each usable remote. It needs none of the resources the record names (layout, messages,
// configuration, speaker sounds, memory) and takes null for any of them; it plays no sound.
//
// A choice is made with a whole press: A pressed and released with the remote's pointer on the choice,
// or HOME pressed and released while the menu is open (back to the game). Answering on the release
// keeps the button from reaching the game, which reads the remotes again from the next frame; the
// HOME press that opened the menu does not count, as it began before the menu was open.
#include "Host/KPAD/kpad.h"

struct MEMAllocator;

struct HBMVec2
{
	f32 x, y;
};

// The library calls the game's sound hook with an event and a number; the game answers 0.
typedef s32 (*HBMSoundCallback)(s32 iEvent, s32 iNum);

// The set-up record. This menu keeps it whole and reads none of its buffers.
struct HBMDataInfo
{
	void* layoutBuf; // the menu's layout archive, in the console's language
	void* spkSeBuf;	 // the remote speaker's sound effects
	void* msgBuf;	 // the menu's messages
	void* configBuf; // the menu's configuration
	void* mem;		 // the library's work memory, memSize bytes
	HBMSoundCallback sound_callback;
	s32 backFlag;
	s32 region; // the language's region code
	s32 cursor; // the pointer's shape
	u32 memSize;
	f32 frameDelta; // animation step per frame
	HBMVec2 adjust; // horizontal and vertical scale of the layout
	MEMAllocator* pAllocator;
	s32 messageFlag;
	u32 configBufSize;
};

// One remote channel's input for a frame: its newest sample, where it points ((0, 0) the screen's
// centre, the edges at -1 and 1, y growing downwards) and whether it may be used.
struct HBMKPadData
{
	KPADStatus* kpad;
	HBMVec2 pos;
	u32 use_devtype; // 0: a usable remote; WPAD_DEV_NOT_FOUND (253): none
};

struct HBMControllerData
{
	HBMKPadData wiiCon[WPAD_MAX_CONTROLLERS];
};

enum HBMSelectBtnNum
{
	HBM_SELECT_NULL = -1, // nothing chosen yet
	HBM_SELECT_HOMEBTN,	  // back to the game
	HBM_SELECT_BTN1,	  // the system menu
	HBM_SELECT_BTN2,	  // reset
	HBM_SELECT_BTN3,
	HBM_SELECT_BTN4,
};

// Builds the menu from the record (kept by copy); the menu is closed.
void HBMCreate(const HBMDataInfo* pxInfo);
// The menu's sounds from a sound archive in memory, with a heap of uSize bytes for them. Recorded:
// this menu has no sounds, and the archive may be null.
void HBMCreateMemorySound(void* pSoundData, void* pMemory, u32 uSize);
// Opens the menu (after HBMCreate); nothing is chosen and no button is held down for it.
void HBMInit();
// Advances the open menu by one frame with the remotes' input: HBM_SELECT_NULL while nothing is
// chosen, else the choice, which closes the menu. Reads only remotes whose slot has a sample and is not
// marked WPAD_DEV_NOT_FOUND. HBM_SELECT_NULL when the menu is not open.
HBMSelectBtnNum HBMCalc(const HBMControllerData* pxData);
// Plays a frame of the menu's sounds: there are none.
void HBMUpdateSound();
// Draws the open menu (nothing when it is closed) in the space the caller has set: an orthographic
// projection of x from -320 to 320 and y from -240 to 240 (y up) over the 640 x 480 picture, the
// current position matrix, viewport and scissor. It sets its own vertex formats 0 and 4, descriptors,
// channel, texture and TEV stage 0 set-up, and leaves blending off and culling off when it is done.
void HBMDraw();
// Takes the menu down; HBMCreate builds it again.
void HBMDelete();
