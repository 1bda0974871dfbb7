#pragma once
// A batch of decal geometry, destroyed through its base by whoever owns it.

class Kelvo_DecalBuffer
{
public:
	virtual ~Kelvo_DecalBuffer() = default;
};
