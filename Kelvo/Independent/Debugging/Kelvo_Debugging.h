#pragma once
// The engine's five debug switches, which the renderer's debug views read.

class Kelvo_Debugging
{
public:
	static void Initialise();

	static bool HighlightCurves;
	static bool GraphicNovel;
	static bool GraphicNovel2;
	static bool Wireframe;
	static bool WolfVision;
};
