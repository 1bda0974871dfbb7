#pragma once
// The engine's bounds-checked big-endian reader: the host's (Host/OS/Host_BE_Cursor.h) under the
// engine's name. A class rather than an alias, so that headers may declare it ahead.
#include "Host/OS/Host_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

class Kelvo_BE_Cursor : public Host_BE_Cursor
{
public:
	using Host_BE_Cursor::Host_BE_Cursor;
	Kelvo_BE_Cursor() = default;
	Kelvo_BE_Cursor(const Host_BE_Cursor& xCursor) : Host_BE_Cursor(xCursor) {}
};
