#pragma once
// The clocks of the render benchmarks: the thread's processor time (so that other programs' load
// counts less than on the wall clock), and the time of each step the game core reports through its
// step observer, a step lasting until the next one begins or the frame is closed. Steps are filed by
// their name's address (the step tables' own strings), so timing a step allocates nothing once each
// name has been seen.
#include <chrono>
#include <ctime>
#include <unordered_map>

#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

struct Bench_ThreadClock
{
	typedef std::chrono::nanoseconds duration;
	typedef duration::rep rep;
	typedef duration::period period;
	typedef std::chrono::time_point<Bench_ThreadClock> time_point;
	static constexpr bool is_steady = true;
	static time_point now()
	{
		timespec xTime;
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &xTime);
		return time_point(duration(s64(xTime.tv_sec) * 1000000000 + xTime.tv_nsec));
	}
	// Milliseconds of the thread's processor time since xFrom.
	static double MsSince(time_point xFrom) { return std::chrono::duration<double, std::milli>(now() - xFrom).count(); }
};

class Bench_StepClock
{
public:
	// From now on each step the game core reports is timed; the totals start from 0.
	static void Start()
	{
		s_xTotals.clear();
		s_szStep = nullptr;
		Vand_Game_Core::SetStepObserver(Step);
	}
	// The running step ends here (call it where a frame ends, so that what follows is not counted).
	static void EndOfFrame() { Step(nullptr); }
	static void Stop()
	{
		EndOfFrame();
		Vand_Game_Core::SetStepObserver(nullptr);
	}
	// Milliseconds spent in the step of this name (the step table's string, or an equal one) since Start.
	static double Ms(const char* szStep)
	{
		double dMs = 0.0;
		for (const auto& [szName, dStepMs] : s_xTotals)
			if (Same(szName, szStep))
				dMs += dStepMs;
		return dMs;
	}
	static const std::unordered_map<const char*, double>& Totals() { return s_xTotals; }
	static bool Same(const char* sz1, const char* sz2)
	{
		while (*sz1 && *sz1 == *sz2)
			++sz1, ++sz2;
		return *sz1 == *sz2;
	}

private:
	static void Step(const char* szName)
	{
		const Bench_ThreadClock::time_point xNow = Bench_ThreadClock::now();
		if (s_szStep)
			s_xTotals[s_szStep] += std::chrono::duration<double, std::milli>(xNow - s_xLast).count();
		// One clock read a step: the thread's clock is a system call here, about a microsecond.
		s_szStep = szName;
		s_xLast = xNow;
	}
	static inline Bench_ThreadClock::time_point s_xLast;
	static inline const char* s_szStep = nullptr;
	static inline std::unordered_map<const char*, double> s_xTotals;
};
