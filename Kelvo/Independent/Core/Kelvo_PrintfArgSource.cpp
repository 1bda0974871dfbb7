/*
 * Each call of Next hands over one argument and moves past it, so conversions must ask in the
 * format's order; the recorded source ignores the wanted type, while the variadic one reads by it.
 */
#include "Kelvo/Independent/Core/Kelvo_PrintfArgSource.h"

Kelvo_PrintfArg Kelvo_PrintfRecordedArgs::Next(KELVO_PRINTF_WANT)
{
	if (m_uNext >= m_xList.m_uCount)
		return Kelvo_PrintfArg();
	return m_xList.m_pxArgs[m_uNext++];
}

Kelvo_PrintfArg Kelvo_PrintfVariadicArgs::Next(KELVO_PRINTF_WANT eWant)
{
	switch (eWant)
	{
	case KELVO_PRINTF_WANT_INT:
		return Kelvo_PrintfArg(va_arg(m_xArgs, int));
	case KELVO_PRINTF_WANT_LONG:
		return Kelvo_PrintfArg(va_arg(m_xArgs, long));
	case KELVO_PRINTF_WANT_DOUBLE:
		return Kelvo_PrintfArg(va_arg(m_xArgs, double));
	case KELVO_PRINTF_WANT_LONGDOUBLE:
		// Read as long double to keep the list in step, although the record then holds it as f64.
		return Kelvo_PrintfArg(va_arg(m_xArgs, long double));
	case KELVO_PRINTF_WANT_NARROW:
		return Kelvo_PrintfArg(va_arg(m_xArgs, const char*));
	case KELVO_PRINTF_WANT_WIDE:
		return Kelvo_PrintfArg(va_arg(m_xArgs, const char16_t*));
	case KELVO_PRINTF_WANT_POINTER:
		return Kelvo_PrintfArg(va_arg(m_xArgs, const void*));
	case KELVO_PRINTF_WANT_COUNT:
		return Kelvo_PrintfArg(va_arg(m_xArgs, int*));
	}
	return Kelvo_PrintfArg();
}
