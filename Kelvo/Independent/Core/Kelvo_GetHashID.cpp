#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

#include <cstring>

namespace
{
// Bytes 0x80-0xFF count as negative values: the console's char is signed, and every stored ID was
// made that way.
u32 HashValue(char c)
{
	if (c >= 'A' && c <= 'Z')
		c = static_cast<char>(c + ('a' - 'A'));
	else if (c == '\\')
		c = '/';
	return static_cast<u32>(static_cast<s32>(static_cast<s8>(c)));
}

u32 HashRange(const char* szName, const char* szEnd)
{
	u32 uHash = 0;
	for (const char* p = szName; p != szEnd; ++p)
		uHash = uHash * 31u + HashValue(*p);
	return uHash;
}
} // namespace

u32 Kelvo_GetHashID(const char* szName)
{
	u32 uHash = 0;
	for (const char* p = szName; p && *p; ++p)
		uHash = uHash * 31u + HashValue(*p);
	return uHash;
}

u32 Kelvo_GetHashID_IgnoreExtension(const char* szName)
{
	if (!szName)
		return 0;
	const char* szDot = std::strrchr(szName, '.');
	return HashRange(szName, szDot ? szDot : szName + std::strlen(szName));
}
