/*
 * Finds the suffix by treating what the prefix leaves of the hash as a base-31 number.
 */
#include "Tools/Lib/Tool_NameForHash.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

std::string Tool_NameForHash::Make(const std::string& xPrefix, u32 uHash)
{
	constexpr int kiSuffix = 7;
	constexpr u32 kuBase = 31, kuFirst = 0x5F;
	// hash(prefix + c0..c6) = hash(prefix) * 31^7 + sum(c_i * 31^(6 - i)), modulo 2^32.
	u32 uPower = 1, uOnes = 0;
	for (int i = 0; i < kiSuffix; ++i)
	{
		// uOnes sums 31^0 to 31^6, the weight of '_' in all seven places; uPower ends as 31^7.
		uOnes += uPower;
		uPower *= kuBase;
	}
	// The u32 arithmetic wraps a negative difference modulo 2^32, so the digits stay non-negative.
	u64 uDigits = u32(uHash - Kelvo_GetHashID(xPrefix.c_str()) * uPower - kuFirst * uOnes);
	std::string xSuffix(kiSuffix, char(kuFirst));
	for (int i = kiSuffix - 1; i >= 0; --i)
	{
		xSuffix[size_t(i)] = char(kuFirst + uDigits % kuBase);
		uDigits /= kuBase;
	}
	return xPrefix + xSuffix;
}
