#pragma once
// The engine camera: the current camera of four slots, projection and the view frustum.

class Kelvo_Camera
{
public:
	static void SetToDefaults();
};
