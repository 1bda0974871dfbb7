#pragma once
// The editable form of a curve: its chain of control points in increasing time and the limits that
// clamp its spline segments. A curve's value between two points is the Catmull-Rom spline of the
// four points around the segment when both outer neighbours exist (then clamped by the limits that
// are switched on), else the straight line between the two, unclamped.
#include "Kelvo/Independent/Core/Kelvo_Graph_Point.h"

template <class T> class Kelvo_Graph_Source_Data
{
public:
	// m_uFlags, counted from the most significant bit.
	static constexpr u32 kuUseClampMin = 0x80000000u;
	static constexpr u32 kuUseClampMax = 0x40000000u;

	Kelvo_Graph_Point<T>* m_pxSpline_Points = nullptr;
	f32 m_fClampMin = 0.0f;
	f32 m_fClampMax = 0.0f;
	u32 m_uFlags = 0;

	Kelvo_Graph_Source_Data() = default;
	~Kelvo_Graph_Source_Data();
	Kelvo_Graph_Source_Data(const Kelvo_Graph_Source_Data&) = delete;
	Kelvo_Graph_Source_Data& operator=(const Kelvo_Graph_Source_Data&) = delete;

	// A new point after the last point whose time is not greater than fTime.
	void InsertPoint(const T& rxValue, f32 fTime);
	// The end points continue the curve in a straight line: the first takes 2 x the second's value
	// less the third's, the last likewise from the two before it. Nothing with fewer than three points.
	void ExtrapolateEndPoints();
	// Every point but the two ends clamped by the limits that are on (with at least four points).
	void ClampInnerPoints();
	// The curve's value at fTime: the last point's value beyond the last point, zero without points.
	T Evaluate(f32 fTime) const;
	u32 GetNumberOfPoints() const;

private:
	T Clamp(T xValue) const;
};
