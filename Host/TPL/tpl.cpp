/*
 * Turns a big-endian TPL file into host structures and sets up GX texture objects from them.
 * TPLBind has Parse walk the header, the descriptor table and then each image's headers, checking
 * offsets against the file size before making pointers from them. The parsed headers live in a
 * Storage block that the palette owns until Host_TPLUnbind, while texels and palette entries stay
 * in the caller's bytes. The texture-object calls check their image further and write the caller's
 * objects only when nothing was refused. Refusals are logged and kept per thread.
 */
#include "Host/TPL/tpl.h"

#include <new>

#include "Host/GX/GXTexture.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/OS.h"
#include "Host/TPL/Host_TPL.h"
#include "Host/OS/Host_BE_Cursor.h"

namespace
{
constexpr u32 DESCRIPTOR_SIZE = 8;

// The parsed structures of one palette, in one block: descriptors, image headers, palette headers.
struct Storage
{
	// The three arrays run in parallel: element i of each belongs to image i, and the descriptors
	// point into the other two.
	TPLDescriptor* m_pxDescriptors;
	TPLHeader* m_pxImages;
	TPLClutHeader* m_pxPalettes;
};

thread_local Host_TPLRefusal t_xLastRefusal;

// Returns false in every case, so a failed check can report and leave in one statement.
bool Refuse(const char* szWhat, size_t uOffset)
{
	OSReport("TPL refused: %s at offset %zu\n", szWhat, uOffset);
	t_xLastRefusal = Host_TPLRefusal{szWhat, static_cast<u32>(uOffset)};
	return false;
}

// A cursor at an offset of the file, failed when the offset lies past its end.
Host_BE_Cursor At(const u8* pucFile, u32 uSize, u32 uOffset)
{
	Host_BE_Cursor xCursor(pucFile, uSize);
	xCursor.Seek(uOffset);
	return xCursor;
}

bool ParseImage(const u8* pucFile, u32 uSize, u32 uOffset, TPLHeader& rxImage)
{
	Host_BE_Cursor xCursor = At(pucFile, uSize, uOffset);
	rxImage.height = xCursor.ReadU16();
	rxImage.width = xCursor.ReadU16();
	rxImage.format = xCursor.ReadU32();
	const u32 uDataOffset = xCursor.ReadU32();
	rxImage.wrapS = xCursor.ReadU32();
	rxImage.wrapT = xCursor.ReadU32();
	rxImage.minFilter = xCursor.ReadU32();
	rxImage.magFilter = xCursor.ReadU32();
	rxImage.LODBias = xCursor.ReadF32();
	rxImage.edgeLODEnable = xCursor.ReadU8();
	rxImage.minLOD = xCursor.ReadU8();
	rxImage.maxLOD = xCursor.ReadU8();
	rxImage.unpacked = xCursor.ReadU8();
	// One test after all the reads is enough, as none of the values is used before it.
	if (xCursor.Failed())
		return Refuse("image header past the end of the file", uOffset);
	rxImage.m_uImageSize = Host_TPLImageSize(rxImage.format, rxImage.width, rxImage.height);
	// A size of 0 stands for an unknown format as well as for a width or height of 0.
	if (rxImage.m_uImageSize == 0)
		return Refuse("unknown texel format or empty image", uOffset);
	// The offset is compared first so that the subtraction cannot wrap, as a sum of offset and
	// size could. With a 100-byte file, offset 96 and a 32-byte image, 32 > 4 refuses it.
	if (uDataOffset > uSize || rxImage.m_uImageSize > uSize - uDataOffset)
		return Refuse("image data past the end of the file", uOffset);
	rxImage.data = pucFile + uDataOffset;
	// Counts to the end of the file, not of the base image, so that CheckTexture can later measure
	// the mip levels against it.
	rxImage.m_uDataAvailable = uSize - uDataOffset;
	return true;
}

bool ParsePalette(const u8* pucFile, u32 uSize, u32 uOffset, TPLClutHeader& rxPalette)
{
	Host_BE_Cursor xCursor = At(pucFile, uSize, uOffset);
	rxPalette.numEntries = xCursor.ReadU16();
	rxPalette.unpacked = xCursor.ReadU8();
	xCursor.Skip(1);
	rxPalette.format = xCursor.ReadU32();
	const u32 uDataOffset = xCursor.ReadU32();
	if (xCursor.Failed())
		return Refuse("palette header past the end of the file", uOffset);
	// Entries are 16 bits wide: 256 of them need 512 bytes from the data offset on.
	if (uDataOffset > uSize || u32(rxPalette.numEntries) * 2 > uSize - uDataOffset)
		return Refuse("palette data past the end of the file", uOffset);
	rxPalette.data = pucFile + uDataOffset;
	return true;
}

// Reads the next pair of offsets from rxTable, so calls must come in image order, with i matching
// the cursor's place. An offset of 0 leaves that header pointer null and skips its parsing.
bool ParseDescriptor(const u8* pucFile, u32 uSize, Host_BE_Cursor& rxTable, const Storage& rxStorage, u32 i)
{
	const u32 uImageOffset = rxTable.ReadU32();
	const u32 uPaletteOffset = rxTable.ReadU32();
	TPLDescriptor& rxDescriptor = rxStorage.m_pxDescriptors[i];
	rxDescriptor.textureHeader = uImageOffset ? &rxStorage.m_pxImages[i] : nullptr;
	rxDescriptor.CLUTHeader = uPaletteOffset ? &rxStorage.m_pxPalettes[i] : nullptr;
	return (!uImageOffset || ParseImage(pucFile, uSize, uImageOffset, rxStorage.m_pxImages[i])) &&
		   (!uPaletteOffset || ParsePalette(pucFile, uSize, uPaletteOffset, rxStorage.m_pxPalettes[i]));
}

// Allocates at least one element, so a file with no images still gets valid arrays. When one
// allocation fails the others stay in rxStorage, and TPLBind's ReleaseStorage frees them.
bool AllocateStorage(Storage& rxStorage, u32 uCount)
{
	rxStorage.m_pxDescriptors = new (std::nothrow) TPLDescriptor[uCount ? uCount : 1]();
	rxStorage.m_pxImages = new (std::nothrow) TPLHeader[uCount ? uCount : 1]();
	rxStorage.m_pxPalettes = new (std::nothrow) TPLClutHeader[uCount ? uCount : 1]();
	return rxStorage.m_pxDescriptors && rxStorage.m_pxImages && rxStorage.m_pxPalettes;
}

void ReleaseStorage(Storage* pxStorage)
{
	if (!pxStorage)
		return;
	delete[] pxStorage->m_pxDescriptors;
	delete[] pxStorage->m_pxImages;
	delete[] pxStorage->m_pxPalettes;
	delete pxStorage;
}

bool Parse(TPLPalette* pxPalette, const u8* pucFile, u32 uSize, Storage& rxStorage)
{
	Host_BE_Cursor xHeader(pucFile, uSize);
	pxPalette->versionNumber = xHeader.ReadU32();
	const u32 uCount = xHeader.ReadU32();
	const u32 uTableOffset = xHeader.ReadU32();
	if (xHeader.Failed())
		return Refuse("file shorter than its header", uSize);
	if (pxPalette->versionNumber != TPL_VERSION)
		return Refuse("wrong version number", 0);
	Host_BE_Cursor xTable = At(pucFile, uSize, uTableOffset);
	// Tested before allocating, so the image count is bounded by the file's own size: each image
	// must have its 8 bytes in the table.
	if (!xTable.TakeArray(uCount, DESCRIPTOR_SIZE))
		return Refuse("descriptor table past the end of the file", uTableOffset);
	// The check above moved the cursor, so it goes back to the first descriptor for the loop.
	xTable.Seek(uTableOffset);
	// Offset 4 in this refusal is where the image count stands in the header.
	if (!AllocateStorage(rxStorage, uCount))
		return Refuse("no memory for the image count", 4);
	pxPalette->numDescriptors = uCount;
	pxPalette->descriptorArray = rxStorage.m_pxDescriptors;
	for (u32 i = 0; i < uCount; ++i)
	{
		if (!ParseDescriptor(pucFile, uSize, xTable, rxStorage, i))
			return false;
	}
	return true;
}
// Works like Refuse, but keeps the image number in the field that otherwise holds a file offset.
bool RefuseImage(const char* szWhat, u32 uID)
{
	OSReport("TPL image %u not usable as a texture: %s\n", uID, szWhat);
	t_xLastRefusal = Host_TPLRefusal{szWhat, uID};
	return false;
}

// An image whose texels are palette indices exactly when bIndexed.
bool CheckTexture(const TPLHeader* pxImage, u32 uID, u32& ruLevels, bool bIndexed)
{
	if (!pxImage)
		return RefuseImage("no such image", uID);
	Host_GXTexLayout xLayout;
	if (!Host_GXTexFormatLayout(pxImage->format, xLayout) || xLayout.m_bIndexed != bIndexed)
		return RefuseImage(bIndexed ? "texels that are not colour indices" : "colour-indexed texels", uID);
	if (pxImage->wrapS >= GX_MAX_TEXWRAPMODE || pxImage->wrapT >= GX_MAX_TEXWRAPMODE)
		return RefuseImage("unknown wrap mode", uID);
	if (pxImage->minFilter > GX_LIN_MIP_LIN || pxImage->magFilter > GX_LINEAR)
		return RefuseImage("unknown filter", uID);
	const u32 uChain = Host_GXTexChainLevels(pxImage->width, pxImage->height);
	// Level 0 counts too, hence the + 1, and the image's full chain is the upper limit. With a
	// chain of 7 levels, maxLOD 2 gives 3 and maxLOD 10 gives 7.
	ruLevels = pxImage->maxLOD + 1u < uChain ? pxImage->maxLOD + 1u : uChain;
	if (Host_TPLLevelsSize(pxImage->format, pxImage->width, pxImage->height, ruLevels) > pxImage->m_uDataAvailable)
		return RefuseImage("mip levels past the end of the file", uID);
	return true;
}
} // namespace

u32 Host_TPLImageSize(u32 uFormat, u32 uWidth, u32 uHeight)
{
	return uWidth && uHeight ? Host_GXTexLevelBytes(uFormat, uWidth, uHeight) : 0;
}

u32 Host_TPLLevelsSize(u32 uFormat, u32 uWidth, u32 uHeight, u32 uLevels)
{
	// Summed in 64 bits so that a large total is caught and capped rather than wrapping to a small
	// one that would pass CheckTexture.
	u64 uBytes = 0;
	for (u32 l = 0; l < uLevels && uWidth && uHeight; ++l)
	{
		// Each side stops at 1 on its own: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
		uBytes += Host_TPLImageSize(uFormat, uWidth >> l ? uWidth >> l : 1, uHeight >> l ? uHeight >> l : 1);
		if (uBytes > 0xFFFFFFFFu)
			return 0xFFFFFFFFu;
	}
	return static_cast<u32>(uBytes);
}

// A later success does not clear this, so it has meaning only right after a call that returned
// FALSE.
const Host_TPLRefusal& Host_TPLLastRefusal() { return t_xLastRefusal; }

// Empties pxPalette first without looking at what it held, so a palette already bound has to go
// through Host_TPLUnbind before it is bound again.
BOOL TPLBind(TPLPalette* pxPalette, const void* pFile, u32 uSize)
{
	*pxPalette = TPLPalette{0, 0, nullptr, nullptr};
	if (!pFile)
		return Refuse("no file", 0);
	Storage* pxStorage = new (std::nothrow) Storage{nullptr, nullptr, nullptr};
	if (!pxStorage || !Parse(pxPalette, static_cast<const u8*>(pFile), uSize, *pxStorage))
	{
		// Parse may have filled part of the palette with pointers into this storage, so both are
		// cleared together.
		ReleaseStorage(pxStorage);
		*pxPalette = TPLPalette{0, 0, nullptr, nullptr};
		return FALSE;
	}
	pxPalette->m_pHostStorage = pxStorage;
	return TRUE;
}

// An empty palette has a count of 0, so every uID gives null there.
TPLDescriptor* TPLGet(TPLPalette* pxPalette, u32 uID)
{
	return uID < pxPalette->numDescriptors ? &pxPalette->descriptorArray[uID] : nullptr;
}

// Ends the life of every descriptor and header pointer taken from the palette; the file's bytes
// stay the caller's. A second call finds null storage and frees nothing.
void Host_TPLUnbind(TPLPalette* pxPalette)
{
	ReleaseStorage(static_cast<Storage*>(pxPalette->m_pHostStorage));
	*pxPalette = TPLPalette{0, 0, nullptr, nullptr};
}

namespace
{
// The texture object over a checked image: mip levels when it has more than one.
void InitObject(const TPLHeader& rxImage, u32 uLevels, GXTexObj* pxTexObj)
{
	// The casts rely on CheckTexture having ruled out unknown formats, wrap modes and filters.
	GXInitTexObj(pxTexObj, rxImage.data, rxImage.width, rxImage.height, static_cast<GXTexFmt>(rxImage.format),
				 static_cast<GXTexWrapMode>(rxImage.wrapS), static_cast<GXTexWrapMode>(rxImage.wrapT),
				 uLevels > 1 ? GX_TRUE : GX_FALSE);
	// Has to follow GXInitTexObj, which sets default filters and level-of-detail values that this
	// call replaces.
	GXInitTexObjLOD(pxTexObj, static_cast<GXTexFilter>(rxImage.minFilter), static_cast<GXTexFilter>(rxImage.magFilter),
					rxImage.minLOD, rxImage.maxLOD, rxImage.LODBias, GX_FALSE, rxImage.edgeLODEnable ? GX_TRUE : GX_FALSE,
					GX_ANISO_1);
}
} // namespace

BOOL TPLGetGXTexObjFromPalette(TPLPalette* pxPalette, GXTexObj* pxTexObj, u32 uID)
{
	const TPLDescriptor* pxDescriptor = TPLGet(pxPalette, uID);
	const TPLHeader* pxImage = pxDescriptor ? pxDescriptor->textureHeader : nullptr;
	u32 uLevels = 1;
	if (!CheckTexture(pxImage, uID, uLevels, false))
		return FALSE;
	InitObject(*pxImage, uLevels, pxTexObj);
	return TRUE;
}

BOOL TPLGetGXTexObjFromPaletteCI(TPLPalette* pxPalette, GXTexObj* pxTexObj, GXTlutObj* pxTlut, GXTlut eTlut, u32 uID)
{
	const TPLDescriptor* pxDescriptor = TPLGet(pxPalette, uID);
	const TPLHeader* pxImage = pxDescriptor ? pxDescriptor->textureHeader : nullptr;
	u32 uLevels = 1;
	if (!CheckTexture(pxImage, uID, uLevels, true))
		return FALSE;
	// The descriptor cannot be null here, since CheckTexture refuses the null image that would
	// come with it.
	const TPLClutHeader* pxPaletteHeader = pxDescriptor->CLUTHeader;
	if (!pxPaletteHeader)
		return RefuseImage("a colour-index image without a palette", uID);
	if (pxPaletteHeader->format > GX_TL_RGB5A3)
		return RefuseImage("unknown palette format", uID);
	// The last check is behind us, so a refused image leaves both of the caller's objects
	// untouched.
	GXInitTlutObj(pxTlut, pxPaletteHeader->data, static_cast<GXTlutFmt>(pxPaletteHeader->format), pxPaletteHeader->numEntries);
	InitObject(*pxImage, uLevels, pxTexObj);
	GXInitTexObjTlut(pxTexObj, eTlut);
	return TRUE;
}
