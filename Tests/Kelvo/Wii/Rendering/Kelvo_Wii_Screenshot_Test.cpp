// The screenshot service over an in-process host device: connecting, the chunk answers and their
// limits, retries while the interface is busy, and the wait for a host that stops asking.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/HIO2/Host_HIO2.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_Screenshot.h"
#include "Tests/Support/Test_Render.h"

namespace
{
// The host's side: mail to send, one word after each echo; what the console wrote and echoed.
class HostDevice : public Host_HIO2Device
{
public:
	u32 ReadMailbox() override { return m_uMailbox; }
	bool WriteMailbox(u32 uMail) override
	{
		m_auEchoes.push_back(uMail);
		SendNext();
		return true;
	}
	bool Write(u32 uAddress, const void* pBuffer, s32 iSize) override
	{
		if (m_uBusyWrites > 0)
		{
			--m_uBusyWrites;
			return false;
		}
		EXPECT_EQ(uAddress, 0u);
		const u8* puc = static_cast<const u8*>(pBuffer);
		m_axWrites.emplace_back(puc, puc + iSize);
		return true;
	}
	void SendNext()
	{
		if (m_auToSend.empty())
			return;
		m_uMailbox = m_auToSend.front();
		m_auToSend.pop_front();
		Host_HIO2MailArrived();
	}

	u32 m_uMailbox = 0;
	u32 m_uBusyWrites = 0;
	std::deque<u32> m_auToSend;
	std::vector<u32> m_auEchoes;
	std::vector<std::vector<u8>> m_axWrites;
};

u32 Mail(u32 uCommand, u32 uChunk) { return uCommand << 16 | uChunk; }

struct Kelvo_Wii_ScreenshotTest : ::testing::Test
{
	void SetUp() override { Host_HIO2Attach(&m_xDevice); }
	void TearDown() override
	{
		Host_HIO2Disconnect();
		Host_HIO2Attach(nullptr);
	}
	void Service() { SCREENSHOTService(m_aucDisplay.data(), m_aucWork, sizeof(m_aucWork)); }

	Test_Render m_xRender;
	HostDevice m_xDevice;
	std::vector<u8> m_aucDisplay = std::vector<u8>(675840, 0x5A);
	u8 m_aucWork[8192];
};
} // namespace

// Without a device the service never connects and never writes; the running program has none.
TEST(Kelvo_Wii_Screenshot, WithoutADeviceNothingHappens)
{
	Host_HIO2Attach(nullptr);
	u8 aucWork[8192];
	for (int i = 0; i < 3; ++i)
		SCREENSHOTService(nullptr, aucWork, sizeof(aucWork));
	EXPECT_EQ(GrabChunk(Mail(1, 0), nullptr, aucWork), 0u);
}

// Chunks inside the picture are answered and echoed, the last saying no more follow; indices past the
// picture (a read past the display buffer, a negative count) are answered like unknown commands.
TEST_F(Kelvo_Wii_ScreenshotTest, ChunksInsideThePictureAreAnsweredAndOthersIgnored)
{
	Service(); // connects
	struct Case
	{
		u32 m_uMail;
		unsigned long m_uMore;
		size_t m_uWritten; // bytes written; 0: nothing written
		bool m_bEcho;
	};
	const Case axCases[] = {
		{Mail(1, 0), 0, 0, true},	   {Mail(2, 0), 1, 8192, true},	  {Mail(2, 73), 1, 8192, true},
		{Mail(2, 74), 0, 8192, true},  {Mail(2, 75), 0, 0, false},	  {Mail(2, 0xFFFF), 0, 0, false},
		{Mail(3, 0), 1, 8192, true},   {Mail(3, 112), 0, 4096, true}, {Mail(3, 113), 0, 0, false},
		{Mail(4, 0), 0, 32, true},	   {Mail(9, 0), 0, 0, false},
	};
	for (const Case& rxCase : axCases)
	{
		m_xDevice.m_axWrites.clear();
		m_xDevice.m_auEchoes.clear();
		EXPECT_EQ(GrabChunk(rxCase.m_uMail, m_aucDisplay.data(), m_aucWork), rxCase.m_uMore) << std::hex << rxCase.m_uMail;
		EXPECT_EQ(m_xDevice.m_axWrites.size(), rxCase.m_uWritten ? 1u : 0u) << std::hex << rxCase.m_uMail;
		if (rxCase.m_uWritten && !m_xDevice.m_axWrites.empty())
		{
			EXPECT_EQ(m_xDevice.m_axWrites[0].size(), rxCase.m_uWritten) << std::hex << rxCase.m_uMail;
		}
		EXPECT_EQ(m_xDevice.m_auEchoes, rxCase.m_bEcho ? std::vector<u32>{rxCase.m_uMail} : std::vector<u32>{});
	}
	m_xDevice.m_axWrites.clear();
	GrabChunk(Mail(4, 0), m_aucDisplay.data(), m_aucWork);
	const std::vector<u8> aucInfo = {0x02, 0x80, 0x01, 0xE0, 0x02, 0x80, 0x01, 0xE0};
	EXPECT_EQ(std::vector<u8>(m_xDevice.m_axWrites[0].begin(), m_xDevice.m_axWrites[0].begin() + 8), aucInfo);
}

// The frame buffer as RGB bytes from any byte: the phase inside a pixel and the wrap to the next row.
TEST_F(Kelvo_Wii_ScreenshotTest, CopyoutStartsMidPixelAndWrapsRows)
{
	GXSetCopyClear(GXColor{10, 20, 30, 255}, 0xFFFFFF);
	GXCopyDisp(m_aucDisplay.data(), GX_TRUE); // the whole EFB now reads (10, 20, 30)
	u8 aucOut[7] = {};
	CopyoutPortionEFB(aucOut, 640, 639 * 3 + 1, 7); // green and blue of (639, 0), then (0, 1), (1, 1)
	const u8 aucWanted[7] = {20, 30, 10, 20, 30, 10, 20};
	EXPECT_EQ(std::vector<u8>(aucOut, aucOut + 7), std::vector<u8>(aucWanted, aucWanted + 7));
}

// Connected with mail waiting, the frame answers chunk after chunk while the host keeps asking; a
// busy interface is retried.
TEST_F(Kelvo_Wii_ScreenshotTest, ATransferRunsInOneFrameWhileTheHostAsks)
{
	Service();
	EXPECT_TRUE(m_xDevice.m_axWrites.empty()) << "connecting transfers nothing";
	m_xDevice.m_uBusyWrites = 3;
	m_xDevice.m_auToSend = {Mail(2, 72), Mail(2, 73), Mail(2, 74), Mail(2, 0)};
	m_xDevice.SendNext();
	Service();
	EXPECT_EQ(m_xDevice.m_auEchoes, (std::vector<u32>{Mail(2, 72), Mail(2, 73), Mail(2, 74)}));
	ASSERT_EQ(m_xDevice.m_axWrites.size(), 3u);
	EXPECT_EQ(m_xDevice.m_axWrites[2][0], 0x5A);
	Service(); // the last word sent after the final chunk starts the next transfer
	EXPECT_EQ(m_xDevice.m_auEchoes.size(), 4u);
}

// A host that stops asking in the middle ends the frame's wait after four seconds.
TEST_F(Kelvo_Wii_ScreenshotTest, AHostThatStopsAskingIsWaitedForFourSeconds)
{
	Service();
	m_xDevice.m_auToSend = {Mail(3, 0)};
	m_xDevice.SendNext();
	const OSTime iStart = OSGetTime();
	Service();
	const OSTime iWaited = OSGetTime() - iStart;
	EXPECT_GE(iWaited, OSSecondsToTicks(4));
	EXPECT_LT(iWaited, OSSecondsToTicks(4) + 2 * HOST_TICKS_PER_FRAME);
}
