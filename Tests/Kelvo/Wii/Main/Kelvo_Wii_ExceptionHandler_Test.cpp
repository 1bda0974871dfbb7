// A real host fault reaches the engine's handler: its dump on standard error and the fatal screen's
// exit status. The host has no console stack, so the walk ends with "BAD PTR" at once.
#include <gtest/gtest.h>

#include <csignal>

#include "Host/OS/Host_Exit.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionHandler.h"

TEST(Kelvo_Wii_ExceptionHandlerDeathTest, AnAlignmentFaultEndsOnTheFatalScreen)
{
	EXPECT_EXIT(
		{
			Kelvo_Wii_ExceptionHandler::Register();
			std::raise(SIGBUS);
		},
		::testing::ExitedWithCode(HOST_EXIT_FATAL),
		"Unhandled exception 5\n(.|\n)*"
		"Exception 5\nAlignment Error\nIP: 0x[0-9a-f]{8}  Mem: 0x[0-9a-f]{8}\n\n"
		"Address:      Back Chain    LR Save\n(0x[0-9a-f]{8}: BAD PTR\n)?$");
}
