/*
 * Works List as a stack of handles: taking and releasing only move Position, so neither allocates.
 */
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"

Kelvo_Handle_List::Kelvo_Handle_List(int iSize) : List(new int[iSize > 0 ? iSize : 1]), Size(iSize > 0 ? iSize : 0), Position(0)
{
	Refill();
}

void Kelvo_Handle_List::Refill()
{
	for (int i = 0; i < Size; ++i)
		List[i] = i;
	Position = 0;
}

Kelvo_Handle_List::~Kelvo_Handle_List() { delete[] List; }

int Kelvo_Handle_List::GetHandle()
{
	if (Position >= Size)
		return -1;
	return List[Position++];
}

void Kelvo_Handle_List::ReleaseHandle(int iHandle)
{
	if (iHandle == -1 || Position == 0)
		return;
	// With 0, 1 and 2 out, releasing 0 writes it to entry 2.
	List[--Position] = iHandle;
}
