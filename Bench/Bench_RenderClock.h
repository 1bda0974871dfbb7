#pragma once
// The clocks of the render benchmarks: the thread's processor time (so that other programs' load
// counts less than on the wall clock), and the time of each step the game core reports through its
// step observer, a step lasting until the next one begins or the frame is closed. Steps are filed by
// their name's address (the step tables' own strings), so timing a step allocates nothing once each
// name has been seen.
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <unordered_map>

#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"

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

// The game look's screen passes by name, each timed from the moment the post-process announces it
// until the next one (or the post-process's end), on the thread's processor clock.
class Bench_ScreenPassClock
{
public:
	static void Start()
	{
		s_xTotals.clear();
		s_szPass = nullptr;
		g_pfnScreenPassObserver = Pass;
	}
	static void Stop() { g_pfnScreenPassObserver = nullptr; }
	// Milliseconds of each pass since Start, by the pass's name.
	static const std::map<std::string, double>& Totals() { return s_xTotals; }

private:
	static void Pass(const char* szPass)
	{
		const Bench_ThreadClock::time_point xNow = Bench_ThreadClock::now();
		if (s_szPass)
			s_xTotals[s_szPass] += std::chrono::duration<double, std::milli>(xNow - s_xStart).count();
		s_szPass = szPass;
		s_xStart = xNow;
	}
	static inline std::map<std::string, double> s_xTotals;
	static inline const char* s_szPass = nullptr;
	static inline Bench_ThreadClock::time_point s_xStart;
};

// The calling thread's instructions retired in user space, from the kernel's performance counters:
// a measure of work that holds on a loaded machine, where times do not. Available() is false where
// the kernel or the machine gives no such counter (a container without them, say).
class Bench_InstructionCounter
{
public:
	Bench_InstructionCounter()
	{
		perf_event_attr xAttr = {};
		xAttr.type = PERF_TYPE_HARDWARE;
		xAttr.size = sizeof(xAttr);
		xAttr.config = PERF_COUNT_HW_INSTRUCTIONS;
		xAttr.exclude_kernel = 1;
		xAttr.exclude_hv = 1;
		m_iFd = static_cast<int>(syscall(SYS_perf_event_open, &xAttr, 0, -1, -1, 0));
	}
	~Bench_InstructionCounter()
	{
		if (m_iFd >= 0)
			close(m_iFd);
	}
	Bench_InstructionCounter(const Bench_InstructionCounter&) = delete;
	Bench_InstructionCounter& operator=(const Bench_InstructionCounter&) = delete;
	bool Available() const { return m_iFd >= 0; }
	// The instructions counted since the counter was made (0 where none is available).
	u64 Read() const
	{
		u64 u = 0;
		if (m_iFd < 0 || read(m_iFd, &u, sizeof(u)) != static_cast<ssize_t>(sizeof(u)))
			return 0;
		return u;
	}

private:
	int m_iFd = -1;
};
