#pragma once
// Texture palettes (TPL files): images with their texel formats and optional colour palettes, all
// offsets from the file's start, big-endian:
//   header (12 bytes): version 0x0020AF30, image count, offset of the descriptor table;
//   descriptor (8 bytes per image): offsets of the image header and of the palette header (0: none);
//   image header (36 bytes): height u16, width u16, format u32, data offset u32, wrap s and t u32,
//     minification and magnification filters u32, LOD bias f32, edge-LOD flag, minimum and maximum
//     LOD and an unpacked flag (u8 each);
//   palette header (12 bytes): entry count u16, unpacked flag u8, padding u8, palette format u32,
//     data offset u32.
// The console binds a file by turning its offsets into pointers in place. Here the file is parsed
// into host structures that point into the caller's bytes, which are never changed; every offset and
// size is checked against the file first, and a file that fails a check is refused whole.
#include "Host/OS/OSTypes.h"

#include "Host/GX/GXEnum.h"

struct GXTexObj;
struct GXTlutObj;

constexpr u32 TPL_VERSION = 0x0020AF30; // 2142000

struct TPLHeader
{
	u16 height;
	u16 width;
	u32 format;
	const u8* data;
	u32 wrapS;
	u32 wrapT;
	u32 minFilter;
	u32 magFilter;
	f32 LODBias;
	u8 edgeLODEnable;
	u8 minLOD;
	u8 maxLOD;
	u8 unpacked;
	// Ours: the base image's size in bytes (inside the file), and the bytes of the file from data on.
	u32 m_uImageSize;
	u32 m_uDataAvailable;
};

struct TPLClutHeader
{
	u16 numEntries;
	u8 unpacked;
	u32 format;
	const u8* data; // numEntries 16-bit entries, inside the file
};

struct TPLDescriptor
{
	TPLHeader* textureHeader;
	TPLClutHeader* CLUTHeader; // null when the image has no palette
};

struct TPLPalette
{
	u32 versionNumber;
	u32 numDescriptors;
	TPLDescriptor* descriptorArray;
	void* m_pHostStorage; // ours: the parsed structures, released by Host_TPLUnbind
};

// Parses the uSize bytes of a TPL file at pFile into pxPalette; the bytes must outlive it. FALSE
// (with a line on the debugger output naming the fault and its offset) for a file that is not a
// whole, valid texture palette; the palette is then empty.
BOOL TPLBind(TPLPalette* pxPalette, const void* pFile, u32 uSize);
// The descriptor of image uID, or null past the last image.
TPLDescriptor* TPLGet(TPLPalette* pxPalette, u32 uID);
// A texture object over image uID of a bound palette, with the wrap modes, filters, level-of-detail
// range and bias its header gives; mip levels when its largest level of detail is above 0. FALSE (with
// a line on the debugger output, the object untouched) when there is no such image, its texels are
// palette indices (such an image needs its palette loaded, which this call does not do), a wrap mode
// or filter is unknown, or the levels it reaches run past the file.
BOOL TPLGetGXTexObjFromPalette(TPLPalette* pxPalette, GXTexObj* pxTexObj, u32 uID);
// The same for an image of palette indices, whose texture object reads the palette slot eTlut, and a
// palette object over the image's palette (loading it into the slot is the caller's). FALSE as above,
// or when the image is not colour-indexed or has no palette.
BOOL TPLGetGXTexObjFromPaletteCI(TPLPalette* pxPalette, GXTexObj* pxTexObj, GXTlutObj* pxTlut, GXTlut eTlut, u32 uID);
