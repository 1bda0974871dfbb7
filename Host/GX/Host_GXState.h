#pragma once
// The software graphics processor's register state (ours, shared by the files of Host/GX). Each
// library file owns the part its setters write; the pipeline reads all of it when it draws. Setters
// that change what a draw derives from the state (the vertex loaders, the pixel path) raise a dirty
// bit, and the draw rebuilds the derived state once before its first vertex.
//
// The whole processor is one global because the console has one; every call comes from the thread
// that holds the baton, so nothing here is locked.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

constexpr int HOST_GX_EFB_WIDTH = 640;
constexpr int HOST_GX_EFB_HEIGHT = 528;
constexpr u32 HOST_GX_Z_MAX = 0xFFFFFF;
constexpr int HOST_GX_MATRIX_ROWS = 64;	  // position and texture matrix memory, 4 floats a row
constexpr int HOST_GX_NORMAL_ROWS = 32;	  // normal matrix memory, 3 floats a row
constexpr int HOST_GX_NUM_COLOUR_CHANNELS = 2;
constexpr int HOST_GX_NUM_TEXCOORDS = 8;
constexpr int HOST_GX_NUM_TEXMAPS = 8;
constexpr int HOST_GX_NUM_TLUTS = 20;
constexpr int HOST_GX_NUM_LIGHTS = 8;
constexpr int HOST_GX_NUM_IND_MTX = 3;

constexpr u32 HOST_GX_DIRTY_VERTEX = 1u << 0; // vertex descriptor, formats or arrays changed
constexpr u32 HOST_GX_DIRTY_PIXEL = 1u << 1;  // TEV, textures, alpha compare, depth, blend or pixel format changed

struct Host_GXAttrFmt
{
	u8 m_ucCount; // GXCompCnt
	u8 m_ucType;  // GXCompType
	u8 m_ucFrac;  // fraction bits of fixed-point components
};

struct Host_GXArray
{
	const u8* m_pucBase;
	const u8* m_pucEnd; // reads must end here: the end of the memory bank holding the array, or null
	u32 m_uStride;
};

struct Host_GXVertexRegs
{
	u8 m_aucDesc[GX_VA_MAX_ATTR]; // GXAttrType of each attribute
	Host_GXAttrFmt m_aaxFmt[GX_MAX_VTXFMT][GX_VA_MAX_ATTR];
	Host_GXArray m_axArray[GX_VA_MAX_ATTR];
};

struct Host_GXTransformRegs
{
	f32 m_afPosMtx[HOST_GX_MATRIX_ROWS][4];
	f32 m_afNrmMtx[HOST_GX_NORMAL_ROWS][3];
	u32 m_uProjType; // GXProjectionType
	f32 m_afProj[6]; // perspective: p00 p02 p11 p12 p22 p23; orthographic: p00 p03 p11 p13 p22 p23
	u32 m_uCurrentMtx;
	f32 m_fViewportX, m_fViewportY, m_fViewportW, m_fViewportH, m_fViewportNear, m_fViewportFar;
	f32 m_fZScale, m_fZOffset;
	s32 m_iScissorLeft, m_iScissorTop, m_iScissorRight, m_iScissorBottom; // right, bottom exclusive
	u8 m_ucCullMode;
};

struct Host_GXChanCtrl
{
	u8 m_ucEnable;
	u8 m_ucAmbSrc;
	u8 m_ucMatSrc;
	u8 m_ucLightMask;
	u8 m_ucDiffFn;
	u8 m_ucAttnFn;
};

struct Host_GXLightRegs
{
	u8 m_ucNumChans;
	Host_GXChanCtrl m_axCtrl[4]; // GX_COLOR0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1
	GXColor m_axAmb[2];
	GXColor m_axMat[2];
	GXLightObj m_axLights[HOST_GX_NUM_LIGHTS];
};

struct Host_GXTexGen
{
	u8 m_ucFunc; // GXTexGenType
	u8 m_ucSrc;	 // GXTexGenSrc
	u8 m_ucMtx;	 // matrix-memory row of the texture matrix
	u8 m_ucNormalise;
};

// How a texture coordinate becomes texel units: by the size of the texture it samples, or by the
// scales given manually. The bias flags are kept; see GXSetTexCoordBias.
struct Host_GXTexCoordScale
{
	u8 m_ucManual;
	u8 m_ucBiasS, m_ucBiasT;
	u16 m_usScaleS, m_usScaleT;
};

struct Host_GXTexRegs
{
	u8 m_ucNumTexGens;
	Host_GXTexGen m_axGen[HOST_GX_NUM_TEXCOORDS];
	Host_GXTexCoordScale m_axScale[HOST_GX_NUM_TEXCOORDS];
	GXTexObj m_axMap[HOST_GX_NUM_TEXMAPS]; // as loaded; a map never loaded has no image
};

struct Host_GXTevOrder
{
	u8 m_ucTexCoord; // GXTexCoordID
	u16 m_usTexMap;	 // GXTexMapID
	u8 m_ucChannel;	 // GXChannelID
};

// One half (colour or alpha) of a TEV stage: inputs a, b, c, d (GXTevColorArg or GXTevAlphaArg) and
// what it does with them.
struct Host_GXTevHalf
{
	u8 m_aucIn[4];
	u8 m_ucOp, m_ucBias, m_ucScale, m_ucClamp, m_ucDest;
};

// A TEV stage's indirect texturing (GXSetTevIndirect); m_ucMtx GX_ITM_OFF and no wraps make it direct.
struct Host_GXTevIndirect
{
	u8 m_ucIndStage, m_ucFormat, m_ucBias, m_ucMtx, m_ucWrapS, m_ucWrapT, m_ucAddPrev, m_ucUtcLod, m_ucAlpha;
};

struct Host_GXTevStageRegs
{
	Host_GXTevHalf m_xColour, m_xAlpha;
	u8 m_ucKColourSel, m_ucKAlphaSel;
	u8 m_ucRasSwap, m_ucTexSwap;
	Host_GXTevIndirect m_xInd;
};

struct Host_GXIndOrder
{
	u8 m_ucTexCoord, m_ucTexMap, m_ucScaleS, m_ucScaleT;
};

struct Host_GXIndMtx
{
	f32 m_aafM[2][3];
	s8 m_cScaleExp;
};

struct Host_GXTevRegs
{
	u8 m_ucNumStages;
	Host_GXTevOrder m_axOrder[GX_MAX_TEVSTAGE];
	Host_GXTevStageRegs m_axStage[GX_MAX_TEVSTAGE];
	GXColorS10 m_axRegister[GX_MAX_TEVREG]; // start values of PREV, REG0, REG1, REG2
	GXColor m_axKonst[GX_MAX_KCOLOR];
	u8 m_aaucSwap[GX_MAX_TEVSWAP][4]; // source channel (GXTevColorChan) of R, G, B, A
	u8 m_ucNumIndStages;
	Host_GXIndOrder m_axIndOrder[GX_MAX_INDTEXSTAGE];
	Host_GXIndMtx m_axIndMtx[HOST_GX_NUM_IND_MTX];
	u8 m_ucAlphaComp0, m_ucAlphaRef0, m_ucAlphaOp, m_ucAlphaComp1, m_ucAlphaRef1;
};

struct Host_GXPixelRegs
{
	u8 m_ucBlendMode, m_ucSrcFactor, m_ucDstFactor, m_ucLogicOp;
	u8 m_ucZEnable, m_ucZFunc, m_ucZUpdate;
	u8 m_ucZCompBeforeTex;
	u8 m_ucColourUpdate, m_ucAlphaUpdate;
	u8 m_ucDither;
	u8 m_ucPixelFmt, m_ucZFmt;
};

struct Host_GXCopyRect
{
	s32 m_iLeft, m_iTop, m_iWidth, m_iHeight;
};

struct Host_GXCopyRegs
{
	Host_GXCopyRect m_xDispSrc;
	u32 m_uDstWidth, m_uDstHeight;
	u32 m_uYStep; // source lines per display line in 8.8 fixed point (256: one to one)
	u8 m_ucAA;
	u8 m_aaucSamplePattern[12][2];
	u8 m_ucVFilterOn;
	u8 m_aucVFilter[7];
	u8 m_ucGamma;
	GXColor m_xClearColour;
	u32 m_uClearZ;
	Host_GXCopyRect m_xTexSrc;
	u32 m_uTexDstWidth, m_uTexDstHeight;
	u8 m_ucTexFormat; // GXTexFmt
	u8 m_ucTexMipmap; // the source is halved
};

struct Host_GXState
{
	Host_GXVertexRegs m_xVertex;
	Host_GXTransformRegs m_xTransform;
	Host_GXLightRegs m_xLight;
	Host_GXTexRegs m_xTex;
	Host_GXTevRegs m_xTev;
	Host_GXPixelRegs m_xPixel;
	Host_GXCopyRegs m_xCopy;
	u32 m_uDirty;
};

extern Host_GXState g_xHostGX;

// The CPU FIFO (GXSetCPUFifo), or null.
extern GXFifoObj* g_pxHostGXCPUFifo;
// Bytes of the commands issued since the CPU FIFO's write position last moved.
extern u64 g_uHostGXFifoPending;

// Every command the caller issues moves the CPU FIFO's write position by its size (GXFifo.h). Inline:
// tens of thousands of register writes a frame come through here, so the sizes are only added up,
// and the position moves by their sum where it is read or its FIFO changes (Host_GXFifoSettle): the
// same position, as it wraps modulo the FIFO's size.
inline void Host_GXFifoWrite(u32 uBytes) { g_uHostGXFifoPending += uBytes; }
// Moves the CPU FIFO's write position by the bytes of the commands issued since it last moved.
void Host_GXFifoSettle();

// A register write costs the five bytes of one load command.
inline void Host_GXRegWrite(u32 uDirty)
{
	g_xHostGX.m_uDirty |= uDirty;
	Host_GXFifoWrite(5);
}
