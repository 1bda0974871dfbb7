/*
 * Serves picture data to a host computer that asks for it by mail. Successive calls of
 * SCREENSHOTService start host I/O, connect to a device and then answer mail. The callbacks only
 * set flags or note the device; the answering is done from the service call, where Transfer reads
 * each mail word and GrabChunk writes the data and echoes the word. While more chunks are due, the
 * call holds the frame.
 */
#include "Kelvo/Wii/Rendering/Kelvo_Wii_Screenshot.h"

#include "Host/GX/GX.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
int g_hio2Initilized = 0;
// Both flags are changed by callbacks while loops here poll them, so they must be read from memory
// each time.
volatile int g_connected = 0;
volatile int g_mail_waiting = 0;
int g_usb_type = HIO2_DEVICE_INVALID;
int g_usb_handle = HIO2_INVALID_HANDLE_VALUE;

const unsigned short s_ScreenEFBWidth = 640, s_ScreenEFBHeight = 480;
const unsigned int s_ScreenEFBSize = 640 * 480 * 3;
const unsigned short s_ScreenXFBWidth = 640, s_ScreenXFBHeight = 480;
const unsigned int s_ScreenXFBSize = 640 * 480 * 2;

constexpr u32 kuChunkSize = 8192;
// 614400 bytes make exactly 75 chunks, so a display buffer chunk is never short.
constexpr u32 kuLastXFBChunk = (s_ScreenXFBSize + kuChunkSize - 1) / kuChunkSize - 1; // 74
// 921600 bytes make 112 full chunks and a last one of 4096 bytes.
constexpr u32 kuLastEFBChunk = (s_ScreenEFBSize + kuChunkSize - 1) / kuChunkSize - 1; // 112
constexpr u32 kuInfoBlockSize = 32;
// A transfer under way keeps the frame waiting for the host's next mail, up to this long.
constexpr OSTime kiMailTimeoutSeconds = 4;

enum COMMAND : u32
{
	COMMAND_ECHO = 1,
	COMMAND_XFB_CHUNK = 2,
	COMMAND_EFB_CHUNK = 3,
	COMMAND_INFO = 4,
};

// Retried until the interface takes it, unless the host goes away meanwhile.
void WriteToHost(const void* pBuffer, u32 uSize)
{
	while (!HIO2Write(g_usb_handle, 0, pBuffer, static_cast<s32>(uSize)) && g_connected)
	{
	}
}

void EchoMail(u32 uMail)
{
	while (!HIO2WriteMailbox(g_usb_handle, uMail) && g_connected)
	{
	}
}

void Connect()
{
	g_usb_type = HIO2_DEVICE_INVALID;
	if (!HIO2EnumDevices(HostIOEnumCallback) || g_usb_type == HIO2_DEVICE_INVALID)
		return;
	g_usb_handle = HIO2Open(static_cast<HIO2DeviceType>(g_usb_type), ReceiveMailCallback, DisconnectCallback);
	if (g_usb_handle == HIO2_INVALID_HANDLE_VALUE)
		return;
	// A word already in the mailbox when the connection opens is read and discarded.
	u32 uDropped = 0;
	HIO2ReadMailbox(g_usb_handle, &uDropped);
	// Set last, once the handle is valid, because the service uses the handle as soon as this flag
	// is up.
	g_connected = 1;
}

// Answers mail while the host keeps asking for more. Nothing interrupts this thread here, so it
// yields while it waits: the host's mail (and, headless, time) moves on meanwhile.
void Transfer(void* pvDisplayBuffer, void* pvWorkBuffer)
{
	OSTime iLastAnswer = OSGetTime();
	unsigned long uMore = 0;
	do
	{
		u32 uMail = 0;
		if (g_mail_waiting && HIO2ReadMailbox(g_usb_handle, &uMail))
		{
			// Cleared before the answer goes out: the host may send its next mail on seeing the
			// echo, and clearing afterwards would lose that signal.
			g_mail_waiting = 0;
			uMore = GrabChunk(uMail, pvDisplayBuffer, pvWorkBuffer);
			// The timeout restarts with each answer, so it limits the gap between mails, not the
			// whole transfer.
			iLastAnswer = OSGetTime();
		}
		else
			OSYieldThread();
	} while (uMore == 1 && (OSGetTime() - iLastAnswer) / OS_TIMER_CLOCK < kiMailTimeoutSeconds);
}
} // namespace

void SCREENSHOTService(void* pvDisplayBuffer, void* pvWorkBuffer, unsigned long uWorkBufferSize)
{
	// GrabChunk builds a full chunk in the work buffer, so a smaller one would be overrun.
	if (uWorkBufferSize < kuChunkSize)
		OSPanic("Kelvo_Wii_Screenshot", 331,
				"SCREENSHOTService: Argument workingBufferSize must be >= SCRNSHOT_SHARE_MEMORY_SIZE\n");
	if (!g_hio2Initilized)
	{
		if (!HIO2Init())
			return;
		g_hio2Initilized = 1;
	}
	if (!g_connected)
	{
		// A call that connects answers nothing; mail is served from the next call on.
		Connect();
		return;
	}
	if (g_mail_waiting)
		Transfer(pvDisplayBuffer, pvWorkBuffer);
}

BOOL HostIOEnumCallback(HIO2DeviceType eType)
{
	g_usb_type = eType;
	// FALSE ends the enumeration, so the first device found is the one used.
	return FALSE;
}

void ReceiveMailCallback(HIO2Handle) { g_mail_waiting = 1; }
void DisconnectCallback(HIO2Handle) { g_connected = 0; }

// For example, mail 0x00030070 is command 3 with chunk 112: offset 917504, 4096 bytes left to
// send, and a result of 0 because it is the last chunk.
unsigned long GrabChunk(unsigned long uMail, void* pvDisplayBuffer, void* pvWorkBuffer)
{
	const u32 uCommand = (uMail >> 16) & 0xFF;
	const u32 uChunk = uMail & 0xFFFF;
	u8* pucWork = static_cast<u8*>(pvWorkBuffer);
	unsigned long uMore = 0;
	switch (uCommand)
	{
	case COMMAND_ECHO: break;
	case COMMAND_XFB_CHUNK:
		if (uChunk > kuLastXFBChunk)
			return 0;
		WriteToHost(static_cast<const u8*>(pvDisplayBuffer) + uChunk * kuChunkSize, kuChunkSize);
		uMore = uChunk < kuLastXFBChunk;
		break;
	case COMMAND_EFB_CHUNK:
	{
		if (uChunk > kuLastEFBChunk)
			return 0;
		const u32 uOffset = uChunk * kuChunkSize;
		const u32 uCount = s_ScreenEFBSize - uOffset < kuChunkSize ? s_ScreenEFBSize - uOffset : kuChunkSize;
		CopyoutPortionEFB(pucWork, s_ScreenEFBWidth, uOffset, uCount);
		// The CPU wrote these bytes through its cache; they must reach main memory before the host
		// interface is given the buffer.
		DCFlushRange(pucWork, kuChunkSize);
		WriteToHost(pucWork, uCount);
		uMore = uChunk < kuLastEFBChunk;
		break;
	}
	case COMMAND_INFO:
	{
		// Four big-endian 16-bit sizes, the rest of the block zero.
		Kelvo_BE<u16>* pxSizes = reinterpret_cast<Kelvo_BE<u16>*>(pucWork);
		const u16 ausSizes[4] = {s_ScreenEFBWidth, s_ScreenEFBHeight, s_ScreenXFBWidth, s_ScreenXFBHeight};
		for (u32 i = 0; i < kuInfoBlockSize; ++i)
			pucWork[i] = 0;
		for (u32 i = 0; i < 4; ++i)
			pxSizes[i] = ausSizes[i];
		DCFlushRange(pucWork, kuInfoBlockSize);
		WriteToHost(pucWork, kuInfoBlockSize);
		break;
	}
	default: return 0;
	}
	// The echo follows the data, so a host that waits for it finds the answer complete.
	EchoMail(static_cast<u32>(uMail));
	return uMore;
}

// Chunks do not end on pixel boundaries, so the start is split into a pixel and a colour byte
// within it. Offset 8192 is pixel 2730, byte 2: the copy starts with the blue of x 170, y 4. The
// chunk before ended with that pixel's red and green.
void CopyoutPortionEFB(unsigned char* pcDest, unsigned long uWidth, unsigned long uByteOffset, unsigned long uCount)
{
	const unsigned long uPixel = uByteOffset / 3;
	unsigned long x = uPixel % uWidth, y = uPixel / uWidth;
	u32 uPhase = static_cast<u32>(uByteOffset % 3);
	for (unsigned long uWritten = 0; uWritten < uCount;)
	{
		u32 uARGB = 0;
		GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &uARGB);
		const u8 aucRGB[3] = {static_cast<u8>(uARGB >> 16), static_cast<u8>(uARGB >> 8), static_cast<u8>(uARGB)};
		for (; uPhase < 3 && uWritten < uCount; ++uPhase)
			pcDest[uWritten++] = aucRGB[uPhase];
		// Only the first pixel can start part-way; the following ones begin at red.
		uPhase = 0;
		if (++x == uWidth)
		{
			x = 0;
			++y;
		}
	}
}
