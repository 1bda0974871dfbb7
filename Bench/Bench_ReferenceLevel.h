/*
 * Builds a repeatable pseudo-random byte buffer in memory and hashes it. Make appends whole chunks
 * until the buffer is long enough, then trims it. AddChunk draws a kind and a target length,
 * writes the header and hands the payload to a filler. One generator is passed by reference
 * through all of this, so adding, dropping or reordering a single draw changes what follows it and
 * the hash.
 */
#pragma once
// The reference level file of ../shared/anchors' load_bench: 20 MiB of chunks (a 4-byte tag, a 32-bit
// little-endian payload size, a payload of 4 to 64 KiB) of vertices, indices, entity records, text,
// key frames and texture bytes, drawn by its fully specified generator (splitmix64 seeded with 2024)
// and cut at exactly 20 MiB. load_bench prints the file's FNV-1a hash (74fa174b62016d8e), which
// Hash() gives for the bytes built here.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bench/Bench_SplitMix64.h"

class Bench_ReferenceLevel
{
public:
	static constexpr size_t kuBytes = 20u << 20;

	static std::vector<uint8_t> Make()
	{
		Random r{2024};
		Out o;
		// The last chunk starts below kuBytes and adds at most about 64 KiB, so the extra 128 KiB
		// keeps the buffer from reallocating.
		o.m_aucBytes.reserve(kuBytes + (1 << 17));
		while (o.m_aucBytes.size() < kuBytes)
			AddChunk(r, o);
		// The cut may fall inside the last chunk, whose size field still gives its uncut length.
		o.m_aucBytes.resize(kuBytes);
		return o.m_aucBytes;
	}

	static uint64_t Hash(const std::vector<uint8_t>& xBytes)
	{
		// Order matters: xor first, then multiply, wrapping modulo 2^64. Empty input returns this
		// starting value.
		uint64_t h = 0xcbf29ce484222325ull;
		for (const uint8_t uc : xBytes)
			h = (h ^ uc) * 0x100000001b3ull;
		return h;
	}

private:
	using Random = Bench_SplitMix64;
	struct Out
	{
		std::vector<uint8_t> m_aucBytes;
		// Appends the object's raw bytes in host order, so T needs to be trivially copyable and
		// free of padding. An array binds by reference and is written whole.
		template <class T> void Put(const T& x)
		{
			const uint8_t* puc = reinterpret_cast<const uint8_t*>(&x);
			m_aucBytes.insert(m_aucBytes.end(), puc, puc + sizeof(T));
		}
		void Text(const char* sz, size_t n) { m_aucBytes.insert(m_aucBytes.end(), sz, sz + n); }
		size_t Size() const { return m_aucBytes.size(); }
	};

	static constexpr const char* kaszWords[] = {
		"the",	   "door",	  "opens", "guard",  "key",	  "you",	 "need",	"find", "set_flag",
		"spawn",   "crate",	  "north", "tower",  "quest", "gold",	 "wait",	"if",	"then",
		"player",  "trigger", "enemy", "health", "return", "to",	 "village", "cave"};
	static constexpr int kiWords = int(sizeof(kaszWords) / sizeof(kaszWords[0]));

	static void AddChunk(Random& r, Out& o)
	{
		const double k = r.Uniform();
		// A minimum, not the final length: fillers test it before each record, so a target of 4100
		// with 32-byte vertices gives 129 of them, 4128 bytes.
		const size_t uTarget = 4096 + r.Below(60 * 1024);
		// One draw against cumulative limits: 0.42 fails 0.35 but is below 0.50, giving INDX.
		const char* szTag = k < 0.35 ? "VERT" : k < 0.50 ? "INDX" : k < 0.70 ? "ENTS" : k < 0.80 ? "TEXT" : k < 0.90 ? "ANIM" : "TEXR";
		o.Text(szTag, 4);
		// Kept as an offset, which stays valid if the vector grows; the zero written here is
		// overwritten once the payload's length is known.
		const size_t uSizeAt = o.Size();
		o.Put(uint32_t(0));
		const size_t uStart = o.Size();
		switch (szTag[0])
		{
		case 'V': Vertices(r, o, uStart, uTarget); break;
		case 'I': Indices(r, o, uStart, uTarget); break;
		case 'E': Entities(r, o, uStart, uTarget); break;
		case 'T': Lines(r, o, uStart, uTarget); break;
		case 'A': Keys(r, o, uStart, uTarget); break;
		default: Pixels(r, o, uStart, uTarget); break;
		}
		const uint32_t uSize = uint32_t(o.Size() - uStart);
		std::memcpy(&o.m_aucBytes[uSizeAt], &uSize, 4);
	}

	static void Vertices(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		const float ox = float(r.Range(-500, 500)), oz = float(r.Range(-500, 500));
		const int w = 16 + int(r.Below(48));
		for (int i = 0; o.Size() - uStart < uTarget; ++i)
		{
			const float x = ox + float(i % w) * 0.5f, z = oz + float(i / w) * 0.5f;
			const float y = 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f) + float(r.Range(-0.01, 0.01));
			const float nx = -0.15f * std::cos(x * 0.05f), nz = 0.21f * std::sin(z * 0.07f);
			// Scales (nx, 1, nz) to unit length, which is why il itself is the normal's y.
			const float il = 1.0f / std::sqrt(nx * nx + 1.0f + nz * nz);
			const float v[8] = {x, y, z, nx * il, il, nz * il, float(i % w) / float(w), float(i / w) / 64.0f};
			o.Put(v);
		}
	}

	static void Indices(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		const int w = 16 + int(r.Below(48));
		for (int q = 0; o.Size() - uStart < uTarget; ++q)
		{
			// With w = 16, quad 0 has corners 0, 1, 16 and 17, giving triangles (0, 16, 17) and
			// (0, 17, 1).
			const uint16_t a = uint16_t(q % 60000), b = uint16_t(a + 1), c = uint16_t(a + w), d = uint16_t(c + 1);
			const uint16_t t[6] = {a, c, d, a, d, b};
			o.Put(t);
		}
	}

	static void Entities(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		while (o.Size() - uStart < uTarget)
		{
			const uint32_t uType = uint32_t(r.Below(40));
			const uint32_t uFlags = (r.Uniform() < 0.8) ? 0x11u : uint32_t(r.Below(16));
			const float afPos[3] = {float(r.Range(-500, 500)), float(r.Range(0, 20)), float(r.Range(-500, 500))};
			float afRot[4] = {0, 0, 0, 1};
			// The angle is drawn only when this test passes, so entities use differing numbers of
			// draws.
			if (r.Uniform() < 0.3)
			{
				const float a = float(r.Range(0, 3.14159));
				afRot[1] = std::sin(a);
				afRot[3] = std::cos(a);
			}
			const float fScale = r.Uniform() < 0.9 ? 1.0f : float(r.Range(0.5, 2.0));
			const uint16_t usMesh = uint16_t(uType * 3 + r.Below(3)), usMaterial = uint16_t(r.Below(8));
			// Zeroed because all 16 bytes are written out, including those after the terminator.
			// The longest name, set_flag plus five characters, fits.
			char acName[16] = {};
			std::snprintf(acName, sizeof(acName), "%s_%04u", kaszWords[uType % kiWords], unsigned(r.Below(5000)));
			o.Put(uType);
			o.Put(uFlags);
			o.Put(afPos);
			o.Put(afRot);
			o.Put(fScale);
			o.Put(usMesh);
			o.Put(usMaterial);
			o.Put(acName);
		}
	}

	static void Lines(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		while (o.Size() - uStart < uTarget)
		{
			const int n = 3 + int(r.Below(8));
			for (int i = 0; i < n; ++i)
			{
				const char* szWord = kaszWords[r.Below(kiWords)];
				o.Text(szWord, std::strlen(szWord));
				o.Text(i + 1 < n ? " " : "\n", 1);
			}
		}
	}

	static void Keys(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		const float ph = float(r.Range(0, 6.28)), fr = float(r.Range(0.5, 3));
		for (int i = 0; o.Size() - uStart < uTarget; ++i)
		{
			const float t = float(i) / 30.0f;
			const float v[8] = {t, std::sin(fr * t + ph), std::cos(fr * t + ph), 0.0f, 1.0f, 0.1f * std::sin(2 * fr * t),
								float(i % 4) * 0.25f, 0.0f};
			o.Put(v);
		}
	}

	static void Pixels(Random& r, Out& o, size_t uStart, size_t uTarget)
	{
		const int w = 64 << r.Below(3);
		for (int i = 0; o.Size() - uStart < uTarget; ++i)
		{
			const int x = i % w, y = i / w;
			o.Put(uint8_t((x * 2 + y + int(r.Below(12))) & 0xff));
		}
	}
};
