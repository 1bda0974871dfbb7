#pragma once
// The command decoder (ours): the one reader of command bytes, serving display lists and, through the
// immediate-mode buffer that GXBegin opens, direct drawing. It knows draw commands (any primitive,
// any vertex format) and NOP padding; any other command is refused with a log line and ends the run,
// and nothing is read past the bytes given.
#include "Host/OS/Host_Types.h"

constexpr u8 HOST_GX_CMD_NOP = 0x00;
constexpr u8 HOST_GX_CMD_CALL_DL = 0x40;

// Runs the commands of pucData[0, uSize); szSource names the caller in log lines. Returns false when
// a command was refused.
bool Host_GXRunCommands(const u8* pucData, u32 uSize, const char* szSource);
