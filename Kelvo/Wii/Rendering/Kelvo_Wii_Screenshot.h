#pragma once
// The screenshot service: a development host connected through host I/O pulls the picture out of
// the console in 8 KB chunks, one mail word per chunk, at the end of each frame. The mail word holds
// a command in bits 16-23 and a chunk index in bits 0-15; every answer is written to the host's
// address 0 and the mail word is echoed back. Commands: 1 echo only; 2 a chunk of the display buffer;
// 3 a chunk of the embedded frame buffer as RGB bytes; 4 the two buffers' sizes. A mail word is outside
// input: a chunk index outside the picture is answered like an unknown command (nothing written, no
// echo, nothing more to come).
#include "Host/HIO2/hio2.h"

// Once per frame, with the display buffer being copied to and a work buffer of at least 8192 bytes.
void SCREENSHOTService(void* pvDisplayBuffer, void* pvWorkBuffer, unsigned long uWorkBufferSize);
BOOL HostIOEnumCallback(HIO2DeviceType eType);
void ReceiveMailCallback(HIO2Handle hHandle);
void DisconnectCallback(HIO2Handle hHandle);
// Answers one mail word; 1 when more chunks follow.
unsigned long GrabChunk(unsigned long uMail, void* pvDisplayBuffer, void* pvWorkBuffer);
// uCount bytes of the embedded frame buffer as RGB, from byte uByteOffset of a picture uWidth wide.
void CopyoutPortionEFB(unsigned char* pcDest, unsigned long uWidth, unsigned long uByteOffset, unsigned long uCount);
