#pragma once
// The span evaluator's program and buffers (ours, shared by Host_GXTevProgram.cpp and
// Host_GXTevRegisters.cpp, which build the program, and Host_GXTevSpan.cpp, which runs it). Every pointer of the program names one of the
// span buffers below; values are planar, one array of 16-bit values per channel, so that each loop
// reads and writes whole arrays.
#include "Host/GX/Host_GXSampler.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTevMath.h"

struct Host_GXTevFastHalf;
typedef void (*Host_GXTevKernel)(const Host_GXTevFastHalf& rxHalf, s32 iCount);

// One half-stage: its loop (none where the half only passes a register on), the arrays of its
// inputs and where it writes.
struct Host_GXTevFastHalf
{
	Host_GXTevKernel m_pfnKernel;
	const s16* m_apsIn[4][3];	   // a, b, c, d for red, green, blue (the alpha half: [k][0])
	const s16* m_apsCompare[2][3]; // the alpha half's colour compares: the colour inputs a and b
	s16* m_apsOut[3];
	Host_GXTevLerp m_xLerp;
	u32 m_uChannels; // bit c: the loop computes channel c (the others are folded into shared arrays)
	// Every channel the loop computes is a plain add of nothing but a byte b (m_apsWhite) lerped to by
	// a rasterised c, into PREV: where c is 255 (counting 256) the channel is b unchanged.
	bool m_bWhite;
	const s16* m_apsWhite[3];
	bool m_bCompare; // the loop compares: it reads every channel of its inputs (and m_apsCompare)
};

// A texture coordinate in texels (8 fraction bits) as one or more stages sample it: the span's
// coordinate times a scale, computed once a span.
struct Host_GXTevCoordSet
{
	s32 m_iCoord; // -1: none (zero)
	f32 m_fScaleS, m_fScaleT;
	// Every stage with the set samples it unmodified, without a level of detail, and nothing else
	// reads it (no indirect stage, no next stage adding it, no straight texels): where the set is one
	// coordinate along a span, its arrays need it for the first pixel only.
	bool m_bFirstOnly;
};

struct Host_GXTevFastStage
{
	bool m_bCoords;	  // the stage has a coordinate (to sample, or for the next stage's add-previous)
	bool m_bModified; // the coordinate is wrapped, offset or added to (else the set's arrays serve)
	bool m_bSample;
	bool m_bUniformSample; // the sample is the sampler's uniform texel at every pixel: constant inputs
	// A later stage samples the same texture at the same coordinate: the sample goes to the kept
	// arrays (m_aasKeptTex), which no other stage writes, and that stage reads it there
	// (m_bReadsKept) instead of sampling.
	bool m_bKeepSample;
	bool m_bReadsKept;
	bool m_bLod;
	u32 m_uTexChannels; // bit k: channel k (red, green, blue, alpha) of the sample is read
	s32 m_iCoordSet;
	s32 m_iCoord;	  // for the level of detail
	s32 m_iBump;	  // 0 none, 1 bump alpha, 2 normalised bump alpha
	const Host_GXSampler* m_pxSampler;
	Host_GXTevInd m_xInd;
	Host_GXTevFastHalf m_xColour, m_xAlpha;
};

struct Host_GXTevFastInd
{
	bool m_bUsed;
	s32 m_iCoordSet;
	u32 m_uShiftS, m_uShiftT;
	const Host_GXSampler* m_pxSampler;
};

constexpr u32 HOST_GX_TEV_COORD_SETS = u32(GX_MAX_TEVSTAGE) + u32(GX_MAX_INDTEXSTAGE);

struct Host_GXTevFastProgram
{
	u32 m_uNumStages;
	Host_GXTevFastStage m_axStages[GX_MAX_TEVSTAGE];
	Host_GXTevFastInd m_axInd[GX_MAX_INDTEXSTAGE];
	u32 m_uNumCoordSets;
	Host_GXTevCoordSet m_axCoordSets[HOST_GX_TEV_COORD_SETS];
	u32 m_uRasChannels; // bit c: the stages read rasterised channel c
	const s16* m_apsOut[4]; // PREV after the last stage: red, green, blue, alpha
	// PREV after the last stage where its rasterised channel m_iWhiteRas (-1: none) is one colour and
	// each array of m_apsWhiteTest (null: none) holds 255: its white halves (m_bWhite) need no loop.
	s32 m_iWhiteRas;
	const s16* m_apsWhiteOut[4];
	const s16* m_apsWhiteTest[4];
	// Every texture the stages and the indirect stages they use sample is uniform: a span whose
	// rasterised channels are each one colour gives one colour, computed for its first pixel.
	bool m_bUniformTextures;
	// The program is one stage whose red, green and blue are its sample's as they stand, a texture's
	// texels read unchanged (at their own coordinates, no level of detail, no bump): a span whose
	// samples are a texel row's run (Host_GXSampleRowRun) has that run's colours, and one whose
	// sampler gives its samples as texels (Host_GXSampleSpanTexels) has theirs.
	bool m_bStraightTexels;
	// The same under a span whose rasterised colour is white (m_iWhiteRas): the one stage's white
	// halves pass its sample's red, green and blue on (a sky box's faces).
	bool m_bWhiteStraightTexels;
};

constexpr u32 HOST_GX_TEV_POOL = 24;	// register arrays: 16 live and the new ones of one stage
// Constant arrays: start values, 0, 128 and 255, and each stage's konst values, folded results and
// uniform texel.
constexpr u32 HOST_GX_TEV_CONSTS_PER_BUILD = 4 * u32(GX_MAX_TEVREG) + 3 + u32(GX_MAX_TEVSTAGE) * 12;
constexpr u32 HOST_GX_TEV_CONSTS = 320;
static_assert(HOST_GX_TEV_CONSTS > HOST_GX_TEV_CONSTS_PER_BUILD + 64, "the table keeps values from build to build");

struct Host_GXTevBuffers
{
	s16 m_aasTex[4][HOST_GX_SPAN_MAX];						 // the stage's samples, a channel an array
	s16 m_aasKeptTex[4][HOST_GX_SPAN_MAX];					 // a sample that a later stage reads again
	s16 m_asBump[HOST_GX_SPAN_MAX];
	s16 m_asPass[HOST_GX_SPAN_MAX]; // a compare's outcome: all ones where it holds
	s16 m_aaasInd[GX_MAX_INDTEXSTAGE][4][HOST_GX_SPAN_MAX]; // indirect samples' red, green, blue, alpha
	s16 m_aasPool[HOST_GX_TEV_POOL][HOST_GX_SPAN_MAX];
	s16 m_aasConst[HOST_GX_TEV_CONSTS][HOST_GX_SPAN_MAX];
	s32 m_aaiSetU[HOST_GX_TEV_COORD_SETS][HOST_GX_SPAN_MAX], m_aaiSetV[HOST_GX_TEV_COORD_SETS][HOST_GX_SPAN_MAX];
	const s32* m_apiSetU[HOST_GX_TEV_COORD_SETS]; // each set's coordinates for the span: its arrays above, or
	const s32* m_apiSetV[HOST_GX_TEV_COORD_SETS]; // rows kept from earlier spans
	Host_GXTexelRow m_axSetRowU[HOST_GX_TEV_COORD_SETS]; // the kept row the set's u comes from (id 0: none)
	bool m_abSetSameV[HOST_GX_TEV_COORD_SETS];		 // v is the same for every pixel of the span
	bool m_abSetFirstV[HOST_GX_TEV_COORD_SETS];		 // ... and its array holds it for the first pixel only
	bool m_abSetOne[HOST_GX_TEV_COORD_SETS];		 // u and v are each the same for every pixel of the span
	s32 m_aaiU[2][HOST_GX_SPAN_MAX], m_aaiV[2][HOST_GX_SPAN_MAX]; // modified coordinates, alternating
	s32 m_aiLod[HOST_GX_SPAN_MAX];
	s16 m_aasUniform[4][HOST_GX_SPAN_MAX]; // a uniform span's colour, repeated along it
	u32 m_auTexels[HOST_GX_SPAN_MAX];	   // a straight program's samples as texels
};

// The program a build writes, and the program the spans run: that one, or a program kept from an
// earlier build and taken as it was built (Host_GXTevBuild), which stays where it is while it runs.
extern Host_GXTevFastProgram g_xHostGXTevFast;
extern const Host_GXTevFastProgram* g_pxHostGXTevFast;
extern Host_GXTevBuffers g_xHostGXTevBuffers;

// The loops of the half-stages (Host_GXTevSpan.cpp): the general ones by operation (bZeroA: the
// low byte of every computed channel's a is zero), and the one of a half that only copies d
// (clamped) from an array that changes from stage to stage.
Host_GXTevKernel Host_GXTevColourKernel(const Host_GXTevHalf& rxHalf, bool bZeroA);
Host_GXTevKernel Host_GXTevAlphaKernel(const Host_GXTevHalf& rxHalf, bool bZeroA);
Host_GXTevKernel Host_GXTevCopyKernel(bool bColour);
// Runs *g_pxHostGXTevFast over a span into ARGB colours, or into PREV's channels as they stand after the
// last stage (red, green, blue, alpha, not yet clamped to 0..255).
void Host_GXTevRunFast(const Host_GXSpan& rxSpan, u32* puOut);
const s16* const* Host_GXTevRunPlanar(const Host_GXSpan& rxSpan);
// The same, except that where *g_pxHostGXTevFast has m_bStraightTexels (or m_bWhiteStraightTexels and
// the span is white) and the span's samples are a texel row's run, or its sampler gives them as
// texels, it answers null and puts the texels in *ppuTexels: the span's colours are theirs (red,
// green and blue; the alpha is the texels', which need not be the stages').
const s16* const* Host_GXTevRunPlanarOrTexels(const Host_GXSpan& rxSpan, const u32** ppuTexels);
// Whether *g_pxHostGXTevFast gives one colour all along the span (every texture it samples uniform,
// every rasterised channel it reads one colour).
bool Host_GXTevSpanIsUniform(const Host_GXSpan& rxSpan);
