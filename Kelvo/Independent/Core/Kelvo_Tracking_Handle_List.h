#pragma once
// A handle list that knows which handles are in use: the first Position entries of List. Releasing
// a handle swaps it with the last handle in use, so that the handle released last is the next one
// taken, as with the plain list; a handle that is not in use is ignored.
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"

class Kelvo_Tracking_Handle_List : public Kelvo_Handle_List
{
public:
	explicit Kelvo_Tracking_Handle_List(int iSize) : Kelvo_Handle_List(iSize) {}

	void ReleaseHandle(int iHandle) override;
	bool IsInUse(int iHandle) const { return FindInUse(iHandle) >= 0; }
	// Entry i of the handles in use (i below GetNumberInUse()).
	int GetInUse(int i) const { return List[i]; }

private:
	// The entry of the handle among those in use, or -1.
	int FindInUse(int iHandle) const;
};
