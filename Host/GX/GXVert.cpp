/*
 * Appends vertex attributes to the open draw command: each entry point hands its arguments to Put,
 * which reserves their bytes in one piece and stores them big-endian. No state is kept here
 * between calls, so the order of the calls is the order of the stream.
 */
#include "Host/GX/GXVert.h"

#include "Host/GX/Host_GXImmediate.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
// T is deduced from the first argument and sets the width of every value, so a caller's parameter
// types decide its bytes: three s16 take 6, at offsets 0, 2 and 4.
template <typename T, typename... R> void Put(T xFirst, R... xRest)
{
	constexpr u32 uCount = 1 + sizeof...(R);
	u8* pucBytes = Host_GXImmediateReserve(uCount * sizeof(T));
	// Without a reservation the whole call is dropped, so no attribute is written in part.
	if (!pucBytes)
		return;
	const T axValues[uCount] = {xFirst, static_cast<T>(xRest)...};
	for (u32 i = 0; i < uCount; ++i)
		Kelvo_Endian::Store<T>(pucBytes + i * sizeof(T), axValues[i]);
}
} // namespace

void GXPosition3f32(f32 x, f32 y, f32 z) { Put(x, y, z); }
void GXPosition3u16(u16 x, u16 y, u16 z) { Put(x, y, z); }
void GXPosition3s16(s16 x, s16 y, s16 z) { Put(x, y, z); }
void GXPosition3u8(u8 x, u8 y, u8 z) { Put(x, y, z); }
void GXPosition3s8(s8 x, s8 y, s8 z) { Put(x, y, z); }
void GXPosition2f32(f32 x, f32 y) { Put(x, y); }
void GXPosition2u16(u16 x, u16 y) { Put(x, y); }
void GXPosition2s16(s16 x, s16 y) { Put(x, y); }
void GXPosition2u8(u8 x, u8 y) { Put(x, y); }
void GXPosition2s8(s8 x, s8 y) { Put(x, y); }
void GXPosition1x16(u16 usIndex) { Put(usIndex); }
void GXPosition1x8(u8 ucIndex) { Put(ucIndex); }

void GXNormal3f32(f32 x, f32 y, f32 z) { Put(x, y, z); }
void GXNormal3s16(s16 x, s16 y, s16 z) { Put(x, y, z); }
void GXNormal3s8(s8 x, s8 y, s8 z) { Put(x, y, z); }
void GXNormal1x16(u16 usIndex) { Put(usIndex); }
void GXNormal1x8(u8 ucIndex) { Put(ucIndex); }

void GXColor4u8(u8 r, u8 g, u8 b, u8 a) { Put(r, g, b, a); }
void GXColor3u8(u8 r, u8 g, u8 b) { Put(r, g, b); }
// Stored high byte first, 0x11223344 gives the bytes 11 22 33 44, as GXColor4u8(0x11, 0x22, 0x33,
// 0x44) does.
void GXColor1u32(u32 uRGBA) { Put(uRGBA); }
void GXColor1u16(u16 usColour) { Put(usColour); }
void GXColor1x16(u16 usIndex) { Put(usIndex); }
void GXColor1x8(u8 ucIndex) { Put(ucIndex); }

void GXTexCoord2f32(f32 s, f32 t) { Put(s, t); }
void GXTexCoord2u16(u16 s, u16 t) { Put(s, t); }
void GXTexCoord2s16(s16 s, s16 t) { Put(s, t); }
void GXTexCoord2u8(u8 s, u8 t) { Put(s, t); }
void GXTexCoord2s8(s8 s, s8 t) { Put(s, t); }
void GXTexCoord1f32(f32 s) { Put(s); }
void GXTexCoord1u16(u16 s) { Put(s); }
void GXTexCoord1s16(s16 s) { Put(s); }
void GXTexCoord1u8(u8 s) { Put(s); }
void GXTexCoord1s8(s8 s) { Put(s); }
// Same two bytes as GXTexCoord1u16; nothing in the stream marks them as an index.
void GXTexCoord1x16(u16 usIndex) { Put(usIndex); }
void GXTexCoord1x8(u8 ucIndex) { Put(ucIndex); }

void GXMatrixIndex1x8(u8 ucIndex) { Put(ucIndex); }
