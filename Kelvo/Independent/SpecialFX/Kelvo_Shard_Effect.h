#pragma once
// A glass shard effect: up to 64 shards that share a colour, a texture and a fade. It advances in
// steps of at least 0.04 s of unscaled game time, each step taking all the time gathered; it fades
// as its first shard's life drops below the fade time, and is finished when its last shard dies.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

struct Kelvo_Shard;

class Kelvo_Shard_Effect
{
public:
	static constexpr u32 kuMaxShards = 64;
	static constexpr u32 kuFinished = 1u << 0;
	static constexpr f32 kfStep = 0.04f;

	Kelvo_Shard_Effect() = default;
	// Gives its active shards back to the shard pool.
	~Kelvo_Shard_Effect();
	Kelvo_Shard_Effect(const Kelvo_Shard_Effect&) = delete;
	Kelvo_Shard_Effect& operator=(const Kelvo_Shard_Effect&) = delete;

	void Update();
	// For the cameras that see its box's sphere.
	void Render();
	void Platform_Render(u8 ucCameraMask);
	bool IsFinished() const { return (m_uFlags & kuFinished) != 0; }
	// Back to an empty effect (its shards given back first).
	void Clear();

	u32 m_uFlags = 0;
	Kelvo_Bounding_Box m_xBB{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
	f32 m_fAlphaOutTime = 0.0f;
	f32 m_fTimeSinceLastUpdate = 0.0f;
	Kelvo_Shard* m_apxShards[kuMaxShards] = {};
	s32 m_iNumberOfActiveShards = 0;
	u32 m_uColour = 0xFFFFFFFFu; // alpha, red, green, blue
	s32 m_iTextureIndex = -2;
	f32 m_fAlpha = 0.0f; // 0 opaque, 1 gone
	s32 m_iHandle = -1;

private:
	void Step(f32 dt);
};
