#pragma once
// The engine's curve template over an element type (float, Kelvo_Vector_3): a curve held as a table
// of evenly spaced samples over its domain and, optionally, as the source data (control points with
// clamping) the samples were taken from. Splines keep their speed curves in it, fog its density
// curve; the graph block is how a curve is stored in chunk data, always as samples only.
//
// The element helpers are shared by every curve user. A clamp sets the value to the bound unless the
// value is strictly on the right side of it, so a value that compares false both ways (a NaN) becomes
// the bound; a vector is clamped component by component against one bound for all three.
//
// The curve operations are built for float and Kelvo_Vector_3; a colour curve (Kelvo_RGBA) is only
// read from a file and sampled (Kelvo_Graph.cpp instantiates them).
#include <type_traits>

#include "Kelvo/Independent/Core/Kelvo_Graph_Source_Data.h"

class Kelvo_Chunk_Stream;

template <class T> class Kelvo_Graph
{
public:
	// Leading words of a graph block: from 10002 a word follows that readers skip; 10000 and 10001
	// carry source points that are skipped (10001 12 bytes more); below 10000 the word is the count of
	// source points itself.
	static constexpr u32 kuBlockVersionWritten = 10003;
	static constexpr u32 kuBlockVersionSkipWord = 10002;
	static constexpr u32 kuBlockVersionExtraBytes = 10001;
	static constexpr u32 kuBlockVersionPoints = 10000;

	Kelvo_Graph_Source_Data<T>* m_pxGraphSourceData = nullptr;
	u32 m_uNumberOfDiscreteSamples = 0;
	T* m_pxDiscreteSamples = nullptr;
	f32 m_fDomainMin = 0.0f;
	f32 m_fDomainMax = 1.0f;

	// No source data, no samples, the domain 0 to 1.
	Kelvo_Graph() = default;
	// Source data through (fTimeA, xA) and (fTimeB, xB) with an extrapolated point beyond each end,
	// sampled uSamples times over fTimeA to fTimeB.
	Kelvo_Graph(u32 uSamples, const T& xA, const T& xB, f32 fTimeA, f32 fTimeB);
	~Kelvo_Graph();
	Kelvo_Graph(const Kelvo_Graph&) = delete;
	Kelvo_Graph& operator=(const Kelvo_Graph&) = delete;

	// With source data: records the switches and limits, clamps the inner points (from four points),
	// re-derives the end points and samples again. A graph without source data is left unchanged.
	void SetClampingValues(bool bUseMin, bool bUseMax, f32 fMin, f32 fMax);
	// Adds a control point (after the last one whose time is not greater) and re-derives the end
	// points; the samples are not taken again. Nothing without source data.
	void InsertPoint(const T& xValue, f32 fTime);
	// Every sample taken again from the source data (or, without it, from the samples themselves).
	void Resample();

	// The sampled look-up: the straight line between the two samples around x, continued for one
	// sample step below the domain; the first sample further below, the last at or beyond its end;
	// zero for a graph without samples.
	T GetValue(f32 x) const;
	// The source curve's value at t (the sampled look-up without source data).
	T GetCurveValue(f32 t) const;

	// Reads a curve record (the forms above; elements of 4, 12 or 16 bytes, control points of 8, 16 or
	// 20) from an open file at its position. The source data and samples held before are freed; the
	// curve keeps its domain and has no source data. False, with no samples, when a count does not fit
	// the bytes left (the stream marked failed).
	bool ProcessFromFileHandle(int iFileHandle);
	bool ProcessFromChunkStream(Kelvo_Chunk_Stream& rxStream);

	// Reads a graph block into a new graph with no source data over 0 to 1. Null (the stream marked
	// failed) when a count does not fit the bytes left.
	static Kelvo_Graph* CreateFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// The block: 10003, 1, then one value for a constant graph, the two end values for a graph whose
	// source data has four points, else every sample.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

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
	void AllocateSamples(u32 uSamples);
	// Whether every value of the curve equals its value at the domain's start.
	bool IsConstant() const;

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
