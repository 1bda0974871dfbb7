#pragma once
// The game's special effects: the outlined look's per-frame passes and the translucent pass number
// that the mesh renderers read. Least form: the pass number, and the two passes of the in-game render
// (the geometry lines begun, the ink outlines and glow drawn), which draw nothing until the game's look.
class Vand_SpecialFX
{
public:
	static void BeginGeometryLineRendering() {}
	static void RenderLines() {}

	// 0 in the translucent pass before the ink outlines, 1 in the one after.
	static unsigned int s_uTranslucentPass;
};
