#pragma once
// The span evaluator's program and buffers (ours, shared by Host_GXTevProgram.cpp, which builds the
// program, and Host_GXTevSpan.cpp, which runs it). Every pointer of the program names one of the
// span buffers below; values are planar, one array of 16-bit values per channel, so that each loop
// reads and writes whole arrays.
#include "Host/GX/Host_GXSampler.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTevMath.h"

struct Host_GXTevFastHalf;
typedef void (*Host_GXTevKernel)(const Host_GXTevFastHalf& rxHalf, s32 iCount);

// One half-stage: its loop, the arrays of its inputs and where it writes.
struct Host_GXTevFastHalf
{
	Host_GXTevKernel m_pfnKernel;
	const s16* m_apsIn[4][3];		// a, b, c, d for red, green, blue (the alpha half: [k][0])
	const s16* m_apsCompare[2][3];	// the alpha half's colour compares: colour inputs a and b
	s16* m_apsOut[3];
	Host_GXTevLerp m_xLerp;
};

struct Host_GXTevFastStage
{
	bool m_bCoords;	 // compute the coordinate (to sample, or for the next stage's add-previous)
	bool m_bSample;
	bool m_bLod;
	s32 m_iCoord; // -1: none (coordinate 0)
	s32 m_iBump;  // 0 none, 1 bump alpha, 2 normalised bump alpha
	const Host_GXSampler* m_pxSampler;
	Host_GXTevInd m_xInd;
	Host_GXTevFastHalf m_xColour, m_xAlpha;
};

struct Host_GXTevFastInd
{
	bool m_bUsed;
	s32 m_iCoord;
	u32 m_uShiftS, m_uShiftT;
	const Host_GXSampler* m_pxSampler;
};

struct Host_GXTevFastProgram
{
	u32 m_uNumStages;
	Host_GXTevFastStage m_axStages[GX_MAX_TEVSTAGE];
	Host_GXTevFastInd m_axInd[GX_MAX_INDTEXSTAGE];
	u32 m_uRasChannels; // bit c: the stages read rasterised channel c
	const s16* m_apsOut[4]; // PREV after the last stage: red, green, blue, alpha
};

constexpr u32 HOST_GX_TEV_POOL = 24;   // register arrays: 16 live and the new ones of one stage
constexpr u32 HOST_GX_TEV_CONSTS = 192; // constant arrays (konst values, start values, 0, 128, 255)

struct Host_GXTevBuffers
{
	s16 m_aasTex[4][HOST_GX_SPAN_MAX];							 // the stage's sample
	s16 m_aaasRas[HOST_GX_NUM_COLOUR_CHANNELS][4][HOST_GX_SPAN_MAX]; // rasterised colours
	s16 m_asBump[HOST_GX_SPAN_MAX];
	s16 m_aaasInd[GX_MAX_INDTEXSTAGE][4][HOST_GX_SPAN_MAX]; // indirect samples: R, u, t, s
	s16 m_aasPool[HOST_GX_TEV_POOL][HOST_GX_SPAN_MAX];
	s16 m_aasConst[HOST_GX_TEV_CONSTS][HOST_GX_SPAN_MAX];
	s32 m_aaiU[2][HOST_GX_SPAN_MAX], m_aaiV[2][HOST_GX_SPAN_MAX]; // this and the previous stage
	s32 m_aiLod[HOST_GX_SPAN_MAX];
};

extern Host_GXTevFastProgram g_xHostGXTevFast;
extern Host_GXTevBuffers g_xHostGXTevBuffers;

// The loops of the half-stages (Host_GXTevSpan.cpp).
Host_GXTevKernel Host_GXTevColourKernel(u32 uOp);
Host_GXTevKernel Host_GXTevAlphaKernel(u32 uOp);
// Runs g_xHostGXTevFast over a span into ARGB colours.
void Host_GXTevRunFast(const Host_GXSpan& rxSpan, u32* puOut);
