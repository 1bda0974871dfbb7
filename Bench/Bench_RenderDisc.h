#pragma once
// The render front end brought up for a benchmark over a disc in a temporary folder of the benchmark's
// own, removed when it ends: the disc holds the overlay quads' white pixel (1 x 1, nearest) and what the
// benchmark writes; then virtual time, the 640 x 480 viewport, file access, the console, timers, the ROM
// font, the render front end, the texture registry and the camera, as the start-up brings them up.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

struct Bench_RenderDisc
{
	explicit Bench_RenderDisc(const std::string& xName)
		: m_xRoot((std::filesystem::temp_directory_path() / (xName + "-" + std::to_string(getpid()))).string())
	{
		std::filesystem::create_directories(m_xRoot + "/graphics");
		Host_GetOptions().m_szDisc = m_xRoot.c_str();
		Host_GetOptions().m_szData = m_xRoot.c_str();
		Tool_TPLImage xWhite;
		xWhite.m_usWidth = xWhite.m_usHeight = 1;
		xWhite.m_uMinFilter = xWhite.m_uMagFilter = 0;
		xWhite.m_xTexels = Tool_TileRGB5A3({0xFFFFFFFF}, 1, 1);
		Write("graphics/white_pixel.tpl", Tool_WriteTPL({xWhite}));

		Host_TimeSetVirtual(true);
		Kelvo_Viewport::Width = 640;
		Kelvo_Viewport::Height = 480;
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_Timers::Initialise();
		Kelvo_FileAccess::Initialise();
		Kelvo_Wii_ROMFont::Initialise();
		Kelvo_Render::Initialise();
		Kelvo_Texture_Management::Initialise();
		Kelvo_Camera::SetToDefaults();
	}
	~Bench_RenderDisc() { std::filesystem::remove_all(m_xRoot); }
	Bench_RenderDisc(const Bench_RenderDisc&) = delete;
	Bench_RenderDisc& operator=(const Bench_RenderDisc&) = delete;

	// A file on the disc, its name relative to the root with '/'.
	void Write(const std::string& xName, const std::vector<u8>& aucBytes) const { Tool_WriteFile(m_xRoot + "/" + xName, aucBytes); }

	std::string m_xRoot;
};
