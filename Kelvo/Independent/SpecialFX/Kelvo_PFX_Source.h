#pragma once
// An emitter of a particle effect, as the particle system sees it: a heat-haze emitter hands itself to
// the system to be drawn with the frame's heat-haze sources. The emitters come with the effects; until
// then a source draws nothing.
class Kelvo_PFX_Source
{
public:
	virtual ~Kelvo_PFX_Source() = default;
	// Draws the source's particles; bQueue false draws them at once rather than through the queue.
	virtual void Render(bool bQueue) { (void)bQueue; }
};
