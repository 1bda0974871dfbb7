#pragma once
// The console's sky box: the six face textures and the eight cube corners turned about the vertical
// axis (big-endian, as the graphics processor reads its arrays), and the cube drawn around each
// active camera with its depth pushed to the far end.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"

class Kelvo_Wii_Skybox
{
public:
	static void DoRenderSetup();
	static void Render();

	static int s_aiSkyBoxTextureIndex[Kelvo_Skybox::kuNumberOfFaces];
	static Kelvo_BE<f32> s_axVertices[8][3];
};
