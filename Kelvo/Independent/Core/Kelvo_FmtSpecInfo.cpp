/*
 * Reads one conversion of a print format and, for numbers, has the runtime library write its text.
 * Parse fills the fields that the other methods read, so it comes first. Want then turns the
 * conversion character and length letters into the kind of argument to fetch, and FormatNumber
 * rebuilds a narrow runtime format from the fields and hands it to snprintf with the argument.
 * Field sizes are bounded twice, against overflow while parsing and against the caller's work area
 * when formatting.
 */
#include "Kelvo/Independent/Core/Kelvo_FmtSpecInfo.h"

#include <cstdio>
#include <type_traits>

namespace
{
// Digits beyond this are kept from growing the field (and from overflowing an int); a string's
// padding stops at the end of the buffer anyway, and a number's at the end of the work area.
const int kiMaxField = 99999999;

// An int argument ('*'), as C reads it: an integer's low 32 bits when its caller passed 64; none for
// anything but an integer.
bool StarValue(const Kelvo_PrintfArg& rxArg, int& riValue)
{
	if (rxArg.m_eKind != Kelvo_PrintfArg::KIND_INT)
		return false;
	riValue = static_cast<int>(static_cast<u32>(rxArg.m_uBits));
	return true;
}

// The cast through 32 bits extends the sign, so a four-byte 0xFFFFFFFF gives -1 whatever the upper
// half of m_uBits holds.
s64 SignedValue(const Kelvo_PrintfArg& rxArg)
{
	if (rxArg.m_ucBytes == 8)
		return static_cast<s64>(rxArg.m_uBits);
	return static_cast<s32>(static_cast<u32>(rxArg.m_uBits));
}

// Clears the upper half instead, so a four-byte -1 prints in hex as ffffffff, not as sixteen
// digits.
u64 UnsignedValue(const Kelvo_PrintfArg& rxArg)
{
	if (rxArg.m_ucBytes == 8)
		return rxArg.m_uBits;
	return static_cast<u32>(rxArg.m_uBits);
}

const void* PointerValue(const Kelvo_PrintfArg& rxArg)
{
	switch (rxArg.m_eKind)
	{
	case Kelvo_PrintfArg::KIND_NARROW:
		return rxArg.m_szText;
	case Kelvo_PrintfArg::KIND_WIDE:
		return rxArg.m_wszText;
	case Kelvo_PrintfArg::KIND_POINTER:
		return rxArg.m_pvPointer;
	case Kelvo_PrintfArg::KIND_COUNT:
		return rxArg.m_piCount;
	default:
		return nullptr;
	}
}

// Writes the digits at p without a terminator and returns the position after them. iValue must not
// be negative. Digits come lowest first, so they are collected and copied backwards; the do loop
// lets 0 give one digit.
char* AppendNumber(char* p, int iValue)
{
	char acDigits[12];
	int iCount = 0;
	do
	{
		acDigits[iCount++] = static_cast<char>('0' + iValue % 10);
		iValue /= 10;
	} while (iValue);
	while (iCount)
		*p++ = acDigits[--iCount];
	return p;
}

// Leaves room for the terminator: a work area of 64 characters allows 63. uWorkSize must be at
// least 1.
int Clamped(int iField, u32 uWorkSize)
{
	const int iMax = static_cast<int>(uWorkSize) - 1;
	return iField > iMax ? iMax : iField;
}

// The runtime's result cut to the work area; a failed conversion gives no text.
int CutToWorkArea(int iResult, u32 uWorkSize, char* acWork)
{
	if (iResult < 0)
	{
		acWork[0] = 0;
		return 0;
	}
	// snprintf returns the length the whole text would have had, not what it stored: 70 in a
	// 64-character area becomes 63.
	return static_cast<u32>(iResult) >= uWorkSize ? static_cast<int>(uWorkSize) - 1 : iResult;
}

bool IsSignedConversion(char16_t x) { return x == 'd' || x == 'i'; }
bool IsUnsignedConversion(char16_t x) { return x == 'o' || x == 'u' || x == 'x' || x == 'X'; }
bool IsFloatConversion(char16_t x) { return x == 'e' || x == 'E' || x == 'f' || x == 'g' || x == 'G'; }
} // namespace

template <typename CHAR> const CHAR* Kelvo_FmtSpecInfo::Parse(const CHAR* p, Kelvo_PrintfArgSource& rxArgs)
{
	p = ParseFlags(p);
	p = ParseWidth(p, rxArgs);
	if (*p == '.')
		p = ParsePrecision(p + 1, rxArgs);
	p = ParseLength(p);
	// Going through the unsigned type keeps a char of 0x80 from being sign-extended to 0xFF80.
	xSpec = static_cast<char16_t>(static_cast<std::make_unsigned_t<CHAR>>(*p));
	return *p ? p + 1 : p;
}

// Zeroes ahead of the width are taken here as a flag, so in "%08d" ParseWidth sees just the 8.
template <typename CHAR> const CHAR* Kelvo_FmtSpecInfo::ParseFlags(const CHAR* p)
{
	for (;; ++p)
	{
		switch (*p)
		{
		case ' ':
			bSpaceForSign = true;
			break;
		case '#':
			bAlt = true;
			break;
		case '+':
			bShowSign = true;
			break;
		case '-':
			bLeftAlign = true;
			break;
		case '0':
			bPadWithZeroes = true;
			break;
		default:
			return p;
		}
	}
}

// A negative '*' width means left-aligned, as in C.
template <typename CHAR> const CHAR* Kelvo_FmtSpecInfo::ParseWidth(const CHAR* p, Kelvo_PrintfArgSource& rxArgs)
{
	if (*p != '*')
		return ParseDigits(p, iWidth);
	int iValue;
	if (StarValue(rxArgs.Next(KELVO_PRINTF_WANT_INT), iValue))
	{
		bLeftAlign = bLeftAlign || iValue < 0;
		// The range is tested before the sign is turned, since the lowest int has no positive
		// counterpart.
		iWidth = iValue < -kiMaxField || iValue > kiMaxField ? kiMaxField : (iValue < 0 ? -iValue : iValue);
	}
	return p + 1;
}

// '.' alone is precision 0; a negative '*' precision is none.
template <typename CHAR>
const CHAR* Kelvo_FmtSpecInfo::ParsePrecision(const CHAR* p, Kelvo_PrintfArgSource& rxArgs)
{
	if (*p != '*')
	{
		// Set first because ParseDigits leaves the field alone when it finds no digit.
		iPrecision = 0;
		return ParseDigits(p, iPrecision);
	}
	int iValue;
	if (StarValue(rxArgs.Next(KELVO_PRINTF_WANT_INT), iValue) && iValue >= 0)
		iPrecision = iValue > kiMaxField ? kiMaxField : iValue;
	return p + 1;
}

template <typename CHAR> const CHAR* Kelvo_FmtSpecInfo::ParseDigits(const CHAR* p, int& riField)
{
	if (*p < '0' || *p > '9')
		return p;
	int iValue = 0;
	// The test comes before the multiply, so iValue cannot overflow: from 9999999 on, a further
	// digit gives kiMaxField.
	for (; *p >= '0' && *p <= '9'; ++p)
		iValue = iValue >= kiMaxField / 10 ? kiMaxField : iValue * 10 + (*p - '0');
	riField = iValue;
	return p;
}

template <typename CHAR> const CHAR* Kelvo_FmtSpecInfo::ParseLength(const CHAR* p)
{
	for (;; ++p)
	{
		if (*p == 'h')
			bIsShort = true;
		else if (*p == 'l')
			bIsLong = true;
		else if (*p == 'L')
			bIsLongDouble = true;
		else
			return p;
	}
}

template const char* Kelvo_FmtSpecInfo::Parse(const char*, Kelvo_PrintfArgSource&);
template const char16_t* Kelvo_FmtSpecInfo::Parse(const char16_t*, Kelvo_PrintfArgSource&);

bool Kelvo_FmtSpecInfo::IsNumeric() const
{
	return IsSignedConversion(xSpec) || IsUnsignedConversion(xSpec) || IsFloatConversion(xSpec) || xSpec == 'p';
}

KELVO_PRINTF_WANT Kelvo_FmtSpecInfo::Want(bool bWidePrinter) const
{
	if (IsSignedConversion(xSpec) || IsUnsignedConversion(xSpec))
		return bIsLong ? KELVO_PRINTF_WANT_LONG : KELVO_PRINTF_WANT_INT;
	if (IsFloatConversion(xSpec))
		return bIsLongDouble ? KELVO_PRINTF_WANT_LONGDOUBLE : KELVO_PRINTF_WANT_DOUBLE;
	// In a narrow printer 's' compares true with false and asks for a narrow string; 'S' compares
	// false with false and asks for a wide one.
	if (xSpec == 's' || xSpec == 'S')
		return (xSpec == 's') == bWidePrinter ? KELVO_PRINTF_WANT_WIDE : KELVO_PRINTF_WANT_NARROW;
	if (xSpec == 'p')
		return KELVO_PRINTF_WANT_POINTER;
	if (xSpec == 'n')
		return KELVO_PRINTF_WANT_COUNT;
	return KELVO_PRINTF_WANT_INT; // 'c' and 'C'
}

// The conversion as the runtime library takes it: its own flags, width and precision, with the
// length letters the formatted value's type needs (szLength).
void Kelvo_FmtSpecInfo::BuildRuntimeFormat(char* p, const char* szLength, u32 uWorkSize) const
{
	*p++ = '%';
	const bool abFlags[] = {bLeftAlign, bShowSign, bSpaceForSign, bAlt, bPadWithZeroes};
	for (int i = 0; i < 5; ++i)
		if (abFlags[i])
			*p++ = "-+ #0"[i];
	if (iWidth >= 0)
		p = AppendNumber(p, Clamped(iWidth, uWorkSize));
	if (iPrecision >= 0)
	{
		*p++ = '.';
		p = AppendNumber(p, Clamped(iPrecision, uWorkSize));
	}
	while (*szLength)
		*p++ = *szLength++;
	*p++ = static_cast<char>(xSpec);
	*p = 0;
}

int Kelvo_FmtSpecInfo::FormatNumber(const Kelvo_PrintfArg& rxArg, char* acWork, u32 uWorkSize) const
{
	// At most 31 characters are used: '%', five flags, two numbers of up to ten digits, '.', "ll",
	// the conversion character and the terminator.
	char acFormat[40];
	int iResult = -1;
	if ((IsSignedConversion(xSpec) || IsUnsignedConversion(xSpec)) && rxArg.m_eKind == Kelvo_PrintfArg::KIND_INT)
	{
		// The value is passed as 64 bits, so the runtime gets "ll" whatever length letters were
		// parsed. With 'h', 70000 is cut to 4464 first.
		BuildRuntimeFormat(acFormat, "ll", uWorkSize);
		if (IsSignedConversion(xSpec))
			iResult = std::snprintf(acWork, uWorkSize, acFormat,
									static_cast<long long>(bIsShort ? static_cast<s16>(SignedValue(rxArg)) : SignedValue(rxArg)));
		else
			iResult = std::snprintf(acWork, uWorkSize, acFormat,
									static_cast<unsigned long long>(bIsShort ? static_cast<u16>(UnsignedValue(rxArg)) : UnsignedValue(rxArg)));
	}
	else if (IsFloatConversion(xSpec) && rxArg.m_eKind == Kelvo_PrintfArg::KIND_FLOAT)
	{
		BuildRuntimeFormat(acFormat, "", uWorkSize);
		iResult = std::snprintf(acWork, uWorkSize, acFormat, rxArg.m_fValue);
	}
	else if (xSpec == 'p' && rxArg.m_eKind >= Kelvo_PrintfArg::KIND_NARROW)
	{
		BuildRuntimeFormat(acFormat, "", uWorkSize);
		iResult = std::snprintf(acWork, uWorkSize, acFormat, PointerValue(rxArg));
	}
	else
		return -1;
	// A failed runtime call ends as 0 with empty text, while a mismatched argument has returned -1
	// above without touching acWork.
	return CutToWorkArea(iResult, uWorkSize, acWork);
}
