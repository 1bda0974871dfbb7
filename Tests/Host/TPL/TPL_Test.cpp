// Texture palettes: a hand-checked file parsed (and written the same by the fixture writer), images
// with and without palettes, and files cut short or pointing past their end refused with a line.
#include <gtest/gtest.h>

#include <cstring>

#include "Host/GX/GXStruct.h"
#include "Host/GX/GXEnum.h"
#include "Host/TPL/Host_TPL.h"
#include "Host/TPL/tpl.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// One 4x4 RGB5A3 image: header, descriptor table at 12, image header at 20, texels at 64.
const std::vector<u8> kOneImage = [] {
	// Numbers are big-endian. The image count is at byte 4, the table offset (0x0C) at byte 8, and
	// the image header's offset (0x14) at byte 12, followed by a zero that means no palette. The
	// refusal tests below patch these words by their byte offsets, so a change of layout here must
	// be carried over there.
	std::vector<u8> x = {
		0x00, 0x20, 0xAF, 0x30, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, // header
		0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00,							 // descriptor
		0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x40, // height, width, format, data
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, // wrap s, t, min filter
		0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // mag filter, bias, LODs
	};
	// The headers end at byte 56; eight zero bytes bring the texels to offset 64, the 0x40 named
	// in the image header.
	x.resize(64, 0);
	// Sixteen texels of two bytes each make 32 bytes, all different, so a shifted or reordered
	// copy would show.
	for (u8 i = 0; i < 32; ++i)
		x.push_back(u8(0x80 + i));
	return x;
}();

Tool_TPLImage FourByFour()
{
	// Only the size and the texels are set. The remaining fields keep the defaults of
	// Tool_TPLImage, which have to agree with kOneImage (format 5, both filters 1, no palette) for
	// the byte comparison to hold.
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 4;
	for (u8 i = 0; i < 32; ++i)
		xImage.m_xTexels.push_back(u8(0x80 + i));
	return xImage;
}

TEST(TPL, ParsesTheHandCheckedFileWhichTheWriterWritesTheSame)
{
	EXPECT_EQ(Tool_WriteTPL({FourByFour()}), kOneImage);
	TPLPalette xPalette;
	ASSERT_TRUE(TPLBind(&xPalette, kOneImage.data(), u32(kOneImage.size())));
	EXPECT_EQ(xPalette.versionNumber, TPL_VERSION);
	ASSERT_EQ(xPalette.numDescriptors, 1u);
	const TPLDescriptor* pxDescriptor = TPLGet(&xPalette, 0);
	ASSERT_NE(pxDescriptor, nullptr);
	EXPECT_EQ(TPLGet(&xPalette, 1), nullptr);
	const TPLHeader& rxImage = *pxDescriptor->textureHeader;
	EXPECT_EQ(rxImage.width, 4);
	EXPECT_EQ(rxImage.height, 4);
	EXPECT_EQ(rxImage.format, 5u);
	EXPECT_EQ(rxImage.minFilter, 1u);
	// The texel pointer leads into the file's own bytes, not into a copy, so the file buffer has
	// to outlive the bound palette.
	EXPECT_EQ(rxImage.data, kOneImage.data() + 64);
	EXPECT_EQ(rxImage.m_uImageSize, 32u);
	// The zero palette offset in the descriptor becomes a null pointer rather than a pointer to
	// the start of the file.
	EXPECT_EQ(pxDescriptor->CLUTHeader, nullptr);
	Host_TPLUnbind(&xPalette);
	EXPECT_EQ(xPalette.numDescriptors, 0u);
}

TEST(TPL, ImagesWithPalettesAndTheirFields)
{
	Tool_TPLImage xIndexed;
	xIndexed.m_usWidth = 10; // two 8x4 tiles across, one down: 64 bytes of C8
	xIndexed.m_usHeight = 3;
	xIndexed.m_uFormat = 9;
	xIndexed.m_xTexels.assign(64, 7);
	xIndexed.m_uWrapS = 1;
	xIndexed.m_fLODBias = -0.5f;
	xIndexed.m_ucMaxLOD = 2;
	xIndexed.m_bHasPalette = true;
	xIndexed.m_uPaletteFormat = 2;
	xIndexed.m_ausPalette = {0x1234, 0xABCD, 0x0001};
	// The indexed image goes second, so its descriptor and offsets are checked behind another
	// image's data.
	const std::vector<u8> xFile = Tool_WriteTPL({FourByFour(), xIndexed});
	TPLPalette xPalette;
	ASSERT_TRUE(TPLBind(&xPalette, xFile.data(), u32(xFile.size())));
	const TPLDescriptor* pxDescriptor = TPLGet(&xPalette, 1);
	ASSERT_NE(pxDescriptor->CLUTHeader, nullptr);
	EXPECT_EQ(pxDescriptor->textureHeader->m_uImageSize, 64u);
	EXPECT_EQ(pxDescriptor->textureHeader->wrapS, 1u);
	EXPECT_EQ(pxDescriptor->textureHeader->LODBias, -0.5f);
	EXPECT_EQ(pxDescriptor->textureHeader->maxLOD, 2);
	EXPECT_EQ(pxDescriptor->CLUTHeader->numEntries, 3);
	EXPECT_EQ(pxDescriptor->CLUTHeader->format, 2u);
	// Header fields are converted when the file is bound, but palette entries stay in the file's
	// byte order. Entry 1 is therefore loaded through the endian helper, two bytes in.
	EXPECT_EQ(Kelvo_Endian::Load<u16>(pxDescriptor->CLUTHeader->data + 2), 0xABCD);
	EXPECT_EQ(pxDescriptor->textureHeader->data[63], 7);
	Host_TPLUnbind(&xPalette);
}

TEST(TPL, ImageSizesFollowTheFormatsTiles)
{
	// Sizes round up to whole tiles. Format 0 has 8x8 tiles of 32 bytes, so 9x9 takes 2 x 2 tiles,
	// 128 bytes; format 1 has 8x4 tiles, so 8x5 takes two, 64 bytes. A format 6 tile is 64 bytes.
	// The unknown format 7 and a zero width both give 0.
	const struct
	{
		u32 m_uFormat, m_uWidth, m_uHeight, m_uBytes;
	} axCases[] = {{5, 192, 64, 24576}, {5, 48, 48, 4608}, {0, 9, 9, 128}, {6, 4, 4, 64}, {0xE, 8, 8, 32},
				   {1, 8, 5, 64},		{7, 4, 4, 0},	   {5, 0, 4, 0}};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Host_TPLImageSize(rxCase.m_uFormat, rxCase.m_uWidth, rxCase.m_uHeight), rxCase.m_uBytes)
			<< rxCase.m_uFormat << " " << rxCase.m_uWidth << "x" << rxCase.m_uHeight;
}

// Every offset and size is checked against the file: a bad file is refused whole, with a line.
TEST(TPL, FilesCutShortOrPointingPastTheirEndAreRefused)
{
	Tool_TPLImage xIndexed = FourByFour();
	xIndexed.m_bHasPalette = true;
	xIndexed.m_ausPalette = {1, 2};
	const std::vector<u8> xWithPalette = Tool_WriteTPL({xIndexed});
	// Patch and Cut take the file by value and return the changed copy, so each row starts from an
	// undamaged file.
	auto Patch = [](std::vector<u8> xFile, u32 uOffset, u32 uValue) {
		Kelvo_Endian::Store<u32>(&xFile[uOffset], uValue);
		return xFile;
	};
	auto Cut = [](std::vector<u8> xFile, size_t uSize) {
		xFile.resize(uSize);
		return xFile;
	};
	// Byte 16 is the second word of the first descriptor, the palette header's offset. It is read
	// back from the file because the writer decides where that header goes.
	const u32 uPaletteHeader = Kelvo_Endian::Load<u32>(&xWithPalette[16]);
	// Several values sit at an edge. A cut to 95 bytes is one short of 64 + 32, and a header at 90
	// starts inside the 96-byte file but does not fit. The data offset 0xFFFFFFF0 plus 32 bytes
	// would wrap to 16 in 32-bit arithmetic and look valid, so the bounds check must not rely on
	// such a sum.
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_xFile;
		const char* m_szLine;
	} axCases[] = {
		{"shorter than the header", Cut(kOneImage, 8), "file shorter than its header"},
		{"wrong version", Patch(kOneImage, 0, 0x0020AF31), "wrong version"},
		{"image count past the end", Patch(kOneImage, 4, 0x10000000), "descriptor table past the end"},
		{"table offset past the end", Patch(kOneImage, 8, 4000), "descriptor table past the end"},
		{"image header past the end", Patch(kOneImage, 12, 90), "image header past the end"},
		{"texels cut short", Cut(kOneImage, 95), "image data past the end"},
		{"data offset past the end", Patch(kOneImage, 28, 0xFFFFFFF0), "image data past the end"},
		{"unknown texel format", Patch(kOneImage, 24, 7), "unknown texel format"},
		{"palette header past the end", Patch(xWithPalette, 16, 0x7FFFFFFF), "palette header past the end"},
		{"palette past the end", Patch(xWithPalette, uPaletteHeader, 0xFFFF0000), "palette data past the end"},
	};
	for (const auto& rxCase : axCases)
	{
		TPLPalette xPalette;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(TPLBind(&xPalette, rxCase.m_xFile.data(), u32(rxCase.m_xFile.size()))) << rxCase.m_szCase;
		EXPECT_NE(testing::internal::GetCapturedStderr().find(rxCase.m_szLine), std::string::npos) << rxCase.m_szCase;
		// A refused file leaves an empty palette: lookups give null, and unbinding it is still
		// accepted.
		EXPECT_EQ(xPalette.numDescriptors, 0u);
		EXPECT_EQ(TPLGet(&xPalette, 0), nullptr);
		Host_TPLUnbind(&xPalette);
	}
}

// An 8x8 RGB5A3 image with its three smaller levels after it (128 + 32 + 32 + 32 bytes).
Tool_TPLImage MipMapped()
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 8;
	// The 8x8 level takes four 32-byte tiles, 128 bytes. The 4x4, 2x2 and 1x1 levels take one
	// whole tile each, which makes 224.
	xImage.m_xTexels.assign(224, 0x80);
	xImage.m_uWrapS = GX_REPEAT;
	xImage.m_uWrapT = GX_MIRROR;
	xImage.m_uMinFilter = GX_LIN_MIP_LIN;
	xImage.m_uMagFilter = GX_NEAR;
	xImage.m_fLODBias = -0.5f;
	xImage.m_ucEdgeLOD = 1;
	xImage.m_ucMinLOD = 1;
	xImage.m_ucMaxLOD = 3;
	return xImage;
}

TEST(TPL, ATextureObjectTakesTheImageHeadersSettings)
{
	const std::vector<u8> xFile = Tool_WriteTPL({MipMapped()});
	TPLPalette xPalette;
	ASSERT_TRUE(TPLBind(&xPalette, xFile.data(), u32(xFile.size())));
	GXTexObj xObj{};
	ASSERT_TRUE(TPLGetGXTexObjFromPalette(&xPalette, &xObj, 0));
	EXPECT_EQ(xObj.m_pucImage, TPLGet(&xPalette, 0)->textureHeader->data);
	EXPECT_EQ(xObj.m_usWidth, 8);
	EXPECT_EQ(xObj.m_usHeight, 8);
	EXPECT_EQ(xObj.m_ucFormat, GX_TF_RGB5A3);
	EXPECT_EQ(xObj.m_ucWrapS, GX_REPEAT);
	EXPECT_EQ(xObj.m_ucWrapT, GX_MIRROR);
	EXPECT_EQ(xObj.m_ucMipmap, 1);
	EXPECT_EQ(xObj.m_ucMinFilter, GX_LIN_MIP_LIN);
	EXPECT_EQ(xObj.m_ucMagFilter, GX_NEAR);
	EXPECT_EQ(xObj.m_ucMinLod, 16) << "levels of detail in sixteenths";
	EXPECT_EQ(xObj.m_ucMaxLod, 48);
	// The bias uses the same sixteenths: -0.5 x 16 = -8.
	EXPECT_EQ(xObj.m_sLodBias, -8);
	EXPECT_EQ(xObj.m_ucEdgeLod, 1);

	// One level: no mip levels, whatever the filters say.
	const std::vector<u8> xPlain = Tool_WriteTPL({FourByFour()});
	TPLPalette xPlainPalette;
	ASSERT_TRUE(TPLBind(&xPlainPalette, xPlain.data(), u32(xPlain.size())));
	// Reuses the object filled from the mipmapped image, so the checks below also show that the
	// old mipmap flag and width are overwritten.
	ASSERT_TRUE(TPLGetGXTexObjFromPalette(&xPlainPalette, &xObj, 0));
	EXPECT_EQ(xObj.m_ucMipmap, 0);
	EXPECT_EQ(xObj.m_usWidth, 4);
	Host_TPLUnbind(&xPlainPalette);
	Host_TPLUnbind(&xPalette);
}

// A texture object is refused, with a line, for what it cannot show from the file alone.
TEST(TPL, ImagesATextureObjectCannotShowAreRefused)
{
	// Applies one change to an image that is otherwise accepted, so a row can only be refused for
	// the fault it names.
	auto With = [](auto pfnChange) {
		Tool_TPLImage xImage = MipMapped();
		pfnChange(xImage);
		return xImage;
	};
	// The first row asks a one-image file for image 1, one past the last. The final row keeps 128
	// + 32 bytes, enough for two levels, while a maximum level of 3 needs four.
	const struct
	{
		const char* m_szCase;
		Tool_TPLImage m_xImage;
		u32 m_uID;
		const char* m_szLine;
	} axCases[] = {
		{"no such image", MipMapped(), 1, "no such image"},
		{"colour-indexed", With([](Tool_TPLImage& rx) { rx.m_uFormat = GX_TF_C8, rx.m_bHasPalette = true, rx.m_ausPalette = {1}; }), 0, "colour-indexed"},
		{"wrap mode 3", With([](Tool_TPLImage& rx) { rx.m_uWrapT = 3; }), 0, "unknown wrap mode"},
		{"minification filter 6", With([](Tool_TPLImage& rx) { rx.m_uMinFilter = 6; }), 0, "unknown filter"},
		{"magnification filter 2", With([](Tool_TPLImage& rx) { rx.m_uMagFilter = 2; }), 0, "unknown filter"},
		{"levels past the file", With([](Tool_TPLImage& rx) { rx.m_xTexels.resize(128 + 32); }), 0, "mip levels past the end"},
	};
	for (const auto& rxCase : axCases)
	{
		const std::vector<u8> xFile = Tool_WriteTPL({rxCase.m_xImage});
		TPLPalette xPalette;
		// Binding has to succeed in every row, even with missing mip levels or unknown filters;
		// these are refused only when a texture object is made.
		ASSERT_TRUE(TPLBind(&xPalette, xFile.data(), u32(xFile.size()))) << rxCase.m_szCase;
		GXTexObj xObj{};
		testing::internal::CaptureStderr();
		EXPECT_FALSE(TPLGetGXTexObjFromPalette(&xPalette, &xObj, rxCase.m_uID)) << rxCase.m_szCase;
		EXPECT_NE(testing::internal::GetCapturedStderr().find(rxCase.m_szLine), std::string::npos) << rxCase.m_szCase;
		// The object starts zeroed, and a refusal must leave it without an image.
		EXPECT_EQ(xObj.m_pucImage, nullptr) << rxCase.m_szCase;
		Host_TPLUnbind(&xPalette);
	}
}
}
