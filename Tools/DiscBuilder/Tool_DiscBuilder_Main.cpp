// vandrels_disc_builder SOURCES DISC [FONTS]: makes the demo disc in the folder DISC from the sources in
// the folder SOURCES, its fonts from the TrueType faces in the folder FONTS (by default the system's
// DejaVu fonts). Exits 1, naming the bad source and field, when a source is bad.
#include <cstdio>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscBuilder.h"

int main(int iArgs, char** apszArgs)
{
	if (iArgs != 3 && iArgs != 4)
	{
		std::fprintf(stderr, "usage: %s SOURCES DISC [FONTS]\n", iArgs > 0 ? apszArgs[0] : "vandrels_disc_builder");
		return 2;
	}
	std::string xError;
	const std::string xFontFolder = iArgs == 4 ? apszArgs[3] : Tool_DiscBuilder::DEFAULT_FONT_FOLDER;
	if (!Tool_DiscBuilder::Build(apszArgs[1], apszArgs[2], xError, xFontFolder))
	{
		std::fprintf(stderr, "Demo disc: %s\n", xError.c_str());
		return 1;
	}
	return 0;
}
