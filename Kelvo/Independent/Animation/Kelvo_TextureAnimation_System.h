#pragma once
// Texture animation: the tree of UV and flipbook animations.
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_Handler.h"

class Kelvo_Message;

class Kelvo_TextureAnimation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Message 125 sets an environment texture animation's sequence and speed. No animations exist
	// yet, so there is nothing to set.
	static void HandleMessage(const Kelvo_Message* pxMsg);

	// The single store of texture animations.
	static Kelvo_TextureAnimation_Handler s_xHandler;
};
