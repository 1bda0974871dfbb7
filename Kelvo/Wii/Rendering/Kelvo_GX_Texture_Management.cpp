#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/TPL/Host_TPL.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

void* Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[kiMaxTextures];
GXTexObj* Kelvo_GX_Texture_Management::s_apxTextureStorage[kiMaxTextures];
Kelvo_GX_AlphaMap Kelvo_GX_Texture_Management::s_axAlphaStorage[kiMaxTextures];
Kelvo_GX_TextureFile Kelvo_GX_Texture_Management::s_axTextureFiles[kiMaxTextures];

const GXTevColorChan g_aeColourChannels[Kelvo_GX_Texture_Management::kiNumChannels] = {GX_CH_BLUE, GX_CH_GREEN,
																						GX_CH_RED};

namespace
{
constexpr u32 kuMaxTextureSide = 1024;
// Levels a texture can have: 1024 down to 1.
constexpr u32 kuMaxLevels = 11;
// The characters before the name of each texture in the alpha-mapping table ("graphics\").
constexpr u32 kuAlphaMappingNamePrefix = 9;
// The smallest alpha-mapping entry: two one-group names and the channel.
constexpr u32 kuSmallestAlphaMappingEntry = 12;

bool IsSlot(int iIndex) { return iIndex >= 0 && iIndex < Kelvo_GX_Texture_Management::kiMaxTextures; }
bool IsMap(int iMap) { return iMap >= 0 && iMap < GX_MAX_TEXMAP; }
bool IsIndexed(u32 uFormat) { return uFormat == GX_TF_C4 || uFormat == GX_TF_C8 || uFormat == GX_TF_C14X2; }

const TPLHeader* Image(const Kelvo_GX_TextureFile& rxFile, u32 uImage)
{
	const TPLDescriptor* pxDescriptor = TPLGet(const_cast<TPLPalette*>(&rxFile.m_xPalette), uImage);
	return pxDescriptor ? pxDescriptor->textureHeader : nullptr;
}

// The levels the graphics processor reads of a mipmapped image: all it has down to its maximum LOD.
u32 LevelsRead(const TPLHeader& rxImage, bool bMipmapped)
{
	if (!bMipmapped)
		return 1;
	u32 uChain = 1;
	while (uChain < kuMaxLevels && ((u32(rxImage.width) | rxImage.height) >> uChain))
		++uChain;
	const u32 uReach = (rxImage.maxLOD < kuMaxLevels - 1 ? rxImage.maxLOD : kuMaxLevels - 1) + 1u;
	return uReach < uChain ? uReach : uChain;
}

u32 LargestIndex(const TPLHeader& rxImage, u32 uBytes)
{
	u32 uLargest = 0;
	for (u32 i = 0; i < uBytes; ++i)
	{
		const u8 uc = rxImage.data[i];
		if (rxImage.format == GX_TF_C4)
			uLargest = std::max(uLargest, u32(std::max(uc >> 4, uc & 15)));
		else if (rxImage.format == GX_TF_C8)
			uLargest = std::max(uLargest, u32(uc));
		else if (i % 2 == 0 && i + 1 < uBytes)
			uLargest = std::max(uLargest, u32((uc << 8 | rxImage.data[i + 1]) & 0x3FFF));
	}
	return uLargest;
}

// Why an image of a parsed file cannot be bound, or null; the texture-palette call checks the rest.
const char* ImageFault(TPLPalette& rxPalette, u32 uImage)
{
	const TPLDescriptor* pxDescriptor = TPLGet(&rxPalette, uImage);
	const TPLHeader* pxImage = pxDescriptor->textureHeader;
	if (!pxImage)
		return "an image without a header";
	if (pxImage->width > kuMaxTextureSide || pxImage->height > kuMaxTextureSide)
		return "an image larger than 1024 x 1024";
	if (!IsIndexed(pxImage->format) || !pxDescriptor->CLUTHeader)
		return nullptr;
	// The levels its texture object reads (mipmapped from a maximum LOD above 0), when they lie in
	// the file; the texture-palette call refuses them otherwise.
	const u32 uBytes = Host_TPLLevelsSize(pxImage->format, pxImage->width, pxImage->height,
										  LevelsRead(*pxImage, pxImage->maxLOD > 0));
	if (uBytes <= pxImage->m_uDataAvailable && LargestIndex(*pxImage, uBytes) >= pxDescriptor->CLUTHeader->numEntries)
		return "a colour-index image naming entries past the end of its palette";
	return nullptr;
}

// The texture object of an image into rpxObject, or why there is none: no memory, or the
// texture-palette call's refusal when the graphics processor cannot sample the image as the file
// gives it.
const char* MakeObject(Kelvo_GX_TextureFile& rxFile, u32 uImage, GXTexObj*& rpxObject)
{
	rpxObject = new (std::nothrow) GXTexObj;
	if (!rpxObject)
		return "no memory for its texture objects";
	rxFile.m_abIndexed[uImage] = IsIndexed(Image(rxFile, uImage)->format);
	const BOOL bMade = rxFile.m_abIndexed[uImage] ? TPLGetGXTexObjFromPaletteCI(&rxFile.m_xPalette, rpxObject,
																			   &rxFile.m_axTlut[uImage], GX_TLUT0, uImage)
												  : TPLGetGXTexObjFromPalette(&rxFile.m_xPalette, rpxObject, uImage);
	if (bMade)
		return nullptr;
	delete rpxObject;
	rpxObject = nullptr;
	return Host_TPLLastRefusal().m_szWhat;
}

// The palette slot a colour-indexed texture bound to map iMap reads.
GXTlut PaletteSlot(u32 uFormat, int iMap)
{
	return uFormat == GX_TF_C14X2 ? GXTlut(GX_BIGTLUT0 + (iMap & 3)) : GXTlut(GX_TLUT8 + (iMap & 7));
}

// The marks of a bind that builds a texture object of its own: the cache's stage is told the map now
// holds something it does not know, and nothing is loaded yet.
void MarkTemporaryBind(int iMap)
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	if (iMap >= 0 && iMap < Kelvo_Render_States::kiNumTextureStages && rxStates.TextureIndex[iMap] != -1)
		rxStates.SetTextureIndex(iMap, -1);
	Kelvo_GX::s_cTexturesLoaded = 0;
}

void SetSwapTable1(GXTevColorChan eAlpha) { GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, eAlpha); }
} // namespace

bool Kelvo_GX_Texture_Management::CreateTextureObjects(int iIndex, u32 uSize, const char* szSource, u32 uOffset)
{
	Kelvo_GX_TextureFile& rxFile = s_axTextureFiles[iIndex];
	rxFile.m_bUnfilteredMade = false;
	if (!TPLBind(&rxFile.m_xPalette, s_apxTexturePaletteStorage[iIndex], uSize))
	{
		const Host_TPLRefusal& rxRefusal = Host_TPLLastRefusal();
		Kelvo_LogLoadFault(szSource, uOffset + rxRefusal.m_uOffset, "texture refused: %s", rxRefusal.m_szWhat);
		return false;
	}
	const u32 uImages = rxFile.m_xPalette.numDescriptors < 2 ? rxFile.m_xPalette.numDescriptors : 2;
	const char* szFault = uImages == 0 ? "no image" : nullptr;
	for (u32 i = 0; !szFault && i < uImages; ++i)
		szFault = ImageFault(rxFile.m_xPalette, i);
	GXTexObj* apxObjects[2] = {nullptr, nullptr};
	for (u32 i = 0; !szFault && i < uImages; ++i)
		szFault = MakeObject(rxFile, i, apxObjects[i]);
	if (szFault)
	{
		Kelvo_LogLoadFault(szSource, uOffset, "texture refused: %s", szFault);
		delete apxObjects[0];
		delete apxObjects[1];
		Host_TPLUnbind(&rxFile.m_xPalette);
		return false;
	}
	s_apxTextureStorage[iIndex] = apxObjects[0];
	s_axAlphaStorage[iIndex].m_pxTextureObject = apxObjects[1];
	return true;
}

void Kelvo_GX_Texture_Management::DestroyTextureObjects(int iIndex)
{
	if (!IsSlot(iIndex))
		return;
	if (s_apxTextureStorage[iIndex])
	{
		Host_TPLUnbind(&s_axTextureFiles[iIndex].m_xPalette);
		Kelvo_Wii_MEM2::Free(s_apxTexturePaletteStorage[iIndex]);
		delete s_apxTextureStorage[iIndex];
		delete s_axAlphaStorage[iIndex].m_pxTextureObject;
	}
	s_apxTexturePaletteStorage[iIndex] = nullptr;
	s_apxTextureStorage[iIndex] = nullptr;
	s_axAlphaStorage[iIndex] = Kelvo_GX_AlphaMap{nullptr, -1, Kelvo_Channel_Blue};
	s_axTextureFiles[iIndex] = Kelvo_GX_TextureFile{};
}

void Kelvo_GX_Texture_Management::LoadObject(const GXTexObj& rxObject, const GXTlutObj* pxTlut, int iMap)
{
	const GXTexMapID eMap = GXTexMapID(iMap);
	if (!pxTlut)
	{
		GXLoadTexObj(&rxObject, eMap);
		return;
	}
	GXTexObj xObject = rxObject;
	const GXTlut eSlot = PaletteSlot(GXGetTexObjFmt(&xObject), iMap);
	GXInitTexObjTlut(&xObject, eSlot);
	GXLoadTlut(pxTlut, eSlot);
	GXLoadTexObj(&xObject, eMap);
}

// Map iMap + 1: the file's own image 1 read through its alpha, or else a colour channel of the texture
// the alpha-mapping table named, when that texture is loaded.
void Kelvo_GX_Texture_Management::BindAlphaMap(int iMap, int iIndex)
{
	if (!IsMap(iMap + 1))
		return;
	const Kelvo_GX_AlphaMap& rxAlpha = s_axAlphaStorage[iIndex];
	if (rxAlpha.m_pxTextureObject)
	{
		const Kelvo_GX_TextureFile& rxFile = s_axTextureFiles[iIndex];
		LoadObject(*rxAlpha.m_pxTextureObject, rxFile.m_abIndexed[1] ? &rxFile.m_axTlut[1] : nullptr, iMap + 1);
		Kelvo_GX::s_cTexturesLoaded = 2;
		return;
	}
	const int iSource = rxAlpha.m_iIndex;
	if (!IsSlot(iSource) || !s_apxTextureStorage[iSource])
		return;
	const Kelvo_GX_TextureFile& rxSource = s_axTextureFiles[iSource];
	LoadObject(*s_apxTextureStorage[iSource], rxSource.m_abIndexed[0] ? &rxSource.m_axTlut[0] : nullptr, iMap + 1);
	Kelvo_GX::s_cTexturesLoaded = 2;
	SetSwapTable1(g_aeColourChannels[rxAlpha.m_eChannel]);
}

void Kelvo_GX_Texture_Management::SetTextureIndex(int iMap, int iIndex)
{
	Kelvo_GX::s_cTexturesLoaded = 0;
	if (!IsSlot(iIndex) || !IsMap(iMap) || !s_apxTextureStorage[iIndex])
		return;
	const Kelvo_GX_TextureFile& rxFile = s_axTextureFiles[iIndex];
	LoadObject(*s_apxTextureStorage[iIndex], rxFile.m_abIndexed[0] ? &rxFile.m_axTlut[0] : nullptr, iMap);
	Kelvo_GX::s_cTexturesLoaded = 1;
	SetSwapTable1(GX_CH_ALPHA);
	BindAlphaMap(iMap, iIndex);
}

// The two binds that build a texture object of their own: the cache's stage is told the map now
// holds something it does not know, and the slot must hold a file with an image 0.
bool Kelvo_GX_Texture_Management::PrepareTemporaryBind(int iMap, int iIndex)
{
	MarkTemporaryBind(iMap);
	return IsSlot(iIndex) && IsMap(iMap) && s_apxTexturePaletteStorage[iIndex] && Image(s_axTextureFiles[iIndex], 0);
}

// Image 0's bytes read as 8-bit indices, whatever its format; a map only when every level read that
// way lies inside the file (a 4-bit image is read at twice its size).
void Kelvo_GX_Texture_Management::SetTextureIndexTLUT(int iMap, int iIndex, GXTlutObj& xTlut)
{
	if (iIndex == -1 || !PrepareTemporaryBind(iMap, iIndex))
		return;
	const TPLHeader& rxImage = *Image(s_axTextureFiles[iIndex], 0);
	const bool bMipmapped = rxImage.minLOD != rxImage.maxLOD;
	if (Host_TPLLevelsSize(GX_TF_C8, rxImage.width, rxImage.height, LevelsRead(rxImage, bMipmapped)) > rxImage.m_uDataAvailable)
		return;
	GXTexObj xObject;
	GXInitTexObjCI(&xObject, rxImage.data, rxImage.width, rxImage.height, GX_TF_C8, GXTexWrapMode(rxImage.wrapS),
				   GXTexWrapMode(rxImage.wrapT), bMipmapped ? GX_TRUE : GX_FALSE, GX_TLUT0);
	GXInitTexObjLOD(&xObject, GXTexFilter(rxImage.minFilter), GXTexFilter(rxImage.magFilter), rxImage.minLOD,
					rxImage.maxLOD, rxImage.LODBias, GX_FALSE, rxImage.edgeLODEnable ? GX_TRUE : GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&xObject, GXTexMapID(iMap));
	GXLoadTlut(&xTlut, GX_TLUT0);
	Kelvo_GX::s_cTexturesLoaded = 1;
	SetSwapTable1(GX_CH_ALPHA);
	BindAlphaMap(iMap, iIndex);
}

// The slot's image 0 as the unfiltered bind loads it (kept in the slot's file: the environment binds
// each strip's texture this way, a thousand binds a frame), after the checks and marks of a
// temporary bind; null where there is nothing to bind.
const GXTexObj* Kelvo_GX_Texture_Management::UnfilteredObject(int iMap, int iIndex)
{
	if (iIndex == -1)
		return nullptr;
	Kelvo_GX_TextureFile* pxFile = IsSlot(iIndex) ? &s_axTextureFiles[iIndex] : nullptr;
	if (pxFile && pxFile->m_bUnfilteredMade && IsMap(iMap) && s_apxTexturePaletteStorage[iIndex])
	{
		MarkTemporaryBind(iMap); // the image a temporary bind looks for was found when the object was made
		return &pxFile->m_xUnfiltered;
	}
	if (!PrepareTemporaryBind(iMap, iIndex))
		return nullptr;
	const TPLHeader& rxImage = *Image(*pxFile, 0);
	GXTexObj& rxObject = pxFile->m_xUnfiltered;
	GXInitTexObj(&rxObject, rxImage.data, rxImage.width, rxImage.height, GXTexFmt(rxImage.format),
				 GXTexWrapMode(rxImage.wrapS), GXTexWrapMode(rxImage.wrapT), GX_FALSE);
	GXInitTexObjLOD(&rxObject, GX_NEAR_MIP_NEAR, GX_NEAR, rxImage.minLOD, rxImage.maxLOD, 0.0f, GX_TRUE,
					rxImage.edgeLODEnable ? GX_TRUE : GX_FALSE, GX_ANISO_1);
	pxFile->m_bUnfilteredMade = true;
	return &rxObject;
}

// A colour-indexed image brings its own palette, as with every bind here.
void Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(int iMap, int iIndex)
{
	const GXTexObj* pxObject = UnfilteredObject(iMap, iIndex);
	if (!pxObject)
		return;
	const Kelvo_GX_TextureFile& rxFile = s_axTextureFiles[iIndex];
	LoadObject(*pxObject, rxFile.m_abIndexed[0] ? &rxFile.m_axTlut[0] : nullptr, iMap);
	Kelvo_GX::s_cTexturesLoaded = 1;
	SetSwapTable1(GX_CH_ALPHA);
	BindAlphaMap(iMap, iIndex);
}

int Kelvo_GX_Texture_Management::InitialiseAlphaMapping(int iFile, u32 uDataSize)
{
	const char* szSource = Kelvo_FileAccess::GetFilename(iFile);
	const u32 uStart = Kelvo_FileAccess::GetFilePosition(iFile);
	std::vector<u8> aucTable(uDataSize);
	if (uDataSize && !Kelvo_FileAccess::ReadData(iFile, aucTable.data(), int(uDataSize)))
	{
		Kelvo_LogLoadFault(szSource, uStart, "alpha-mapping table refused: its %u bytes cannot be read", uDataSize);
		return 1;
	}
	Kelvo_BE_Cursor xCursor(aucTable.data(), aucTable.size());
	const u32 uCount = xCursor.ReadU32();
	if (xCursor.Failed() || uCount > xCursor.Remaining() / kuSmallestAlphaMappingEntry)
	{
		Kelvo_LogLoadFault(szSource, uStart, "alpha-mapping table refused: %u entries do not fit its %u bytes", uCount,
						   uDataSize);
		return 1;
	}
	Kelvo_Texture_Management::s_xMutex.Lock();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	for (u32 i = 0; i < uCount; ++i)
	{
		const u32 uEntry = uStart + u32(xCursor.Offset());
		Kelvo_String xColour, xAlpha;
		u32 uChannel = 0;
		if (!xStream.ReadString(&xColour) || !xStream.ReadString(&xAlpha) || !xCursor.Read(uChannel))
		{
			Kelvo_LogLoadFault(szSource, uEntry, "alpha-mapping entry %u refused: it runs past the end of the table", i);
			break;
		}
		const bool bShort = !xColour.Buffer || !xAlpha.Buffer || std::strlen(xColour.Buffer) < kuAlphaMappingNamePrefix ||
							std::strlen(xAlpha.Buffer) < kuAlphaMappingNamePrefix;
		if (bShort || uChannel >= u32(kiNumChannels))
		{
			Kelvo_LogLoadFault(szSource, uEntry, "alpha-mapping entry %u refused: %s", i,
							   bShort ? "a name shorter than 9 characters" : "an unknown channel");
			continue;
		}
		const unsigned int uGroup = Kelvo_Texture_Management::s_uCurResetGroup;
		const int iColour = Kelvo_Texture_Management::AddTextureWithResetGroup(xColour.Buffer + kuAlphaMappingNamePrefix,
																				uGroup, nullptr);
		const int iAlpha = Kelvo_Texture_Management::AddTextureWithResetGroup(xAlpha.Buffer + kuAlphaMappingNamePrefix,
																			   uGroup, nullptr);
		if (!IsSlot(iColour))
			continue;
		s_axAlphaStorage[iColour].m_iIndex = iAlpha;
		s_axAlphaStorage[iColour].m_eChannel = Kelvo_RGB_Channel(uChannel);
	}
	Kelvo_Texture_Management::s_xMutex.Unlock();
	return 1;
}
