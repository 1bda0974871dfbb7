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
	// The HOME-button menu's icon, which every disc holds: a disc of the test's own starts with one (a
	// white pixel), so that bringing up the graphics leaves nothing in its load log.
	static constexpr const char* kszHomeButtonIcon = "HomeButton/homeBtnIcon.tpl";

	// Folders named after the running test, the disc holding the HOME-button menu's icon.
	Test_Disc();
	// The disc at an existing folder shared with other tests, with a fresh data folder. The folder is
	// only read: writing a file on it fails the test.
	explicit Test_Disc(const std::string& xDiscRoot);
	// The shared disc at xDiscRoot seen through a fresh folder of the test's own: its folders made again
	// there and its files linked (hard links, or copies where the two folders lie on different file
	// systems), so that the disc's path rules, which refuse links leading out of the disc, read them.
	// A file the test writes replaces its name's entry rather than writing through it: the shared disc
	// is never changed.
	struct Overlay
	{
	};
	Test_Disc(const std::string& xDiscRoot, Overlay);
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
	Test_Disc(const std::string& xDiscRoot, bool bShared);
	std::string m_xDiscRoot;
	bool m_bShared = false;
	std::string m_xDataRoot;
	const char* m_szSavedDisc;
	const char* m_szSavedData;
};
