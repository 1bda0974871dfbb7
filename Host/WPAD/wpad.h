#pragma once
// The remote library: the remotes' channels, button bits and device types, the memory the library
// takes and the probe of a channel. Samples are read through the processing library
// (Host/KPAD/kpad.h); on this host the remotes' state comes from the input source (Host_WPAD.h).
#include "Host/OS/OSTypes.h"

constexpr s32 WPAD_MAX_CONTROLLERS = 4;

// Button bits of a sample's hold, trig and release words (the nunchuk's C and Z included).
constexpr u32 WPAD_BUTTON_LEFT = 0x0001;
constexpr u32 WPAD_BUTTON_RIGHT = 0x0002;
constexpr u32 WPAD_BUTTON_DOWN = 0x0004;
constexpr u32 WPAD_BUTTON_UP = 0x0008;
constexpr u32 WPAD_BUTTON_PLUS = 0x0010;
constexpr u32 WPAD_BUTTON_2 = 0x0100;
constexpr u32 WPAD_BUTTON_1 = 0x0200;
constexpr u32 WPAD_BUTTON_B = 0x0400;
constexpr u32 WPAD_BUTTON_A = 0x0800;
constexpr u32 WPAD_BUTTON_MINUS = 0x1000;
constexpr u32 WPAD_BUTTON_Z = 0x2000;
constexpr u32 WPAD_BUTTON_C = 0x4000;
constexpr u32 WPAD_BUTTON_HOME = 0x8000;

// Device types: a remote alone, a remote with a nunchuk, nothing in the channel.
constexpr u32 WPAD_DEV_CORE = 0;
constexpr u32 WPAD_DEV_FREESTYLE = 1;
constexpr u32 WPAD_DEV_NOT_FOUND = 253;

constexpr s32 WPAD_ERR_NONE = 0;
constexpr s32 WPAD_ERR_NO_CONTROLLER = -1;

// Starts the library (KPADInit does): opens the input source, so that a bad input script is
// reported at start-up.
void WPADInit();

// The library's memory: every buffer it needs comes from the registered pair; the free function
// answers non-zero on success.
typedef void* (*WPADAlloc)(u32 uSize);
typedef u8 (*WPADFree)(void* pBlock);
void WPADRegisterAllocator(WPADAlloc pfnAlloc, WPADFree pfnFree);

// Remotes left untouched for this many minutes switch themselves off (0: never). Scripted remotes
// are never switched off: the script alone says when a remote goes.
void WPADSetAutoSleepTime(u8 ucMinutes);

// WPAD_ERR_NONE and the device type in *puType when a remote is in the channel, else
// WPAD_ERR_NO_CONTROLLER (and WPAD_DEV_NOT_FOUND).
s32 WPADProbe(s32 iChan, u32* puType);
