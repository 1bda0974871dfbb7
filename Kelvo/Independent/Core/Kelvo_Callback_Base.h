#pragma once
// A callback the engine keeps and calls later (the scheduler's periodic callbacks): it can copy
// itself, onto the heap or into memory the keeper provides, and be called with nothing, a float or
// an int. A kind of callback answers only the calls it was made for; the others do nothing.
class Kelvo_Callback_Base
{
public:
	virtual ~Kelvo_Callback_Base() {}
	// A heap copy.
	virtual Kelvo_Callback_Base* Clone() const = 0;
	// A copy built in pMemory (large enough for this kind of callback), returned.
	virtual Kelvo_Callback_Base* Clone(void* pMemory) const = 0;
	virtual void Execute() const {}
	virtual void Execute(float) const {}
	virtual void Execute(int) const {}
};
