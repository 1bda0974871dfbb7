#include "Host/GX/Host_GXTexCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXState.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/Host_Arena.h"
#include "Host/OS/Host_MemoryWrites.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_BE.h"

namespace
{
constexpr u32 INDEX_SLOTS = 2 * HOST_GX_TEX_CACHE_ENTRIES; // open addressing, a power of two
constexpr u32 TLUT_SMALL = 256, TLUT_BIG = 1024;

struct Key
{
	const u8* m_pucImage;
	u32 m_uFormat, m_uWidth, m_uHeight, m_uLevels;
	u32 m_uTlut;		// colour-indexed formats: the palette slot and the hash of its contents; else 0
	u64 m_uPaletteHash;

	bool operator==(const Key&) const = default;
};

struct Entry
{
	Key m_xKey;
	bool m_bLive;
	bool m_bStale;			 // bytes rewritten by a copy: decode without checking
	u32 m_uCheckedGeneration; // the invalidation generation the texels were last checked against
	u64 m_uWriteClock;		 // Host_MemoryWriteClock when they were: later writes may have changed the bytes
	u64 m_uLastUse;
	u32* m_puTexels; // host allocation
	u64 m_uTexelCount;
	Host_GXTexture m_xTexture;
};

Entry s_axEntries[HOST_GX_TEX_CACHE_ENTRIES];
s32 s_aiIndex[INDEX_SLOTS];
u64 s_uTexelsHeld = 0;
u32 s_uGeneration = 1;
u64 s_uUseClock = 0;
u64 s_uBuildStart = 0; // uses at or after this belong to the draw being prepared
u64 s_uVersion = 1;	   // Host_GXTexCacheVersion
u64 s_uStamps = 0;	   // Host_GXTexture::m_uStamp

// Recent lookups, one a slot by the image they name. While the cache's version stands, nothing it
// would find has changed: an object found before finds the same entry, which that lookup left up to
// date (not stale, checked in this generation), so a lookup of it again only notes the use. Any
// change (an entry made or dropped, texels invalidated, a palette changed) moves the version on.
struct Recent
{
	GXTexObj m_xObj;
	u64 m_uVersion; // 0: none
	Entry* m_pxEntry;
};
constexpr u32 RECENT_SLOTS = 64; // a power of two
Recent s_axRecent[RECENT_SLOTS];

u32 RecentSlot(const GXTexObj& rxObj)
{
	return static_cast<u32>((reinterpret_cast<uintptr_t>(rxObj.m_pucImage) * 0x9E3779B97F4A7C15ull) >> 32) & (RECENT_SLOTS - 1);
}

u32 s_auTlut[16 * TLUT_SMALL + 4 * TLUT_BIG];
// Each slot's last load as it read it: the format, the entries, how many it could read and those
// entries' stored words. A load that reads the same words decodes to the entries the slot holds.
struct TlutLoad
{
	bool m_bValid;
	u32 m_uFormat, m_uCount, m_uReadable;
};
TlutLoad s_axTlutLoad[HOST_GX_NUM_TLUTS];
u16 s_ausTlutStored[16 * TLUT_SMALL + 4 * TLUT_BIG];
u64 s_auTlutHash[HOST_GX_NUM_TLUTS];

// A 64-bit hash of a palette's decoded entries, part of the key of the textures decoded through it
// (never stored): eight 64-bit lanes over 64-byte steps, each adding the product of the two 32-bit
// halves of its word mixed with a key that moves on every step (so that the same bytes elsewhere add
// something else) and the word of its neighbouring lane; folded at the end through full 64-bit
// multiplies.
constexpr u32 HASH_LANES = 8;
constexpr u64 HASH_KEY = 0x9E3779B97F4A7C15ull, HASH_STEP = 0xD6E8FEB86659FD93ull;

u64 HashKey(u32 l) { return HASH_KEY * (2 * l + 1); }

// Lane l of the steps [0, uSteps).
u64 HashLane(const u8* puc, size_t uSteps, u32 l, u64 uStart)
{
	u64 uAcc = uStart, uKey = HashKey(l);
	for (size_t i = 0; i < uSteps; ++i, uKey += HASH_STEP)
	{
		u64 w, n;
		std::memcpy(&w, puc + 64 * i + 8 * l, 8);
		std::memcpy(&n, puc + 64 * i + 8 * (l ^ 1), 8);
		const u64 d = w ^ uKey;
		uAcc += (d & 0xFFFFFFFFull) * (d >> 32) + n;
	}
	return uAcc;
}

u64 HashBytes(const u8* puc, size_t uBytes)
{
	const size_t uSteps = uBytes / (8 * HASH_LANES);
	u64 h = 0;
	for (u32 l = 0; l < HASH_LANES; ++l)
		h = (h ^ HashLane(puc, uSteps, l, HashKey(l) ^ uBytes)) * 0xFF51AFD7ED558CCDull, h ^= h >> 32;
	for (size_t i = uSteps * 8 * HASH_LANES; i < uBytes; ++i)
		h = (h ^ puc[i]) * 0x100000001B3ull;
	return (h ^ (h >> 29)) * HASH_KEY;
}

u32 SlotOffset(u32 uSlot) { return uSlot < 16 ? uSlot * TLUT_SMALL : 16 * TLUT_SMALL + (uSlot - 16) * TLUT_BIG; }
u32 SlotEntries(u32 uSlot) { return uSlot < 16 ? TLUT_SMALL : TLUT_BIG; }

u32 KeySlot(const Key& rxKey)
{
	const u64 u = reinterpret_cast<uintptr_t>(rxKey.m_pucImage) ^ (u64(rxKey.m_uFormat) << 48) ^ (u64(rxKey.m_uWidth) << 32) ^
				  (u64(rxKey.m_uHeight) << 16) ^ rxKey.m_uLevels ^ (u64(rxKey.m_uTlut) << 8) ^ rxKey.m_uPaletteHash;
	return static_cast<u32>((u * 0x9E3779B97F4A7C15ull) >> 40) & (INDEX_SLOTS - 1);
}

s32 Find(const Key& rxKey)
{
	for (u32 s = KeySlot(rxKey);; s = (s + 1) & (INDEX_SLOTS - 1))
	{
		const s32 i = s_aiIndex[s];
		if (i < 0 || s_axEntries[i].m_xKey == rxKey)
			return i;
	}
}

void AddToIndex(s32 iEntry)
{
	u32 s = KeySlot(s_axEntries[iEntry].m_xKey);
	while (s_aiIndex[s] >= 0)
		s = (s + 1) & (INDEX_SLOTS - 1);
	s_aiIndex[s] = iEntry;
}

void RebuildIndex()
{
	for (s32& ri : s_aiIndex)
		ri = -1;
	for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
		if (s_axEntries[i].m_bLive)
			AddToIndex(static_cast<s32>(i));
}

void Release(Entry& rxEntry)
{
	++s_uVersion;
	std::free(rxEntry.m_puTexels);
	s_uTexelsHeld -= rxEntry.m_uTexelCount;
	rxEntry = Entry{};
}

// Drops the textures used longest ago, none used by the draw being prepared, until uTexels more fit.
void MakeRoom(u64 uTexels)
{
	bool bDropped = false;
	for (;;)
	{
		u32 uLive = 0;
		s32 iOldest = -1;
		for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
		{
			const Entry& rxEntry = s_axEntries[i];
			uLive += rxEntry.m_bLive;
			if (rxEntry.m_bLive && rxEntry.m_uLastUse < s_uBuildStart &&
				(iOldest < 0 || rxEntry.m_uLastUse < s_axEntries[iOldest].m_uLastUse))
				iOldest = static_cast<s32>(i);
		}
		const bool bFull = uLive >= HOST_GX_TEX_CACHE_ENTRIES || s_uTexelsHeld + uTexels > HOST_GX_TEX_CACHE_TEXELS;
		if (!bFull || iOldest < 0)
			break;
		Release(s_axEntries[iOldest]);
		bDropped = true;
	}
	if (bDropped)
		RebuildIndex();
}

s32 FreeEntry()
{
	for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
		if (!s_axEntries[i].m_bLive)
			return static_cast<s32>(i);
	return -1;
}

u32 Ceil(u32 uSize, u32 uBlock) { return (uSize + uBlock - 1) / uBlock * uBlock; }

// Lays out the decoded levels of a key; returns the texels they take.
u64 LayOut(const Key& rxKey, const Host_GXTexLayout& rxLayout, Host_GXTexture& rxTexture)
{
	u64 uTexels = 0;
	rxTexture.m_uNumLevels = rxKey.m_uLevels;
	for (u32 l = 0; l < rxKey.m_uLevels; ++l)
	{
		Host_GXTexLevel& rxLevel = rxTexture.m_axLevels[l];
		rxLevel.m_uWidth = rxKey.m_uWidth >> l ? rxKey.m_uWidth >> l : 1;
		rxLevel.m_uHeight = rxKey.m_uHeight >> l ? rxKey.m_uHeight >> l : 1;
		rxLevel.m_uStride = Ceil(rxLevel.m_uWidth, rxLayout.m_uBlockWidth);
		rxLevel.m_puTexels = reinterpret_cast<const u32*>(uTexels); // offset until the allocation exists
		uTexels += u64(rxLevel.m_uStride) * Ceil(rxLevel.m_uHeight, rxLayout.m_uBlockHeight);
	}
	return uTexels;
}

u32 SourceBytes(const Key& rxKey)
{
	u32 uBytes = 0;
	for (u32 l = 0; l < rxKey.m_uLevels; ++l)
		uBytes += Host_GXTexLevelBytes(rxKey.m_uFormat, rxKey.m_uWidth >> l ? rxKey.m_uWidth >> l : 1,
									   rxKey.m_uHeight >> l ? rxKey.m_uHeight >> l : 1);
	return uBytes;
}

// The bytes a texture is decoded from. Texels reaching past the end of the memory bank that holds
// them read as zero (a bad size from a file never reads outside the mapped memory); the first
// decode says so.
const u8* BoundedSource(const Key& rxKey, u32 uBytes, bool bReport, u8** ppucCopy)
{
	*ppucCopy = nullptr;
	const u8* pucEnd = nullptr;
	if (!Host_MemoryBankEnd(rxKey.m_pucImage, &pucEnd) || uBytes <= static_cast<size_t>(pucEnd - rxKey.m_pucImage))
		return rxKey.m_pucImage;
	if (bReport)
		OSReport("GX: texture at %p (%u bytes) reaches past its memory bank; the rest reads as zero\n",
				 static_cast<const void*>(rxKey.m_pucImage), uBytes);
	*ppucCopy = static_cast<u8*>(std::calloc(uBytes, 1));
	if (*ppucCopy)
		std::memcpy(*ppucCopy, rxKey.m_pucImage, static_cast<size_t>(pucEnd - rxKey.m_pucImage));
	return *ppucCopy;
}

void Decode(Entry& rxEntry, const u8* pucSource)
{
	const Key& rxKey = rxEntry.m_xKey;
	u32 uPaletteEntries = 0;
	const u32* puPalette = Host_GXTlutEntries(rxKey.m_uTlut, &uPaletteEntries);
	for (u32 l = 0; l < rxKey.m_uLevels; ++l)
	{
		const Host_GXTexLevel& rxLevel = rxEntry.m_xTexture.m_axLevels[l];
		Host_GXDecodeTexLevel(rxKey.m_uFormat, pucSource, rxLevel.m_uWidth, rxLevel.m_uHeight, rxLevel.m_uStride, puPalette,
							  uPaletteEntries, const_cast<u32*>(rxLevel.m_puTexels));
		pucSource += Host_GXTexLevelBytes(rxKey.m_uFormat, rxLevel.m_uWidth, rxLevel.m_uHeight);
	}
}

// Whether a row's texels are all uValue, looked at whole in vector lanes.
HOST_GX_SPAN_LOOP bool RowIsAll(const u32* __restrict puRow, u32 uWidth, u32 uValue)
{
	u32 uDiffer = 0;
	for (u32 x = 0; x < uWidth; ++x)
		uDiffer |= puRow[x] ^ uValue;
	return uDiffer == 0;
}

// Whether every texel of every level (within its width and height) is the first one; the scan stops
// at the first row that differs. Level 0's middle and last rows are looked at first: a texture that
// is no fill nearly always differs there, where its top rows may well agree (a screen copy's sky, or
// the far depth above the scene), so that only fills are scanned whole.
void FindUniform(Host_GXTexture& rxTexture)
{
	const Host_GXTexLevel& rxLevel0 = rxTexture.m_axLevels[0];
	const u32 uFirst = rxLevel0.m_puTexels[0];
	bool bUniform = RowIsAll(rxLevel0.m_puTexels + (rxLevel0.m_uHeight / 2) * rxLevel0.m_uStride, rxLevel0.m_uWidth, uFirst) &&
					RowIsAll(rxLevel0.m_puTexels + (rxLevel0.m_uHeight - 1) * rxLevel0.m_uStride, rxLevel0.m_uWidth, uFirst);
	for (u32 l = 0; l < rxTexture.m_uNumLevels && bUniform; ++l)
	{
		const Host_GXTexLevel& rxLevel = rxTexture.m_axLevels[l];
		for (u32 y = 0; y < rxLevel.m_uHeight && bUniform; ++y)
			bUniform = RowIsAll(rxLevel.m_puTexels + y * rxLevel.m_uStride, rxLevel.m_uWidth, uFirst);
	}
	rxTexture.m_bUniform = bUniform;
	rxTexture.m_uUniform = uFirst;
}

// Notes that the entry's texels are up to date with its bytes as they stand.
void Checked(Entry& rxEntry)
{
	rxEntry.m_bStale = false;
	rxEntry.m_uCheckedGeneration = s_uGeneration;
	rxEntry.m_uWriteClock = Host_MemoryWriteClock();
}

// Decodes the entry from its bytes; bDecode false only notes that its texels are up to date with its
// bytes (which a copy wrote).
void Refresh(Entry& rxEntry, bool bNew, bool bDecode = true)
{
	if (bDecode)
	{
		const u32 uBytes = SourceBytes(rxEntry.m_xKey);
		u8* pucCopy = nullptr;
		const u8* pucSource = BoundedSource(rxEntry.m_xKey, uBytes, bNew, &pucCopy);
		if (pucSource)
			Decode(rxEntry, pucSource);
		else
			std::memset(rxEntry.m_puTexels, 0, rxEntry.m_uTexelCount * sizeof(u32));
		std::free(pucCopy);
	}
	FindUniform(rxEntry.m_xTexture);
	rxEntry.m_xTexture.m_uStamp = ++s_uStamps;
	Checked(rxEntry);
}

// After GXInvalidateTexAll the entry's bytes are read again only where a write may have changed them
// since its texels were last up to date with them.
void Check(Entry& rxEntry)
{
	if (rxEntry.m_bStale ||
		Host_MemoryWrittenSince(rxEntry.m_uWriteClock, rxEntry.m_xKey.m_pucImage, SourceBytes(rxEntry.m_xKey)))
		Refresh(rxEntry, false);
	else
		Checked(rxEntry);
}

// Whether a copy in the layout of uLayout, uWidth x uHeight texels over the entry's bytes can write
// its texels directly (Host_GXTexCacheBeginCopy).
bool CopyWritesDirectly(const Entry& rxEntry, u32 uLayout, u32 uWidth, u32 uCopyWidth, u32 uCopyHeight)
{
	const Key& rxKey = rxEntry.m_xKey;
	Host_GXTexLayout xCopy, xEntry;
	Host_GXTexFormatLayout(uLayout, xCopy);
	if (!Host_GXTexFormatLayout(rxKey.m_uFormat, xEntry) || !Host_GXTexelDecoder(rxKey.m_uFormat) || rxKey.m_uLevels != 1 ||
		rxKey.m_uWidth != uWidth)
		return false;
	const bool bSameLayout = xCopy.m_uBlockWidth == xEntry.m_uBlockWidth && xCopy.m_uBlockHeight == xEntry.m_uBlockHeight &&
							 xCopy.m_uBlockBytes == xEntry.m_uBlockBytes;
	const bool bPalette = !xEntry.m_bIndexed || rxKey.m_uPaletteHash == s_auTlutHash[rxKey.m_uTlut];
	const bool bCovered = rxKey.m_uWidth <= uCopyWidth && rxKey.m_uHeight <= uCopyHeight;
	const bool bUpToDate = !rxEntry.m_bStale && rxEntry.m_uCheckedGeneration == s_uGeneration;
	return bSameLayout && bPalette && (bCovered || bUpToDate);
}

Entry* Create(const Key& rxKey, const Host_GXTexLayout& rxLayout)
{
	Host_GXTexture xTexture;
	const u64 uTexels = LayOut(rxKey, rxLayout, xTexture);
	MakeRoom(uTexels);
	const s32 iEntry = FreeEntry();
	u32* puTexels = iEntry < 0 ? nullptr : static_cast<u32*>(std::malloc(uTexels * sizeof(u32)));
	if (!puTexels)
		return nullptr;
	Entry& rxEntry = s_axEntries[iEntry];
	++s_uVersion;
	rxEntry = Entry{rxKey, true, false, 0, 0, 0, puTexels, uTexels, xTexture};
	for (u32 l = 0; l < rxKey.m_uLevels; ++l)
		rxEntry.m_xTexture.m_axLevels[l].m_puTexels = puTexels + reinterpret_cast<uintptr_t>(xTexture.m_axLevels[l].m_puTexels);
	s_uTexelsHeld += uTexels;
	AddToIndex(iEntry);
	Refresh(rxEntry, true);
	return &rxEntry;
}

// How many of a palette's first uCount entries lie inside the memory bank that holds it; the others
// load as zero (a bad count from a file never reads outside the mapped memory), and the load says so.
u32 ReadableTlutEntries(const GXTlutObj& rxTlut, u32 uCount)
{
	const u8* pucEnd = nullptr;
	if (!Host_MemoryBankEnd(rxTlut.m_pucTable, &pucEnd) || uCount * 2u <= static_cast<size_t>(pucEnd - rxTlut.m_pucTable))
		return uCount;
	OSReport("GX: palette at %p (%u entries) reaches past its memory bank; the rest loads as zero\n",
			 static_cast<const void*>(rxTlut.m_pucTable), uCount);
	return static_cast<u32>((pucEnd - rxTlut.m_pucTable) / 2);
}

// Levels that the object's largest level of detail can reach, within the full chain of its size.
u32 LevelCount(const GXTexObj& rxObj)
{
	if (!rxObj.m_ucMipmap)
		return 1;
	const u32 uChain = Host_GXTexChainLevels(rxObj.m_usWidth, rxObj.m_usHeight);
	const u32 uReach = (rxObj.m_ucMaxLod + 15u) / 16u + 1;
	return uReach < uChain ? uReach : uChain;
}
} // namespace

u32 Host_GXTexChainLevels(u32 uWidth, u32 uHeight)
{
	u32 uLevels = 1;
	while (uLevels < HOST_GX_MAX_TEX_LEVELS && ((uWidth | uHeight) >> uLevels))
		++uLevels;
	return uLevels;
}

void Host_GXTexCacheBeginUse() { s_uBuildStart = ++s_uUseClock; }

namespace
{
// A lookup that no recent one answers, noted in its slot of the recent ones where it finds a texture.
// Kept out of line: the answered lookups (nearly all of a pass) then save and restore no registers.
[[gnu::noinline]] const Host_GXTexture* LookUp(const GXTexObj& rxObj, Recent& rxRecent)
{
	Host_GXTexLayout xLayout;
	if (!rxObj.m_pucImage || !rxObj.m_usWidth || !rxObj.m_usHeight || !Host_GXTexFormatLayout(rxObj.m_ucFormat, xLayout))
		return nullptr;
	if (rxObj.m_usWidth > HOST_GX_MAX_TEX_SIZE || rxObj.m_usHeight > HOST_GX_MAX_TEX_SIZE)
	{
		OSReport("GX: texture of %u x %u texels is larger than %u x %u; it samples as zero\n", rxObj.m_usWidth, rxObj.m_usHeight,
				 HOST_GX_MAX_TEX_SIZE, HOST_GX_MAX_TEX_SIZE);
		return nullptr;
	}
	const u32 uSlot = xLayout.m_bIndexed && rxObj.m_ucTlut < HOST_GX_NUM_TLUTS ? rxObj.m_ucTlut : 0;
	const u64 uPalette = xLayout.m_bIndexed ? s_auTlutHash[uSlot] : 0;
	const Key xKey{rxObj.m_pucImage, rxObj.m_ucFormat, rxObj.m_usWidth, rxObj.m_usHeight, LevelCount(rxObj), uSlot, uPalette};
	const s32 iEntry = Find(xKey);
	Entry* pxEntry = iEntry >= 0 ? &s_axEntries[iEntry] : Create(xKey, xLayout);
	if (!pxEntry)
		return nullptr;
	if (pxEntry->m_bStale)
		Refresh(*pxEntry, false);
	else if (pxEntry->m_uCheckedGeneration != s_uGeneration)
		Check(*pxEntry);
	pxEntry->m_uLastUse = ++s_uUseClock;
	rxRecent = Recent{rxObj, s_uVersion, pxEntry};
	return &pxEntry->m_xTexture;
}
} // namespace

const Host_GXTexture* Host_GXTexCacheGet(const GXTexObj& rxObj)
{
	Recent& rxRecent = s_axRecent[RecentSlot(rxObj)];
	if (rxRecent.m_uVersion != s_uVersion || std::memcmp(&rxRecent.m_xObj, &rxObj, sizeof(rxObj)))
		return LookUp(rxObj, rxRecent);
	rxRecent.m_pxEntry->m_uLastUse = ++s_uUseClock;
	return &rxRecent.m_pxEntry->m_xTexture;
}

u64 Host_GXTexCacheVersion() { return s_uVersion; }

void Host_GXTexCacheInvalidateAll()
{
	++s_uGeneration;
	++s_uVersion;
}

void Host_GXTexCacheInvalidate(const void* p, u32 uBytes)
{
	++s_uVersion;
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL; // the next draw looks its textures up again
	const u8* pucStart = static_cast<const u8*>(p);
	for (Entry& rxEntry : s_axEntries)
	{
		const u8* pucImage = rxEntry.m_xKey.m_pucImage;
		if (rxEntry.m_bLive && pucImage < pucStart + uBytes && pucStart < pucImage + SourceBytes(rxEntry.m_xKey))
			rxEntry.m_bStale = true;
	}
}

u32 Host_GXTexCacheBeginCopy(const void* p, u32 uBytes, u32 uLayout, u32 uWidth, u32 uCopyWidth, u32 uCopyHeight,
							 Host_GXTexCopyTarget* pxTargets)
{
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL; // the next draw looks its textures up again
	++s_uVersion;
	const u8* pucStart = static_cast<const u8*>(p);
	u32 uTargets = 0;
	for (u32 i = 0; i < HOST_GX_TEX_CACHE_ENTRIES; ++i)
	{
		Entry& rxEntry = s_axEntries[i];
		const u8* pucImage = rxEntry.m_xKey.m_pucImage;
		if (!rxEntry.m_bLive || pucImage >= pucStart + uBytes || pucStart >= pucImage + SourceBytes(rxEntry.m_xKey))
			continue;
		if (pucImage != pucStart || uTargets == HOST_GX_COPY_TARGETS || !CopyWritesDirectly(rxEntry, uLayout, uWidth, uCopyWidth, uCopyHeight))
		{
			rxEntry.m_bStale = true;
			continue;
		}
		const Host_GXTexLevel& rxLevel = rxEntry.m_xTexture.m_axLevels[0];
		u32 uPaletteEntries = 0;
		const u32* puPalette = Host_GXTlutEntries(rxEntry.m_xKey.m_uTlut, &uPaletteEntries);
		pxTargets[uTargets++] = Host_GXTexCopyTarget{const_cast<u32*>(rxLevel.m_puTexels), rxLevel.m_uStride,
													 Host_GXTexelDecoder(rxEntry.m_xKey.m_uFormat), puPalette, uPaletteEntries, static_cast<s32>(i)};
	}
	return uTargets;
}

void Host_GXTexCacheEndCopy(const Host_GXTexCopyTarget* pxTargets, u32 uTargets)
{
	++s_uVersion;
	for (u32 t = 0; t < uTargets; ++t)
		Refresh(s_axEntries[pxTargets[t].m_iEntry], false, false);
}

void Host_GXTexCacheReset()
{
	++s_uVersion;
	for (Entry& rxEntry : s_axEntries)
		if (rxEntry.m_bLive)
			Release(rxEntry);
	RebuildIndex();
	std::memset(s_auTlut, 0, sizeof(s_auTlut));
	std::fill_n(s_axTlutLoad, HOST_GX_NUM_TLUTS, TlutLoad{});
	for (u32 s = 0; s < HOST_GX_NUM_TLUTS; ++s)
		s_auTlutHash[s] = HashBytes(reinterpret_cast<const u8*>(&s_auTlut[SlotOffset(s)]), SlotEntries(s) * sizeof(u32));
}

void Host_GXTlutLoad(const GXTlutObj& rxTlut, u32 uSlot)
{
	if (uSlot >= HOST_GX_NUM_TLUTS || !rxTlut.m_pucTable)
		return;
	u32* puEntries = &s_auTlut[SlotOffset(uSlot)];
	const u32 uCount = rxTlut.m_usEntries < SlotEntries(uSlot) ? rxTlut.m_usEntries : SlotEntries(uSlot);
	const u32 uReadable = ReadableTlutEntries(rxTlut, uCount);
	// A palette loaded again as it stands (the usual case: a draw loads its palette every time)
	// changes nothing the cache would find, so the draws' programs built under it stay valid; where
	// it reads the very words the slot's last load read, it is not even decoded again.
	TlutLoad& rxLoad = s_axTlutLoad[uSlot];
	u16* pusStored = &s_ausTlutStored[SlotOffset(uSlot)];
	if (rxLoad.m_bValid && rxLoad.m_uFormat == rxTlut.m_ucFormat && rxLoad.m_uCount == uCount && rxLoad.m_uReadable == uReadable &&
		std::memcmp(pusStored, rxTlut.m_pucTable, 2 * uReadable) == 0)
		return;
	rxLoad = TlutLoad{true, rxTlut.m_ucFormat, uCount, uReadable};
	std::memcpy(pusStored, rxTlut.m_pucTable, 2 * uReadable);
	u32 uChanged = 0;
	for (u32 i = 0; i < uReadable; ++i)
	{
		const u32 uEntry = Host_GXDecodeTlutEntry(rxTlut.m_ucFormat, Host_Endian::Load<u16>(rxTlut.m_pucTable + 2 * i));
		uChanged |= puEntries[i] ^ uEntry;
		puEntries[i] = uEntry;
	}
	for (u32 i = uReadable; i < uCount; ++i)
	{
		uChanged |= puEntries[i];
		puEntries[i] = 0;
	}
	if (!uChanged)
		return;
	++s_uVersion;
	s_auTlutHash[uSlot] = HashBytes(reinterpret_cast<const u8*>(puEntries), SlotEntries(uSlot) * sizeof(u32));
}

const u32* Host_GXTlutEntries(u32 uSlot, u32* puCount)
{
	uSlot = uSlot < HOST_GX_NUM_TLUTS ? uSlot : 0;
	*puCount = SlotEntries(uSlot);
	return &s_auTlut[SlotOffset(uSlot)];
}
