#pragma once
// Vertex attributes: which attributes a vertex carries and how (the vertex descriptor), the layout of
// each attribute in each of the eight vertex formats, and the arrays that indexed attributes read.
// Array data stay as the caller laid them out: big-endian, read through the project's big-endian
// layer when a vertex is drawn.
#include "Host/GX/GXEnum.h"

void GXClearVtxDesc();
// GX_VA_NBT is the normal attribute carrying binormal and tangent; it shares the normal's slot.
void GXSetVtxDesc(GXAttr eAttr, GXAttrType eType);
void GXGetVtxDesc(GXAttr eAttr, GXAttrType* peType);
// Fraction bits apply to fixed-point positions and texture coordinates; normals always have 6
// (8-bit) or 14 (16-bit), as on the console.
void GXSetVtxAttrFmt(GXVtxFmt eFmt, GXAttr eAttr, GXCompCnt eCount, GXCompType eType, u8 ucFrac);
void GXGetVtxAttrFmt(GXVtxFmt eFmt, GXAttr eAttr, GXCompCnt* peCount, GXCompType* peType, u8* pucFrac);
void GXSetArray(GXAttr eAttr, const void* pBase, u8 ucStride);
void GXInvalidateVtxCache();

// Texture-coordinate generators (the stage is Host_GXTexGenStage.cpp). GXSetTexCoordGen is
// GXSetTexCoordGen2 without normalising and with the identity post-transform; only the identity is
// kept as post-transform matrix (the engine passes no other).
void GXSetNumTexGens(u8 ucCount);
void GXSetTexCoordGen(GXTexCoordID eCoord, GXTexGenType eFunc, GXTexGenSrc eSrc, u32 uMtx);
void GXSetTexCoordGen2(GXTexCoordID eCoord, GXTexGenType eFunc, GXTexGenSrc eSrc, u32 uMtx, GXBool bNormalise, u32 uPostMtx);
