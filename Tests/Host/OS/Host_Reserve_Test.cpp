// Room for the host's large buffers of plain data, reserved from the system's pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include <signal.h>
#include <unistd.h>

#include "Host/OS/Host_Reserve.h"

namespace
{
bool AllBytesAre(const unsigned char* puc, size_t uBytes, unsigned char uc)
{
	for (size_t u = 0; u < uBytes; ++u)
		if (puc[u] != uc)
			return false;
	return true;
}

// A death test's child ends with this status at its first segmentation fault, which shows the fault
// itself and spares the sanitizer's report of it.
constexpr int kiFaulted = 7;
void ExitAtAFault()
{
	struct sigaction xAction = {};
	xAction.sa_handler = [](int) { _exit(kiFaulted); };
	sigaction(SIGSEGV, &xAction, nullptr);
}
} // namespace

// Sizes about a page's edges and alignments up to a page: the room reads as zeros, starts on its
// alignment and takes writes from its first byte to its last, apart from every other room.
TEST(Host_Reserve, RoomIsZeroedAlignedAndWritableToItsLastByte)
{
	struct Case
	{
		size_t m_uBytes, m_uAlign;
	};
	const Case axCases[] = {{1, 1}, {3, 2}, {100, 64}, {4095, 8}, {4096, 16}, {4097, 1}, {3 * 4096 + 5, 4096}, {1 << 20, 64}};
	unsigned char* apucRooms[std::size(axCases)];
	for (size_t c = 0; c < std::size(axCases); ++c)
	{
		const Case& rxCase = axCases[c];
		SCOPED_TRACE(testing::Message() << rxCase.m_uBytes << " bytes aligned to " << rxCase.m_uAlign);
		apucRooms[c] = static_cast<unsigned char*>(Host_ReserveZeroed(rxCase.m_uBytes, rxCase.m_uAlign));
		EXPECT_EQ(reinterpret_cast<uintptr_t>(apucRooms[c]) % rxCase.m_uAlign, 0u);
		EXPECT_TRUE(AllBytesAre(apucRooms[c], rxCase.m_uBytes, 0));
		std::memset(apucRooms[c], static_cast<int>(c + 1), rxCase.m_uBytes);
	}
	for (size_t c = 0; c < std::size(axCases); ++c)
		EXPECT_TRUE(AllBytesAre(apucRooms[c], axCases[c].m_uBytes, static_cast<unsigned char>(c + 1))) << "room " << c;

	struct Vertex
	{
		float m_afPos[3];
		double m_dZ;
	};
	Vertex(&axVertices)[1000] = Host_ReserveArray<Vertex, 1000>();
	EXPECT_EQ(reinterpret_cast<uintptr_t>(&axVertices[0]) % alignof(Vertex), 0u);
	EXPECT_EQ(axVertices[999].m_dZ, 0.0);
	axVertices[999].m_afPos[2] = 1.5f;
	EXPECT_EQ(axVertices[999].m_afPos[2], 1.5f);
}

// A byte before the room or past its end faults, as a sanitized global's red zone would stop the
// program: where the room fills its pages exactly, both are inaccessible pages.
TEST(Host_ReserveDeathTest, TouchingPastEitherEndFaults)
{
	auto Touch = [](volatile unsigned char* puc) {
		ExitAtAFault();
		*puc = 1;
	};
	const size_t uPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	volatile unsigned char* pucRoom = static_cast<unsigned char*>(Host_ReserveZeroed(2 * uPage, 8));
	pucRoom[0] = 1;
	pucRoom[2 * uPage - 1] = 1;
	EXPECT_EXIT(Touch(pucRoom + 2 * uPage), testing::ExitedWithCode(kiFaulted), "");
	EXPECT_EXIT(Touch(pucRoom - 1), testing::ExitedWithCode(kiFaulted), "");
	volatile unsigned char* pucOdd = static_cast<unsigned char*>(Host_ReserveZeroed(uPage + 1, 1));
	pucOdd[uPage] = 1;
	EXPECT_EXIT(Touch(pucOdd + uPage + 1), testing::ExitedWithCode(kiFaulted), "");
}
