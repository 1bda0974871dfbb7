#pragma once
// The sky box and its object list.

class Kelvo_Skybox
{
public:
	static void ClearSkyboxObjectList();
	// The sky box of the current camera; nothing until the sky box is built.
	static void Render() {}
};
