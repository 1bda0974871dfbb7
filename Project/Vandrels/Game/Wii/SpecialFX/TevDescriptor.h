#pragma once
// One whole set-up of the graphics processor's texture environment held as a plain value: colour
// channels, konst colours, palettes, textures, texture matrices, swap tables, coordinate generators,
// indirect stages and up to 16 combiner stages, applied in one call (Dispatch). The game's look
// builds its descriptors once at start-up and patches a konst colour or a stage count just before a
// dispatch. A descriptor points at the texture objects, palettes and matrices it loads and owns none
// of them; what it does not name keeps whatever an earlier set-up left in the graphics processor.
//
// The records copy member by member; a default stage passes the previous colour and alpha on.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The colour half of a combiner stage: inputs a, b, c, d, what it does with them and where the result
// goes, and the stage's konst colour selection.
struct TevColourStage
{
	GXTevColorArg m_Inputs[4];
	GXTevRegID m_Dest;
	GXTevOp m_Op;
	GXTevBias m_Bias;
	GXTevScale m_Scale;
	u8 m_Clamp;
	GXTevKColorSel m_kColorSel;

	// (ZERO, ZERO, ZERO, CPREV) added into PREV, unscaled and unclamped, konst K0.
	TevColourStage();
	TevColourStage(GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevRegID eDest, GXTevOp eOp,
				   GXTevBias eBias, GXTevScale eScale, u8 ucClamp, GXTevKColorSel eKColorSel);
	void SetColourSel(GXTevKColorSel eSel) { m_kColorSel = eSel; }
};

// The alpha half, the same over alpha inputs.
struct TevAlphaStage
{
	GXTevAlphaArg m_Inputs[4];
	GXTevOp m_Op;
	GXTevBias m_Bias;
	GXTevScale m_Scale;
	u8 m_Clamp;
	GXTevRegID m_Dest;
	GXTevKAlphaSel m_kAlphaSel;

	// (ZERO, ZERO, ZERO, APREV) added into PREV, unscaled and unclamped, konst K0_A.
	TevAlphaStage();
	TevAlphaStage(GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, GXTevRegID eDest, GXTevOp eOp,
				  GXTevBias eBias, GXTevScale eScale, u8 ucClamp, GXTevKAlphaSel eKAlphaSel);
	void SetAlphaSel(GXTevKAlphaSel eSel) { m_kAlphaSel = eSel; }
};

// A stage's indirect texturing. m_IndTexMtxID is kept but not applied; m_Matrix is the matrix used.
struct TevStageIndirection
{
	bool m_bActive;
	GXIndTexStageID m_ID;
	GXIndTexMtxID m_IndTexMtxID;
	GXIndTexFormat m_Format;
	GXIndTexBiasSel m_Bias;
	GXIndTexMtxID m_Matrix;
	GXIndTexWrap m_WrapS, m_WrapT;
	u8 m_AddPrev, m_IndLod;
	GXIndTexAlphaSel m_Alpha;

	// Inactive, every field 0.
	TevStageIndirection();
	// Active from the indirect stage through the matrix: 8-bit offsets, no bias, no wrap, nothing added
	// from the stage before, no level of detail, no alpha.
	TevStageIndirection(GXIndTexStageID eIndStage, GXIndTexMtxID eMatrix);
};

struct TevStage
{
	TevColourStage m_Colour;
	TevAlphaStage m_Alpha;
	GXTexCoordID m_TexCoordID;
	GXTexMapID m_TexMapID;
	GXChannelID m_ChannelID;
	GXTevSwapSel m_RasSwap, m_TexSwap;
	TevStageIndirection m_Indirection;

	// Both halves at their defaults, no coordinate, map or channel, swap tables 0.
	TevStage();
	TevStage(const TevColourStage& rxColour, const TevAlphaStage& rxAlpha, GXTexCoordID eTexCoord, GXTexMapID eTexMap,
			 GXChannelID eChannel, GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap);
	TevStage(const TevAlphaStage& rxAlpha, const TevStageIndirection& rxIndirection, GXTexCoordID eTexCoord,
			 GXTexMapID eTexMap, GXChannelID eChannel, GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap);
	TevStage(const TevAlphaStage& rxAlpha, GXTexCoordID eTexCoord, GXTexMapID eTexMap, GXChannelID eChannel,
			 GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap);
	TevStage(const TevColourStage& rxColour, GXTexCoordID eTexCoord, GXTexMapID eTexMap, GXChannelID eChannel,
			 GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap);

	TevColourStage& Colour() { return m_Colour; }
	TevAlphaStage& Alpha() { return m_Alpha; }
	void SetTexSwap(GXTevSwapSel eSel) { m_TexSwap = eSel; }
};

// One texture-coordinate generator.
struct TexGen
{
	GXTexGenType m_func;
	GXTexGenSrc m_src_param;
	u32 m_mtx;

	// Texture coordinate 0 through the identity.
	TexGen();
	// Texture coordinate uTexCoord of the vertex through the identity.
	explicit TexGen(u32 uTexCoord);
	TexGen(GXTexGenType eFunc, GXTexGenSrc eSource, u32 uMatrix);
};

// One swap table: the source channel of each of red, green, blue and alpha.
struct TevSwap
{
	GXTevColorChan m_r, m_g, m_b, m_a;

	TevSwap();
	TevSwap(GXTevColorChan r, GXTevColorChan g, GXTevColorChan b, GXTevColorChan a);
};

// One indirect stage's coordinate and map.
struct TevIndirection
{
	GXTexCoordID m_TexCoord;
	GXTexMapID m_TexMap;

	TevIndirection();
	TevIndirection(GXTexCoordID eTexCoord, GXTexMapID eTexMap);
};

class TevDescriptor
{
public:
	static constexpr u32 kuMaxStages = 16, kuMaxTexGens = 8, kuMaxIndirections = 4;
	static constexpr u32 kuNumKonsts = 4, kuNumSwaps = 4, kuNumTextures = 8, kuNumTluts = 20, kuNumMatrices = 10;
	// A 3 x 4 texture matrix by its rows.
	typedef const f32 (*Matrix3x4)[4];

	// No stage, generator, indirect stage, konst or channel; all four swap tables present and the
	// identity; every pointer null.
	TevDescriptor();

	// Copy into the next free element and count it. The builders stay within 16, 8 and 4; past them a
	// debug build stops and a release build ignores the element.
	void AddStage(const TevStage& rxStage);
	void AddTexgen(const TexGen& rxTexGen);
	void AddIndirection(const TevIndirection& rxIndirection);

	TevStage& Stage(u32 uStage) { return m_Stages[uStage]; }
	const GXTexObj*& Texture(u32 uMap) { return m_Textures[uMap]; }
	const GXTlutObj*& Tlut(u32 uTlut) { return m_Tluts[uTlut]; }
	TevSwap& Swap(u32 uSwap) { return m_TevSwaps[uSwap]; }
	// The slot of a texture matrix id: GX_TEXMTX1 (33) to GX_TEXMTX9 (57) give slots 1 to 9, every other
	// id (GX_TEXMTX0 and GX_IDENTITY among them) slot 0.
	Matrix3x4& Matrix(u32 uTexMtx);
	static u32 MatrixSlot(u32 uTexMtx);
	// Marks konst colour k present and gives it.
	GXColor& Konst(u32 k);
	// Konst colour k from four values in 0..1, each stored as the integer part of 255 times it (a value
	// outside 0..1 held at 0 or 255), and marked present.
	void SetKonst(u32 k, f32 r, f32 g, f32 b, f32 a);
	void SetPresentSwaps(u32 uMask) { m_uPresentSwaps = uMask; }
	void SetNumColours(u32 n) { m_uNumColours = n; }
	void SetNumTexGens(u32 n) { m_uNumTexGens = n; }

	// Applies the set-up: channels, konst colours, palettes, textures, matrices, swap tables,
	// generators, indirect stages, then each stage (a konst selection only for a half that reads a
	// konst input). Nothing the descriptor does not name is touched, and the stages' m_IndTexMtxID is
	// not applied.
	void Dispatch() const;
	// Dispatches since start-up (a statistic).
	static u32 s_uDispatchCount;

	u32 m_uNumStages;
	u32 m_uNumTexGens;
	u32 m_uNumIndirections;
	u32 m_uPresentKonst;
	u32 m_uNumColours;
	u32 m_uPresentSwaps;
	TevStage m_Stages[kuMaxStages];
	TexGen m_TexGens[kuMaxTexGens];
	TevSwap m_TevSwaps[kuNumSwaps];
	TevIndirection m_Indirections[kuMaxIndirections];
	const GXTexObj* m_Textures[kuNumTextures];
	const GXTlutObj* m_Tluts[kuNumTluts];
	GXColor m_Konsts[kuNumKonsts];
	Matrix3x4 m_TexMtxs[kuNumMatrices];
};
