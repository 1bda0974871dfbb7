#pragma once
// The TEV stage evaluator and alpha compare (ours, defined in GXTev.cpp).
#include "Host/GX/Host_GXSpan.h"

struct Host_GXTevProgram
{
	u32 m_uNeed;	  // HOST_GX_NEED bits the stages read
	s32 m_iSource;	  // channel whose colour the stages pass, or -1 for zero
	u8 m_aucAlphaPass[256]; // alpha compare result of every alpha
	bool m_bAlphaAlwaysPasses;
};

// Resolves the stage registers into a program (once per draw after a change).
void Host_GXTevBuild(Host_GXTevProgram& rxProgram);
// Colours (ARGB) of the span's pixels: written to puScratch, or, where the stages only pass a
// rasterised colour, the span's own array.
const u32* Host_GXTevRun(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch);
// The compare functions shared by the alpha and depth tests.
bool Host_GXCompare(u32 uCompare, u32 uA, u32 uB);
