#pragma once
// A cutscene actor's path: points in world space, each with its arrival time on the cutscene's
// clock, an optional hold, per-point flags and an orientation. Between points the path is a uniform
// Catmull-Rom spline (or a straight line where a point says so). The track answers, for a time, the
// position, the direction of travel, the orientation and the speed, and it can blend into the
// actor's following track once its own time has run out.
//
// Pivots hold a phantom control point before the first point and one after the last; section s runs
// from point s to point s + 1 over Pivots[s .. s + 3]. Every query is const and keeps no state.
//
// The section curve and its measure are free functions: level splines and the AI's scripted
// movement evaluate them too and rely on exactly this curve.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Cutscene_ChunkReader;
class Kelvo_Matrix_3x3;

enum : u32
{
	KELVO_TRACK_FLAG_BLEND_TO_NEXT = 0x01,
	KELVO_TRACK_FLAG_POINT_ORIENTATIONS = 0x02,
	KELVO_TRACK_FLAG_POINT_ROLL = 0x04,
	KELVO_TRACK_FLAG_FOLLOW_PITCH = 0x08,
	KELVO_TRACK_FLAG_LOOP = 0x10,
	KELVO_TRACK_FLAG_CLOSED = 0x20,
	KELVO_TRACK_FLAG_CONSTANT_SPEED = 0x40,
	KELVO_TRACK_FLAG_POINT_SPEEDS = 0x80,
};

enum : s32
{
	KELVO_TRACK_POINT_LINEAR = 0x1,
	KELVO_TRACK_POINT_STOP = 0x2,
};

// The uniform Catmull-Rom point of four control points P0..P3 at t, running from P1 (t = 0) to P2
// (t = 1).
void SmoothTrackPosition(const Kelvo_Vector_3* pxPivots, float t, Kelvo_Vector_3* pxOut);
// The length of one section: |P2 - P1| with bit 0x1 of iFlags, else the sum of the 20 chords
// between 21 evenly spaced samples of the curve.
float LengthOfTrackSection(const Kelvo_Vector_3* axPivots, int iFlags);

// A fixed-length run of values inside a track's block of point data: the track sizes it, callers
// read and write its elements.
template <typename T> class Kelvo_TrackArray
{
public:
	typedef T value_type;
	typedef T* iterator;
	typedef const T* const_iterator;

	Kelvo_TrackArray() = default;
	Kelvo_TrackArray(T* pxData, size_t uSize) : m_pxData(pxData), m_uSize(uSize) {}

	size_t size() const { return m_uSize; }
	bool empty() const { return m_uSize == 0; }
	T* data() { return m_pxData; }
	const T* data() const { return m_pxData; }
	T* begin() { return m_pxData; }
	T* end() { return m_pxData + m_uSize; }
	const T* begin() const { return m_pxData; }
	const T* end() const { return m_pxData + m_uSize; }
	T& front() { return m_pxData[0]; }
	const T& front() const { return m_pxData[0]; }
	T& operator[](size_t i) { return m_pxData[i]; }
	const T& operator[](size_t i) const { return m_pxData[i]; }

	friend bool operator==(const Kelvo_TrackArray& rxA, const Kelvo_TrackArray& rxB)
	{
		return std::equal(rxA.begin(), rxA.end(), rxB.begin(), rxB.end());
	}
	friend bool operator==(const Kelvo_TrackArray& rxA, const std::vector<T>& rxB)
	{
		return std::equal(rxA.begin(), rxA.end(), rxB.begin(), rxB.end());
	}

private:
	T* m_pxData = nullptr;
	size_t m_uSize = 0;
};

class Kelvo_Cutscene_Track
{
public:
	// Sub-steps per section in the sub-length table and in the measure of a curved section.
	static constexpr int kiSubSteps = 20;

	Kelvo_Cutscene_Track() = default;
	virtual ~Kelvo_Cutscene_Track();
	Kelvo_Cutscene_Track(const Kelvo_Cutscene_Track&) = delete;
	Kelvo_Cutscene_Track& operator=(const Kelvo_Cutscene_Track&) = delete;

	// Replaces the points: arrival times 0, 1, 2, ..., no flags, identity orientations, no holds.
	virtual void SetPoints(int iNumberOfPoints, const Kelvo_Vector_3* pxPoints);
	// The CTTR record (points, times, flags, holds, track flags and orientations) for the header's point
	// count, version and flags, then CalculateLengths; false when it is cut short or a count does not fit
	// the chunk. A hold array of another length than the points is cut or padded with 0.
	bool LoadFromChunkBuffer(Kelvo_Cutscene_ChunkReader& rxIn, int iPointCount, int iVersion, int iHeaderFlags);
	// Recomputes the phantoms, the lengths, the sub-length table and the point speeds from the
	// arrays and flags filled since SetPoints.
	void CalculateLengths();

	int NumberOfPoints() const { return NumberOfPivots == 1 ? 1 : (NumberOfPivots > 2 ? NumberOfPivots - 2 : 0); }
	float GetEndTime() const;
	float ConvertTimeToBeInRange(float fTime) const;
	void GetLerpAndSectionFromTime(float fTime, float& fLerp, int& iSection, unsigned int uTrackFlagsToIgnore) const;
	void GetLerpAndSectionFromDistance(float fDistance, float& fLerp, int& iSection) const;
	void GetPosition(int iSection, float fLerp, Kelvo_Vector_3* pxOutput) const;
	void GetPositionFromTime(float fTime, Kelvo_Vector_3* pxOutput, const Kelvo_Cutscene_Track* pxNextTrack) const;
	void GetDirectionFromDistance(float fDistanceAlongTrack, Kelvo_Vector_3* pxOutput) const;
	void GetDirectionFromTime(float fTime, Kelvo_Vector_3* pxOutput, const Kelvo_Cutscene_Track* pxNextTrack) const;
	void GetOrientationFromTimeMain(float fTime, Kelvo_Matrix_3x3* pxOutput) const;
	void GetOrientationFromTime(float fTime, Kelvo_Matrix_3x3* pxOutput, const Kelvo_Cutscene_Track* pxNextTrack) const;
	float GetSpeedFromTime(float fTime) const;

	// Point i's hold; 0 without holds and for points past a short hold array.
	float PointDuration(int i) const { return i < int(PointDurations.size()) ? PointDurations[i] : 0.0f; }

	// The pivots, arrival times, point flags, orientations and section totals share one block, sized
	// by SetPoints and the record's reader.
	int NumberOfPivots = 0;
	Kelvo_TrackArray<Kelvo_Vector_3> Pivots;
	Kelvo_TrackArray<float> PointArrivalTimes;
	std::vector<float> PointDurations; // empty: no holds
	Kelvo_TrackArray<s32> PointFlags;
	std::vector<float> m_pfPointSpeeds; // only with KELVO_TRACK_FLAG_POINT_SPEEDS
	u32 m_uTrackFlags = 0;
	int NumberOfSections = 0;
	Kelvo_TrackArray<float> TotalLengths; // one per point from two points on
	float TrackLength = 0.0f;
	Kelvo_TrackArray<Kelvo_Quat> m_pxPointOrientations;
	std::vector<float> m_pfSubTotalLengths; // only with KELVO_TRACK_FLAG_CONSTANT_SPEED
	Kelvo_String TrackName;

private:
	// Empties the track and sizes its arrays for the points. With bFill they are as SetPoints leaves
	// them, the points themselves and the section totals zero; without it the caller writes every
	// point, time, flag and orientation and then calls CalculateLengths, which writes the rest.
	void SizePoints(int iNumberOfPoints, bool bFill);
	std::unique_ptr<std::byte[]> m_pxPointBlock;
	void ApplyPhantomRule();
	template <typename Row> void MeasureSections(int s0, bool bSubLengths);
	void CalculatePointSpeeds();
	float SectionLength(int s) const { return TotalLengths[s + 1] - TotalLengths[s]; }
	bool IsLinear(int iPoint) const { return (PointFlags[iPoint] & KELVO_TRACK_POINT_LINEAR) != 0; }
	// The four control points of curved section s: where a neighbouring section is straight, the
	// control point beyond the joint is moved so that the curve leaves along the straight line.
	void CurveControls(int s, Kelvo_Vector_3* axControl) const;
	// The first section s whose end (arrival time, respectively total length) is at or past the value.
	int SectionEndingAtOrAfterTime(float t) const;
	// iFrom, when not -1, is the section of a distance at or before d.
	int SectionEndingAtOrAfterDistance(float d, int iFrom) const;
	// GetLerpAndSectionFromTime for a time ConvertTimeToBeInRange has already mapped.
	void LerpAndSectionInRange(float fTimeInRange, float& fLerp, int& iSection, unsigned int uTrackFlagsToIgnore) const;
	void LerpAndSectionFromDistance(float fDistance, float& fLerp, int& iSection, int iFrom) const;
	float MapThroughSubLengths(int s, float fLerp) const;
	float DistanceAtTime(float fTime) const;
	// Blend fraction towards the next track's first pose, or a negative value when there is no blend.
	float BlendToNextFraction(float fTime, const Kelvo_Cutscene_Track* pxNextTrack) const;
	Kelvo_Quat InterpolatedPointOrientation(float fTime) const;
};
