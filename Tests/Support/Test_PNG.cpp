/*
 * Decodes an 8-bit RGB PNG into one packed byte array through libpng. Test_ReadPNG owns the file,
 * the libpng structs and the pixels, and lends them to ReadRows. However ReadRows ends, control
 * comes back to the one place that frees them.
 */
#include "Tests/Support/Test_PNG.h"

#include <cstdio>
#include <png.h>

namespace
{
// libpng reports errors by longjmp; nothing here needs destroying across it.
bool ReadRows(png_structp pxPng, png_infop pxInfo, FILE* pxFile, std::vector<u8>& raucRGB, u32& ruWidth,
			  u32& ruHeight)
{
	// Set before the first read: an error in a later libpng call resumes here with a non-zero
	// value.
	if (setjmp(png_jmpbuf(pxPng)))
		return false;
	png_init_io(pxPng, pxFile);
	png_read_info(pxPng, pxInfo);
	ruWidth = png_get_image_width(pxPng, pxInfo);
	ruHeight = png_get_image_height(pxPng, pxInfo);
	if (png_get_color_type(pxPng, pxInfo) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(pxPng, pxInfo) != 8)
		return false;
	raucRGB.resize(static_cast<size_t>(ruWidth) * ruHeight * 3);
	for (u32 y = 0; y < ruHeight; ++y)
		png_read_row(pxPng, &raucRGB[static_cast<size_t>(y) * ruWidth * 3], nullptr);
	return true;
}
} // namespace

std::vector<u8> Test_ReadPNG(const std::string& xPath, u32& ruWidth, u32& ruHeight)
{
	std::vector<u8> aucRGB;
	FILE* pxFile = std::fopen(xPath.c_str(), "rb");
	if (!pxFile)
		return aucRGB;
	png_structp pxPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop pxInfo = pxPng ? png_create_info_struct(pxPng) : nullptr;
	// Rows decoded before an error are dropped, so a truncated file gives an empty result, not
	// half a picture.
	if (!pxInfo || !ReadRows(pxPng, pxInfo, pxFile, aucRGB, ruWidth, ruHeight))
		aucRGB.clear();
	png_destroy_read_struct(&pxPng, pxInfo ? &pxInfo : nullptr, nullptr);
	std::fclose(pxFile);
	return aucRGB;
}
