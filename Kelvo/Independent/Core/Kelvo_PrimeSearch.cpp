#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include <algorithm>

// Every prime from 2 to 251, then a few larger ones; P is the first that is not below N.
const int Kelvo_PrimeSearch::s_aiPrimeArray[] = {
	2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43,
	47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107,
	109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
	191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251,
	509, 1009, 2099, 5003, 7411, 9901, 13001,
};
const u32 Kelvo_PrimeSearch::s_uNumberOfPrimes = sizeof(s_aiPrimeArray) / sizeof(s_aiPrimeArray[0]);

static_assert(sizeof(Kelvo_PrimeSearch::s_aiPrimeArray) / sizeof(int) == 61);

Kelvo_PrimeSearch::Kelvo_PrimeSearch(int iMaxElements)
	: m_iSkip(1), m_iCurrentPosition(0), m_iMaxElements(std::clamp(iMaxElements, 0, MAX_ELEMENTS)),
	  m_piCurrentPrime(FindPrime(m_iMaxElements)), m_iSearches(0)
{
	Regenerate();
}

void Kelvo_PrimeSearch::Regenerate()
{
	// Four draws in this order; the arguments of one call would be evaluated in no fixed order.
	Kelvo_RandomGenerator& rxGenerator = Kelvo_Random::s_xSharedGenerator;
	const u32 uR1 = rxGenerator.Next();
	const u32 uR2 = rxGenerator.Next();
	const u32 uR3 = rxGenerator.Next();
	const u32 uR4 = rxGenerator.Next();
	Regenerate(uR1, uR2, uR3, uR4);
}

// The stride is N x ((r2 mod 7 + 1) + (r1 mod 13 + 1) x N) + (r3 mod 5) + 1, kept to 30 bits, made
// prime to P when it is a multiple of it. With N bounded to 13001 the product fits 32 bits easily,
// and the unsigned arithmetic wraps rather than overflowing in any case.
void Kelvo_PrimeSearch::Regenerate(u32 uR1, u32 uR2, u32 uR3, u32 uR4)
{
	const u32 uN = static_cast<u32>(m_iMaxElements);
	const u32 uPrime = static_cast<u32>(*m_piCurrentPrime);
	u32 uSkip = (uN * ((uR2 % 7 + 1) + (uR1 % 13 + 1) * uN) + (uR3 % 5) + 1) & 0x3FFFFFFF;
	if (uSkip % uPrime == 0)
		++uSkip;
	m_iSkip = static_cast<int>(uSkip);
	m_iCurrentPosition = uN != 0 ? static_cast<int>(uR4 % uN) : 0;
	m_iSearches = 0;
}

// The starting position comes last: P steps of a stride prime to P visit every residue once.
int Kelvo_PrimeSearch::GetNext()
{
	const u32 uPrime = static_cast<u32>(*m_piCurrentPrime);
	const u32 uSkip = static_cast<u32>(m_iSkip);
	u32 uPosition = static_cast<u32>(m_iCurrentPosition);
	while (static_cast<u32>(m_iSearches) < uPrime)
	{
		uPosition = (uPosition + uSkip) % uPrime;
		++m_iSearches;
		if (uPosition < static_cast<u32>(m_iMaxElements))
		{
			m_iCurrentPosition = static_cast<int>(uPosition);
			return m_iCurrentPosition;
		}
	}
	return -1;
}

u32 Kelvo_PrimeSearch::GetNextAvoiding(u32 uLast, u32 uCount)
{
	const auto Next = [this]() {
		int iIndex = GetNext();
		if (iIndex < 0)
		{
			Regenerate();
			iIndex = GetNext();
		}
		return iIndex;
	};
	if (m_iSearches >= *m_piCurrentPrime)
		Regenerate();
	int iIndex = Next();
	if (iIndex == int(uLast))
		iIndex = Next();
	return iIndex >= 0 && u32(iIndex) < uCount ? u32(iIndex) : 0;
}

const int* Kelvo_PrimeSearch::FindPrime(int iAtLeast)
{
	const int* piEnd = s_aiPrimeArray + s_uNumberOfPrimes;
	const int* piPrime = std::lower_bound(s_aiPrimeArray, piEnd, iAtLeast);
	return piPrime != piEnd ? piPrime : piEnd - 1;
}
