#pragma once
// The graphics library's enumerations, with the values its callers and its display lists use (a
// draw command's first byte is the primitive ORed with the vertex format). Values that reach the
// command stream or that other code stores are fixed; the rest follow the library's order.
#include "Host/OS/Host_Types.h"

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

// Texel formats. The values are the console's: the engine names them in its tables (a C8 red copy is
// format 9, the green/blue copy's RGB5A3 format 5) and part of them go into copy commands.
enum GXTexFmt
{
	GX_TF_I4 = 0x0,
	GX_TF_I8 = 0x1,
	GX_TF_IA4 = 0x2,
	GX_TF_IA8 = 0x3,
	GX_TF_RGB565 = 0x4,
	GX_TF_RGB5A3 = 0x5,
	GX_TF_RGBA8 = 0x6,
	GX_TF_CMPR = 0xE,
	GX_TF_Z8 = 0x11,
	GX_TF_Z16 = 0x13,
	GX_TF_Z24X8 = 0x16,
	GX_CTF_R4 = 0x20,
	GX_CTF_RA4 = 0x22,
	GX_CTF_RA8 = 0x23,
	GX_CTF_YUVA8 = 0x26,
	GX_CTF_A8 = 0x27,
	GX_CTF_R8 = 0x28,
	GX_CTF_G8 = 0x29,
	GX_CTF_B8 = 0x2A,
	GX_CTF_RG8 = 0x2B,
	GX_CTF_GB8 = 0x2C,
	GX_CTF_Z4 = 0x30,
	GX_CTF_Z8M = 0x39,
	GX_CTF_Z8L = 0x3A,
	GX_CTF_Z16L = 0x3C
};

// Colour-indexed texel formats, read through a palette (TLUT).
enum GXCITexFmt
{
	GX_TF_C4 = 0x8,
	GX_TF_C8 = 0x9,
	GX_TF_C14X2 = 0xA
};

enum GXTexWrapMode
{
	GX_CLAMP = 0,
	GX_REPEAT,
	GX_MIRROR,
	GX_MAX_TEXWRAPMODE
};

enum GXTexFilter
{
	GX_NEAR = 0,
	GX_LINEAR,
	GX_NEAR_MIP_NEAR,
	GX_LIN_MIP_NEAR,
	GX_NEAR_MIP_LIN,
	GX_LIN_MIP_LIN
};

enum GXAnisotropy
{
	GX_ANISO_1 = 0,
	GX_ANISO_2,
	GX_ANISO_4,
	GX_MAX_ANISOTROPY
};

// Palette slots: sixteen of 256 entries, then four of 1024.
enum GXTlut
{
	GX_TLUT0 = 0,
	GX_TLUT1,
	GX_TLUT2,
	GX_TLUT3,
	GX_TLUT4,
	GX_TLUT5,
	GX_TLUT6,
	GX_TLUT7,
	GX_TLUT8,
	GX_TLUT9,
	GX_TLUT10,
	GX_TLUT11,
	GX_TLUT12,
	GX_TLUT13,
	GX_TLUT14,
	GX_TLUT15,
	GX_BIGTLUT0,
	GX_BIGTLUT1,
	GX_BIGTLUT2,
	GX_BIGTLUT3
};

enum GXTlutFmt
{
	GX_TL_IA8 = 0,
	GX_TL_RGB565,
	GX_TL_RGB5A3,
	GX_MAX_TLUTFMT
};

enum GXTexGenType
{
	GX_TG_MTX3x4 = 0,
	GX_TG_MTX2x4,
	GX_TG_BUMP0,
	GX_TG_BUMP1,
	GX_TG_BUMP2,
	GX_TG_BUMP3,
	GX_TG_BUMP4,
	GX_TG_BUMP5,
	GX_TG_BUMP6,
	GX_TG_BUMP7,
	GX_TG_SRTG
};

enum GXTexGenSrc
{
	GX_TG_POS = 0,
	GX_TG_NRM,
	GX_TG_BINRM,
	GX_TG_TANGENT,
	GX_TG_TEX0,
	GX_TG_TEX1,
	GX_TG_TEX2,
	GX_TG_TEX3,
	GX_TG_TEX4,
	GX_TG_TEX5,
	GX_TG_TEX6,
	GX_TG_TEX7,
	GX_TG_TEXCOORD0,
	GX_TG_TEXCOORD1,
	GX_TG_TEXCOORD2,
	GX_TG_TEXCOORD3,
	GX_TG_TEXCOORD4,
	GX_TG_TEXCOORD5,
	GX_TG_TEXCOORD6,
	GX_TG_COLOR0,
	GX_TG_COLOR1
};

// Post-transform matrices of the dual texture transform; only the identity is kept here.
enum GXPTTexMtx
{
	GX_PTTEXMTX0 = 64,
	GX_PTIDENTITY = 125
};

enum GXTevColorArg
{
	GX_CC_CPREV = 0,
	GX_CC_APREV,
	GX_CC_C0,
	GX_CC_A0,
	GX_CC_C1,
	GX_CC_A1,
	GX_CC_C2,
	GX_CC_A2,
	GX_CC_TEXC,
	GX_CC_TEXA,
	GX_CC_RASC,
	GX_CC_RASA,
	GX_CC_ONE,
	GX_CC_HALF,
	GX_CC_KONST,
	GX_CC_ZERO
};

enum GXTevAlphaArg
{
	GX_CA_APREV = 0,
	GX_CA_A0,
	GX_CA_A1,
	GX_CA_A2,
	GX_CA_TEXA,
	GX_CA_RASA,
	GX_CA_KONST,
	GX_CA_ZERO
};

// For the alpha half, the compares R8, GR16 and BGR24 compare the colour inputs a and b of the stage;
// A8 (the value of RGB8) compares the alpha inputs.
enum GXTevOp
{
	GX_TEV_ADD = 0,
	GX_TEV_SUB = 1,
	GX_TEV_COMP_R8_GT = 8,
	GX_TEV_COMP_R8_EQ = 9,
	GX_TEV_COMP_GR16_GT = 10,
	GX_TEV_COMP_GR16_EQ = 11,
	GX_TEV_COMP_BGR24_GT = 12,
	GX_TEV_COMP_BGR24_EQ = 13,
	GX_TEV_COMP_RGB8_GT = 14,
	GX_TEV_COMP_RGB8_EQ = 15,
	GX_TEV_COMP_A8_GT = GX_TEV_COMP_RGB8_GT,
	GX_TEV_COMP_A8_EQ = GX_TEV_COMP_RGB8_EQ
};

enum GXTevBias
{
	GX_TB_ZERO = 0,
	GX_TB_ADDHALF,
	GX_TB_SUBHALF,
	GX_MAX_TEVBIAS
};

enum GXTevScale
{
	GX_CS_SCALE_1 = 0,
	GX_CS_SCALE_2,
	GX_CS_SCALE_4,
	GX_CS_DIVIDE_2,
	GX_MAX_TEVSCALE
};

enum GXTevRegID
{
	GX_TEVPREV = 0,
	GX_TEVREG0,
	GX_TEVREG1,
	GX_TEVREG2,
	GX_MAX_TEVREG
};

enum GXTevKColorID
{
	GX_KCOLOR0 = 0,
	GX_KCOLOR1,
	GX_KCOLOR2,
	GX_KCOLOR3,
	GX_MAX_KCOLOR
};

// A konst selection is a fraction n/8 (0..7: 8/8 down to 1/8), a whole konst colour (12..15), or one
// channel of a konst colour on all channels (16 + 4 * channel + konst, channels R, G, B, A).
enum GXTevKColorSel
{
	GX_TEV_KCSEL_8_8 = 0x00,
	GX_TEV_KCSEL_7_8,
	GX_TEV_KCSEL_6_8,
	GX_TEV_KCSEL_5_8,
	GX_TEV_KCSEL_4_8,
	GX_TEV_KCSEL_3_8,
	GX_TEV_KCSEL_2_8,
	GX_TEV_KCSEL_1_8,
	GX_TEV_KCSEL_1 = GX_TEV_KCSEL_8_8,
	GX_TEV_KCSEL_3_4 = GX_TEV_KCSEL_6_8,
	GX_TEV_KCSEL_1_2 = GX_TEV_KCSEL_4_8,
	GX_TEV_KCSEL_1_4 = GX_TEV_KCSEL_2_8,
	GX_TEV_KCSEL_K0 = 0x0C,
	GX_TEV_KCSEL_K1,
	GX_TEV_KCSEL_K2,
	GX_TEV_KCSEL_K3,
	GX_TEV_KCSEL_K0_R,
	GX_TEV_KCSEL_K1_R,
	GX_TEV_KCSEL_K2_R,
	GX_TEV_KCSEL_K3_R,
	GX_TEV_KCSEL_K0_G,
	GX_TEV_KCSEL_K1_G,
	GX_TEV_KCSEL_K2_G,
	GX_TEV_KCSEL_K3_G,
	GX_TEV_KCSEL_K0_B,
	GX_TEV_KCSEL_K1_B,
	GX_TEV_KCSEL_K2_B,
	GX_TEV_KCSEL_K3_B,
	GX_TEV_KCSEL_K0_A,
	GX_TEV_KCSEL_K1_A,
	GX_TEV_KCSEL_K2_A,
	GX_TEV_KCSEL_K3_A
};

enum GXTevKAlphaSel
{
	GX_TEV_KASEL_8_8 = 0x00,
	GX_TEV_KASEL_7_8,
	GX_TEV_KASEL_6_8,
	GX_TEV_KASEL_5_8,
	GX_TEV_KASEL_4_8,
	GX_TEV_KASEL_3_8,
	GX_TEV_KASEL_2_8,
	GX_TEV_KASEL_1_8,
	GX_TEV_KASEL_1 = GX_TEV_KASEL_8_8,
	GX_TEV_KASEL_3_4 = GX_TEV_KASEL_6_8,
	GX_TEV_KASEL_1_2 = GX_TEV_KASEL_4_8,
	GX_TEV_KASEL_1_4 = GX_TEV_KASEL_2_8,
	GX_TEV_KASEL_K0_R = 0x10,
	GX_TEV_KASEL_K1_R,
	GX_TEV_KASEL_K2_R,
	GX_TEV_KASEL_K3_R,
	GX_TEV_KASEL_K0_G,
	GX_TEV_KASEL_K1_G,
	GX_TEV_KASEL_K2_G,
	GX_TEV_KASEL_K3_G,
	GX_TEV_KASEL_K0_B,
	GX_TEV_KASEL_K1_B,
	GX_TEV_KASEL_K2_B,
	GX_TEV_KASEL_K3_B,
	GX_TEV_KASEL_K0_A,
	GX_TEV_KASEL_K1_A,
	GX_TEV_KASEL_K2_A,
	GX_TEV_KASEL_K3_A
};

enum GXTevSwapSel
{
	GX_TEV_SWAP0 = 0,
	GX_TEV_SWAP1,
	GX_TEV_SWAP2,
	GX_TEV_SWAP3,
	GX_MAX_TEVSWAP
};

enum GXTevColorChan
{
	GX_CH_RED = 0,
	GX_CH_GREEN,
	GX_CH_BLUE,
	GX_CH_ALPHA
};

// The presets of GXSetTevOp.
enum GXTevMode
{
	GX_MODULATE = 0,
	GX_DECAL,
	GX_BLEND,
	GX_REPLACE,
	GX_PASSCLR
};

enum GXIndTexStageID
{
	GX_INDTEXSTAGE0 = 0,
	GX_INDTEXSTAGE1,
	GX_INDTEXSTAGE2,
	GX_INDTEXSTAGE3,
	GX_MAX_INDTEXSTAGE
};

enum GXIndTexFormat
{
	GX_ITF_8 = 0,
	GX_ITF_5,
	GX_ITF_4,
	GX_ITF_3,
	GX_MAX_ITFORMAT
};

// Which offset components get the format's bias (-128 for 8-bit offsets, +1 for the others).
enum GXIndTexBiasSel
{
	GX_ITB_NONE = 0,
	GX_ITB_S,
	GX_ITB_T,
	GX_ITB_ST,
	GX_ITB_U,
	GX_ITB_SU,
	GX_ITB_TU,
	GX_ITB_STU,
	GX_MAX_ITBIAS
};

enum GXIndTexMtxID
{
	GX_ITM_OFF = 0,
	GX_ITM_0,
	GX_ITM_1,
	GX_ITM_2,
	GX_ITM_S0 = 5,
	GX_ITM_S1,
	GX_ITM_S2,
	GX_ITM_T0 = 9,
	GX_ITM_T1,
	GX_ITM_T2
};

enum GXIndTexWrap
{
	GX_ITW_OFF = 0,
	GX_ITW_256,
	GX_ITW_128,
	GX_ITW_64,
	GX_ITW_32,
	GX_ITW_16,
	GX_ITW_0,
	GX_MAX_ITWRAP
};

enum GXIndTexAlphaSel
{
	GX_ITBA_OFF = 0,
	GX_ITBA_S,
	GX_ITBA_T,
	GX_ITBA_U,
	GX_MAX_ITBALPHA
};

// An indirect coordinate is divided by 2^n before the indirect lookup.
enum GXIndTexScale
{
	GX_ITS_1 = 0,
	GX_ITS_2,
	GX_ITS_4,
	GX_ITS_8,
	GX_ITS_16,
	GX_ITS_32,
	GX_ITS_64,
	GX_ITS_128,
	GX_ITS_256,
	GX_MAX_ITSCALE
};

enum GXDistAttnFn
{
	GX_DA_OFF = 0,
	GX_DA_GENTLE,
	GX_DA_MEDIUM,
	GX_DA_STEEP
};
