#pragma once
// Immediate-mode vertex data: each call appends its values, big-endian, to the draw command GXBegin
// opened. The calls must match the vertex descriptor and format, attribute by attribute in stream
// order (matrix indices, position, normal, colours, texture coordinates), as on the console.
// A skinned mesh makes several calls a vertex, tens of thousands a frame: they are inline, each
// storing its bytes where the open command reserves them.
#include "Host/GX/Host_GXImmediate.h"
#include "Host/OS/Host_BE.h"
#include "Host/OS/Host_Types.h"

// Appends the values, each as a big-endian T (nothing where the command has no room, or none is open).
template <typename T, typename... R> inline void Host_GXPutVertexValues(T xFirst, R... xRest)
{
	constexpr u32 uCount = 1 + sizeof...(R);
	u8* pucBytes = Host_GXImmediateReserve(uCount * sizeof(T));
	if (!pucBytes)
		return;
	const T axValues[uCount] = {xFirst, static_cast<T>(xRest)...};
	for (u32 i = 0; i < uCount; ++i)
		Host_Endian::Store<T>(pucBytes + i * sizeof(T), axValues[i]);
}

inline void GXPosition3f32(f32 x, f32 y, f32 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXPosition3u16(u16 x, u16 y, u16 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXPosition3s16(s16 x, s16 y, s16 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXPosition3u8(u8 x, u8 y, u8 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXPosition3s8(s8 x, s8 y, s8 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXPosition2f32(f32 x, f32 y) { Host_GXPutVertexValues(x, y); }
inline void GXPosition2u16(u16 x, u16 y) { Host_GXPutVertexValues(x, y); }
inline void GXPosition2s16(s16 x, s16 y) { Host_GXPutVertexValues(x, y); }
inline void GXPosition2u8(u8 x, u8 y) { Host_GXPutVertexValues(x, y); }
inline void GXPosition2s8(s8 x, s8 y) { Host_GXPutVertexValues(x, y); }
inline void GXPosition1x16(u16 usIndex) { Host_GXPutVertexValues(usIndex); }
inline void GXPosition1x8(u8 ucIndex) { Host_GXPutVertexValues(ucIndex); }

inline void GXNormal3f32(f32 x, f32 y, f32 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXNormal3s16(s16 x, s16 y, s16 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXNormal3s8(s8 x, s8 y, s8 z) { Host_GXPutVertexValues(x, y, z); }
inline void GXNormal1x16(u16 usIndex) { Host_GXPutVertexValues(usIndex); }
inline void GXNormal1x8(u8 ucIndex) { Host_GXPutVertexValues(ucIndex); }

inline void GXColor4u8(u8 r, u8 g, u8 b, u8 a) { Host_GXPutVertexValues(r, g, b, a); }
inline void GXColor3u8(u8 r, u8 g, u8 b) { Host_GXPutVertexValues(r, g, b); }
inline void GXColor1u32(u32 uRGBA) { Host_GXPutVertexValues(uRGBA); }
inline void GXColor1u16(u16 usColour) { Host_GXPutVertexValues(usColour); }
inline void GXColor1x16(u16 usIndex) { Host_GXPutVertexValues(usIndex); }
inline void GXColor1x8(u8 ucIndex) { Host_GXPutVertexValues(ucIndex); }

inline void GXTexCoord2f32(f32 s, f32 t) { Host_GXPutVertexValues(s, t); }
inline void GXTexCoord2u16(u16 s, u16 t) { Host_GXPutVertexValues(s, t); }
inline void GXTexCoord2s16(s16 s, s16 t) { Host_GXPutVertexValues(s, t); }
inline void GXTexCoord2u8(u8 s, u8 t) { Host_GXPutVertexValues(s, t); }
inline void GXTexCoord2s8(s8 s, s8 t) { Host_GXPutVertexValues(s, t); }
inline void GXTexCoord1f32(f32 s) { Host_GXPutVertexValues(s); }
inline void GXTexCoord1u16(u16 s) { Host_GXPutVertexValues(s); }
inline void GXTexCoord1s16(s16 s) { Host_GXPutVertexValues(s); }
inline void GXTexCoord1u8(u8 s) { Host_GXPutVertexValues(s); }
inline void GXTexCoord1s8(s8 s) { Host_GXPutVertexValues(s); }
inline void GXTexCoord1x16(u16 usIndex) { Host_GXPutVertexValues(usIndex); }
inline void GXTexCoord1x8(u8 ucIndex) { Host_GXPutVertexValues(ucIndex); }

inline void GXMatrixIndex1x8(u8 ucIndex) { Host_GXPutVertexValues(ucIndex); }
