/*
 * Releases and looks up handles by a linear scan of those in use.
 */
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"

void Kelvo_Tracking_Handle_List::ReleaseHandle(int iHandle)
{
	const int iEntry = FindInUse(iHandle);
	if (iEntry < 0)
		return;
	// With 4, 7, 9 in use, releasing 4 leaves 9, 7 in use and 4 just past them.
	--Position;
	List[iEntry] = List[Position];
	List[Position] = iHandle;
}

int Kelvo_Tracking_Handle_List::FindInUse(int iHandle) const
{
	for (int i = 0; i < Position; ++i)
		if (List[i] == iHandle)
			return i;
	return -1;
}
