#pragma once
// The engine's curve template over an element type (float, Kelvo_Vector_3): the element helpers that
// curve code, fog, splines and menu paths share. A clamp sets the value to the bound unless the value
// is strictly on the right side of it, so a value that compares false both ways (a NaN) becomes the
// bound; a vector is clamped component by component against one bound for all three.
#include <type_traits>

template <class T> class Kelvo_Graph
{
public:
	// The element that stands for no value: 0.0, or the zero vector.
	static T GetZeroElement() { return T{}; }

	static void ClampToMinimum(T& rxValue, float fMinimum)
	{
		Clamp(rxValue, fMinimum, [](float fValue, float fBound) { return fValue > fBound; });
	}
	static void ClampToMaximum(T& rxValue, float fMaximum)
	{
		Clamp(rxValue, fMaximum, [](float fValue, float fBound) { return fValue < fBound; });
	}

private:
	template <class Keep> static void Clamp(T& rxValue, float fBound, Keep fnKeep)
	{
		if constexpr (std::is_floating_point_v<T>)
			ClampScalar(rxValue, fBound, fnKeep);
		else
		{
			ClampScalar(rxValue.x, fBound, fnKeep);
			ClampScalar(rxValue.y, fBound, fnKeep);
			ClampScalar(rxValue.z, fBound, fnKeep);
		}
	}
	template <class Keep> static void ClampScalar(float& rfValue, float fBound, Keep fnKeep)
	{
		if (!fnKeep(rfValue, fBound))
			rfValue = fBound;
	}
};
