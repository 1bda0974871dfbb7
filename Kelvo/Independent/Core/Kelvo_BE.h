#pragma once
// The engine's names for the host's big-endian helpers (Host/OS/Host_BE.h): a field of a byte image
// (Kelvo_BE<T>), the loads and stores (Kelvo_Endian) and the word-image test of bulk reads.
#include "Host/OS/Host_BE.h"

namespace Kelvo_Endian = Host_Endian;

template <typename T> using Kelvo_BE = Host_BE<T>;

template <typename Record, typename T> inline constexpr bool Kelvo_BE_IsWordImage = Host_BE_IsWordImage<Record, T>;
