#pragma once
// System settings, as far as the video set-up needs them: the progressive-scan setting.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

constexpr u8 SC_PROGRESSIVE_MODE_OFF = 0;
constexpr u8 SC_PROGRESSIVE_MODE_ON = 1;
constexpr s32 SC_STATUS_READY = 0;

void SCInit();
s32 SCCheckStatus();
// On by default: host displays are progressive.
u8 SCGetProgressiveMode();
