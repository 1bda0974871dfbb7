// Feeds the input-script reader arbitrary text (NUL bytes included), then plays the script it kept
// over a few frames of each remote; the sanitizers catch any bad read, the fuzzer any hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/WPAD/Host_InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 16)
		return 0;
	Host_InputScript xScript;
	xScript.Parse(std::string_view(reinterpret_cast<const char*>(pucData), uSize), "fuzz");
	volatile u32 uHeld = 0;
	for (u32 uFrame = 0; uFrame < 64; uFrame += 7)
		for (u32 uChannel = 0; uChannel < 4; ++uChannel)
			uHeld = uHeld ^ xScript.GetState(uChannel, uFrame).m_uHold;
	return 0;
}
