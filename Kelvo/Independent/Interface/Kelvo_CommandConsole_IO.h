#pragma once
// The console's display object: it draws the console, says where long output must break into screen
// lines, and may keep the output itself instead of the console's scroll-back. The game supplies it
// through Kelvo_CommandConsole::Project_CreateIO; the console owns it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_CommandConsole_IO
{
public:
	// Called with each key the display object reads for the console.
	typedef void (*KeyCallbackFn)(u32 uKeyID);

	virtual ~Kelvo_CommandConsole_IO() {}
	virtual void Reset() = 0;
	virtual void Update() = 0;
	virtual void Render() = 0;
	virtual bool CanBeHidden() const = 0;
	virtual void SetDown(bool bDown, bool bInstant) = 0;
	virtual void SetPartiallyDown(u32, bool) {}
	virtual bool CanSupplyInput() const = 0;
	virtual void GetInput(KeyCallbackFn pfnKeyPressed) = 0;
	// True when the display object keeps the output itself (AddOutput, ClearOutput).
	virtual bool CanArchiveOutput() const = 0;
	virtual void AddOutput(const char16_t* wszText) = 0;
	virtual void ClearOutput() = 0;
	virtual void Scroll(bool bDown, bool bByLine) = 0;
	virtual void SetTextScale(f32 fScale) = 0;
	virtual f32 GetTextScale() const { return 0.0f; }
	virtual void SetBorderX(f32 fBorder) = 0;
	virtual f32 GetBorderX() const { return 0.0f; }
	virtual void SetTexture(s32) {}
	virtual void SetBackgroundColour(u32) {}
	virtual void SetFont(const char*) {}
	virtual bool SetFont(s32) { return false; }
	// Where the text must break to fit one screen line: the start of the next line, at the terminator
	// when the rest fits (null also counts as no split).
	virtual const char16_t* GetLineSplitPoint(const char16_t* wszText) = 0;
	virtual f32 GetBottomY() const { return 0.0f; }
};
