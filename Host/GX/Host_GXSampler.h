#pragma once
// Texture sampling (ours), in integer arithmetic but for the level of detail.
//
// Coordinates: a normalised coordinate times the texture's size (or the scale given manually,
// GXSetTexCoordScaleManually) gives texels of level 0, kept with 8 fraction bits and rounded to the
// nearest 1/256 (halves up). Texel i covers [i, i + 1); level l halves the coordinate l times
// (rounding down).
//
// Filters: nearest takes the texel the coordinate lies in. Bilinear takes the four texels around the
// coordinate less half a texel, weighted by its 8-bit fractions f and g:
// (t00 (256 - f)(256 - g) + t10 f (256 - g) + t01 (256 - f) g + t11 f g + 2^15) >> 16 per channel.
//
// Wrap of a texel index i of a level n texels wide: clamp to [0, n - 1]; repeat, i modulo n; mirror,
// i modulo 2n, counted back down from n (any size, not only powers of two).
//
// Level of detail, in sixteenths of a level: with (du, dv) the change of the texel coordinates for a
// step of one pixel along x and along y, rho^2 is the larger of the two squared lengths and the level
// of detail 8 log2(rho^2) rounded down (from the float's exponent and its mantissa against 2^(k/8));
// the texture object's bias is added. At zero or below the magnification filter samples level 0.
// Above, the level of detail is clamped to the object's range and the minification filter decides:
// GX_NEAR and GX_LINEAR sample level 0; *_MIP_NEAR the nearest level ((lod + 8) >> 4);
// *_MIP_LIN levels lod >> 4 and the next, blended (c0 (16 - f) + c1 f + 8) >> 4 with f = lod & 15.
// Levels past the last decoded one read the last. A texture without levels treats the mip filters
// as their plain filter.
//
// A texture map with nothing to sample (never loaded, no image, unknown format) gives 0 (transparent
// black).
#include "Host/GX/Host_GXState.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTexCache.h"

struct Host_GXSampler;
typedef void (*Host_GXSampleChannelFn)(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount, u32 uShift,
									   s16* psOut);
typedef void (*Host_GXSampleChannelsFn)(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount,
										s16 (*aasOut)[HOST_GX_SPAN_MAX]);
typedef void (*Host_GXSampleTexelsFn)(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount, u32* puOut);

struct Host_GXSampler
{
	const Host_GXTexture* m_pxTexture;
	u8 m_ucWrapS, m_ucWrapT, m_ucMinFilter, m_ucMagFilter;
	u8 m_ucSpanWrapS, m_ucSpanWrapT; // the span samplers' wraps (repeat over a power-of-two size apart)
	s32 m_iMinLod, m_iMaxLod, m_iLodBias;
	bool m_bNeedsLod;		  // the filter depends on the level of detail
	f32 m_fScaleS, m_fScaleT; // texels per unit of normalised coordinate
	Host_GXSampleChannelFn m_pfnChannel; // the span sampler of one channel of level 0 when no level of detail is needed
	Host_GXSampleChannelsFn m_pfnChannels; // the same for all four, each in its own array
	Host_GXSampleTexelsFn m_pfnTexels;	   // the same as ARGB texels, where a sampler gives them so (null: none)
	// Every sample is m_uUniform (a uniform texture, or none: 0), whatever its coordinate.
	bool m_bUniform;
	u32 m_uUniform;
};

constexpr s32 HOST_GX_LOD_NONE = -1024; // the level of detail of a coordinate that does not change

// A row of texel coordinates across the frame buffer whose values stay the same while its id does
// (ids are never reused; 0 names no row). It holds at least the columns of the span it was taken for,
// and those of every span that took it before.
struct Host_GXTexelRow
{
	u64 m_uId;
	const s32* m_piTexels; // the coordinate at column 0
	bool m_bUnit = false;  // column x lies in texel x + m_iUnitOffset all along the columns held
	s32 m_iUnitOffset = 0;
	bool m_bCentred = false; // every coordinate held lies on a texel's centre
};

void Host_GXSamplerInit(Host_GXSampler& rxSampler, const GXTexObj& rxObj, const Host_GXTexture* pxTexture,
						const Host_GXTexCoordScale& rxScale);
// A normalised coordinate in texels of level 0 with 8 fraction bits (within +-2^30, so that every
// sum of coordinates and offsets stays inside s32).
inline s32 Host_GXTexelCoord(f32 fCoord, f32 fScale)
{
	constexpr f32 fLimit = 1073741824.0f;
	f32 f = fCoord * (fScale * 256.0f) + 0.5f; // as (fCoord fScale) 256: scaling by 256 is exact either way
	f = f > -fLimit ? f : -fLimit; // also a coordinate that is not a number
	f = f < fLimit ? f : fLimit;
	return static_cast<s32>(__builtin_floorf(f)); // a whole number within s32: converted exactly
}

// The biased level of detail for the coordinate derivatives along x (ds, dt) and y.
s32 Host_GXSamplerLod(const Host_GXSampler& rxSampler, f32 fDsDx, f32 fDtDx, f32 fDsDy, f32 fDtDy);
// The reference sampler: one texel value (ARGB) at texel coordinates and a biased level of detail.
u32 Host_GXSample(const Host_GXSampler& rxSampler, s32 iU, s32 iV, s32 iLod);
// The span samplers: one channel of iCount samples (0 red .. 3 alpha); piLod is read only when the
// sampler needs a level of detail. The output arrays hold HOST_GX_SPAN_MAX values: as the span loops
// do (Host_GXSpan.h), the samplers may write samples past the span's end to a whole vector step. The
// coordinates are read for the span's pixels only.
void Host_GXSampleSpanChannel(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, const s32* piLod, s32 iCount,
							  u32 uChannel, s16* psOut);
// All four channels of the span's samples, red, green, blue and alpha, each in its own array.
void Host_GXSampleSpanChannels(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, const s32* piLod, s32 iCount,
							   s16 (*aasOut)[HOST_GX_SPAN_MAX]);
// The span's samples as ARGB texels (their channels as Host_GXSampleSpanChannels gives them), where
// the sampler has a span sampler that gives them so (bilinear filtering of one level, clamped or
// repeating at a power-of-two size, on a host with the 512-bit unit); answers whether it did. Like
// the others, it may write samples past the span's end to a whole vector step of puOut.
bool Host_GXSampleSpanTexels(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount, u32* puOut);
// Samplers for spans whose pixels all have the coordinate v: one texel row (or two, bilinear) for
// the whole span. Host_GXSamplerTakesRows says whether they serve a sampler for one channel or all
// four: one level, no level of detail, and for bilinear filtering either every sample on a texel's
// centre (u from a centred kept row, v centred), where the filter weighs that texel alone and the
// nearest samplers serve, or, for one channel, u from a kept row, whose horizontal lerps are computed
// once a draw for each texel row and kept for the taps and spans that read the same texel row again,
// so that a sample is one vertical lerp of two of them (the filter is separable).
bool Host_GXSamplerTakesRows(const Host_GXSampler& rxSampler, const Host_GXTexelRow& rxRowU, s32 iV, bool bOneChannel);
// piU is the span's u: from column iX0 of the kept row rxRowU where it has an id (required for
// bilinear); a nearest sample along a unit row reads the texel row's run straight.
// One channel:
void Host_GXSampleRowChannel(const Host_GXSampler& rxSampler, const s32* piU, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0,
							 s32 iCount, u32 uChannel, s16* psOut);
// All four channels (nearest, or bilinear on texel centres).
void Host_GXSampleRowChannels(const Host_GXSampler& rxSampler, const s32* piU, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0,
							  s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX]);
// Where the span's samples are its texel row's run read straight (the sampler takes rows for all four
// channels, u comes from a unit row and every pixel's texel lies inside the row, past no edge), the
// run: pixel i takes texel i of it as it stands. Null where they are not.
const u32* Host_GXSampleRowRun(const Host_GXSampler& rxSampler, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0, s32 iCount);
// Forgets the kept lerps: the textures a draw samples may have changed since the last (once per
// draw, when the texturing is prepared).
void Host_GXSamplerBeginDraw();
// ARGB words (texels, colours) as planar channels red, green, blue and alpha.
void Host_GXUnpackARGB(const u32* puIn, s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX]);
