#pragma once
// Host I/O: a mailbox and memory writes between the console and a development host over a USB
// interface. Enumeration reports each device found to a callback; an open device takes a callback
// for mail arriving from the host and one for its disconnection. Mail and writes may be refused
// while the interface is busy (the caller retries).
//
// This program has no such interface: enumeration finds no device, so a service that needs one
// never connects. Tests attach an in-process device (Host/HIO2/Host_HIO2.h).
#include "Host/OS/OSTypes.h"

enum HIO2DeviceType
{
	HIO2_DEVICE_INVALID = -1,
	HIO2_DEVICE_EXI2USB_0 = 0,
	HIO2_DEVICE_EXI2USB_1 = 1,
	HIO2_DEVICE_MrEXI = 2,
};

typedef s32 HIO2Handle;
constexpr HIO2Handle HIO2_INVALID_HANDLE_VALUE = -1;

// Returns TRUE to go on enumerating, FALSE to stop.
typedef BOOL (*HIO2EnumCallback)(HIO2DeviceType eType);
typedef void (*HIO2ReceiveCallback)(HIO2Handle hHandle);
typedef void (*HIO2DisconnectCallback)(HIO2Handle hHandle);

BOOL HIO2Init();
void HIO2Exit();
// FALSE when enumeration fails; otherwise each device found goes to the callback.
BOOL HIO2EnumDevices(HIO2EnumCallback pfnCallback);
HIO2Handle HIO2Open(HIO2DeviceType eType, HIO2ReceiveCallback pfnReceive, HIO2DisconnectCallback pfnDisconnect);
BOOL HIO2Close(HIO2Handle hHandle);
BOOL HIO2ReadMailbox(HIO2Handle hHandle, u32* puMail);
BOOL HIO2WriteMailbox(HIO2Handle hHandle, u32 uMail);
// Writes iSize bytes to the host's memory at uAddress.
BOOL HIO2Write(HIO2Handle hHandle, u32 uAddress, const void* pBuffer, s32 iSize);
