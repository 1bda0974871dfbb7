#pragma once
// One control point of a curve's source data: its value, its place in the domain and its neighbours
// in the doubly linked chain, kept in increasing time. Each point is a heap block of its own.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class T> class Kelvo_Graph_Point
{
public:
	T m_xValue;
	f32 m_fTime;
	Kelvo_Graph_Point* m_pxNext = nullptr;
	Kelvo_Graph_Point* m_pxPrev = nullptr;

	Kelvo_Graph_Point(const T& rxValue, f32 fTime) : m_xValue(rxValue), m_fTime(fTime) {}

	// Frees every point that follows this one, the last one first; the caller frees this one. Walked
	// in a loop: a chain is as long as its owner made it.
	void DeleteRecursive()
	{
		Kelvo_Graph_Point* pxLast = this;
		while (pxLast->m_pxNext)
			pxLast = pxLast->m_pxNext;
		while (pxLast != this)
		{
			Kelvo_Graph_Point* pxPrev = pxLast->m_pxPrev;
			delete pxLast;
			pxLast = pxPrev;
		}
		m_pxNext = nullptr;
	}
};
