#pragma once
// A counted array on the heap: m_uArraySize elements at m_ptArray, none and no storage when empty.
// Allocation does not throw: a block that cannot be had leaves the array empty and says so.
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class T> class Kelvo_HeapArray
{
public:
	Kelvo_HeapArray() = default;
	~Kelvo_HeapArray() { Free(); }
	Kelvo_HeapArray(const Kelvo_HeapArray&) = delete;
	Kelvo_HeapArray& operator=(const Kelvo_HeapArray&) = delete;

	// Replaces the array by uSize value-initialised elements; false (and empty) when they cannot be had.
	bool Allocate(u32 uSize)
	{
		Free();
		if (uSize == 0)
			return true;
		m_ptArray = new (std::nothrow) T[uSize]();
		if (!m_ptArray)
			return false;
		m_uArraySize = uSize;
		return true;
	}
	void Free()
	{
		delete[] m_ptArray;
		m_ptArray = nullptr;
		m_uArraySize = 0;
	}
	// Takes over another array's elements, leaving it empty.
	void TakeFrom(Kelvo_HeapArray& rxOther)
	{
		if (&rxOther == this)
			return;
		Free();
		m_ptArray = rxOther.m_ptArray;
		m_uArraySize = rxOther.m_uArraySize;
		rxOther.m_ptArray = nullptr;
		rxOther.m_uArraySize = 0;
	}

	u32 Size() const { return m_uArraySize; }
	T& operator[](u32 i) { return m_ptArray[i]; }
	const T& operator[](u32 i) const { return m_ptArray[i]; }

	u32 m_uArraySize = 0;
	T* m_ptArray = nullptr;
};
