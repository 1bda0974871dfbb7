#pragma once
// A scratch disc and data folder for one test: the disc root and the data folder (where the log
// files land) point at fresh folders named after the test (or the disc root at a given disc), and
// file access is started. Both are put back when the fixture ends.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Test_Disc
{
public:
	// Folders named after the running test.
	Test_Disc();
	// The disc at an existing folder (which is left as it is), with a fresh data folder.
	explicit Test_Disc(const std::string& xDiscRoot);
	~Test_Disc();
	Test_Disc(const Test_Disc&) = delete;
	Test_Disc& operator=(const Test_Disc&) = delete;

	// Writes a file on the disc (its name relative to the disc root, with '/').
	void Write(const std::string& xName, const std::vector<u8>& xData) const;
	// Writes "graphics/white_pixel.tpl", the 1 x 1 white texture that untextured overlay quads draw with.
	void WriteWhitePixel() const;
	// Writes "GUIMenu/tbubbles.guiBE", the thought bubbles' layout every playable character reads when
	// it is made, with no pages in it: fixtures that make players write it so their load log stays empty.
	void WriteThoughtBubbleLayout() const;
	// The host path of a name on the disc.
	std::string HostPath(const std::string& xName) const { return m_xDiscRoot + "/" + xName; }
	const std::string& DiscRoot() const { return m_xDiscRoot; }
	const std::string& DataRoot() const { return m_xDataRoot; }
	// The load log's text so far ("" when nothing was logged).
	std::string LoadLog() const;
	// Success when the load log's last line starting with xStart holds every one of the texts after it.
	::testing::AssertionResult LastLogLineHas(const std::string& xStart, std::initializer_list<const char*> aszTexts) const;
	// Writes a chunk file on the disc and loads it through the chunk loader; true when the load log
	// gained no line meanwhile.
	bool LoadChunkFile(const std::string& xName, const std::vector<u8>& xData) const;

private:
	std::string m_xDiscRoot;
	std::string m_xDataRoot;
	const char* m_szSavedDisc;
	const char* m_szSavedData;
};
