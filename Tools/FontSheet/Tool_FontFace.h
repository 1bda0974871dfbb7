#pragma once
// A TrueType face rasterised with FreeType at one pixel size: each character's 8-bit coverage with its
// placement and rounded advance, the face's ascent and descent, and the kerning FreeType gives for a
// pair. The font-sheet tool (the console's ROM font) and the font-file writer (the game's fonts) both
// draw their glyphs through it.
#include <cstdint>
#include <string>
#include <vector>

struct Tool_FontGlyph
{
	int m_iLeft = 0;	// from the pen to the coverage's first column
	int m_iTop = 0;		// from the baseline up to the coverage's first row
	int m_iWidth = 0;	// coverage columns
	int m_iRows = 0;	// coverage rows
	int m_iAdvance = 0; // to the next pen position, rounded to whole pixels
	std::vector<uint8_t> m_aucCoverage; // rows of m_iWidth, 0 (none) to 255 (full)

	uint8_t At(int x, int y) const { return m_aucCoverage[size_t(y) * size_t(m_iWidth) + size_t(x)]; }
};

class Tool_FontFace
{
public:
	Tool_FontFace() = default;
	~Tool_FontFace();
	Tool_FontFace(const Tool_FontFace&) = delete;
	Tool_FontFace& operator=(const Tool_FontFace&) = delete;

	// Opens the face at the pixel size (the em's height); false with the fault in rxError.
	bool Open(const std::string& xPath, int iPixelSize, std::string& rxError);
	// Pixels above and below the baseline (both positive), rounded up.
	int Ascent() const;
	int Descent() const;
	// Renders a character (its missing-glyph box when the face lacks it); false when FreeType fails.
	bool Render(uint32_t uChar, Tool_FontGlyph& rxGlyph) const;
	// The kerning between two characters in whole pixels (0 when the face has none).
	int Kerning(uint32_t uLeft, uint32_t uRight) const;

private:
	void* m_pLibrary = nullptr;
	void* m_pFace = nullptr;
};
