#pragma once
// Immediate-mode vertex data: each call appends its values, big-endian, to the draw command GXBegin
// opened. The calls must match the vertex descriptor and format, attribute by attribute in stream
// order (matrix indices, position, normal, colours, texture coordinates), as on the console.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

void GXPosition3f32(f32 x, f32 y, f32 z);
void GXPosition3u16(u16 x, u16 y, u16 z);
void GXPosition3s16(s16 x, s16 y, s16 z);
void GXPosition3u8(u8 x, u8 y, u8 z);
void GXPosition3s8(s8 x, s8 y, s8 z);
void GXPosition2f32(f32 x, f32 y);
void GXPosition2u16(u16 x, u16 y);
void GXPosition2s16(s16 x, s16 y);
void GXPosition2u8(u8 x, u8 y);
void GXPosition2s8(s8 x, s8 y);
void GXPosition1x16(u16 usIndex);
void GXPosition1x8(u8 ucIndex);

void GXNormal3f32(f32 x, f32 y, f32 z);
void GXNormal3s16(s16 x, s16 y, s16 z);
void GXNormal3s8(s8 x, s8 y, s8 z);
void GXNormal1x16(u16 usIndex);
void GXNormal1x8(u8 ucIndex);

void GXColor4u8(u8 r, u8 g, u8 b, u8 a);
void GXColor3u8(u8 r, u8 g, u8 b);
void GXColor1u32(u32 uRGBA);
void GXColor1u16(u16 usColour);
void GXColor1x16(u16 usIndex);
void GXColor1x8(u8 ucIndex);

void GXTexCoord2f32(f32 s, f32 t);
void GXTexCoord2u16(u16 s, u16 t);
void GXTexCoord2s16(s16 s, s16 t);
void GXTexCoord2u8(u8 s, u8 t);
void GXTexCoord2s8(s8 s, s8 t);
void GXTexCoord1f32(f32 s);
void GXTexCoord1u16(u16 s);
void GXTexCoord1s16(s16 s);
void GXTexCoord1u8(u8 s);
void GXTexCoord1s8(s8 s);
void GXTexCoord1x16(u16 usIndex);
void GXTexCoord1x8(u8 ucIndex);

void GXMatrixIndex1x8(u8 ucIndex);
