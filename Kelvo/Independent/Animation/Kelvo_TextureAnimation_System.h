#pragma once
// Texture animation: the store of UV and flipbook animations, and message 125, by which the server
// sets an environment animation's sequence and speed on every client.
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_Handler.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

class Kelvo_Message;

// Message 125's payload: the animation's name hash, its speed x 100 and its sequence.
struct Kelvo_Message_EnvironmentTextureAnimation
{
	static constexpr u16 kusMessageID = 125;
	Kelvo_BE<u32> m_uAnimHash;
	Kelvo_BE<s16> m_sSpeed;
	u8 m_ucSequence;
	u8 m_ucPadding;
};
static_assert(sizeof(Kelvo_Message_EnvironmentTextureAnimation) == 8, "message 125 carries 8 bytes");

class Kelvo_TextureAnimation_System
{
public:
	static void Initialise();
	// Both free every texture animation.
	static void Reset();
	static void Shutdown();
	// Message 125: the named animation's own controller takes the sequence (restarting its timer only
	// for another sequence) and the speed. Other messages, and a payload shorter than its record, change
	// nothing.
	static void HandleMessage(const Kelvo_Message* pxMsg);

	// The single store of texture animations.
	static Kelvo_TextureAnimation_Handler s_xHandler;
};
