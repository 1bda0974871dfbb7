#pragma once
// A pool of integer handles: List holds Size handles, the first Position of them handed out. A handle
// is taken from the entry at Position; a released one is stored back just below it, so the handle
// released last is the next one taken.
class Kelvo_Handle_List
{
public:
	// Size handles, 0 to Size - 1 in order, none handed out.
	explicit Kelvo_Handle_List(int iSize);
	virtual ~Kelvo_Handle_List();
	Kelvo_Handle_List(const Kelvo_Handle_List&) = delete;
	Kelvo_Handle_List& operator=(const Kelvo_Handle_List&) = delete;

	// The next free handle, or -1 when all are handed out.
	int GetHandle();
	// Ignores -1, and does nothing when no handle is handed out.
	virtual void ReleaseHandle(int iHandle);
	// Every handle free again, handed out 0, 1, 2, ... as when new.
	void Refill();

	int GetNumberInUse() const { return Position; }

protected:
	int* List;
	int Size;
	int Position;
};
