#pragma once
// Font 0 of the demo disc for a benchmark: DejaVu Sans Mono at 34 pixels to the em, written as a font
// file with its page textures onto the benchmark's disc and loaded into a font slot.
#include <string>

#include "Bench/Bench_RenderDisc.h"
#include "Tools/Lib/Tool_FontFileWriter.h"

// True when the font was made and loaded.
inline bool Bench_LoadMonoFont(const Bench_RenderDisc& rxDisc)
{
	Tool_FontSpec xSpec;
	xSpec.m_xName = "bench";
	xSpec.m_xFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	xSpec.m_iPixelSize = 34;
	Tool_FontData xFont;
	std::string xError;
	if (!Tool_MakeFont(xSpec, xFont, xError))
		return false;
	Tool_ChunkWriter xFile;
	Tool_WriteFontChunk(xFile, xFont);
	xFile.Terminator();
	rxDisc.Write("graphics/bench.klvBE", xFile.Data());
	for (const Tool_FontPage& rxPage : xFont.m_axPages)
		rxDisc.Write(Tool_FontTexturePath(rxPage), rxPage.m_aucTexture);
	return Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/bench.klvBE", 1);
}
