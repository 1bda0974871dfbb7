#pragma once
// Plain structures of the graphics library that its callers fill and other libraries share (the
// fatal screen takes its colours as GXColor, the video interface its mode as GXRenderModeObj).
#include "Host/OS/Host_Types.h"

struct GXColor
{
	u8 r, g, b, a;
};

struct GXColorS10
{
	s16 r, g, b, a;
};

// A video mode: the frame-buffer sizes, the video interface's placement, the sample pattern and the
// vertical filter of the display copy. The video interface's TV mode values are in Host/VI/vi.h.
struct GXRenderModeObj
{
	u32 viTVmode;
	u16 fbWidth;   // pixels per line of the embedded and the display frame buffers
	u16 efbHeight; // lines drawn into the embedded frame buffer
	u16 xfbHeight; // lines of the display frame buffer
	u16 viXOrigin;
	u16 viYOrigin;
	u16 viWidth;
	u16 viHeight;
	u32 xFBmode;
	u8 field_rendering;
	u8 aa;
	u8 sample_pattern[12][2];
	u8 vfilter[7];
};

// The command FIFO's descriptor: 128 bytes that the caller owns and the library fills. Here commands
// run when they are issued, so a FIFO is only a ring of bytes whose write position moves by the size
// of every command (profiling reads it).
struct GXFifoObj
{
	u8* m_pucBase;
	u32 m_uSize;
	u32 m_uWriteOffset;
	u8 m_aucPad[128 - sizeof(u8*) - 2 * sizeof(u32)];
};
static_assert(sizeof(GXFifoObj) == 128);

// A texture object: what GXInitTexObj and GXInitTexObjLOD record about a texture and GXLoadTexObj
// hands to a texture map. The caller owns it (the engine allocates 32 bytes for one); the texels
// stay where the caller keeps them, big-endian and tiled. Levels of detail are kept in sixteenths
// of a level.
struct GXTexObj
{
	const u8* m_pucImage;
	u16 m_usWidth, m_usHeight;
	u8 m_ucFormat; // GXTexFmt or GXCITexFmt
	u8 m_ucWrapS, m_ucWrapT;
	u8 m_ucMipmap;
	u8 m_ucMinFilter, m_ucMagFilter;
	u8 m_ucMinLod, m_ucMaxLod; // 0..160
	s16 m_sLodBias;			   // -64..63
	u8 m_ucBiasClamp, m_ucEdgeLod, m_ucAnisotropy;
	u8 m_ucTlut; // palette slot of a colour-indexed texture
	u8 m_aucPad[6];
};
static_assert(sizeof(GXTexObj) == 32);

// A palette: big-endian 16-bit entries where the caller keeps them, copied into the palette memory
// by GXLoadTlut.
struct GXTlutObj
{
	const u8* m_pucTable;
	u16 m_usEntries;
	u8 m_ucFormat; // GXTlutFmt
	u8 m_aucPad[5];
};
static_assert(sizeof(GXTlutObj) == 16);

// A light as GXInitLight* describe it: colour, position and direction in view space, angular
// attenuation a0 + a1 c + a2 c^2 and distance attenuation k0 + k1 d + k2 d^2. For a specular light
// the direction holds the half-angle vector (GXInitSpecularDir).
struct GXLightObj
{
	GXColor m_xColour;
	f32 m_afA[3];
	f32 m_afK[3];
	f32 m_afPos[3];
	f32 m_afDir[3];
	u8 m_aucPad[12];
};
static_assert(sizeof(GXLightObj) == 64);
