#pragma once
// Texture copies (ours, the work of GXCopyTex): the embedded frame buffer's colour or depth written
// as the texels of a copy format, in the tiled layout that the texture formats read
// (Host_GXTexDecode.h). Channels are cut to their width by keeping their top bits.
//
//   copy format             layout, read as    texel bytes
//   GX_CTF_R8, G8, B8, A8   I8 (or C8)         the channel
//   GX_CTF_RA8, RG8, GB8    IA8                the second-named channel, then the first-named:
//                                              (a, r), (g, r), (b, g)
//   GX_TF_Z16               IA8                the top 16 bits of the depth, low byte first
//   GX_TF_RGB565            RGB565             r, g, b cut to 5, 6, 5 bits
//   GX_TF_RGB5A3            RGB5A3             opaque RGB555 where alpha is 255 (always, on a
//                                              frame buffer without alpha), else 3-bit alpha, RGB444
//   GX_TF_RGBA8             RGBA8              a, r, g, b
//
// The byte orders of the two-byte formats are fixed here once; the engine's passes rely on them:
// - two-channel copies put their second channel where IA8 keeps alpha (as GX_CTF_RA8 puts alpha
//   there), so that the green/blue copy read as RGB5A3 takes its top bit, alpha and red from blue,
//   where the tagged meshes keep their line id (bits 4-6) and their flag (the low four bits: 0 on
//   glowing pixels, 15 where the ink lines are masked), and green and blue from green, the tag; and
//   the halved red/green copy of the glow mask read as IA8 gives the glow to blur (green) as alpha
//   and the glowing pixels themselves (red) as intensity;
// - the depth copy read as IA8 gives the low byte of the depth as alpha and the high byte as
//   intensity. An indirect stage takes them as its s and t components, which address column x = low
//   byte, row y = high byte of the engine's 256 x 256 depth-fade table, built so that its texel
//   (x, y) stands for the depth 256 y + x.
#include "Host/GX/Host_GXState.h"

// Writes the texture copy that the registers describe, from the source rectangle xSource (within the
// frame buffer), into pucDest (at most the tiled size of the destination), and tells the texture
// cache (Host_GXTexCacheBeginCopy); returns the bytes that size takes, 0 when nothing was written.
u32 Host_GXTexCopyWrite(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, u8* pucDest);
// The bytes Host_GXTexCopyWrite would write for the registers and source rectangle, writing none.
u32 Host_GXTexCopyBytes(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource);
