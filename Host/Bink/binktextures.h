#pragma once
// The movie library's texture set (ours): the decoded frame's plane as a GX texture, drawn as one
// screen-aligned quad through GX. Create allocates the plane that the movie decodes into (register it
// with BinkRegisterFrameBuffers) and the texture; Sync converts the decoded frame into the texture;
// Draw sets its own GX state (an orthographic projection over the screen, one texture stage replacing
// the colour, no blending, no depth) and draws the frame at (x, y) at the given scale.
#include "Host/Bink/bink.h"
#include "Host/GX/GXStruct.h"

struct BINKTEXTURESET
{
	BINKFRAMEBUFFERS bink_buffers; // filled by BinkGetFrameBuffersInfo before Create
	void* m_pTexture;			   // ours: the frame as GX RGBA8 tiles
	GXTexObj m_xTexObj;
};

// 1 made, 0 when the frame is empty (a movie of sound only) or too large for a texture (above 1024).
s32 Create_Bink_textures(BINKTEXTURESET* pxSet);
void Free_Bink_textures(BINKTEXTURESET* pxSet);
// Waits until the texture is no longer being drawn (never: GX here draws as it is given).
void Wait_for_Bink_textures(BINKTEXTURESET* pxSet);
void Sync_Bink_textures(BINKTEXTURESET* pxSet);
void Draw_Bink_textures(BINKTEXTURESET* pxSet, u32 uScreenWidth, u32 uScreenHeight, f32 fX, f32 fY, f32 fScaleX,
						f32 fScaleY, f32 fAlpha);
