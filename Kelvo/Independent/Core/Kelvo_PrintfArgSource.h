#pragma once
// Where the bounded print takes its arguments from: the records built at a direct call's site, or a
// C variadic list handed on by a wrapper. The printer says what its conversion expects; a recorded
// argument is what it is whatever the conversion says, while a variadic list is read as that type,
// since nothing else tells what the caller pushed. With a list, no length letter and 'h' read an int,
// 'l' (once or twice) a 64-bit long on this host, and 'L' a long double: variadic wrappers over the
// print carry the format attribute so that the compiler checks their callers against that.
#include <cstdarg>

#include "Kelvo/Independent/Core/Kelvo_PrintfArg.h"

enum KELVO_PRINTF_WANT : u8
{
	KELVO_PRINTF_WANT_INT,		  // a count from '*', a character, or an integer without 'l'
	KELVO_PRINTF_WANT_LONG,		  // an integer with 'l' or 'll'
	KELVO_PRINTF_WANT_DOUBLE,	  // a floating-point conversion
	KELVO_PRINTF_WANT_LONGDOUBLE, // a floating-point conversion with 'L'
	KELVO_PRINTF_WANT_NARROW,	  // a narrow string
	KELVO_PRINTF_WANT_WIDE,		  // a wide string
	KELVO_PRINTF_WANT_POINTER,	  // 'p'
	KELVO_PRINTF_WANT_COUNT,	  // 'n'
};

class Kelvo_PrintfArgSource
{
public:
	virtual Kelvo_PrintfArg Next(KELVO_PRINTF_WANT eWant) = 0;

protected:
	~Kelvo_PrintfArgSource() = default;
};

// The arguments recorded by a direct call; past the last one, every conversion gets KIND_NONE.
class Kelvo_PrintfRecordedArgs final : public Kelvo_PrintfArgSource
{
public:
	explicit Kelvo_PrintfRecordedArgs(const Kelvo_PrintfArgList& rxList) : m_xList(rxList) {}
	Kelvo_PrintfArg Next(KELVO_PRINTF_WANT eWant) override;

private:
	Kelvo_PrintfArgList m_xList;
	u32 m_uNext = 0;
};

// A variadic list, read as the conversions ask.
class Kelvo_PrintfVariadicArgs final : public Kelvo_PrintfArgSource
{
public:
	explicit Kelvo_PrintfVariadicArgs(va_list xArgs) { va_copy(m_xArgs, xArgs); }
	~Kelvo_PrintfVariadicArgs() { va_end(m_xArgs); }
	Kelvo_PrintfVariadicArgs(const Kelvo_PrintfVariadicArgs&) = delete;
	Kelvo_PrintfVariadicArgs& operator=(const Kelvo_PrintfVariadicArgs&) = delete;
	Kelvo_PrintfArg Next(KELVO_PRINTF_WANT eWant) override;

private:
	va_list m_xArgs;
};
