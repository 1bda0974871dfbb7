#pragma once
// The fatal screen's picture (ours): the message in the host's ROM-font sheet (Host/OS/Host_ROMFontData.h),
// in the foreground colour on the background colour, on the console's 640 x 480 screen. The window
// shows it when the program stops on a fatal screen.
//
// The text starts 32 pixels in from the top left corner, one line of the font's leading at a time. A
// line breaks at '\n' and before a character that would reach past 32 pixels from the right edge; a
// character the font lacks shows as '?', and text below the screen's bottom is not shown.
#include "Host/GX/GXStruct.h"

constexpr u32 HOST_FATAL_SCREEN_WIDTH = 640;
constexpr u32 HOST_FATAL_SCREEN_HEIGHT = 480;

// Draws the screen into pucRGB: HOST_FATAL_SCREEN_WIDTH x HOST_FATAL_SCREEN_HEIGHT packed 8-bit RGB.
void Host_FatalScreenDraw(GXColor xForeground, GXColor xBackground, const char* szMessage, u8* pucRGB);
