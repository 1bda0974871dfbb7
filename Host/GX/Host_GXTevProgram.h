#pragma once
// The TEV stage evaluator and alpha compare (ours).
//
// A draw resolves the stage registers once into a program (Host_GXTevProgram.cpp): the textures
// each stage and indirect stage samples, looked up in the texture cache; every input resolved to an
// array of the span (a register, the texture sample through its swap table, a rasterised channel, a
// constant); every half-stage to one specialised loop. A span then runs stage by stage, each a few
// tight loops over the whole span with nothing decided per pixel. Registers are renamed while the
// program is built, so that no stage copies a register and a half-stage writes in place where no
// later input of the same stage needs the old value.
//
// The reference evaluator (Host_GXTevReference.cpp) walks the registers pixel by pixel and decides
// everything as it goes; with the reference path on (Host_GXSetReferencePath) it serves every draw,
// and the two must agree bit for bit.
#include "Host/GX/Host_GXSampler.h"
#include "Host/GX/Host_GXSpan.h"

struct Host_GXTevProgram
{
	u32 m_uNeed;		 // HOST_GX_NEED bits the stages read
	s32 m_iPassChannel;	 // >= 0: the stages only pass this channel's colour; -1: they compute
	Host_GXSampler m_axStageSampler[GX_MAX_TEVSTAGE]; // each stage's texture (scale even unsampled)
	bool m_abStageSamples[GX_MAX_TEVSTAGE];			  // the stage samples its texture
	Host_GXSampler m_axIndSampler[GX_MAX_INDTEXSTAGE];
	u8 m_aucAlphaPass[256]; // alpha compare result of every alpha
	bool m_bAlphaAlwaysPasses;
};

// Resolves the stage registers into a program (once per draw after a change).
void Host_GXTevBuild(Host_GXTevProgram& rxProgram);
// Colours (ARGB) of the span's pixels: written to puScratch, or, where the stages only pass a
// rasterised colour, the span's own array.
const u32* Host_GXTevRun(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch);
// The same colours as the four channels red, green, blue and alpha of PREV after the last stage,
// not yet clamped to 0..255; only where the stages compute (m_iPassChannel < 0).
const s16* const* Host_GXTevRunChannels(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan);
// The same, except where the stages only pass on a texture's texels and the span reads a run of one
// texel row: then null, the run in *ppuTexels (pixel i's red, green and blue those of texel i).
const s16* const* Host_GXTevRunChannelsOrTexels(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, const u32** ppuTexels);
// Whether those colours are one colour all along the span (the stages compute from uniform textures
// and rasterised channels that are each one colour, or pass on one that is).
bool Host_GXTevSpanIsUniform(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan);
// The same colours from the per-pixel reference evaluator, always into puScratch.
const u32* Host_GXTevRunReference(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch);
