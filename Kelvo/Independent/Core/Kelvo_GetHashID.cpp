#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

#include <cstring>

namespace
{
// Each byte's value in the hash: 'A'-'Z' fold to lower case, '\\' to '/', and bytes 0x80-0xFF count
// as negative values (the console's char is signed, and every stored ID was made that way).
struct HashValueTable
{
	u32 m_auValue[256];

	constexpr HashValueTable() : m_auValue()
	{
		for (int i = 0; i < 256; ++i)
		{
			int iValue = i < 128 ? i : i - 256;
			if (i >= 'A' && i <= 'Z')
				iValue = i + ('a' - 'A');
			else if (i == '\\')
				iValue = '/';
			m_auValue[i] = static_cast<u32>(iValue);
		}
	}
};

constexpr HashValueTable kxHashValues;

u32 HashValue(char c) { return kxHashValues.m_auValue[static_cast<u8>(c)]; }

// Four characters a step: h*31^4 + a*31^3 + b*31^2 + c*31 + d gives the same value as four single
// steps, with a shorter chain of dependent multiplies (names are hashed everywhere).
u32 HashRange(const char* szName, const char* szEnd)
{
	u32 uHash = 0;
	const char* p = szName;
	for (; szEnd - p >= 4; p += 4)
		uHash = uHash * (31u * 31u * 31u * 31u) + HashValue(p[0]) * (31u * 31u * 31u) + HashValue(p[1]) * (31u * 31u) +
				HashValue(p[2]) * 31u + HashValue(p[3]);
	for (; p != szEnd; ++p)
		uHash = uHash * 31u + HashValue(*p);
	return uHash;
}
} // namespace

u32 Kelvo_GetHashID(const char* szName)
{
	if (!szName)
		return 0;
	return HashRange(szName, szName + std::strlen(szName));
}

u32 Kelvo_GetHashID_IgnoreExtension(const char* szName)
{
	if (!szName)
		return 0;
	const char* szDot = std::strrchr(szName, '.');
	return HashRange(szName, szDot ? szDot : szName + std::strlen(szName));
}
