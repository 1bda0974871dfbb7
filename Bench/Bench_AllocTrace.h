#pragma once
// The allocation trace of ../shared/anchors' alloc_trace: 10 million mallocs and frees of a game-like
// mix (70% of 16 to 64 bytes, 25% of 65 bytes to 4 KiB, 5% of 4 KiB to 256 KiB, power-of-two bands)
// over a live set that grows to 50,000 blocks and then walks within 5,000 of it, each free either
// the oldest live block or a random one, and ends with every block freed. Built here by the same
// fully specified generator (splitmix64 seeded with 42), so that the records equal the file that
// "alloc_trace gen FILE 10000000 42" writes; Hash() gives the FNV-1a of the records it prints.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "Bench/Bench_SplitMix64.h"

class Bench_AllocTrace
{
public:
	struct Record
	{
		uint32_t m_uSlot;
		uint32_t m_uSize; // 0: free the slot's block
	};
	struct Trace
	{
		std::vector<Record> m_axRecords;
		uint32_t m_uSlots = 0;
	};

	static Trace Make(uint64_t uOps = 10000000, uint64_t uSeed = 42)
	{
		Generator xGenerator{uSeed, uOps};
		return xGenerator.Run();
	}

	static uint64_t Hash(const std::vector<Record>& axRecords)
	{
		uint64_t h = 0xcbf29ce484222325ull;
		for (const Record& rx : axRecords)
			for (const uint32_t u : {rx.m_uSlot, rx.m_uSize})
				for (int k = 0; k < 4; ++k)
					h = (h ^ ((u >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
		return h;
	}

private:
	using Random = Bench_SplitMix64;

	struct Generator
	{
		Random m_xRandom;
		uint64_t m_uOps;
		Trace m_xTrace;
		std::vector<uint32_t> m_auFreeSlots, m_auLive, m_auPosInLive, m_auGeneration;
		std::deque<std::pair<uint32_t, uint32_t>> m_xOldest; // (slot, generation) in allocation order

		Generator(uint64_t uSeed, uint64_t uOps) : m_xRandom{uSeed}, m_uOps(uOps) {}

		uint32_t DrawSize()
		{
			const uint64_t u = m_xRandom.Below(100);
			if (u < 70)
				return uint32_t(16 + m_xRandom.Below(49));
			const uint32_t uLow = u < 95 ? 64 : 4096;
			const uint32_t uBand = uLow << m_xRandom.Below(6);
			return uint32_t(uBand + m_xRandom.Below(uBand) + 1);
		}

		void Malloc()
		{
			uint32_t s;
			if (!m_auFreeSlots.empty())
			{
				s = m_auFreeSlots.back();
				m_auFreeSlots.pop_back();
			}
			else
			{
				s = m_xTrace.m_uSlots++;
				m_auPosInLive.push_back(0);
				m_auGeneration.push_back(0);
			}
			m_xTrace.m_axRecords.push_back({s, DrawSize()});
			m_auPosInLive[s] = uint32_t(m_auLive.size());
			m_auLive.push_back(s);
			m_xOldest.push_back({s, ++m_auGeneration[s]});
		}

		void Free(bool bOldest)
		{
			uint32_t s;
			if (bOldest)
				for (;;)
				{
					const auto [uSlot, uGeneration] = m_xOldest.front();
					m_xOldest.pop_front();
					if (m_auGeneration[uSlot] == uGeneration && m_auPosInLive[uSlot] < m_auLive.size() &&
						m_auLive[m_auPosInLive[uSlot]] == uSlot)
					{
						s = uSlot;
						break;
					}
				}
			else
				s = m_auLive[m_xRandom.Below(m_auLive.size())];
			const uint32_t uPos = m_auPosInLive[s], uLast = m_auLive.back();
			m_auLive[uPos] = uLast;
			m_auPosInLive[uLast] = uPos;
			m_auLive.pop_back();
			++m_auGeneration[s];
			m_auFreeSlots.push_back(s);
			m_xTrace.m_axRecords.push_back({s, 0});
		}

		Trace Run()
		{
			const uint32_t uTarget = 50000, uBand = 5000;
			std::vector<Record>& rxOut = m_xTrace.m_axRecords;
			rxOut.reserve(m_uOps);
			for (uint32_t i = 0; i < uTarget && rxOut.size() < m_uOps / 2; ++i)
				Malloc();
			while (rxOut.size() + m_auLive.size() < m_uOps)
			{
				const size_t uLive = m_auLive.size();
				bool bMalloc = uLive < uTarget - uBand ? true : uLive >= uTarget + uBand ? false : m_xRandom.Below(2) == 0;
				if (rxOut.size() + uLive + 1 == m_uOps)
					bMalloc = false;
				if (bMalloc)
					Malloc();
				else
					Free(m_xRandom.Below(2) == 0);
			}
			while (!m_auLive.empty())
				Free(true);
			return std::move(m_xTrace);
		}
	};
};
