#pragma once
// The graphics library's enumerations, with the values its callers and its display lists use (a
// draw command's first byte is the primitive ORed with the vertex format). Values that reach the
// command stream or that other code stores are fixed; the rest follow the library's order.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

typedef u8 GXBool;
constexpr GXBool GX_FALSE = 0;
constexpr GXBool GX_TRUE = 1;
constexpr GXBool GX_DISABLE = 0;
constexpr GXBool GX_ENABLE = 1;

enum GXAttr
{
	GX_VA_PNMTXIDX = 0,
	GX_VA_TEX0MTXIDX,
	GX_VA_TEX1MTXIDX,
	GX_VA_TEX2MTXIDX,
	GX_VA_TEX3MTXIDX,
	GX_VA_TEX4MTXIDX,
	GX_VA_TEX5MTXIDX,
	GX_VA_TEX6MTXIDX,
	GX_VA_TEX7MTXIDX,
	GX_VA_POS = 9,
	GX_VA_NRM,
	GX_VA_CLR0,
	GX_VA_CLR1,
	GX_VA_TEX0,
	GX_VA_TEX1,
	GX_VA_TEX2,
	GX_VA_TEX3,
	GX_VA_TEX4,
	GX_VA_TEX5,
	GX_VA_TEX6,
	GX_VA_TEX7,
	GX_POS_MTX_ARRAY,
	GX_NRM_MTX_ARRAY,
	GX_TEX_MTX_ARRAY,
	GX_LIGHT_ARRAY,
	GX_VA_NBT,
	GX_VA_MAX_ATTR,
	GX_VA_NULL = 0xFF
};

enum GXAttrType
{
	GX_NONE = 0,
	GX_DIRECT,
	GX_INDEX8,
	GX_INDEX16
};

enum GXCompCnt
{
	GX_POS_XY = 0,
	GX_POS_XYZ = 1,
	GX_NRM_XYZ = 0,
	GX_NRM_NBT = 1,
	GX_NRM_NBT3 = 2,
	GX_CLR_RGB = 0,
	GX_CLR_RGBA = 1,
	GX_TEX_S = 0,
	GX_TEX_ST = 1
};

enum GXCompType
{
	GX_U8 = 0,
	GX_S8 = 1,
	GX_U16 = 2,
	GX_S16 = 3,
	GX_F32 = 4,
	GX_RGB565 = 0,
	GX_RGB8 = 1,
	GX_RGBX8 = 2,
	GX_RGBA4 = 3,
	GX_RGBA6 = 4,
	GX_RGBA8 = 5
};

enum GXVtxFmt
{
	GX_VTXFMT0 = 0,
	GX_VTXFMT1,
	GX_VTXFMT2,
	GX_VTXFMT3,
	GX_VTXFMT4,
	GX_VTXFMT5,
	GX_VTXFMT6,
	GX_VTXFMT7,
	GX_MAX_VTXFMT
};

// Draw-command opcodes: the command byte is the primitive ORed with the vertex format.
enum GXPrimitive
{
	GX_QUADS = 0x80,
	GX_TRIANGLES = 0x90,
	GX_TRIANGLESTRIP = 0x98,
	GX_TRIANGLEFAN = 0xA0,
	GX_LINES = 0xA8,
	GX_LINESTRIP = 0xB0,
	GX_POINTS = 0xB8
};

enum GXCullMode
{
	GX_CULL_NONE = 0,
	GX_CULL_FRONT,
	GX_CULL_BACK,
	GX_CULL_ALL
};

enum GXProjectionType
{
	GX_PERSPECTIVE = 0,
	GX_ORTHOGRAPHIC
};

// Matrix-memory rows: position/normal matrices every three rows, texture matrices from row 30, and
// the identity the library keeps in row 60.
enum GXPosNrmMtx
{
	GX_PNMTX0 = 0,
	GX_PNMTX1 = 3,
	GX_PNMTX2 = 6,
	GX_PNMTX3 = 9,
	GX_PNMTX4 = 12,
	GX_PNMTX5 = 15,
	GX_PNMTX6 = 18,
	GX_PNMTX7 = 21,
	GX_PNMTX8 = 24,
	GX_PNMTX9 = 27
};

enum GXTexMtx
{
	GX_TEXMTX0 = 30,
	GX_TEXMTX1 = 33,
	GX_TEXMTX2 = 36,
	GX_TEXMTX3 = 39,
	GX_TEXMTX4 = 42,
	GX_TEXMTX5 = 45,
	GX_TEXMTX6 = 48,
	GX_TEXMTX7 = 51,
	GX_TEXMTX8 = 54,
	GX_TEXMTX9 = 57,
	GX_IDENTITY = 60
};

enum GXTexMtxType
{
	GX_MTX3x4 = 0,
	GX_MTX2x4
};

enum GXCompare
{
	GX_NEVER = 0,
	GX_LESS,
	GX_EQUAL,
	GX_LEQUAL,
	GX_GREATER,
	GX_NEQUAL,
	GX_GEQUAL,
	GX_ALWAYS
};

enum GXAlphaOp
{
	GX_AOP_AND = 0,
	GX_AOP_OR,
	GX_AOP_XOR,
	GX_AOP_XNOR,
	GX_MAX_ALPHAOP
};

enum GXBlendMode
{
	GX_BM_NONE = 0,
	GX_BM_BLEND,
	GX_BM_LOGIC,
	GX_BM_SUBTRACT,
	GX_MAX_BLENDMODE
};

// As a source factor 2 and 3 name the destination colour, as a destination factor the source colour.
enum GXBlendFactor
{
	GX_BL_ZERO = 0,
	GX_BL_ONE,
	GX_BL_SRCCLR,
	GX_BL_INVSRCCLR,
	GX_BL_SRCALPHA,
	GX_BL_INVSRCALPHA,
	GX_BL_DSTALPHA,
	GX_BL_INVDSTALPHA,
	GX_BL_DSTCLR = GX_BL_SRCCLR,
	GX_BL_INVDSTCLR = GX_BL_INVSRCCLR
};

enum GXLogicOp
{
	GX_LO_CLEAR = 0,
	GX_LO_AND,
	GX_LO_REVAND,
	GX_LO_COPY,
	GX_LO_INVAND,
	GX_LO_NOOP,
	GX_LO_XOR,
	GX_LO_OR,
	GX_LO_NOR,
	GX_LO_EQUIV,
	GX_LO_INV,
	GX_LO_REVOR,
	GX_LO_INVCOPY,
	GX_LO_INVOR,
	GX_LO_NAND,
	GX_LO_SET
};

enum GXPixelFmt
{
	GX_PF_RGB8_Z24 = 0,
	GX_PF_RGBA6_Z24,
	GX_PF_RGB565_Z16,
	GX_PF_Z24,
	GX_PF_Y8,
	GX_PF_U8,
	GX_PF_V8,
	GX_PF_YUV420
};

enum GXZFmt16
{
	GX_ZC_LINEAR = 0,
	GX_ZC_NEAR,
	GX_ZC_MID,
	GX_ZC_FAR
};

enum GXGamma
{
	GX_GM_1_0 = 0,
	GX_GM_1_7,
	GX_GM_2_2
};

enum GXChannelID
{
	GX_COLOR0 = 0,
	GX_COLOR1,
	GX_ALPHA0,
	GX_ALPHA1,
	GX_COLOR0A0,
	GX_COLOR1A1,
	GX_COLOR_ZERO,
	GX_ALPHA_BUMP,
	GX_ALPHA_BUMPN,
	GX_COLOR_NULL = 0xFF
};

enum GXColorSrc
{
	GX_SRC_REG = 0,
	GX_SRC_VTX
};

enum GXLightID
{
	GX_LIGHT_NULL = 0x00,
	GX_LIGHT0 = 0x01,
	GX_LIGHT1 = 0x02,
	GX_LIGHT2 = 0x04,
	GX_LIGHT3 = 0x08,
	GX_LIGHT4 = 0x10,
	GX_LIGHT5 = 0x20,
	GX_LIGHT6 = 0x40,
	GX_LIGHT7 = 0x80,
	GX_MAX_LIGHT = 0x100
};

enum GXDiffuseFn
{
	GX_DF_NONE = 0,
	GX_DF_SIGN,
	GX_DF_CLAMP
};

enum GXAttnFn
{
	GX_AF_SPEC = 0,
	GX_AF_SPOT,
	GX_AF_NONE
};

enum GXTevStageID
{
	GX_TEVSTAGE0 = 0,
	GX_TEVSTAGE1,
	GX_TEVSTAGE2,
	GX_TEVSTAGE3,
	GX_TEVSTAGE4,
	GX_TEVSTAGE5,
	GX_TEVSTAGE6,
	GX_TEVSTAGE7,
	GX_TEVSTAGE8,
	GX_TEVSTAGE9,
	GX_TEVSTAGE10,
	GX_TEVSTAGE11,
	GX_TEVSTAGE12,
	GX_TEVSTAGE13,
	GX_TEVSTAGE14,
	GX_TEVSTAGE15,
	GX_MAX_TEVSTAGE
};

enum GXTexCoordID
{
	GX_TEXCOORD0 = 0,
	GX_TEXCOORD1,
	GX_TEXCOORD2,
	GX_TEXCOORD3,
	GX_TEXCOORD4,
	GX_TEXCOORD5,
	GX_TEXCOORD6,
	GX_TEXCOORD7,
	GX_MAX_TEXCOORD,
	GX_TEXCOORD_NULL = 0xFF
};

enum GXTexMapID
{
	GX_TEXMAP0 = 0,
	GX_TEXMAP1,
	GX_TEXMAP2,
	GX_TEXMAP3,
	GX_TEXMAP4,
	GX_TEXMAP5,
	GX_TEXMAP6,
	GX_TEXMAP7,
	GX_MAX_TEXMAP,
	GX_TEXMAP_NULL = 0xFF,
	GX_TEX_DISABLE = 0x100
};
