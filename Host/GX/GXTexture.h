#pragma once
// Textures: texture objects over texels kept in the caller's memory (big-endian, in the console's
// tiled layouts, Host_GXTexDecode.h), the eight texture maps the TEV stages sample, palettes, and the
// invalidation of the texture cache after texture memory was rewritten (Host_GXTexCache.h).
//
// Sampling (Host_GXSampler.h): nearest or bilinear filtering, clamp, repeat or mirror in each
// direction, mip levels chosen by the level of detail plus the object's bias within its range.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

// Without mip levels the filters are linear and the level-of-detail range [0, 0]; with them the
// minification filter is GX_LIN_MIP_LIN over every level the size has. Either way no bias, no bias
// clamp, edge level of detail with mip levels, no anisotropy.
void GXInitTexObj(GXTexObj* pxObj, const void* pImage, u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXTexWrapMode eWrapS,
				  GXTexWrapMode eWrapT, GXBool bMipmap);
// As GXInitTexObj, for colour-indexed texels read through the palette in slot uTlut.
void GXInitTexObjCI(GXTexObj* pxObj, const void* pImage, u16 usWidth, u16 usHeight, GXCITexFmt eFormat, GXTexWrapMode eWrapS,
					GXTexWrapMode eWrapT, GXBool bMipmap, u32 uTlut);
GXTexFmt GXGetTexObjFmt(const GXTexObj* pxObj);
// The palette slot a colour-indexed texture object reads (the object is kept otherwise).
void GXInitTexObjTlut(GXTexObj* pxObj, u32 uTlut);
// Levels of detail in 1/16 of a level: the range 0..10 and the bias -4..3.94 are rounded to it. The
// bias clamp, edge level of detail and anisotropy are kept and have no effect here.
void GXInitTexObjLOD(GXTexObj* pxObj, GXTexFilter eMinFilter, GXTexFilter eMagFilter, f32 fMinLod, f32 fMaxLod, f32 fLodBias,
					 GXBool bBiasClamp, GXBool bEdgeLod, GXAnisotropy eMaxAniso);
void GXLoadTexObj(const GXTexObj* pxObj, GXTexMapID eMap);
void GXInitTlutObj(GXTlutObj* pxTlut, const void* pTable, GXTlutFmt eFormat, u16 usEntries);
// Copies the palette's entries into the palette slot now (later changes of the table need a reload).
void GXLoadTlut(const GXTlutObj* pxTlut, u32 uTlut);
void GXInvalidateTexAll();
