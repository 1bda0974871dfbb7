/*
 * Writes packed RGB pixels to a PNG file through libpng. Host_PNGWriteRGB owns the file and the
 * libpng structures and releases them on success and failure alike, while WriteRows does the part
 * that libpng may leave by longjmp.
 */
#include "Host/VI/Host_PNG.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace
{
// libpng reports errors by longjmp; the write below keeps no object that needs destroying across it.
bool WriteRows(png_structp pxPng, png_infop pxInfo, FILE* pxFile, const u8* pucRGB, u32 uWidth, u32 uHeight)
{
	// libpng errors in the calls below land here a second time with a nonzero value.
	if (setjmp(png_jmpbuf(pxPng)))
		return false;
	png_init_io(pxPng, pxFile);
	// Level 1 is zlib's fastest, trading file size for speed.
	png_set_compression_level(pxPng, 1);
	png_set_IHDR(pxPng, pxInfo, uWidth, uHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
				 PNG_FILTER_TYPE_DEFAULT);
	png_write_info(pxPng, pxInfo);
	for (u32 y = 0; y < uHeight; ++y)
		png_write_row(pxPng, const_cast<png_bytep>(pucRGB + static_cast<size_t>(y) * uWidth * 3));
	png_write_end(pxPng, nullptr);
	return true;
}
} // namespace

const char* Host_PNGWriteRGB(const char* szPath, const u8* pucRGB, u32 uWidth, u32 uHeight)
{
	FILE* pxFile = std::fopen(szPath, "wb");
	if (!pxFile)
		return std::strerror(errno);
	png_structp pxPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop pxInfo = pxPng ? png_create_info_struct(pxPng) : nullptr;
	const bool bOk = pxInfo && WriteRows(pxPng, pxInfo, pxFile, pucRGB, uWidth, uHeight);
	png_destroy_write_struct(&pxPng, pxInfo ? &pxInfo : nullptr);
	// Closing flushes buffered bytes, so a full disk may show only here; errno is taken at once
	// before another call changes it.
	const int iCloseError = std::fclose(pxFile) == 0 ? 0 : errno;
	if (!bOk)
		return "the PNG could not be written";
	return iCloseError ? std::strerror(iCloseError) : nullptr;
}
