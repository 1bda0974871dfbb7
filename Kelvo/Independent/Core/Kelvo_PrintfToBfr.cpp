#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

#include "Kelvo/Independent/Core/Kelvo_FmtSpecInfo.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfArgSource.h"

namespace
{
// The work area of one numeric conversion. It lives on the stack rather than in statics, so that the
// printer may run on any thread; its size bounds a number's text, width and precision included.
const u32 kuWorkChars = 512;

const u32 kuUnlimited = 0xFFFFFFFFu;

template <typename CHAR> const CHAR* NullText();
template <> const char* NullText<char>() { return "[NULL]"; }
template <> const char16_t* NullText<char16_t>() { return u"[NULL]"; }

// A character of one width written at another: a wide character above 255 narrows to '?', a narrow
// one widens to its byte value.
template <typename TO, typename FROM> TO ConvertChar(FROM c)
{
	if constexpr (sizeof(TO) == sizeof(FROM))
		return static_cast<TO>(c);
	else if constexpr (sizeof(TO) == 1)
		return c > 255 ? '?' : static_cast<TO>(c);
	else
		return static_cast<TO>(static_cast<u8>(c));
}

template <typename CHAR> class PrintWriter
{
public:
	PrintWriter(CHAR* pBuffer, u32 uMaxChars) : m_pBuffer(pBuffer), m_uMaxChars(uMaxChars) {}

	bool Full() const { return m_uCount == m_uMaxChars; }
	u32 Count() const { return m_uCount; }

	template <typename FROM> void Put(FROM c)
	{
		if (!Full())
			m_pBuffer[m_uCount++] = ConvertChar<CHAR>(c);
	}

	void PutRepeated(CHAR c, u32 uCount)
	{
		for (; uCount && !Full(); --uCount)
			Put(c);
	}

	template <typename FROM> void PutText(const FROM* p, const FROM* pEnd)
	{
		for (; p != pEnd && !Full(); ++p)
			Put(*p);
	}

	u32 Terminate(bool bForceNul)
	{
		if (!Full())
			m_pBuffer[m_uCount] = 0;
		else if (bForceNul)
			m_pBuffer[--m_uCount] = 0;
		return m_uCount;
	}

private:
	CHAR* m_pBuffer;
	u32 m_uMaxChars;
	u32 m_uCount = 0;
};

// A string or character conversion: at most uCount characters of the source (and at most the
// precision), padded to the width.
template <typename CHAR, typename SRC>
void OutputStr(PrintWriter<CHAR>& rxOut, const SRC* pText, u32 uCount, const Kelvo_FmtSpecInfo& rxSpec)
{
	if (!pText)
	{
		pText = NullText<SRC>();
		uCount = kuUnlimited;
	}
	const u32 uLimit = rxSpec.iPrecision >= 0 && static_cast<u32>(rxSpec.iPrecision) < uCount
						   ? static_cast<u32>(rxSpec.iPrecision)
						   : uCount;
	u32 uLength = 0;
	while (uLength < uLimit && pText[uLength])
		++uLength;
	const u32 uWidth = rxSpec.iWidth > 0 ? static_cast<u32>(rxSpec.iWidth) : 0;
	const u32 uPadding = uWidth > uLength ? uWidth - uLength : 0;
	const bool bPadAfter = rxSpec.bLeftAlign || rxSpec.bPadWithZeroes;
	if (!bPadAfter)
		rxOut.PutRepeated(' ', uPadding);
	rxOut.PutText(pText, pText + uLength);
	if (bPadAfter)
		rxOut.PutRepeated(rxSpec.bPadWithZeroes ? '0' : ' ', uPadding);
}

// 'c' is a character of the printer's own width, 'C' of the other width.
template <typename CHAR>
bool OutputCharArg(PrintWriter<CHAR>& rxOut, const Kelvo_PrintfArg& rxArg, const Kelvo_FmtSpecInfo& rxSpec)
{
	if (rxArg.m_eKind != Kelvo_PrintfArg::KIND_INT)
		return false;
	const bool bWideChar = (rxSpec.xSpec == 'c') == (sizeof(CHAR) == 2);
	if (bWideChar)
	{
		const char16_t awc[] = {static_cast<char16_t>(rxArg.m_uBits), 0};
		OutputStr(rxOut, awc, 1, rxSpec);
	}
	else
	{
		const char ac[] = {static_cast<char>(rxArg.m_uBits), 0};
		OutputStr(rxOut, ac, 1, rxSpec);
	}
	return true;
}

template <typename CHAR>
bool OutputStringArg(PrintWriter<CHAR>& rxOut, const Kelvo_PrintfArg& rxArg, const Kelvo_FmtSpecInfo& rxSpec)
{
	if (rxArg.m_eKind == Kelvo_PrintfArg::KIND_NARROW)
		OutputStr(rxOut, rxArg.m_szText, kuUnlimited, rxSpec);
	else if (rxArg.m_eKind == Kelvo_PrintfArg::KIND_WIDE)
		OutputStr(rxOut, rxArg.m_wszText, kuUnlimited, rxSpec);
	else
		return false;
	return true;
}

template <typename CHAR>
bool OutputNumberArg(PrintWriter<CHAR>& rxOut, const Kelvo_PrintfArg& rxArg, const Kelvo_FmtSpecInfo& rxSpec)
{
	char acWork[kuWorkChars];
	const int iLength = rxSpec.FormatNumber(rxArg, acWork, kuWorkChars);
	if (iLength < 0)
		return false;
	rxOut.PutText(acWork, acWork + iLength);
	return true;
}

void StoreCount(const Kelvo_PrintfArg& rxArg, u32 uCount)
{
	if (rxArg.m_eKind == Kelvo_PrintfArg::KIND_COUNT && rxArg.m_piCount)
		*rxArg.m_piCount = static_cast<int>(uCount);
}

// Writes one parsed conversion; false when its argument does not suit it.
template <typename CHAR>
bool OutputConversion(PrintWriter<CHAR>& rxOut, const Kelvo_FmtSpecInfo& rxSpec, Kelvo_PrintfArgSource& rxArgs)
{
	const bool bWidePrinter = sizeof(CHAR) == 2;
	switch (rxSpec.xSpec)
	{
	case '%':
		rxOut.Put('%');
		return true;
	case 'n':
		StoreCount(rxArgs.Next(KELVO_PRINTF_WANT_COUNT), rxOut.Count());
		return true;
	case 'c':
	case 'C':
		return OutputCharArg(rxOut, rxArgs.Next(rxSpec.Want(bWidePrinter)), rxSpec);
	case 's':
	case 'S':
		return OutputStringArg(rxOut, rxArgs.Next(rxSpec.Want(bWidePrinter)), rxSpec);
	default:
		return rxSpec.IsNumeric() && OutputNumberArg(rxOut, rxArgs.Next(rxSpec.Want(bWidePrinter)), rxSpec);
	}
}

// The conversion starting at the '%' at pPercent; returns where the format goes on. A conversion the
// printer does not know, or whose argument does not suit it, is copied as it stands.
template <typename CHAR>
const CHAR* Convert(PrintWriter<CHAR>& rxOut, const CHAR* pPercent, Kelvo_PrintfArgSource& rxArgs)
{
	Kelvo_FmtSpecInfo xSpec;
	const CHAR* pEnd = xSpec.Parse(pPercent + 1, rxArgs);
	if (!xSpec.xSpec || !OutputConversion(rxOut, xSpec, rxArgs))
		rxOut.PutText(pPercent, pEnd);
	return pEnd;
}

template <typename CHAR>
u32 InternalPrintfToBfr(CHAR* pBuffer, const CHAR* pFormat, Kelvo_PrintfArgSource& rxArgs, u32 uMaxChars,
						bool bForceNul)
{
	if (!pBuffer || !pFormat || uMaxChars == 0)
		return 0;
	PrintWriter<CHAR> xOut(pBuffer, uMaxChars);
	while (!xOut.Full())
	{
		while (*pFormat && *pFormat != '%' && !xOut.Full())
			xOut.Put(*pFormat++);
		if (!*pFormat || xOut.Full())
			break;
		pFormat = Convert(xOut, pFormat, rxArgs);
	}
	return xOut.Terminate(bForceNul);
}
} // namespace

u32 Kelvo_PrintfToBfr(char* szBuffer, const char* szFormat, const Kelvo_PrintfArgList& rxArgs, u32 uMaxChars,
					  bool bForceNul)
{
	Kelvo_PrintfRecordedArgs xArgs(rxArgs);
	return InternalPrintfToBfr(szBuffer, szFormat, xArgs, uMaxChars, bForceNul);
}

u32 Kelvo_PrintfToBfr(char16_t* wszBuffer, const char16_t* wszFormat, const Kelvo_PrintfArgList& rxArgs,
					  u32 uMaxChars, bool bForceNul)
{
	Kelvo_PrintfRecordedArgs xArgs(rxArgs);
	return InternalPrintfToBfr(wszBuffer, wszFormat, xArgs, uMaxChars, bForceNul);
}

u32 Kelvo_PrintfToBfr(char* szBuffer, const char* szFormat, va_list xArgs, u32 uMaxChars, bool bForceNul)
{
	Kelvo_PrintfVariadicArgs xSource(xArgs);
	return InternalPrintfToBfr(szBuffer, szFormat, xSource, uMaxChars, bForceNul);
}

u32 Kelvo_PrintfToBfr(char16_t* wszBuffer, const char16_t* wszFormat, va_list xArgs, u32 uMaxChars, bool bForceNul)
{
	Kelvo_PrintfVariadicArgs xSource(xArgs);
	return InternalPrintfToBfr(wszBuffer, wszFormat, xSource, uMaxChars, bForceNul);
}
