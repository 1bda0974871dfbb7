#pragma once
// Hands out the indices 0 .. N-1 once each in a pseudo-random order without storing a shuffled list:
// it steps through the residues of a prime P >= N (the first of a fixed table that is not below N)
// with a random stride prime to P, and skips the residues that are N or more. Sound and dialogue
// events play their variations in this order so that none repeats before all have played.
//
// N is bounded to 0 .. MAX_ELEMENTS, the table's largest prime: an order for N = 0 is empty (the
// first GetNext answers -1) and a larger N gives the order of MAX_ELEMENTS. The stride arithmetic is
// unsigned, so no N and no draw can overflow it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_PrimeSearch
{
public:
	static constexpr int MAX_ELEMENTS = 13001;

	explicit Kelvo_PrimeSearch(int iMaxElements);

	// A new order for the same N, from four draws of the shared random generator.
	void Regenerate();
	// A new order from four given 31-bit draws, in the order the generator would give them.
	void Regenerate(u32 uR1, u32 uR2, u32 uR3, u32 uR4);
	// The next index, or -1 once all N have been given (and on every call after, until a new order).
	int GetNext();
	// The next index of a shuffled playlist of uCount items that never repeats uLast: a used-up order is
	// made anew first (also when it runs out within the call), and an index equal to uLast is passed
	// over for the following one, so no item plays twice in a row, not even across two orders.
	u32 GetNextAvoiding(u32 uLast, u32 uCount);

	int GetMaxElements() const { return m_iMaxElements; }
	// P, and the steps taken through its residues: the order is used up when they are equal.
	int GetCurrentPrime() const { return *m_piCurrentPrime; }
	int GetSearches() const { return m_iSearches; }

	static const int s_aiPrimeArray[];
	static const u32 s_uNumberOfPrimes;

private:
	static const int* FindPrime(int iAtLeast);

	int m_iSkip;
	int m_iCurrentPosition;
	int m_iMaxElements;
	const int* m_piCurrentPrime;
	int m_iSearches;
};
