#pragma once
// System settings, as far as the engine reads them: the progressive-scan setting for the video set-up
// and the console's language for the HOME-button menu.
#include "Host/OS/Host_Types.h"

constexpr u8 SC_PROGRESSIVE_MODE_OFF = 0;
constexpr u8 SC_PROGRESSIVE_MODE_ON = 1;
constexpr s32 SC_STATUS_READY = 0;

// Language codes of the console's language setting.
constexpr u8 SC_LANG_JAPANESE = 0;
constexpr u8 SC_LANG_ENGLISH = 1;
constexpr u8 SC_LANG_GERMAN = 2;
constexpr u8 SC_LANG_FRENCH = 3;
constexpr u8 SC_LANG_SPANISH = 4;
constexpr u8 SC_LANG_ITALIAN = 5;
constexpr u8 SC_LANG_DUTCH = 6;

void SCInit();
s32 SCCheckStatus();
// On by default: host displays are progressive.
u8 SCGetProgressiveMode();
// English by default.
u8 SCGetLanguage();
