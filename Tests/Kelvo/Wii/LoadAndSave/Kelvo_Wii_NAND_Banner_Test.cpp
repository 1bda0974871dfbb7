// The save banner: 29,344 bytes in the home directory, with its texts and the first image of the two
// texture palettes on the disc; refused, writing nothing, when an image is missing or too small.
#include <gtest/gtest.h>

#include <filesystem>

#include "Host/NAND/nand.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_NandFolder.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// The fixture gives each test a disc holding both source images and a flash folder to receive the
// banner. Its two images count up from different first bytes, so a test can tell from one byte
// which image landed where in the file. Tests call the fixture's Write for the real banner, or put
// altered bytes in the folder themselves to see what still counts as one.
class Kelvo_Wii_NANDBanner : public ::testing::Test
{
protected:
	void SetUp() override
	{
		WriteImage("graphics/nand_banner.tpl", 192, 64, 0x10);
		WriteImage("graphics/nand_icon.tpl", 48, 48, 0x20);
	}
	// An RGB5A3 image whose texels count up from ucFirst.
	void WriteImage(const std::string& xName, u16 usWidth, u16 usHeight, u8 ucFirst)
	{
		Tool_TPLImage xImage;
		xImage.m_usWidth = usWidth;
		xImage.m_usHeight = usHeight;
		// Two bytes a texel: 192 x 64 gives 24,576 bytes for the banner and 48 x 48 gives 4,608
		// for the icon. The value wraps every 256 bytes.
		for (u32 i = 0; i < u32(usWidth) * usHeight * 2; ++i)
			xImage.m_xTexels.push_back(u8(ucFirst + i));
		m_xDisc.Write(xName, Tool_WriteTPL({xImage}));
	}
	static bool Write(bool bOverwrite)
	{
		return Kelvo_Wii_NAND::WriteBanner(u"Vandrels", u"Two heroes' progress", "/graphics/nand_banner.tpl",
										   "/graphics/nand_icon.tpl", bOverwrite);
	}

	Test_Disc m_xDisc;
	Test_NandFolder m_xNand;
};

TEST_F(Kelvo_Wii_NANDBanner, IsWrittenWithItsTextsAndImages)
{
	EXPECT_FALSE(Kelvo_Wii_NAND::DoesBannerExist());
	ASSERT_TRUE(Write(false));
	EXPECT_TRUE(Kelvo_Wii_NAND::DoesBannerExist());
	const std::vector<u8> xBanner = m_xNand.Read("banner.bin");
	ASSERT_EQ(xBanner.size(), 29344u);
	EXPECT_EQ(Kelvo_Endian::Load<u32>(&xBanner[0]), 0x5749424Eu);
	EXPECT_EQ(Kelvo_Endian::Load<u32>(&xBanner[4]), 16u);
	EXPECT_EQ(Kelvo_Endian::Load<u16>(&xBanner[8]) & 3, 0) << "the first icon's speed bits are cleared";
	EXPECT_EQ(Kelvo_Endian::Load<char16_t>(&xBanner[32]), u'V');
	EXPECT_EQ(Kelvo_Endian::Load<char16_t>(&xBanner[32 + 64]), u'T');
	EXPECT_EQ(xBanner[160], 0x10);
	// The last banner byte: 24,575 is 255 past a multiple of 256, so 0x10 wraps round to 0x0F. The
	// next byte must already be the icon's 0x20, which proves that the images adjoin.
	EXPECT_EQ(xBanner[160 + 24575], u8(0x10 + 24575));
	EXPECT_EQ(xBanner[160 + 24576], 0x20);
	EXPECT_EQ(xBanner[29343], u8(0x20 + 4607));
	EXPECT_FALSE(Write(false)) << "an existing banner is kept unless overwriting";
	EXPECT_TRUE(Write(true));
}

TEST_F(Kelvo_Wii_NANDBanner, AMissingOrTooSmallImageWritesNothing)
{
	std::filesystem::remove(m_xDisc.HostPath("graphics/nand_icon.tpl"));
	EXPECT_FALSE(Write(true));
	// 8 x 8 texels are only 128 bytes of the 4,608 needed.
	WriteImage("graphics/nand_icon.tpl", 8, 8, 0);
	EXPECT_FALSE(Write(true));
	EXPECT_NE(m_xDisc.LoadLog().find("/graphics/nand_icon.tpl: the first image does not hold the banner's 4608 bytes"),
			  std::string::npos)
		<< m_xDisc.LoadLog();
	// The banner image was good both times, so a file here would mean that writing began before
	// the icon was checked.
	EXPECT_FALSE(Kelvo_Wii_NAND::DoesBannerExist());
}

// Only a whole banner counts as one: its signature and the header, the banner image and one to eight
// whole icon images.
TEST_F(Kelvo_Wii_NANDBanner, OnlyAWholeBannerExists)
{
	ASSERT_TRUE(Write(false));
	const std::vector<u8> xWhole = m_xNand.Read("banner.bin");
	std::vector<u8> xEightIcons = xWhole;
	// 160 + 24,576 + 8 x 4,608 = 61,600 bytes, the longest file that is accepted.
	xEightIcons.resize(NAND_BANNER_SIZE(8), 0x55);
	std::vector<u8> xBadSignature = xWhole;
	// One bit changes and the length stays whole, so only the signature can cause the refusal.
	xBadSignature[3] ^= 1;
	const struct
	{
		const char* m_szWhat;
		std::vector<u8> m_xFile;
		bool m_bExists;
	} axCases[] = {
		{"whole", xWhole, true},
		{"eight icons", xEightIcons, true},
		{"empty", {}, false},
		{"one byte short", std::vector<u8>(xWhole.begin(), xWhole.end() - 1), false},
		{"the header alone", std::vector<u8>(xWhole.begin(), xWhole.begin() + 160), false},
		{"a part icon more", std::vector<u8>(xEightIcons.begin(), xEightIcons.begin() + xWhole.size() + 100), false},
		{"nine icons", [&] { std::vector<u8> x = xEightIcons; x.resize(NAND_BANNER_SIZE(9)); return x; }(), false},
		{"another signature", xBadSignature, false},
	};
	for (const auto& rxCase : axCases)
	{
		m_xNand.Write("banner.bin", rxCase.m_xFile);
		EXPECT_EQ(Kelvo_Wii_NAND::DoesBannerExist(), rxCase.m_bExists) << rxCase.m_szWhat;
	}
}
}
