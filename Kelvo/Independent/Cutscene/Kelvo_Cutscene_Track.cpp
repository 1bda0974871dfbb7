#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

namespace
{
// One axis of the curve is p1 + 0.5 (a t + b t^2 + c t^3), its coefficients taken from the four
// control values. Every evaluation of the curve goes through these two, one value or a row of lanes
// at a time, so a curve measured with its coefficients worked out once gives the bits of the curve
// evaluated point by point. Lanes are passed by reference: rows wider than the build's vector
// registers are never passed by value outside the code compiled for them.
template <typename T>
__attribute__((always_inline)) inline void CubicOf(T& a, T& b, T& c, const T& p0, const T& p1, const T& p2, const T& p3)
{
	a = p2 - p0;
	b = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
	c = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
}

template <typename T>
__attribute__((always_inline)) inline void Evaluate(T& rxOut, const T& p1, const T& a, const T& b, const T& c, float t,
													float t2, float t3)
{
	rxOut = p1 + 0.5f * (a * t + b * t2 + c * t3);
}

float Smooth(float p0, float p1, float p2, float p3, float t, float t2, float t3)
{
	float a, b, c, fOut;
	CubicOf(a, b, c, p0, p1, p2, p3);
	Evaluate(fOut, p1, a, b, c, t, t2, t3);
	return fOut;
}

const float kfDirectionProbe = 0.1f;
constexpr float kfSubStep = 1.0f / float(Kelvo_Cutscene_Track::kiSubSteps);
constexpr int kiSubSteps = Kelvo_Cutscene_Track::kiSubSteps;

// The parameter at a section's evenly spaced samples (k / 20), with its square and cube.
struct SampleParameters
{
	constexpr SampleParameters()
	{
		for (int k = 0; k <= kiSubSteps; ++k)
		{
			t[k] = float(k) * kfSubStep;
			t2[k] = t[k] * t[k];
			t3[k] = t2[k] * t[k];
		}
	}
	float t[kiSubSteps + 1] = {}, t2[kiSubSteps + 1] = {}, t3[kiSubSteps + 1] = {};
};
constexpr SampleParameters s_xSamples;

// Curved sections are measured a row of lanes at a time, one section per lane: 16 lanes where the
// processor has 512-bit vectors, else 4 (and the sections left over from rows of 16). Each lane takes
// exactly the steps of its section's own walk along the samples (the same operations in the same
// order, no fused operations, the correctly rounded square root), so the lengths are bit for bit
// those of a walk point by point, whichever row measured them.
typedef f32 Lanes4 __attribute__((vector_size(16)));
typedef f32 Lanes16 __attribute__((vector_size(64)));

template <typename L> __attribute__((always_inline)) inline void SquareRoot(L& rxLanes)
{
	// Without errno the square root is the plain instruction, which the compiler takes a row at a time.
	for (size_t i = 0; i < sizeof(L) / sizeof(f32); ++i)
		rxLanes[i] = __builtin_sqrtf(rxLanes[i]);
}

// A row of sections' curves, their four control points by axis: after Measure, their lengths and
// each one's length before its chord k.
template <typename L> struct SectionLanes
{
	static constexpr int kiWidth = int(sizeof(L) / sizeof(f32));

	// Every lane's controls from runs by axis: lane i's control j on axis a is afRuns[a][i + j].
	void SetRuns(const f32 (*afRuns)[kiWidth + 3])
	{
		for (int j = 0; j < 4; ++j)
			for (int a = 0; a < 3; ++a)
				std::memcpy(&m_axControl[j][a], &afRuns[a][j], sizeof(L));
	}

	void Set(int iLane, const Kelvo_Vector_3* axControl)
	{
		for (int j = 0; j < 4; ++j)
		{
			m_axControl[j][0][iLane] = axControl[j].x;
			m_axControl[j][1][iLane] = axControl[j].y;
			m_axControl[j][2][iLane] = axControl[j].z;
		}
	}

	__attribute__((always_inline)) inline void Measure()
	{
		const SampleParameters& T = s_xSamples;
		L p1[3], a[3], b[3], c[3];
		for (int i = 0; i < 3; ++i)
		{
			p1[i] = m_axControl[1][i];
			CubicOf(a[i], b[i], c[i], m_axControl[0][i], m_axControl[1][i], m_axControl[2][i], m_axControl[3][i]);
		}
		L x, y, z;
		Evaluate(x, p1[0], a[0], b[0], c[0], T.t[0], T.t2[0], T.t3[0]);
		Evaluate(y, p1[1], a[1], b[1], c[1], T.t[0], T.t2[0], T.t3[0]);
		Evaluate(z, p1[2], a[2], b[2], c[2], T.t[0], T.t2[0], T.t3[0]);
		L xLength = {};
		for (int k = 1; k <= kiSubSteps; ++k)
		{
			L xNext, yNext, zNext;
			Evaluate(xNext, p1[0], a[0], b[0], c[0], T.t[k], T.t2[k], T.t3[k]);
			Evaluate(yNext, p1[1], a[1], b[1], c[1], T.t[k], T.t2[k], T.t3[k]);
			Evaluate(zNext, p1[2], a[2], b[2], c[2], T.t[k], T.t2[k], T.t3[k]);
			m_axRunning[k - 1] = xLength;
			const L dx = xNext - x, dy = yNext - y, dz = zNext - z;
			L xChord = dx * dx + dy * dy + dz * dz;
			SquareRoot(xChord);
			xLength += xChord;
			x = xNext, y = yNext, z = zNext;
		}
		m_xLength = xLength;
	}

	L m_axControl[4][3]; // control point, axis
	L m_xLength;
	L m_axRunning[kiSubSteps];
};

void MeasureRow(SectionLanes<Lanes4>& rxRow)
{
	rxRow.Measure();
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void MeasureRow(SectionLanes<Lanes16>& rxRow)
{
	rxRow.Measure();
}

bool HasRowsOf16()
{
	static const bool s_bAvx512 = __builtin_cpu_supports("avx512f");
	return s_bAvx512;
}
#else
void MeasureRow(SectionLanes<Lanes16>& rxRow)
{
	rxRow.Measure();
}

bool HasRowsOf16()
{
	return false;
}
#endif

// Writes a full row's sub-length tables: section i's table is afBase[i] plus its running lengths
// m_axRunning[k][i]. The row's sections are consecutive, so their tables are one run of
// width x kiSubSteps floats, the transpose of the running lengths; it is written four sections by
// four samples at a time, each sum the same single addition as one at a time.
static_assert(kiSubSteps % 4 == 0);
template <typename L> void WriteSubTotals(const SectionLanes<L>& rxRow, const f32* afBase, f32* pfOut)
{
	constexpr int W = SectionLanes<L>::kiWidth;
	static_assert(W % 4 == 0);
	for (int ib = 0; ib < W; ib += 4)
	{
		Lanes4 xBase;
		std::memcpy(&xBase, afBase + ib, sizeof(xBase));
		for (int kb = 0; kb < kiSubSteps; kb += 4)
		{
			Lanes4 r[4];
			for (int q = 0; q < 4; ++q)
			{
				std::memcpy(&r[q], reinterpret_cast<const f32*>(&rxRow.m_axRunning[kb + q]) + ib, sizeof(Lanes4));
				r[q] = xBase + r[q];
			}
			const Lanes4 x01Low = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
			const Lanes4 x23Low = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
			const Lanes4 x01High = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
			const Lanes4 x23High = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
			const Lanes4 axSection[4] = {__builtin_shufflevector(x01Low, x23Low, 0, 1, 4, 5),
										 __builtin_shufflevector(x01Low, x23Low, 2, 3, 6, 7),
										 __builtin_shufflevector(x01High, x23High, 0, 1, 4, 5),
										 __builtin_shufflevector(x01High, x23High, 2, 3, 6, 7)};
			for (int j = 0; j < 4; ++j)
				std::memcpy(pfOut + (ib + j) * kiSubSteps + kb, &axSection[j], sizeof(Lanes4));
		}
	}
}

// The Z axis (third column) of a quaternion's matrix.
Kelvo_Vector_3 ZAxisOf(const Kelvo_Quat& q)
{
	return Kelvo_Vector_3(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
						  1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

Kelvo_Quat QuatOfDirection(const Kelvo_Vector_3& d)
{
	Kelvo_Matrix_3x3 m;
	Kelvo_Maths::OrientationFromDirection(m, d);
	return Kelvo_Quat(m);
}

// The cubic distance curve from 0 to len whose rates at the ends are a and b, as a fraction of len
// at u (times len: the distance), and its rate of change at u.
float CubicDistance(float a, float b, float len, float u)
{
	return 0.5f * (2.0f * a * u + (6.0f * len - 4.0f * a - 2.0f * b) * u * u + (2.0f * (a + b) - 4.0f * len) * u * u * u);
}

class CutsceneResourceScope
{
public:
	CutsceneResourceScope() { Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_CUTSCENE); }
	~CutsceneResourceScope() { Kelvo_ResourceAllocator::PopResource(); }
};
} // namespace

void SmoothTrackPosition(const Kelvo_Vector_3* pxPivots, float t, Kelvo_Vector_3* pxOut)
{
	const float t2 = t * t;
	const float t3 = t2 * t;
	const Kelvo_Vector_3* p = pxPivots;
	pxOut->Set(Smooth(p[0].x, p[1].x, p[2].x, p[3].x, t, t2, t3), Smooth(p[0].y, p[1].y, p[2].y, p[3].y, t, t2, t3),
			   Smooth(p[0].z, p[1].z, p[2].z, p[3].z, t, t2, t3));
}

float LengthOfTrackSection(const Kelvo_Vector_3* axPivots, int iFlags)
{
	if (iFlags & KELVO_TRACK_POINT_LINEAR)
		return (axPivots[2] - axPivots[1]).Magnitude();
	Kelvo_Vector_3 xPrevious = axPivots[1];
	float fLength = 0.0f;
	for (int k = 1; k <= Kelvo_Cutscene_Track::kiSubSteps; ++k)
	{
		Kelvo_Vector_3 xNext;
		SmoothTrackPosition(axPivots, float(k) * kfSubStep, &xNext);
		fLength += (xNext - xPrevious).Magnitude();
		xPrevious = xNext;
	}
	return fLength;
}

Kelvo_Cutscene_Track::~Kelvo_Cutscene_Track()
{
	CutsceneResourceScope xScope;
	m_pxPointBlock.reset();
	PointDurations = {};
	m_pfPointSpeeds = {};
	m_pfSubTotalLengths = {};
}

void Kelvo_Cutscene_Track::SetPoints(int iNumberOfPoints, const Kelvo_Vector_3* pxPoints)
{
	if (!pxPoints)
		iNumberOfPoints = 0;
	SizePoints(iNumberOfPoints, true);
	if (iNumberOfPoints <= 0)
		return;
	std::copy(pxPoints, pxPoints + iNumberOfPoints, Pivots.begin() + (iNumberOfPoints == 1 ? 0 : 1));
	ApplyPhantomRule();
}

void Kelvo_Cutscene_Track::SizePoints(int iNumberOfPoints, bool bFill)
{
	CutsceneResourceScope xScope;
	Pivots = {};
	TotalLengths = {};
	PointArrivalTimes = {};
	PointFlags = {};
	m_pxPointOrientations = {};
	m_pxPointBlock.reset();
	m_pfSubTotalLengths = {};
	PointDurations = {};
	m_pfPointSpeeds = {};
	NumberOfSections = 0;
	TrackLength = 0.0f;
	NumberOfPivots = 0;
	if (iNumberOfPoints <= 0)
		return;
	NumberOfPivots = iNumberOfPoints == 1 ? 1 : iNumberOfPoints + 2;
	NumberOfSections = iNumberOfPoints == 1 ? 0 : iNumberOfPoints - 1;
	const size_t uPoints = size_t(iNumberOfPoints), uPivots = size_t(NumberOfPivots);
	const size_t uTotals = NumberOfSections > 0 ? size_t(NumberOfSections) + 1 : 0;
	// One block for the arrays every track has; each part's size is a multiple of 4 bytes and every
	// element type is made of 4-byte words, so each part starts aligned.
	static_assert(alignof(Kelvo_Quat) <= 4 && alignof(Kelvo_Vector_3) <= 4 && alignof(float) == 4 && alignof(s32) == 4);
	static_assert(std::is_trivially_copyable_v<Kelvo_Vector_3> && std::is_trivially_copyable_v<Kelvo_Quat> &&
				  std::is_trivially_destructible_v<Kelvo_Vector_3> && std::is_trivially_destructible_v<Kelvo_Quat>);
	const size_t uBytes = uPivots * sizeof(Kelvo_Vector_3) + uPoints * (sizeof(float) + sizeof(s32) + sizeof(Kelvo_Quat)) +
						  uTotals * sizeof(float);
	m_pxPointBlock.reset(new std::byte[uBytes]);
	std::byte* pxNext = m_pxPointBlock.get();
	// The element types are trivial: a part's objects begin with the block's storage.
	const auto Part = [&pxNext]<typename T>(size_t uCount, const T& rxValue, bool bFillPart) {
		T* pxPart = reinterpret_cast<T*>(pxNext);
		if (bFillPart)
			std::uninitialized_fill_n(pxPart, uCount, rxValue);
		pxNext += uCount * sizeof(T);
		return Kelvo_TrackArray<T>(pxPart, uCount);
	};
	Pivots = Part(uPivots, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), bFill);
	PointArrivalTimes = Part(uPoints, 0.0f, false);
	for (int i = 0; bFill && i < iNumberOfPoints; ++i)
		PointArrivalTimes[i] = float(i);
	PointFlags = Part(uPoints, s32(0), bFill);
	m_pxPointOrientations = Part(uPoints, Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f), bFill);
	TotalLengths = Part(uTotals, 0.0f, bFill);
}

// A closed track of 3 or more points takes its phantoms from the other end; otherwise each end point
// is reflected through its neighbour.
void Kelvo_Cutscene_Track::ApplyPhantomRule()
{
	const int N = NumberOfPivots;
	if (N < 4)
		return;
	if ((m_uTrackFlags & KELVO_TRACK_FLAG_CLOSED) && N - 2 >= 3)
	{
		Pivots[0] = Pivots[N - 3];
		Pivots[N - 1] = Pivots[2];
	}
	else
	{
		Pivots[0] = Pivots[1] * 2.0f - Pivots[2];
		Pivots[N - 1] = Pivots[N - 2] * 2.0f - Pivots[N - 3];
	}
}

void Kelvo_Cutscene_Track::CalculateLengths()
{
	if (NumberOfPivots < 4)
		return;
	CutsceneResourceScope xScope;
	ApplyPhantomRule();
	const int n = NumberOfSections;
	const bool bSubLengths = (m_uTrackFlags & KELVO_TRACK_FLAG_CONSTANT_SPEED) != 0 || !m_pfSubTotalLengths.empty();
	if (bSubLengths && m_pfSubTotalLengths.empty())
		m_pfSubTotalLengths.resize(kiSubSteps * n + 1);
	TotalLengths[0] = 0.0f;
	TrackLength = 0.0f;
	int s0 = 0;
	if (HasRowsOf16())
		for (; n - s0 >= SectionLanes<Lanes16>::kiWidth; s0 += SectionLanes<Lanes16>::kiWidth)
			MeasureSections<SectionLanes<Lanes16>>(s0, bSubLengths);
	for (; s0 < n; s0 += SectionLanes<Lanes4>::kiWidth)
		MeasureSections<SectionLanes<Lanes4>>(s0, bSubLengths);
	if (bSubLengths)
		m_pfSubTotalLengths[kiSubSteps * n] = TrackLength;
	if (m_uTrackFlags & KELVO_TRACK_FLAG_POINT_SPEEDS)
		CalculatePointSpeeds();
}

// Measures sections s0 onwards, up to a row of them, and adds them to the running totals. Straight
// sections and lanes past the last section are measured as curves too, and their results are not
// used.
template <typename Row> void Kelvo_Cutscene_Track::MeasureSections(int s0, bool bSubLengths)
{
	Row xLanes;
	constexpr int W = Row::kiWidth;
	const int iSections = std::min(W, NumberOfSections - s0);
	// Section s's controls are pivots s to s + 3, so lane i's control j is pivot s0 + i + j: the row's
	// pivots by axis give each control's lanes as one run. Past the last pivot the runs are zero (the
	// lanes there are not used). Curved sections beside a straight one take their moved controls.
	f32 afRuns[3][W + 3] = {};
	const int iPivots = std::min(W + 3, NumberOfPivots - s0);
	const Kelvo_Vector_3* pxRowPivots = Pivots.data() + s0;
	for (int q = 0; q < iPivots; ++q)
	{
		afRuns[0][q] = pxRowPivots[q].x;
		afRuns[1][q] = pxRowPivots[q].y;
		afRuns[2][q] = pxRowPivots[q].z;
	}
	xLanes.SetRuns(afRuns);
	for (int i = 0; i < iSections; ++i)
	{
		const int s = s0 + i;
		if (!IsLinear(s) && ((s >= 1 && IsLinear(s - 1)) || (s < NumberOfSections - 1 && IsLinear(s + 1))))
		{
			Kelvo_Vector_3 axControl[4];
			CurveControls(s, axControl);
			xLanes.Set(i, axControl);
		}
	}
	MeasureRow(xLanes);
	// The running total and the arrays are held in locals: every store into the float arrays could
	// otherwise be the total itself (the build has no strict aliasing), and the total and the arrays'
	// addresses would be read back from the track after each one.
	float fTrackLength = TrackLength;
	float* pfTotals = TotalLengths.data();
	float* pfSubTotals = bSubLengths ? m_pfSubTotalLengths.data() : nullptr;
	const Kelvo_Vector_3* pxPivots = Pivots.data();
	alignas(16) f32 afBase[W];
	f32 afLength[W];
	for (int i = 0; i < iSections; ++i)
	{
		const int s = s0 + i;
		afBase[i] = fTrackLength;
		const float fLength = IsLinear(s) ? (pxPivots[s + 2] - pxPivots[s + 1]).Magnitude() : xLanes.m_xLength[i];
		afLength[i] = fLength;
		fTrackLength += fLength;
		pfTotals[s + 1] = fTrackLength;
	}
	TrackLength = fTrackLength;
	if (!pfSubTotals)
		return;
	// A full row's curved tables in one go; straight sections' tables, and those of a short row, one
	// by one.
	const bool bFullRow = iSections == W;
	if (bFullRow)
		WriteSubTotals(xLanes, afBase, pfSubTotals + kiSubSteps * s0);
	for (int i = 0; i < iSections; ++i)
	{
		const int s = s0 + i;
		float* pfSection = pfSubTotals + kiSubSteps * s;
		if (IsLinear(s))
		{
			for (int k = 0; k < kiSubSteps; ++k)
				pfSection[k] = afBase[i] + afLength[i] * float(k) * kfSubStep;
		}
		else if (!bFullRow)
			for (int k = 0; k < kiSubSteps; ++k)
				pfSection[k] = afBase[i] + xLanes.m_axRunning[k][i];
	}
}

// A first estimate from each point's neighbours, then a pass that makes each point's speed the mean
// of the rates that would carry the neighbouring sections' lengths in their moving times.
void Kelvo_Cutscene_Track::CalculatePointSpeeds()
{
	const int n = NumberOfSections;
	const Kelvo_TrackArray<float>& T = PointArrivalTimes;
	const Kelvo_TrackArray<float>& L = TotalLengths;
	m_pfPointSpeeds.resize(n + 1);
	std::vector<float>& v = m_pfPointSpeeds;
	for (int i = 0; i <= n; ++i)
	{
		v[i] = 0.0f;
		if (PointFlags[i] & KELVO_TRACK_POINT_STOP)
			continue;
		const int a = std::max(i - 1, 0), b = std::min(i + 1, n);
		const float dt = T[b] - T[a] - PointDuration(a);
		v[i] = dt != 0.0f ? (L[b] - L[a]) / dt : 0.0f;
	}
	for (int i = 0; i <= n; ++i)
	{
		if (PointFlags[i] & KELVO_TRACK_POINT_STOP)
			continue;
		float fStart = v[i], fEnd = v[i];
		if (i > 0)
		{
			const float dt = T[i] - T[i - 1] - PointDuration(i - 1);
			if (dt != 0.0f)
				fStart = std::max(0.0f, 2.0f * (L[i] - L[i - 1]) / dt - v[i - 1]);
		}
		if (i < n)
		{
			const float dt = T[i + 1] - T[i] - PointDuration(i);
			if (dt != 0.0f)
				fEnd = std::max(0.0f, 2.0f * (L[i + 1] - L[i]) / dt - v[i + 1]);
		}
		v[i] = (fStart + fEnd) * 0.5f;
	}
	const u32 uLoopClosed = KELVO_TRACK_FLAG_LOOP | KELVO_TRACK_FLAG_CLOSED;
	if ((m_uTrackFlags & uLoopClosed) == uLoopClosed)
	{
		const float fJoined = (v[0] == 0.0f || v[n] == 0.0f) ? 0.0f : (v[0] + v[n]) * 0.5f;
		v[0] = v[n] = fJoined;
	}
}

float Kelvo_Cutscene_Track::GetEndTime() const
{
	if (NumberOfPivots <= 0)
		return 0.0f;
	const int iLast = NumberOfPivots == 1 ? 0 : NumberOfPivots - 3;
	return PointArrivalTimes[iLast] + PointDuration(iLast);
}

float Kelvo_Cutscene_Track::ConvertTimeToBeInRange(float fTime) const
{
	if (NumberOfPivots <= 0)
		return fTime;
	const float fStart = PointArrivalTimes[0];
	const float fEnd = GetEndTime();
	const float t = std::max(fTime, fStart);
	if (t <= fEnd)
		return t;
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_LOOP) || fEnd - fStart <= 0.0f)
		return fEnd;
	const float f = (t - fStart) / (fEnd - fStart);
	const float fFraction = f - std::trunc(f);
	return std::clamp(fStart + (fEnd - fStart) * fFraction, fStart, fEnd);
}

int Kelvo_Cutscene_Track::SectionEndingAtOrAfterTime(float t) const
{
	const auto itFirstEnd = PointArrivalTimes.begin() + 1;
	const auto itLastEnd = itFirstEnd + NumberOfSections;
	const int s = int(std::lower_bound(itFirstEnd, itLastEnd, t) - itFirstEnd);
	return std::min(s, NumberOfSections - 1);
}

int Kelvo_Cutscene_Track::SectionEndingAtOrAfterDistance(float d, int iFrom) const
{
	// The total lengths never fall, so a nearby distance further on is found by stepping from its
	// neighbour's section.
	if (iFrom >= 0)
	{
		int s = iFrom;
		while (s < NumberOfSections - 1 && TotalLengths[s + 1] < d)
			++s;
		return s;
	}
	const auto itFirstEnd = TotalLengths.begin() + 1;
	const auto itLastEnd = itFirstEnd + NumberOfSections;
	const int s = int(std::lower_bound(itFirstEnd, itLastEnd, d) - itFirstEnd);
	return std::min(s, NumberOfSections - 1);
}

// Turns a fraction of the section's length into the spline parameter that reaches that distance,
// through the table of distances at 20 equal parameter steps.
float Kelvo_Cutscene_Track::MapThroughSubLengths(int s, float fLerp) const
{
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_CONSTANT_SPEED) || m_pfSubTotalLengths.empty() || IsLinear(s))
		return fLerp;
	const float fTarget = TotalLengths[s] + fLerp * SectionLength(s);
	const float* pfSection = m_pfSubTotalLengths.data() + kiSubSteps * s;
	const int k = int(std::lower_bound(pfSection + 1, pfSection + kiSubSteps + 1, fTarget) - (pfSection + 1));
	if (k >= kiSubSteps)
		return 1.0f;
	float fMapped = float(k) * kfSubStep;
	const float fStep = pfSection[k + 1] - pfSection[k];
	const float fInto = fTarget - pfSection[k];
	if (fStep > 0.0f && fInto > 0.0f)
		fMapped += fInto / fStep * kfSubStep;
	return std::min(fMapped, 1.0f);
}

void Kelvo_Cutscene_Track::GetLerpAndSectionFromTime(float fTime, float& fLerp, int& iSection,
													 unsigned int uTrackFlagsToIgnore) const
{
	LerpAndSectionInRange(ConvertTimeToBeInRange(fTime), fLerp, iSection, uTrackFlagsToIgnore);
}

void Kelvo_Cutscene_Track::LerpAndSectionInRange(float fTimeInRange, float& fLerp, int& iSection,
												 unsigned int uTrackFlagsToIgnore) const
{
	iSection = 0;
	fLerp = 0.0f;
	if (NumberOfSections <= 0)
		return;
	const int n = NumberOfSections;
	const float t = std::clamp(fTimeInRange, PointArrivalTimes[0], PointArrivalTimes[n]);
	const int s = SectionEndingAtOrAfterTime(t);
	iSection = s;
	const float fBegin = PointArrivalTimes[s] + PointDuration(s);
	const float fSpan = PointArrivalTimes[s + 1] - fBegin;
	if (fSpan > 0.0f && t > fBegin)
		fLerp = (t - fBegin) / fSpan;
	const u32 uFlags = m_uTrackFlags & ~uTrackFlagsToIgnore;
	const float fLength = SectionLength(s);
	if (fSpan > 0.0f && (uFlags & KELVO_TRACK_FLAG_POINT_SPEEDS) && !m_pfPointSpeeds.empty() && fLength > 0.0f)
	{
		const float a = m_pfPointSpeeds[s] * fSpan, b = m_pfPointSpeeds[s + 1] * fSpan;
		fLerp = std::max(std::min(CubicDistance(a, b, fLength, fLerp) / fLength, 1.0f), 0.0f);
	}
	if (uFlags & KELVO_TRACK_FLAG_CONSTANT_SPEED)
		fLerp = MapThroughSubLengths(s, fLerp);
}

void Kelvo_Cutscene_Track::GetLerpAndSectionFromDistance(float fDistance, float& fLerp, int& iSection) const
{
	LerpAndSectionFromDistance(fDistance, fLerp, iSection, -1);
}

void Kelvo_Cutscene_Track::LerpAndSectionFromDistance(float fDistance, float& fLerp, int& iSection, int iFrom) const
{
	iSection = 0;
	fLerp = 0.0f;
	if (NumberOfSections <= 0)
		return;
	const float d = std::clamp(fDistance, TotalLengths[0], TotalLengths[NumberOfSections]);
	const int s = SectionEndingAtOrAfterDistance(d, iFrom);
	iSection = s;
	const float fLength = SectionLength(s);
	if (fLength > 0.0f && d > TotalLengths[s])
		fLerp = (d - TotalLengths[s]) / fLength;
	fLerp = MapThroughSubLengths(s, fLerp);
}

// At a joint with a straight section the curve's tangent runs along that section: the control point
// beyond the joint is moved so that the neighbouring straight line continues through it.
void Kelvo_Cutscene_Track::GetPosition(int s, float fLerp, Kelvo_Vector_3* pxOutput) const
{
	if (NumberOfPivots <= 0)
	{
		pxOutput->Set(0.0f, 0.0f, 0.0f);
		return;
	}
	if (NumberOfPivots == 1)
	{
		*pxOutput = Pivots[0];
		return;
	}
	const Kelvo_Vector_3* p = Pivots.data() + s;
	if (IsLinear(s))
	{
		*pxOutput = p[1] * (1.0f - fLerp) + p[2] * fLerp;
		return;
	}
	Kelvo_Vector_3 axControl[4];
	CurveControls(s, axControl);
	SmoothTrackPosition(axControl, fLerp, pxOutput);
}

void Kelvo_Cutscene_Track::CurveControls(int s, Kelvo_Vector_3* axControl) const
{
	const Kelvo_Vector_3* p = Pivots.data() + s;
	const bool bPrevLinear = s >= 1 && IsLinear(s - 1);
	const bool bNextLinear = s < NumberOfSections - 1 && IsLinear(s + 1);
	axControl[0] = bPrevLinear ? p[0] + p[2] - p[1] : p[0];
	axControl[1] = p[1];
	axControl[2] = p[2];
	axControl[3] = bNextLinear ? p[1] + p[3] - p[2] : p[3];
}

float Kelvo_Cutscene_Track::BlendToNextFraction(float fTime, const Kelvo_Cutscene_Track* pxNextTrack) const
{
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_BLEND_TO_NEXT) || !pxNextTrack || pxNextTrack->NumberOfPivots <= 0)
		return -1.0f;
	const float fEnd = GetEndTime();
	const float fNextStart = pxNextTrack->PointArrivalTimes[0];
	if (!(fTime > fEnd) || !(fNextStart > fEnd))
		return -1.0f;
	return std::min((fTime - fEnd) / (fNextStart - fEnd), 1.0f);
}

void Kelvo_Cutscene_Track::GetPositionFromTime(float fTime, Kelvo_Vector_3* pxOutput,
											   const Kelvo_Cutscene_Track* pxNextTrack) const
{
	if (NumberOfPivots <= 1)
		GetPosition(0, 0.0f, pxOutput);
	else
	{
		float fLerp;
		int iSection;
		GetLerpAndSectionFromTime(fTime, fLerp, iSection, 0);
		GetPosition(iSection, fLerp, pxOutput);
	}
	const float f = BlendToNextFraction(fTime, pxNextTrack);
	if (f < 0.0f)
		return;
	Kelvo_Vector_3 xNext;
	pxNextTrack->GetPositionFromTime(pxNextTrack->PointArrivalTimes[0], &xNext, nullptr);
	*pxOutput += (xNext - *pxOutput) * f;
}

void Kelvo_Cutscene_Track::GetDirectionFromDistance(float fDistanceAlongTrack, Kelvo_Vector_3* pxOutput) const
{
	if (NumberOfPivots <= 1)
	{
		*pxOutput = NumberOfPivots == 1 ? ZAxisOf(m_pxPointOrientations[0]) : Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
		return;
	}
	Kelvo_Vector_3 a, b;
	float fLerp;
	int iSection;
	GetLerpAndSectionFromDistance(fDistanceAlongTrack - kfDirectionProbe, fLerp, iSection);
	GetPosition(iSection, fLerp, &a);
	LerpAndSectionFromDistance(fDistanceAlongTrack + kfDirectionProbe, fLerp, iSection, iSection);
	GetPosition(iSection, fLerp, &b);
	*pxOutput = b - a;
	pxOutput->Normalise();
}

// The distance along the track reached at a time, with the time mapped onto the section's length
// (point-speed easing included) but not through the sub-length table.
float Kelvo_Cutscene_Track::DistanceAtTime(float fTime) const
{
	if (NumberOfSections <= 0)
		return 0.0f;
	float fLerp;
	int s;
	GetLerpAndSectionFromTime(fTime, fLerp, s, KELVO_TRACK_FLAG_CONSTANT_SPEED);
	return TotalLengths[s] + fLerp * SectionLength(s);
}

void Kelvo_Cutscene_Track::GetDirectionFromTime(float fTime, Kelvo_Vector_3* pxOutput,
												const Kelvo_Cutscene_Track* pxNextTrack) const
{
	GetDirectionFromDistance(DistanceAtTime(fTime), pxOutput);
	const float f = BlendToNextFraction(fTime, pxNextTrack);
	if (f < 0.0f)
		return;
	Kelvo_Vector_3 xNext;
	pxNextTrack->GetDirectionFromTime(pxNextTrack->PointArrivalTimes[0], &xNext, nullptr);
	if (xNext == *pxOutput)
		return;
	Kelvo_Quat q;
	q.Slerp(QuatOfDirection(*pxOutput), QuatOfDirection(xNext), f);
	q.Normalise();
	*pxOutput = ZAxisOf(q);
}

Kelvo_Quat Kelvo_Cutscene_Track::InterpolatedPointOrientation(float fTime) const
{
	if (NumberOfPivots == 1)
		return m_pxPointOrientations[0];
	float fLerp;
	int s;
	GetLerpAndSectionFromTime(fTime, fLerp, s, 0);
	Kelvo_Quat q;
	q.Slerp(m_pxPointOrientations[s], m_pxPointOrientations[s + 1], fLerp);
	return q;
}

void Kelvo_Cutscene_Track::GetOrientationFromTimeMain(float fTime, Kelvo_Matrix_3x3* pxOutput) const
{
	if (NumberOfPivots <= 0)
	{
		pxOutput->Identity();
		return;
	}
	float fRoll = 0.0f;
	if (m_uTrackFlags & (KELVO_TRACK_FLAG_POINT_ORIENTATIONS | KELVO_TRACK_FLAG_POINT_ROLL))
	{
		Kelvo_Matrix_3x3 xPointMatrix;
		InterpolatedPointOrientation(fTime).ToMatrix(xPointMatrix);
		if (m_uTrackFlags & KELVO_TRACK_FLAG_POINT_ORIENTATIONS)
		{
			*pxOutput = xPointMatrix;
			return;
		}
		Kelvo_Euler_3 xAngles;
		xAngles.FromMatrix(xPointMatrix);
		fRoll = xAngles.z;
	}
	Kelvo_Vector_3 d;
	GetDirectionFromDistance(DistanceAtTime(fTime), &d);
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_FOLLOW_PITCH))
	{
		d.y = 0.0f;
		if (d.x == 0.0f && d.z == 0.0f)
			d.x = 1.0f;
		d.Normalise();
	}
	Kelvo_Maths::OrientationFromDirection(*pxOutput, d);
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_POINT_ROLL))
		return;
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(*pxOutput);
	xAngles.z = fRoll;
	xAngles.ToMatrix(*pxOutput);
}

void Kelvo_Cutscene_Track::GetOrientationFromTime(float fTime, Kelvo_Matrix_3x3* pxOutput,
												  const Kelvo_Cutscene_Track* pxNextTrack) const
{
	GetOrientationFromTimeMain(fTime, pxOutput);
	const float f = BlendToNextFraction(fTime, pxNextTrack);
	if (f < 0.0f)
		return;
	Kelvo_Matrix_3x3 xNext;
	pxNextTrack->GetOrientationFromTimeMain(pxNextTrack->PointArrivalTimes[0], &xNext);
	Kelvo_Quat q;
	q.Slerp(Kelvo_Quat(*pxOutput), Kelvo_Quat(xNext), f);
	q.Normalise();
	q.ToMatrix(*pxOutput);
}

float Kelvo_Cutscene_Track::GetSpeedFromTime(float fTime) const
{
	if (NumberOfSections <= 0)
		return 0.0f;
	const float t = ConvertTimeToBeInRange(fTime);
	float u;
	int s;
	LerpAndSectionInRange(t, u, s, KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_POINT_SPEEDS);
	if (s == NumberOfSections || PointArrivalTimes[s] + PointDuration(s) > t)
		return 0.0f;
	const float fLength = SectionLength(s);
	const float dt = PointArrivalTimes[s + 1] - PointArrivalTimes[s] - PointDuration(s);
	if (!(m_uTrackFlags & KELVO_TRACK_FLAG_POINT_SPEEDS) || m_pfPointSpeeds.empty())
		return dt != 0.0f ? fLength / dt : 0.0f;
	if (fLength <= 0.0f || dt <= 0.0f)
		return 0.0f;
	const float a = m_pfPointSpeeds[s] * dt, b = m_pfPointSpeeds[s + 1] * dt;
	return (2.0f * a + 2.0f * (6.0f * fLength - 4.0f * a - 2.0f * b) * u +
			3.0f * (2.0f * (a + b) - 4.0f * fLength) * u * u) /
		   (2.0f * dt);
}
