// vandrels_disc_builder SOURCES DISC: makes the demo disc in the folder DISC from the sources in the
// folder SOURCES. Exits 1, naming the bad source and field, when a source is bad.
#include <cstdio>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscBuilder.h"

int main(int iArgs, char** apszArgs)
{
	if (iArgs != 3)
	{
		std::fprintf(stderr, "usage: %s SOURCES DISC\n", iArgs > 0 ? apszArgs[0] : "vandrels_disc_builder");
		return 2;
	}
	std::string xError;
	if (!Tool_DiscBuilder::Build(apszArgs[1], apszArgs[2], xError))
	{
		std::fprintf(stderr, "Demo disc: %s\n", xError.c_str());
		return 1;
	}
	return 0;
}
