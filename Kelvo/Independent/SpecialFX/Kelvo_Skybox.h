#pragma once
// The sky box and its object list.

class Kelvo_Skybox
{
public:
	static void ClearSkyboxObjectList();
	// Nothing to set up or free until the sky box is built.
	static void Initialise() {}
	static void Reset() {}
	static void Shutdown() {}
	// The sky box of the current camera; nothing until the sky box is built.
	static void Render() {}
};
