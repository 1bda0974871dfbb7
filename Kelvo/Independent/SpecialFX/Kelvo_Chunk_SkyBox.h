#pragma once
// "SKYB": the level's sky box. The header adds the sky colour (three floats). The body by version:
// none for version 1; from version 2 the orientation about the vertical axis and the face names (6
// for version 2, 7 for versions 3 and 4, 8 for versions 5 to 10, none for others; below version 6 the
// third and fourth names swap slots); from version 4 the cloud flags (versions 4 and 5: non-zero draws
// clouds; from 6: bit 0 clouds, bit 1 back is front upside down, bit 2 right is left upside down);
// from version 7 the objects; from version 8 the object colour; from version 10 a name, dropped.
//
// The body is read whole before anything is set: a body cut short, or an object count that cannot
// fit it, refuses the chunk with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SkyBox : Kelvo_Chunk_Header
{
	Kelvo_BE<f32> m_fRed;
	Kelvo_BE<f32> m_fGreen;
	Kelvo_BE<f32> m_fBlue;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SkyBox) == 28, "the SKYB header is the standard header and the sky colour");
