#pragma once
// Whatever a sound event can play: a sample or another event. The chunk readers make them on the heap
// and the event store owns them.
struct Kelvo_Sound_PlayParams;

class Kelvo_Sound_Playable
{
public:
	virtual ~Kelvo_Sound_Playable() = default;
	// Applies this playable's own volume, pitch, delay, pan and channel to the parameters of a play.
	virtual void FillInPlayParams(Kelvo_Sound_PlayParams& rxParams) const = 0;
	virtual bool IsMetaEvent() const = 0;
	virtual bool IsSample() const = 0;
};
