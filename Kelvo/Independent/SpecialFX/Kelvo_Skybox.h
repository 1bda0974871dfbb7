#pragma once
// The sky box and its object list.

class Kelvo_Skybox
{
public:
	static void ClearSkyboxObjectList();
};
