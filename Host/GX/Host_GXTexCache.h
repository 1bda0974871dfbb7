#pragma once
// The texture cache (ours): textures decoded once from their tiled big-endian layout into ARGB words,
// and the palette memory that colour-indexed textures read.
//
// A decoded texture is kept under its key: the texels' address, format, size, number of levels and,
// for colour-indexed formats, the contents of the palette it was decoded through. It stands for the
// console's texture memory, which also keeps texels once read: after texture memory is rewritten the
// engine issues GXInvalidateTexAll, and from then on each cached texture is decoded again at its next
// use where a write noted since it was decoded overlaps its bytes (Host_MemoryWrites.h: the data-cache
// flushes by which the processor's writes reach memory, disc and flash reads, display copies). A
// processor write that is never flushed is not seen, as on the console, where it stays in the data
// cache. A copy from the frame buffer into texture memory (part of the frame-buffer copies) either
// writes the texels of the textures over its bytes as it writes them (Host_GXTexCacheBeginCopy) or
// has them decoded again at their next use without the check. Without either, a rewritten texture
// keeps its old texels, as on the console.
//
// Decoded texels live outside the engine's heaps (the host's own allocator). The cache holds at most
// HOST_GX_TEX_CACHE_ENTRIES textures and HOST_GX_TEX_CACHE_TEXELS texels; beyond either it drops the
// textures used longest ago, never one that the draw being prepared uses.
#include "Host/GX/GXStruct.h"
#include "Host/GX/Host_GXTexDecode.h"

constexpr u32 HOST_GX_MAX_TEX_SIZE = 1024;	 // texels a side at most, as on the console
constexpr u32 HOST_GX_MAX_TEX_LEVELS = 11; // 1024 x 1024 down to 1 x 1
constexpr u32 HOST_GX_TEX_CACHE_ENTRIES = 1024;
constexpr u64 HOST_GX_TEX_CACHE_TEXELS = 64ull << 20;

// One decoded level: uStride texels a row (the width rounded up to whole blocks).
struct Host_GXTexLevel
{
	const u32* m_puTexels;
	u32 m_uWidth, m_uHeight, m_uStride;
};

struct Host_GXTexture
{
	// Every texel of every level is m_uUniform (a 1 x 1 texture, a fill): each sample, whatever its
	// coordinate, filter and level, is that value. On the line of level 0, which the spans read: a
	// draw's program is looked up under it.
	bool m_bUniform = false;
	u32 m_uUniform = 0;
	Host_GXTexLevel m_axLevels[HOST_GX_MAX_TEX_LEVELS];
	u32 m_uNumLevels;
	// Moves on whenever the texels may have changed (the texture is new, decoded again or written by a
	// copy), to a value no texture of the cache has had: while a texture keeps its stamp, it keeps its
	// texels.
	u64 m_uStamp = 0;
};

// Levels of a full mip chain of the size, down to 1 x 1.
u32 Host_GXTexChainLevels(u32 uWidth, u32 uHeight);

// Starts preparing a draw: textures looked up from now on stay cached until the next call.
void Host_GXTexCacheBeginUse();
// The decoded texture of a texture object, or null when it has nothing to sample (no image, a size
// of zero or above HOST_GX_MAX_TEX_SIZE, a format that cannot be sampled). Valid until the next
// Host_GXTexCacheBeginUse.
const Host_GXTexture* Host_GXTexCacheGet(const GXTexObj& rxObj);
// Counts the changes to what the cache would find (textures added, dropped or to be checked or
// decoded again, palettes loaded, the cache reset): while it stays the same, a texture object finds
// the texture it found before, with the same texels.
u64 Host_GXTexCacheVersion();
// Every cached texture is checked for writes to its bytes at its next use (GXInvalidateTexAll).
void Host_GXTexCacheInvalidateAll();
// Textures overlapping [p, p + uBytes) are decoded again at their next use.
void Host_GXTexCacheInvalidate(const void* p, u32 uBytes);
// A texture that a copy from the frame buffer writes directly: level 0's texels, and how the copy's
// texel bits decode in the texture's format.
struct Host_GXTexCopyTarget
{
	u32* m_puTexels;
	u32 m_uStride;
	Host_GXTexelsFn m_pfnTexels;
	const u32* m_puPalette;
	u32 m_uPaletteEntries;
	s32 m_iEntry;
};

constexpr u32 HOST_GX_COPY_TARGETS = 4;

// A copy is about to write [p, p + uBytes) in the layout of the texture format uLayout, uWidth
// texels a row, its texels (0, 0) to (uCopyWidth, uCopyHeight). The cached textures over those
// bytes that read them as one level uWidth texels wide in a format of that layout (colour-indexed:
// through the palette they were decoded with), and whose other texels are up to date, become
// targets: the copy writes their texels as it writes the bytes, decoded as the bytes would decode,
// and they need no decoding at their next use. The others are decoded again at their next use.
// Returns the number of targets (at most HOST_GX_COPY_TARGETS).
u32 Host_GXTexCacheBeginCopy(const void* p, u32 uBytes, u32 uLayout, u32 uWidth, u32 uCopyWidth, u32 uCopyHeight,
							 Host_GXTexCopyTarget* pxTargets);
// The copy has written its bytes: the targets are up to date with them.
void Host_GXTexCacheEndCopy(const Host_GXTexCopyTarget* pxTargets, u32 uTargets);
// Empties the cache and clears the palette memory (GXInit).
void Host_GXTexCacheReset();

// Copies a palette into a palette slot (GXLoadTlut).
void Host_GXTlutLoad(const GXTlutObj& rxTlut, u32 uSlot);
// The entries of a palette slot as ARGB, and their count (256, or 1024 for GX_BIGTLUT0-3).
const u32* Host_GXTlutEntries(u32 uSlot, u32* puCount);
