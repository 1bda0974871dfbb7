#pragma once
// The run of the physics benchmarks that drop boxes: the world stepped one fixed step a frame until
// every box sleeps or a step limit, each step timed on its own, then the figures printed and set as
// the benchmark's counters (mean and median step, the median of the first 200 steps, the longest,
// the step at which the last box fell asleep or how many are awake at the limit). A box below
// fFallenBelowY (down is +Y) has fallen off the floor and falls for ever: it is counted apart and
// the run does not wait for it. A run can be held on past the last box's sleep to a least number of
// steps, so that a window of steps timed on another engine is timed whole here too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

class Bench_SleepRun
{
public:
	void Run(const std::vector<Kelvo_Physics_Object*>& rapxBoxes, u32 uMostSteps,
			 f32 fFallenBelowY = std::numeric_limits<f32>::max(), u32 uLeastSteps = 0)
	{
		const auto Fallen = [fFallenBelowY](Kelvo_Physics_Object* px) { return px->GetPosition().y > fFallenBelowY; };
		m_adStepMs.clear();
		m_uAllAsleepAt = 0;
		m_uMostSteps = uMostSteps;
		Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
		for (u32 uStep = 1; uStep <= uMostSteps && (!m_uAllAsleepAt || uStep <= uLeastSteps); ++uStep)
		{
			const auto xStart = std::chrono::steady_clock::now();
			Kelvo_Physics_System::Update();
			const auto xEnd = std::chrono::steady_clock::now();
			m_adStepMs.push_back(std::chrono::duration<double, std::milli>(xEnd - xStart).count());
			m_uAwake = u32(std::count_if(rapxBoxes.begin(), rapxBoxes.end(), [&Fallen](Kelvo_Physics_Object* px) {
				return !px->IsAsleep() && !Fallen(px);
			}));
			if (m_uAwake == 0 && !m_uAllAsleepAt)
				m_uAllAsleepAt = uStep;
		}
		m_uFallen = u32(std::count_if(rapxBoxes.begin(), rapxBoxes.end(), Fallen));
	}

	// Prints "N boxes: ..." without ending the line, and sets the counters.
	void Report(benchmark::State& rxState, int iCount) const
	{
		const double dMean = MeanOfFirst(m_adStepMs.size()), dMedian = Median(m_adStepMs);
		const double dFirst = MedianOfFirst(200);
		const double dMax = *std::max_element(m_adStepMs.begin(), m_adStepMs.end());
		std::printf("%d boxes: %zu steps, mean %.3f ms, median %.3f ms, first 200 median %.3f ms, max %.3f ms per step; ",
					iCount, m_adStepMs.size(), dMean, dMedian, dFirst, dMax);
		if (m_uAllAsleepAt)
			std::printf("all asleep at step %u", m_uAllAsleepAt);
		else
			std::printf("%u still awake at step %u", m_uAwake, m_uMostSteps);
		if (m_uFallen)
			std::printf(" (%u fell off the floor, not waited for)", m_uFallen);
		rxState.counters["mean_ms"] = dMean;
		rxState.counters["median_ms"] = dMedian;
		rxState.counters["first200_median_ms"] = dFirst;
		rxState.counters["max_ms"] = dMax;
		rxState.counters["asleep_at_step"] = double(m_uAllAsleepAt);
		rxState.counters["awake_at_end"] = double(m_uAwake);
		rxState.counters["fallen"] = double(m_uFallen);
	}

	u32 AllAsleepAt() const { return m_uAllAsleepAt; }
	u32 FallenCount() const { return m_uFallen; }

	// The mean and the median time of the first uSteps steps (all of them if fewer ran).
	double MeanOfFirst(size_t uSteps) const
	{
		const size_t n = std::min(uSteps, m_adStepMs.size());
		double dSum = 0.0;
		for (size_t i = 0; i < n; ++i)
			dSum += m_adStepMs[i];
		return n ? dSum / double(n) : 0.0;
	}
	double MedianOfFirst(size_t uSteps) const
	{
		return Median(std::vector<double>(m_adStepMs.begin(), m_adStepMs.begin() + std::min(uSteps, m_adStepMs.size())));
	}

	// The median (the mean of the middle two of an even count), 0 of none.
	static double Median(std::vector<double> ad)
	{
		std::sort(ad.begin(), ad.end());
		const size_t n = ad.size();
		return n == 0 ? 0.0 : n % 2 ? ad[n / 2] : 0.5 * (ad[n / 2 - 1] + ad[n / 2]);
	}

private:
	std::vector<double> m_adStepMs;
	u32 m_uAllAsleepAt = 0, m_uAwake = 0, m_uMostSteps = 0, m_uFallen = 0;
};
