// Host I/O: without a device nothing is found; an attached in-process device is found, opened, and
// carries mail and writes both ways until it disconnects.
#include <gtest/gtest.h>

#include <vector>

#include "Host/HIO2/Host_HIO2.h"
#include "Host/HIO2/hio2.h"

namespace
{
std::vector<HIO2DeviceType> g_aeFound;
int g_iMail = 0, g_iDisconnects = 0;

class Device : public Host_HIO2Device
{
public:
	u32 ReadMailbox() override { return 0x20005; }
	bool WriteMailbox(u32 uMail) override
	{
		m_auMail.push_back(uMail);
		return true;
	}
	bool Write(u32 uAddress, const void*, s32 iSize) override
	{
		// Start plus size goes into one number, so a single entry checks both arguments: address
		// 100 with 4 bytes is recorded as 104.
		m_auWrites.push_back(uAddress + u32(iSize));
		return true;
	}
	std::vector<u32> m_auMail, m_auWrites;
};

BOOL Found(HIO2DeviceType eType)
{
	g_aeFound.push_back(eType);
	return TRUE;
}
} // namespace

TEST(HIO2, OnlyAnAttachedDeviceIsFoundOpenedAndHeard)
{
	// The attached device outlives a single call, so the test detaches first. Enumerating still
	// succeeds then; it just never calls Found.
	Host_HIO2Attach(nullptr);
	g_aeFound.clear();
	EXPECT_TRUE(HIO2Init());
	EXPECT_TRUE(HIO2EnumDevices(Found));
	EXPECT_TRUE(g_aeFound.empty());
	EXPECT_EQ(HIO2Open(HIO2_DEVICE_EXI2USB_0, nullptr, nullptr), HIO2_INVALID_HANDLE_VALUE);

	Device xDevice;
	Host_HIO2Attach(&xDevice);
	EXPECT_TRUE(HIO2EnumDevices(Found));
	ASSERT_EQ(g_aeFound, std::vector<HIO2DeviceType>{HIO2_DEVICE_EXI2USB_0});
	// These lambdas capture nothing, which lets them serve as plain callbacks; their counts
	// therefore live in globals.
	const HIO2Handle h = HIO2Open(g_aeFound[0], [](HIO2Handle) { ++g_iMail; }, [](HIO2Handle) { ++g_iDisconnects; });
	ASSERT_NE(h, HIO2_INVALID_HANDLE_VALUE);
	EXPECT_EQ(HIO2Open(g_aeFound[0], nullptr, nullptr), HIO2_INVALID_HANDLE_VALUE) << "one open at a time";
	// The device itself announces nothing: the host has to signal the mail, and the mail's value
	// is fetched by a separate read.
	Host_HIO2MailArrived();
	EXPECT_EQ(g_iMail, 1);
	u32 uMail = 0;
	EXPECT_TRUE(HIO2ReadMailbox(h, &uMail));
	EXPECT_EQ(uMail, 0x20005u);
	EXPECT_TRUE(HIO2WriteMailbox(h, 7));
	EXPECT_TRUE(HIO2Write(h, 100, &uMail, 4));
	EXPECT_EQ(xDevice.m_auMail, std::vector<u32>{7});
	EXPECT_EQ(xDevice.m_auWrites, std::vector<u32>{104});
	Host_HIO2Disconnect();
	EXPECT_EQ(g_iDisconnects, 1);
	EXPECT_FALSE(HIO2WriteMailbox(h, 8)) << "closed by the disconnection";
	// xDevice is a local, so it must be detached before it goes out of scope.
	Host_HIO2Attach(nullptr);
}
